// The observed kinds beside the transform: a rigid body through the physics interface, an
// animation's states through the animation module's provider; and the scene view-ID repair.
#include <cmath>
#include <functional>
#include <map>

#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Testing/NullPhysics.h"
#include "Runtime/Network/Tests/Manager/NetworkViewTestSupport.h"

namespace
{
// Bodies' states by component; what is set is recorded.
class FakePhysics final : public NullPhysics
{
public:
    // Tests seed bodies by writing to the map directly, so this counter moves only when the
    // network code applies a state to a body.
    void SetRigidbodyState(Component& body, const RigidbodyState& state) override
    {
        states[&body] = state;
        ++sets;
    }
    void GetRigidbodyState(Component& body, RigidbodyState& state) override
    {
        // A body that was never seeded gets a default entry here. The copy is finished before the
        // callback runs, so a callback that destroys objects cannot disturb the state being
        // returned.
        state = states[&body];
        if (onGet)
            onGet();
    }

    std::map<Component*, RigidbodyState> states;
    int sets = 0;
    std::function<void()> onGet;
};

// Three clip states per animation component.
class FakeAnimationStates final : public IAnimationStateNetworkProvider
{
public:
    int32_t GetNetworkStateCount(Animation&) override { return 3; }
    void GetNetworkStates(Animation& animation, NetworkAnimationState* out, int32_t count) override
    {
        // The index is unchecked, so an animation's entry must already hold count states before it
        // is packed; the test fills the server's three before its tick.
        for (int32_t i = 0; i < count; ++i)
            out[i] = states[&animation][static_cast<size_t>(i)];
    }
    void SetNetworkStates(Animation& animation, const NetworkAnimationState* in, int32_t count) override
    {
        // The whole list is replaced, so the size of an entry after a tick is the count the
        // receiver passed in.
        states[&animation].assign(in, in + count);
    }

    std::map<Animation*, std::vector<NetworkAnimationState>> states;
};

// The query result is dereferenced at once, so the view's object must have been built with a
// component of exactly this class.
Component& ExtraOf(NetworkView& view, int32_t classID)
{
    return *view.GetGameObject().QueryComponentExactClassID(classID);
}

Animation* AnimationOf(NetworkView& view)
{
    // In this file the pointer is just a map key for the fake provider and is never read through.
    return reinterpret_cast<Animation*>(&ExtraOf(view, ClassID::Animation));
}

class NetworkObservedKindsTest : public NetworkStateTest
{
protected:
    NetworkObservedKindsTest()
    {
        SetIPhysics(&physics);
        SetIAnimationStateNetworkProvider(&animations);
    }
    // The interfaces are cleared before the fakes are destroyed, since a destructor's body runs
    // before its members go. Views torn down later by the base class then find no pointer to a
    // dead fake.
    ~NetworkObservedKindsTest() override
    {
        SetIPhysics(nullptr);
        SetIAnimationStateNetworkProvider(nullptr);
    }

    // S's and A's views of the ID observing their extra component of the class.
    std::pair<NetworkView*, NetworkView*> Pair(uint32_t id, const char* className, int32_t classID)
    {
        // The unreliable mode sends on each interval even when nothing changed, so a single Tick
        // is enough to get a packet. The observed component is then set explicitly on both sides,
        // so that sender and receiver agree on the kind of state.
        NetworkView& server = View(S, NetworkViewID::Allocated(id), kStateSyncUnreliable, className);
        NetworkView& client = View(A, NetworkViewID::Allocated(id), kStateSyncUnreliable, className);
        server.SetObserved(&ExtraOf(server, classID));
        client.SetObserved(&ExtraOf(client, classID));
        return {&server, &client};
    }

    FakePhysics physics;
    FakeAnimationStates animations;
};

TEST_F(NetworkObservedKindsTest, ABodysThirteenFloatsTravelAndNonFiniteOnesAreNotApplied)
{
    StartAll();
    auto [server, client] = Pair(4, "Rigidbody", ClassID::Rigidbody);
    Component& body = ExtraOf(*server, ClassID::Rigidbody);
    // Each vector has its own values, so a swapped field would show. The rotation has unit length:
    // 0.36 + 0.64 = 1.
    physics.states[&body] = RigidbodyState{Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f),
                                           Vector3f(4, 5, 6), Vector3f(7, 8, 9)};
    wire.clear();
    Tick(S);
    // Holding a reference into the map is fine here, as std::map does not move its entries when
    // others are added.
    const RigidbodyState& got = physics.states[&ExtraOf(*client, ClassID::Rigidbody)];
    EXPECT_EQ(Vector3f(1, 2, 3), got.position);
    EXPECT_EQ(0.6f, got.rotation.y);
    EXPECT_EQ(0.8f, got.rotation.w);
    EXPECT_EQ(Vector3f(4, 5, 6), got.velocity);
    EXPECT_EQ(Vector3f(7, 8, 9), got.angularVelocity);
    // Stamp, time, identifier, the 16-bit view ID, then 13 floats.
    ASSERT_FALSE(wire.empty());
    // The sum is 1 + 8 + 1 + 2 + 52 = 64 bytes, so the floats travel at full width.
    EXPECT_EQ(1u + 8u + 1u + 2u + 13u * 4u, wire[0].send.data.size());

    const int sets = physics.sets;
    // One bad component is enough to keep the whole state from being applied: the count stays
    // where it was after this tick.
    physics.states[&body].velocity.y = std::nanf("");
    Tick(S);
    EXPECT_EQ(sets, physics.sets);
    // With a finite value again the next tick adds exactly one application, so the refused state
    // does not block later ones. Only A has a matching view, hence one and not two.
    physics.states[&body].velocity.y = 1.0f;
    Tick(S);
    EXPECT_EQ(sets + 1, physics.sets);
}

TEST_F(NetworkObservedKindsTest, AViewDestroyedDuringThePassIsNotMetAgain)
{
    StartAll();
    Pair(6, "Rigidbody", ClassID::Rigidbody);
    NetworkView& doomed = View(S, NetworkViewID::Allocated(7), kStateSyncUnreliable);
    GameObject* object = &doomed.GetGameObject();
    // Packing the body's state destroys the later view's object.
    physics.onGet = [&object]
    {
        // The exchange clears the pointer before the destruction starts, so a second read of the
        // body, for instance for the other client, does not destroy the object twice.
        if (object != nullptr)
            DestroyGameObjectHierarchy(*std::exchange(object, nullptr));
    };
    wire.clear();
    Tick(S);
    // A null pointer here proves that the callback ran; otherwise the counts below would say
    // nothing about destruction during the pass.
    EXPECT_EQ(object, nullptr);
    // The body's state alone, once to each client.
    EXPECT_EQ(1u, StateIDs("S", A.address).size());
    // A surviving view 7 would have added a second identifier for each client.
    EXPECT_EQ(1u, StateIDs("S", B.address).size());
}

TEST_F(NetworkObservedKindsTest, EachAnimationStateIsOneRecord)
{
    StartAll();
    auto [server, client] = Pair(5, "Animation", ClassID::Animation);
    animations.states[AnimationOf(*server)] = {{1, 0.5f, 1.25f}, {0, 1.0f, 2.0f}, {1, 0.25f, 0.0f}};
    wire.clear();
    Tick(S);
    const std::vector<NetworkAnimationState>& got = animations.states[AnimationOf(*client)];
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(1, got[0].enabled);
    EXPECT_EQ(1.25f, got[0].time);
    EXPECT_EQ(0, got[1].enabled);
    EXPECT_EQ(1.0f, got[1].weight);
    EXPECT_EQ(0.25f, got[2].weight);
    // Each record is a bit and two floats.
    ASSERT_FALSE(wire.empty());
    // Three records take 3 * 65 = 195 bits, and adding 7 before dividing by 8 rounds them up to 25
    // bytes. With the 12 bytes in front the packet has 37. The records are packed back to back,
    // not padded one by one.
    EXPECT_EQ(1u + 8u + 1u + 2u + (3u * 65u + 7u) / 8u, wire[0].send.data.size());

    // Without the module nothing is packed or sent.
    SetIAnimationStateNetworkProvider(nullptr);
    wire.clear();
    Tick(S);
    EXPECT_TRUE(StateIDs("S", A.address).empty());
}

TEST_F(NetworkObservedKindsTest, AnInvalidOrTakenSceneIDIsReplacedByAnUnusedOne)
{
    S.manager->InitializeServer(8, 25000, false);
    NetworkView& three = View(S, NetworkViewID::Scene(3), kStateSyncOff);
    View(S, NetworkViewID::Scene(7), kStateSyncReliableDelta);
    NetworkView& fresh = View(S, NetworkViewID::Allocated(2), kStateSyncOff);
    // The ID is in use, but by the very view being validated, so it is kept.
    EXPECT_EQ(NetworkViewID::Scene(3), S.manager->ValidateSceneViewID(three, NetworkViewID::Scene(3)));
    EXPECT_EQ(NetworkViewID::Scene(4), S.manager->ValidateSceneViewID(fresh, NetworkViewID::Scene(4)));
    log.Clear();
    // The candidates fail for different reasons: 7 belongs to another view, the second is not a
    // scene ID, and 0 is not a valid number. The answer is 8, past the 7 in use, although 1 is
    // free as well. It stays 8 on each round because validation returns an ID without assigning it
    // to the view.
    for (const NetworkViewID& candidate :
         {NetworkViewID::Scene(7), NetworkViewID::Allocated(2), NetworkViewID::Scene(0)})
        EXPECT_EQ(NetworkViewID::Scene(8), S.manager->ValidateSceneViewID(fresh, candidate));
    EXPECT_EQ(1, log.Count("Fixing invalid scene view ID SceneID: 7 Level Prefix: 0"));
    // One text for each rejected candidate; the accepted IDs were checked before the log was
    // cleared.
    EXPECT_EQ(3u, log.Texts().size());
}
} // namespace
