// Network.Instantiate and Network.Destroy over a server and two clients: the built-in calls,
// the clones and their view IDs, the buffer, and each failure's text.
#include <algorithm>

#include "Runtime/Network/Tests/Manager/NetworkViewTestSupport.h"

namespace
{
// Covers the two refusals a client meets and then the server's clean-up for one player. The first
// half checks that a refused destroy only logs and sends nothing; the second that one call on S
// removes the objects on each of the three nodes.
TEST_F(NetworkStateTest, DestroyingViewsHereAndOnTheOthers)
{
    StartAll();
    // A client cannot destroy what it does not find, nor another player's objects.
    log.Clear();
    A.peer->sent.clear();
    // Pump leaves the context at whichever manager it updated last, so a test that calls a manager
    // directly first puts that manager there.
    SetManagerPtrInContext(NetworkManager::kContextIndex, A.manager.Get());
    A.manager->Destroy(NetworkViewID::Allocated(404));
    A.manager->DestroyPlayerObjects(2);
    // The first two lines come from the one Destroy call: the lookup reports the unknown ID, then
    // Destroy reports that it has nothing to remove. The third is DestroyPlayerObjects refusing
    // player 2, since A is player 1.
    EXPECT_EQ((std::vector<std::string>{
                  "View ID AllocatedID: 404 not found during lookup. Strange behaviour may occur",
                  "Couldn't destroy object because the associate network view was not found",
                  "A client can only destroy his own player objects, 2 is a remote player"}),
              log.Texts());
    EXPECT_TRUE(A.peer->sent.empty());

    // A's parent and child views, on every side; the server destroys both for player 1.
    std::vector<NetworkView*> parents, children;
    for (FakeNode* node : Nodes())
    {
        parents.push_back(&View(*node, NetworkViewID::Allocated(50), kStateSyncOff));
        children.push_back(&View(*node, NetworkViewID::Allocated(51), kStateSyncOff));
        // Parenting the transforms ties the objects together, so destroying the parent's object
        // takes the child's with it. Without this the child would need a destroy call of its own
        // and the count below would change.
        TransformOf(*children.back()).SetParent(&TransformOf(*parents.back()));
    }
    SetManagerPtrInContext(NetworkManager::kContextIndex, S.manager.Get());
    // Start-up traffic is still recorded here; clearing it leaves only what DestroyPlayerObjects
    // causes.
    wire.clear();
    log.Clear();
    S.manager->DestroyPlayerObjects(1);
    Pump();
    for (FakeNode* node : Nodes())
    {
        EXPECT_EQ(nullptr, node->manager->FindNetworkView(NetworkViewID::Allocated(50))) << node->name;
        EXPECT_EQ(nullptr, node->manager->FindNetworkView(NetworkViewID::Allocated(51))) << node->name;
    }
    // The wire holds one record per target, so a single destroy call to two clients counts as 2. A
    // second call for the child would make it 4.
    size_t destroys = 0;
    for (const WireSend& send : wire)
        destroys += send.send.rpcName == "__RPCNetworkDestroy" ? 1 : 0;
    EXPECT_EQ(2u, destroys) << "the parent's call to A and B; the child went with it";

    log.Clear();
    // Player 2 is connected but owns no views, which is reported rather than passed over silently.
    S.manager->DestroyPlayerObjects(2);
    EXPECT_EQ(std::vector<std::string>{"No objects for the given player ID were deleted 2"}, log.Texts());
}

// Adds prefabs and the GUID entries that name them to the state fixture. Prefab views keep
// unassigned IDs, because the real IDs are given to the views of each clone.
class NetworkInstantiateTest : public NetworkStateTest
{
protected:
    // A prefab of the name with a view on its root and one on each of children children.
    GameObject& Prefab(const char* name, int children)
    {
        NetworkView& root = View(S, NetworkViewID::Unassigned(), kStateSyncOff);
        root.GetGameObject().SetName(name);
        // The view count is children + 1, as the root has one too: Prefab("Three", 2) carries
        // three views and so needs three IDs.
        for (int i = 0; i < children; ++i)
            TransformOf(View(S, NetworkViewID::Unassigned(), kStateSyncOff)).SetParent(&TransformOf(root));
        return root.GetGameObject();
    }
    // Makes the key {word, 0, 0, 7}, the same four words the payloads write, so a test picks an
    // entry by its first word alone. With a null prefab the entry is still found by its GUID, but
    // holds an instance ID that was not taken from an object.
    static NetworkPrefabEntry Entry(uint32_t word, const GameObject* prefab)
    {
        NetworkPrefabEntry entry;
        entry.first.data[0] = word;
        entry.first.data[3] = 7;
        entry.second = PPtr<GameObject>(prefab != nullptr ? prefab->GetInstanceID() : 999999);
        return entry;
    }
    // Node name and sender in the order the hooks ran, which also shows who made a clone first.
    std::vector<std::pair<std::string, int32_t>> instantiated;
};

TEST_F(NetworkInstantiateTest, AClientsInstantiationReachesEveryoneAndIsBufferedUnderIt)
{
    StartAll();
    GameObject& three = Prefab("Three", 2);
    GameObject& two = Prefab("Two", 1);
    for (FakeNode* node : Nodes())
    {
        // One GUID leads to a three-view prefab on A and S but to a two-view prefab on B, so the
        // same message meets a mismatch on B only.
        node->manager->SetAssetToPrefab({Entry(1, node == &B ? &two : &three)});
        NetworkRPCHooks hooks;
        hooks.viewGroup = [](const NetworkViewID&) { return std::optional<int32_t>(0); };
        // The clones go with the test's other objects.
        hooks.instantiated = [this, node](GameObject& clone, int32_t sender, double)
        {
            objects.push_back(clone.GetInstanceID());
            instantiated.emplace_back(node->name, sender);
        };
        node->manager->SetRPCHooks(hooks);
    }
    SetManagerPtrInContext(NetworkManager::kContextIndex, A.manager.Get());
    wire.clear();
    log.Clear();
    // The local clone is returned before Pump delivers anything: the caller does not wait for the
    // server.
    Object* clone = A.manager->Instantiate(three, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), 0);
    ASSERT_NE(nullptr, clone);
    Pump();

    // The payload: group, GUID words, 255, seven floats, the count and three IDs.
    // Three IDs left A with too few: it asked for a batch first.
    const auto call =
        std::find_if(wire.begin(), wire.end(),
                     [](const WireSend& send)
                     { return send.from == "A" && send.send.rpcName == "__RPCNetworkInstantiate"; });
    ASSERT_NE(wire.end(), call);
    // This refers to an element of wire, and Pump appends to wire, so no Pump may run while sent
    // is in use.
    const FakeSend& sent = call->send;
    BitStream expected;
    expected.WriteUInt32(0);
    for (uint32_t word : {1u, 0u, 0u, 7u})
        expected.WriteUInt32(word);
    expected.WriteUInt8(255);
    // Position 1, 2, 3, then the rotation 0, 0, 0, 1, in the order given to Instantiate.
    for (float value : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f})
        expected.WriteFloat(value);
    expected.WriteUInt32(3);
    for (uint32_t id : {50u, 51u, 52u})
        NetworkViewID::Allocated(id).WritePacked(expected);
    EXPECT_EQ(Hex({expected.GetData(), expected.GetData() + expected.GetNumberOfBytesUsed()}),
              Hex(sent.data));

    // S gives its clone's views the IDs from the message instead of taking its own, so an ID means
    // the same object on both sides.
    for (uint32_t id : {50u, 51u, 52u})
    {
        EXPECT_NE(nullptr, A.manager->FindNetworkView(NetworkViewID::Allocated(id))) << id;
        EXPECT_NE(nullptr, S.manager->FindNetworkView(NetworkViewID::Allocated(id))) << id;
    }
    EXPECT_EQ(A.address, S.manager->FindNetworkView(NetworkViewID::Allocated(51))->GetOwnerAddress());
    // B's prefab has two views: the clone stays, the third ID is unused.
    EXPECT_EQ(
        1, log.Count("Network.Instantiate received non-matching number of view id's as contained in prefab"));
    EXPECT_NE(nullptr, B.manager->FindNetworkView(NetworkViewID::Allocated(51)));
    // The caller's own clone reports -1, S sees player 1, and B sees 0 because the call reaches it
    // by way of the server.
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"A", -1}, {"S", 1}, {"B", 0}}), instantiated);

    // Buffered on the server under A, with an all-zero view ID, and removed by that.
    ASSERT_EQ(1u, S.manager->GetRPCBuffer().size());
    EXPECT_EQ(1, S.manager->GetRPCBuffer()[0].sender);
    EXPECT_EQ(NetworkViewID::Unassigned(), S.manager->GetRPCBuffer()[0].viewID);
    S.manager->RemoveRPCs(1, NetworkViewID::Unassigned(), 0xFFFFFFFFu);
    EXPECT_TRUE(S.manager->GetRPCBuffer().empty());
}

TEST_F(NetworkInstantiateTest, EachFailureHasItsText)
{
    GameObject& prefab = Prefab("Prefab", 0);
    GameObject& stray = Prefab("Stray", 0);
    log.Clear();
    // This runs before StartAll, while S is not yet serving; later the same call would get past
    // the connection check.
    EXPECT_EQ(nullptr, S.manager->Instantiate(prefab, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0));
    EXPECT_EQ(std::vector<std::string>{"Failed Network.Instantiate because we are not connected."},
              log.Texts());

    StartAll();
    // GUID word 1 leads to a real prefab, word 2 to an entry without an object, and word 3 is left
    // out. The stray object has no entry, which is what makes it no prefab.
    S.manager->SetAssetToPrefab({Entry(1, &prefab), Entry(2, nullptr)});
    struct Case
    {
        Object* prefab;
        const char* text;
    };
    const std::vector<Case> cases = {
        {S.manager.Get(), "The prefab 'NetworkManager' reference must be a component or game object."},
        {&stray, "The object Stray must be a prefab in the project view."},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        EXPECT_EQ(nullptr, S.manager->Instantiate(*c.prefab, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0));
        EXPECT_EQ(std::vector<std::string>{c.text}, log.Texts());
    }

    // What a receiver is sent.
    const auto payload = [](uint32_t guid, uint8_t index, int32_t count)
    {
        BitStream stream;
        stream.WriteUInt32(0);
        for (uint32_t word : {guid, 0u, 0u, 7u})
            stream.WriteUInt32(word);
        stream.WriteUInt8(index);
        // Six zeros and a final 1 make position 0, 0, 0 and the identity rotation.
        for (int i = 0; i < 7; ++i)
            stream.WriteFloat(i == 6 ? 1.0f : 0.0f);
        // No IDs follow the count. A count of 5 therefore promises data that is not there, and -1
        // travels as 0xFFFFFFFF.
        stream.WriteUInt32(static_cast<uint32_t>(count));
        return stream;
    };
    // This string has to outlive the received list, which keeps only the pointer from c_str().
    const std::string malformed = "Malformed message 11 from 10.0.0.2|25001";
    struct Received
    {
        BitStream data;
        const char* text;
    };
    std::vector<Received> received;
    received.push_back({payload(3, 255, 0),
                        "Network.Instantiate on the receiving client failed because the asset "
                        "couldn't be found in the project"});
    received.push_back(
        {payload(2, 255, 0), "Network.Instantiate sent component but found asset is not a prefab."});
    // Index 9 with a count of 0 still yields only the index text, so the index is refused before
    // the view count is compared with the prefab's one view.
    received.push_back({payload(1, 9, 0), "Network.Instantiate component index is out of bounds."});
    received.push_back({payload(1, 255, -1), malformed.c_str()});
    received.push_back({payload(1, 255, 5), malformed.c_str()});
    for (Received& r : received)
    {
        log.Clear();
        EXPECT_EQ(nullptr, S.manager->InstantiateFromMessage(r.data, A.address, 0)) << r.text;
        EXPECT_EQ(std::vector<std::string>{r.text}, log.Texts());
    }
}
} // namespace

namespace
{
TEST_F(NetworkStateTest, ShortBuiltInCallsChangeNothing)
{
    StartAll();
    NetworkView& view = View(S, NetworkViewID::Allocated(60), kStateSyncOff);
    // Taken after start-up, so the later comparison shows only what the short calls did.
    const size_t buffered = S.manager->GetRPCBuffer().size();
    for (const char* name : {"__RPCNetworkDestroy", "__RPCNetworkInstantiate"})
    {
        // 16 bits make a whole view ID, all a destroy needs; an instantiation needs far more.
        for (uint32_t bits : {0u, 8u, 15u, 16u})
        {
            if (bits == 16 && std::string(name) == "__RPCNetworkDestroy")
                continue;
            FakeSend call;
            call.rpcName = name;
            // The bytes stay the same in each round and only bitCount shrinks, so the bit count
            // alone decides how much the receiver may read.
            call.data = {0x40, 0x3c};
            call.bitCount = bits;
            log.Clear();
            S.peer->Push(FakePeer::RpcPacket(call, 0), A.address);
            S.manager->NetworkUpdate();
            EXPECT_EQ(std::vector<std::string>{"Malformed message 11 from 10.0.0.2|25001"}, log.Texts())
                << name << " " << bits;
        }
    }
    // The same pointer must come back: the view was neither destroyed nor replaced. The checks
    // after it show that nothing was buffered or passed on to the clients.
    EXPECT_EQ(&view, S.manager->FindNetworkView(NetworkViewID::Allocated(60)));
    EXPECT_EQ(buffered, S.manager->GetRPCBuffer().size());
    EXPECT_TRUE(S.peer->sent.empty());
}
} // namespace
