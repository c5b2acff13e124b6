// Network views' state: what each synchronisation mode sends, who gets the initial state,
// what a receiver applies, the admission of arriving state messages and the stored form.
#include <cstring>

#include "Runtime/Network/Tests/Manager/NetworkViewTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

namespace
{
TEST_F(NetworkStateTest, EachModeSendsWhatItShould)
{
    struct Case
    {
        int32_t mode;
        // Identifiers A gets over three intervals, the second with the state unchanged.
        std::vector<int> toA;
    };
    // 128 is the initial state and 127 an update. Reliable delta stays silent on the unchanged
    // interval, so it sends two messages in three ticks, while unreliable sends each time.
    const std::vector<Case> cases = {
        {kStateSyncReliableDelta, {128, 127}},
        {kStateSyncUnreliable, {128, 127, 127}},
        {kStateSyncOff, {}},
    };
    StartAll();
    uint32_t number = 10;
    for (const Case& c : cases)
    {
        // A fresh number for each case keeps its views apart from those of earlier cases, which
        // still exist.
        const NetworkViewID id = NetworkViewID::Allocated(number++);
        NetworkView& server = View(S, id, c.mode);
        NetworkView& client = View(A, id, c.mode);
        View(B, id, c.mode);
        wire.clear();
        TransformOf(server).SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
        Tick(S);
        Tick(S);
        TransformOf(server).SetLocalTRS(Vector3f(4, 5, 6), Quaternionf(0, 0, 0, 1), Vector3f(2, 2, 2));
        Tick(S);
        EXPECT_EQ(c.toA, StateIDs("S", A.address)) << c.mode;
        if (c.mode != kStateSyncOff)
        {
            EXPECT_EQ(Vector3f(4, 5, 6), TransformOf(client).GetLocalPosition()) << c.mode;
            EXPECT_EQ(Vector3f(2, 2, 2), TransformOf(client).GetLocalScale()) << c.mode;
        }
        // The views of this case stop sending.
        server.SetEnabled(false);
    }
}

TEST_F(NetworkStateTest, TheLayoutIsStampTimeIdentifierViewIDAndValues)
{
    StartAll();
    NetworkView& server = View(S, NetworkViewID::Allocated(3), kStateSyncUnreliable);
    View(A, NetworkViewID::Allocated(3), kStateSyncUnreliable);
    // Values such as 0.1, 1e-7 and 1/3 have no short binary form, so rounding or compression on
    // the way would change the bytes.
    const Vector3f position(0.1f, -2.5f, 1e-7f);
    const Vector3f scale(3.25f, 1.0f / 3.0f, 7.0f);
    TransformOf(server).SetLocalTRS(position, Quaternionf(0, 0, 0, 1), scale);
    // The time needs more than 32 bits, so a stamp cut to four bytes would be noticed.
    S.peer->time = 0x0102030405;
    wire.clear();
    Tick(S);
    ASSERT_FALSE(wire.empty());
    BitStream expected;
    expected.WriteUInt8(kIdTimestamp);
    expected.WriteUInt64(0x0102030405);
    expected.WriteUInt8(kIdInitialState);
    NetworkViewID::Allocated(3).WritePacked(expected);
    // The order is position, rotation with w last, then scale: ten floats, 40 bytes.
    for (float value :
         {position.x, position.y, position.z, 0.0f, 0.0f, 0.0f, 1.0f, scale.x, scale.y, scale.z})
        expected.WriteFloat(value);
    EXPECT_EQ(Hex({expected.GetData(), expected.GetData() + expected.GetNumberOfBytesUsed()}),
              Hex(wire[0].send.data));
}

TEST_F(NetworkStateTest, TheOwnerNeverGetsItsOwnStateAndALateUpdateFirstIsRefused)
{
    StartAll();
    // A view A owns: its state goes A → S → B, never back to A.
    SetManagerPtrInContext(NetworkManager::kContextIndex, A.manager.Get());
    // The ID comes from one of A's own batches, and that alone makes A the owner on each node that
    // knows the batches.
    const NetworkViewID id = A.manager->AllocateViewID();
    Pump();
    NetworkView& owner = View(A, id, kStateSyncReliableDelta);
    NetworkView& relay = View(S, id, kStateSyncReliableDelta);
    NetworkView& other = View(B, id, kStateSyncReliableDelta);
    EXPECT_EQ(A.address, relay.GetOwnerAddress());
    EXPECT_EQ(A.address, owner.GetOwnerAddress());
    // B has no address for another client, as its table holds the server alone, so the owner's
    // address is empty there.
    EXPECT_EQ((SystemAddress{0, 0}), other.GetOwnerAddress());
    TransformOf(owner).SetLocalTRS(Vector3f(7, 0, 0), Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1));
    wire.clear();
    // A has to go first: its tick brings the state to S, and S can relay it only after that.
    Tick(A);
    Tick(S);
    EXPECT_EQ(std::vector<int>{128}, StateIDs("A", S.address));
    EXPECT_EQ(std::vector<int>{128}, StateIDs("S", B.address));
    EXPECT_TRUE(StateIDs("S", A.address).empty());
    EXPECT_EQ(Vector3f(7, 0, 0), TransformOf(other).GetLocalPosition());

    // A delta update before any initial state is refused.
    NetworkView& fresh = View(B, NetworkViewID::Allocated(77), kStateSyncReliableDelta);
    // The update is built by hand because a sender starts with the initial state and would not
    // produce this order.
    BitStream update;
    update.WriteUInt8(kIdStateUpdate);
    NetworkViewID::Allocated(77).WritePacked(update);
    update.WriteBits(0, 3);
    log.Clear();
    // The server is the sender, so the refusal is due to the missing initial state and not to
    // where the message came from.
    B.peer->Push({update.GetData(), update.GetData() + update.GetNumberOfBytesUsed()}, S.address);
    B.manager->NetworkUpdate();
    EXPECT_EQ(
        std::vector<std::string>{"Received state update for view ID AllocatedID: 77 but no initial state has "
                                 "ever been sent. Ignoring message.\n"},
        log.Texts());
    EXPECT_FALSE(fresh.HasReceivedInitialState());
}

TEST_F(NetworkStateTest, ArrivingStateIsAdmittedOnlyFromTheServerForAKnownViewAndGroup)
{
    StartAll();
    NetworkView& view = View(A, NetworkViewID::Allocated(12), kStateSyncUnreliable);
    // A complete initial state with ten floats of 1. If it were applied, the view's position would
    // become (1, 1, 1), which the checks below look for.
    const auto message = [](uint32_t number)
    {
        BitStream stream;
        stream.WriteUInt8(kIdInitialState);
        NetworkViewID::Allocated(number).WritePacked(stream);
        for (int i = 0; i < 10; ++i)
            stream.WriteFloat(1.0f);
        return std::vector<uint8_t>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
    };
    SetManagerPtrInContext(NetworkManager::kContextIndex, A.manager.Get());
    const NetworkViewID own = A.manager->AllocateViewID();
    // A view with A's own ID exists, so its case reaches the check of ownership and does not stop
    // at the lookup.
    NetworkView& mine = View(A, own, kStateSyncUnreliable);
    struct Case
    {
        std::vector<uint8_t> data;
        SystemAddress from;
        std::vector<std::string> texts;
    };
    // Each case fails a different check: unknown view, sender without an open channel, view owned
    // by the receiver, and a message too short for its content.
    const std::vector<Case> cases = {
        {message(99),
         S.address,
         {"View ID AllocatedID: 99 not found during lookup. Strange behaviour may occur",
          "Received state update for view id' AllocatedID: 99' but the NetworkView doesn't exist"}},
        // A client's table holds the server alone: any other sender has no open channel.
        {message(12),
         B.address,
         {"Received state update for view 'AllocatedID: 12' and ignored it because the channel 0 is "
          "disabled.\n"}},
        {message(own.m_ID),
         S.address,
         {"State update for an object this players owns has been received. Packet was ignored."}},
        {{kIdInitialState, 0}, S.address, {"Malformed message 128 from 10.0.0.1|25000"}},
    };
    // At level 1 a state ignored for its channel is reported; the same refusal is silent at level
    // 0, as the later part shows.
    A.manager->SetDebugLevel(1);
    for (const Case& c : cases)
    {
        log.Clear();
        A.peer->Push(c.data, c.from);
        A.manager->NetworkUpdate();
        EXPECT_EQ(c.texts, log.Texts()) << Hex(c.data);
    }
    EXPECT_EQ(Vector3f(0, 0, 0), TransformOf(view).GetLocalPosition());
    EXPECT_FALSE(mine.HasReceivedInitialState());

    // A disabled group: ignored, nothing logged at level 0.
    A.manager->SetDebugLevel(0);
    // Player 0 is the server and group 0 is the view's group, so this closes the channel that the
    // message would use.
    A.manager->SetReceivingEnabled(0, 0, false);
    log.Clear();
    A.peer->Push(message(12), S.address);
    A.manager->NetworkUpdate();
    EXPECT_TRUE(log.Empty());
    A.manager->SetReceivingEnabled(0, 0, true);
    A.peer->Push(message(12), S.address);
    A.manager->NetworkUpdate();
    // The same bytes are applied once the group is open again, so the earlier refusal left nothing
    // behind.
    EXPECT_EQ(Vector3f(1, 1, 1), TransformOf(view).GetLocalPosition());
}

TEST_F(NetworkStateTest, GroupsScopeAndUnsupportedKinds)
{
    StartAll();
    NetworkView& view = View(S, NetworkViewID::Allocated(5), kStateSyncReliableDelta);
    log.Clear();
    // A group out of range is refused and the old one kept, not clamped. 31 is the last that fits,
    // as groups are the bits of a 32-bit mask.
    view.SetGroup(32);
    EXPECT_EQ(0u, view.GetGroup());
    EXPECT_EQ(std::vector<std::string>{"Groups must be between 0 and 31."}, log.Texts());
    view.SetGroup(31);
    EXPECT_EQ(31u, view.GetGroup());
    view.SetGroup(0);

    log.Clear();
    EXPECT_FALSE(view.SetScope(9, false));
    EXPECT_EQ(
        std::vector<std::string>{
            "Player index 9 not found when setting scope in network view AllocatedID: 5"},
        log.Texts());
    // Out of scope for A: nothing goes to A; back in scope, A gets its initial state.
    View(A, NetworkViewID::Allocated(5), kStateSyncReliableDelta);
    // Player 1 is A. The scope is per player, so B still gets its initial state on the next tick.
    EXPECT_TRUE(view.SetScope(1, false));
    wire.clear();
    Tick(S);
    EXPECT_TRUE(StateIDs("S", A.address).empty());
    EXPECT_EQ(std::vector<int>{128}, StateIDs("S", B.address));
    EXPECT_TRUE(view.SetScope(1, true));
    Tick(S);
    // The state has not changed since the first tick, yet A gets a full initial state, because it
    // has never had one. The wire was not cleared in between, so this is also the only message A
    // received.
    EXPECT_EQ(std::vector<int>{128}, StateIDs("S", A.address));

    // An observed component of a kind that has no state of its own.
    NetworkView& other = View(S, NetworkViewID::Allocated(6), kStateSyncReliableDelta);
    // The view observes itself, which gives a component that exists but has no state the network
    // code can pack.
    other.SetObserved(&other);
    log.Clear();
    Tick(S);
    // One line is expected for the whole tick, although there are two clients to send to.
    EXPECT_EQ(
        1, log.Count("Network View synchronization of  NetworkView is not supported. Pack the state manually "
                     "from a script."));
}

TEST_F(NetworkStateTest, StoredFormAndTheLevelPrefixOfASceneID)
{
    S.manager->InitializeServer(8, 25000, false);
    NetworkView& view = View(S, NetworkViewID::Scene(12), kStateSyncUnreliable);
    // With nothing observed, the two words of the stored reference are zero and can be compared
    // exactly.
    view.SetObserved(nullptr);
    dynamic_array<uint8_t> bytes;
    WriteObjectToMemory(view, bytes, kNoTransferInstructionFlags);
    // The behaviour's fields, then the mode, the observed reference (file, path) and the ID.
    ASSERT_GE(bytes.size(), 20u);
    // Five 4-byte words end the data: mode 2, the empty reference 0 and 0, number 12 and type 1.
    // No level prefix is among them, so it must be supplied on loading.
    const std::vector<uint8_t> tail(bytes.end() - 20, bytes.end());
    int32_t words[5];
    std::memcpy(words, tail.data(), sizeof(words));
    EXPECT_EQ((std::vector<int32_t>{2, 0, 0, 12, 1}), std::vector<int32_t>(words, words + 5));

    TypeTreeNode tree;
    GenerateTypeTree(view, tree, kNoTransferInstructionFlags);
    // The ID is the last field in the type tree too, in line with the end of the bytes above.
    const TypeTreeNode& id = tree.children.back();
    EXPECT_EQ("NetworkViewID", std::string(id.typeName.c_str()));
    EXPECT_EQ("m_ViewID", std::string(id.fieldName.c_str()));
    EXPECT_EQ(16u, static_cast<uint32_t>(id.metaFlags) & 16u);

    // The prefix is changed after the view was written, so a 3 in the loaded ID can come only from
    // the manager.
    S.manager->SetLevelPrefix(3);
    // The view starts unassigned and switched off, so both values checked at the end must come
    // from the load.
    NetworkView& read = View(S, NetworkViewID::Unassigned(), kStateSyncOff);
    ReadObjectFromMemory(read, bytes, kNoTransferInstructionFlags);
    read.PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ((NetworkViewID{3, 12, 1}), read.GetViewID());
    EXPECT_EQ(kStateSyncUnreliable, read.GetStateSynchronization());
}

TEST_F(NetworkStateTest, LookupFollowsIDChangesAndPrefersSynchronisedViews)
{
    // The unsynchronised view is added first, so finding the other one shows that the mode decides
    // and not the order.
    NetworkView& quiet = View(S, NetworkViewID::Allocated(8), kStateSyncOff);
    NetworkView& synced = View(S, NetworkViewID::Allocated(8), kStateSyncUnreliable);
    EXPECT_EQ(&synced, S.manager->FindNetworkView(NetworkViewID::Allocated(8)));
    synced.SetViewID(NetworkViewID::Allocated(9));
    // The change of ID takes effect at once: 8 now falls back to the view that was passed over,
    // and 9 finds the moved one.
    EXPECT_EQ(&quiet, S.manager->FindNetworkView(NetworkViewID::Allocated(8)));
    EXPECT_EQ(&synced, S.manager->FindNetworkView(NetworkViewID::Allocated(9)));
    // The number 9 is in use, but as an allocated ID; the type is part of the comparison.
    EXPECT_EQ(nullptr, S.manager->FindNetworkView(NetworkViewID::Scene(9)));
    quiet.SetEnabled(false);
    // A disabled view is left out of the lookup even though its object still exists.
    EXPECT_EQ(nullptr, S.manager->FindNetworkView(NetworkViewID::Allocated(8)));
}
} // namespace
