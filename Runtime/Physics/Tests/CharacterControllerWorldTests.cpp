// The character controller over the Bullet kit, on a level of a floor, two steps, two ramps, a
// wall and a ceiling: the flags of each move, stepping, slopes, the simple move's gravity,
// and the hit messages with a native listener.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Tests/PhysicsWorldTestSupport.h"

namespace
{
// Installed under a class this executable does not build otherwise.
constexpr int32_t kListenerClassID = ClassID::AudioSource;

// Native receiver for the controller's hit messages. HearHit counts in heard and then runs onHit,
// so a test can check how many messages arrived and act from inside one. It is installed under
// kListenerClassID, which is what ties messages sent to that class to this type.
class HitListener : public Component
{
public:
    // The second argument is unused, because GetClassID answers with the constant. It is there so
    // that the constructor takes the label and class ID that CreateListener passes.
    HitListener(MemoryLabel label, int32_t) : Component(label) {}
    int32_t GetClassID() const override { return kListenerClassID; }

    int heard = 0;
    // May stay empty, and then a message is counted and nothing more. It runs while the
    // controller's Move is still on the stack, so it can move or disable that same controller.
    std::function<void()> onHit;
};

// The cast has no check. It holds because this callback is registered for kListenerClassID alone,
// and the factory installed under that ID builds a HitListener.
void HearHit(Object* receiver, int32_t, MessageData&)
{
    auto& listener = *static_cast<HitListener*>(receiver);
    // Counted before the handler runs, so a handler that starts another move finds its own message
    // already in the total.
    ++listener.heard;
    if (listener.onHit)
        listener.onHit();
}

Object* CreateListener(MemoryLabel label, ObjectCreationMode)
{
    // Memory comes from the labelled allocator and the object is built in it by placement new. The
    // size is the one given as implementation.size below, so the two have to describe the same
    // type.
    void* block = AllocateWithLabel(sizeof(HitListener), label, 16, __FILE__, __LINE__);
    return new (block) HitListener(label, kListenerClassID);
}

// The initializer runs during static initialization, before any test starts, and hands over a
// lambda that installs the listener class. The bool carries no information; it exists to give the
// initializer something to initialize.
const bool g_ListenerInstalled = []
{
    AddPhysicsTestClasses(
        []
        {
            ClassImplementation implementation;
            implementation.factory = &CreateListener;
            implementation.size = static_cast<int32_t>(sizeof(HitListener));
            // Binds HearHit to the controller hit message for this class. The parameter kind says
            // that the message carries a script object, which is what the createControllerHit hook
            // returns.
            implementation.init = []
            {
                RegisterMessageCallback(kListenerClassID, kOnControllerColliderHit, &HearHit,
                                        kMessageParameterScriptObject);
            };
            InstallClassImplementation(kListenerClassID, implementation);
        });
    return true;
}();

// The records the hit messages were made from, through the script hook.
std::vector<ControllerHitRecord>& Records()
{
    // Created on first use and shared by the tests of this executable. The fixture's constructor
    // empties it, otherwise the records of an earlier test would be counted in a later one.
    static std::vector<ControllerHitRecord> records;
    return records;
}

// Stands in for the hook that makes the script object of a hit. It keeps a copy of the record and
// returns null, and the native listener still hears the message, as the count of two in the hit
// message test shows.
ScriptingObject* RecordHit(CharacterController&, const ControllerHitRecord& record)
{
    Records().push_back(record);
    return nullptr;
}

// The gap that the controller keeps between its capsule and a surface. A player at rest on the
// floor therefore stands at y = 0.08 and not at 0, and players that should start on the floor are
// placed there.
constexpr float kSkin = 0.08f;
constexpr float kDegrees = 3.14159265f / 180.0f;

// Builds the same level afresh for each test. The areas lie far enough apart that a player in one
// does not touch the solids of another: steps at x = 10, ceiling at x = -10, ramps at z = 20 and z
// = -20.
class CharacterControllerWorldTest : public PhysicsWorldTest
{
protected:
    CharacterControllerWorldTest()
    {
        // Clock and records are reset before the level is built. m_Now also starts at zero, so the
        // first Frame moves the clock to 0.02.
        time->SetTime(0.0);
        Records().clear();
        // The top is at y = 0: centre -0.5 plus half the height of 1.
        Solid("Floor", Vector3f(0.0f, -0.5f, 0.0f), Vector3f(80.0f, 1.0f, 80.0f));
        // Spans x from -2 to 2 with its near face at z = 10 - 0.5 = 9.5.
        Solid("Wall", Vector3f(0.0f, 1.5f, 10.0f), Vector3f(4.0f, 3.0f, 1.0f));
        Solid("Ceiling", Vector3f(-10.0f, 3.0f, 0.0f), Vector3f(4.0f, 0.2f, 4.0f));
        // The top is at 0.125 + 0.125 = 0.25, under the step offset of 0.3 that the step test
        // sets. The near edge is at x = 9.
        Solid("LowStep", Vector3f(10.0f, 0.125f, 0.0f), Vector3f(2.0f, 0.25f, 2.0f));
        // The top is at 0.35, just over the same offset of 0.3, so the two steps lie on either
        // side of the limit.
        Solid("HighStep", Vector3f(10.0f, 0.175f, -10.0f), Vector3f(2.0f, 0.35f, 2.0f));
        // No test sets a slope limit, so the controller's own default has to fall between 40 and
        // 50 degrees for both ramp checks to hold.
        Ramp("GentleRamp", 40.0f, 20.0f);
        Ramp("SteepRamp", 50.0f, -20.0f);
    }

    void Solid(const char* name, const Vector3f& centre, const Vector3f& size)
    {
        Box(Object(name, centre), size);
    }
    // A plank of 6 x 0.2 x 3 rising towards +x, its top meeting the floor near x = 20.
    void Ramp(const char* name, float angle, float z)
    {
        GameObject& ramp = Object(name, Vector3f(20.0f, 0.0f, z));
        // A positive turn about +z lifts the +x end. The plank's centre is at floor level, so its
        // lower half is buried, and its top face crosses y = 0 at 0.1 / sin(angle) before x = 20:
        // about 19.84 for 40 degrees.
        ramp.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), angle * kDegrees));
        Box(ramp, Vector3f(6.0f, 0.2f, 3.0f));
    }
    // A standing player: feet at the transform, a capsule of height 2 and radius 0.3.
    CharacterController& Player(const Vector3f& feet)
    {
        GameObject& object = Object("Player", feet);
        auto& controller = scene.AddComponent<CharacterController>(object, ClassID::CharacterController);
        // With a height of 2 and a centre at y = 1 the capsule's lowest point is at the transform.
        // That is why Feet can return the transform's position, and why the head is at Feet + 2.
        controller.SetRadius(0.3f);
        controller.SetHeight(2.0f);
        controller.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
        return controller;
    }
    // The listener goes on the controller's own object, which is where the hit messages are
    // delivered.
    HitListener& Listen(CharacterController& controller)
    {
        return scene.AddComponent<HitListener>(controller.GetGameObject(), kListenerClassID);
    }
    Vector3f Feet(const CharacterController& controller) const
    {
        return controller.GetGameObject().GetTransform()->GetPosition();
    }
    // Advances the clock by 0.02 seconds. A test calls it before SimpleMove, which takes a speed
    // and needs elapsed time to turn it into a distance; Move takes a distance and is used without
    // it.
    void Frame()
    {
        m_Now += 0.02;
        time->SetTime(m_Now);
    }
    // Walks along +x or -z by steps of 0.1 with a little fall; the last flags.
    int32_t Walk(CharacterController& controller, const Vector3f& step, int count)
    {
        // Stays zero when count is zero. The flags of earlier steps are overwritten, so a contact
        // made halfway does not show in the result.
        int32_t flags = 0;
        for (int i = 0; i < count; ++i)
            flags = controller.Move(step + Vector3f(0.0f, -0.05f, 0.0f));
        return flags;
    }

    double m_Now = 0.0;
};

TEST_F(CharacterControllerWorldTest, FloorWallAndCeilingGiveTheirFlags)
{
    CharacterController& floor = Player(Vector3f(0.0f, 0.5f, 0.0f));
    // The move would end at y = -0.5, so the floor has to cut it short. The comparison is exact: 4
    // for a contact below, with no side or upper contact reported.
    EXPECT_EQ(4, floor.Move(Vector3f(0.0f, -1.0f, 0.0f)));
    EXPECT_TRUE(floor.IsGrounded());
    EXPECT_NEAR(kSkin, Feet(floor).y, 0.01f);

    // The wall's face is at z = 9.5: the capsule stops within the skin, never past it.
    CharacterController& wall = Player(Vector3f(0.0f, kSkin, 8.0f));
    // The player starts at skin height, so a floor contact may be reported as well. The mask of 3
    // drops that bit and keeps the side and upper bits, of which only the side one may be set.
    EXPECT_EQ(1, wall.Move(Vector3f(0.0f, 0.0f, 3.0f)) & 3);
    // The capsule's foremost point is its centre plus the radius of 0.3. It has to end between
    // 9.41 and 9.5.
    const float front = Feet(wall).z + 0.3f;
    EXPECT_LE(front, 9.5f);
    EXPECT_GE(front, 9.5f - kSkin - 0.01f);

    // The ceiling's underside is at 2.9.
    CharacterController& ceiling = Player(Vector3f(-10.0f, kSkin, 0.0f));
    // The head starts at 2.08 and would reach 4.08, through the ceiling. It has to stop between
    // 2.81 and 2.9, with the upper flag alone.
    EXPECT_EQ(2, ceiling.Move(Vector3f(0.0f, 2.0f, 0.0f)));
    const float head = Feet(ceiling).y + 2.0f;
    EXPECT_LE(head, 2.9f);
    EXPECT_GE(head, 2.9f - kSkin - 0.01f);
}

TEST_F(CharacterControllerWorldTest, ClimbsTheLowStepAndNotTheHighOne)
{
    // Twenty steps of 0.1 would take the player from x = 8 to 10, the middle of the step. Passing
    // 9.5 at a height of 0.25 + 0.08 = 0.33 shows that it stands on top.
    CharacterController& low = Player(Vector3f(8.0f, kSkin, 0.0f));
    low.SetStepOffset(0.3f);
    EXPECT_EQ(4, Walk(low, Vector3f(0.1f, 0.0f, 0.0f), 20) & 4);
    EXPECT_GT(Feet(low).x, 9.5f);
    EXPECT_NEAR(0.25f + kSkin, Feet(low).y, 0.02f);

    CharacterController& high = Player(Vector3f(8.0f, kSkin, -10.0f));
    high.SetStepOffset(0.3f);
    Walk(high, Vector3f(0.1f, 0.0f, 0.0f), 20);
    // The step's edge at x = 9 holds the capsule's centre a radius away, at 8.7. The extra 0.01 is
    // tolerance.
    EXPECT_LT(Feet(high).x, 9.0f - 0.3f + 0.01f);
    EXPECT_NEAR(kSkin, Feet(high).y, 0.02f);
}

TEST_F(CharacterControllerWorldTest, ClimbsTheGentleRampAndIsRefusedTheSteepOne)
{
    // On flat ground forty steps would end at x = 21. The 40 degree plank is about 0.55 high at x
    // = 20.5, so both bounds together mean that the player walked up it and did not pass through.
    CharacterController& gentle = Player(Vector3f(17.0f, kSkin, 20.0f));
    Walk(gentle, Vector3f(0.1f, 0.0f, 0.0f), 40);
    EXPECT_GT(Feet(gentle).x, 20.5f);
    EXPECT_GT(Feet(gentle).y, 0.5f);

    CharacterController& steep = Player(Vector3f(17.0f, kSkin, -20.0f));
    Walk(steep, Vector3f(0.1f, 0.0f, 0.0f), 40);
    // The steep player may press against the foot of the ramp, but must neither get past x = 20
    // nor gain real height.
    EXPECT_LT(Feet(steep).x, 20.0f);
    EXPECT_LT(Feet(steep).y, 0.25f);
}

TEST_F(CharacterControllerWorldTest, SimpleMoveKeepsTheGroundedSpeedInTheAir)
{
    CharacterController& player = Player(Vector3f(-20.0f, kSkin, -20.0f));
    // Several grounded frames at speed 1 along +x give the controller the horizontal speed that it
    // should keep once it is in the air.
    for (int i = 0; i < 5; ++i)
    {
        Frame();
        player.SimpleMove(Vector3f(1.0f, 0.0f, 0.0f));
    }
    ASSERT_TRUE(player.IsGrounded());
    // Lifts the player off the ground with a plain Move, which leaves the speed kept by SimpleMove
    // alone. The position is read after this, so the checks below measure the last SimpleMove by
    // itself.
    player.Move(Vector3f(0.0f, 2.0f, 0.0f));
    ASSERT_FALSE(player.IsGrounded());
    const Vector3f before = Feet(player);
    Frame();
    // The speed of 3 along z is ignored in the air. The player goes on at 1 along x, which is 0.02
    // in this frame, while z stays put.
    EXPECT_FALSE(player.SimpleMove(Vector3f(0.0f, 0.0f, 3.0f)));
    EXPECT_NEAR(before.x + 0.02f, Feet(player).x, 1e-4f);
    EXPECT_NEAR(before.z, Feet(player).z, 1e-4f);
    // velocity = displacement / dt.
    EXPECT_NEAR(1.0f, player.GetVelocity().x, 1e-2f);
}

TEST_F(CharacterControllerWorldTest, LandingResetsTheFallSpeedOnlyWhileFalling)
{
    CharacterController& falling = Player(Vector3f(-20.0f, 1.0f, 20.0f));
    // The cap of 40 frames is 0.8 seconds of fall. If the player never landed, the assertion below
    // would end the test instead of the loop running on.
    for (int i = 0; i < 40 && !falling.IsGrounded(); ++i)
    {
        Frame();
        falling.SimpleMove(Vector3f(0.0f, 0.0f, 0.0f));
    }
    ASSERT_TRUE(falling.IsGrounded());
    EXPECT_EQ(0.0f, falling.GetVerticalSpeed());

    // Gravity upwards: the simple move rises; landing then keeps the rising speed.
    CharacterController& rising = Player(Vector3f(-25.0f, kSkin, 20.0f));
    // Changed after the falling player has landed, so that its part of the test runs under the
    // ordinary gravity.
    manager->SetGravity(Vector3f(0.0f, 9.81f, 0.0f));
    Frame();
    rising.SimpleMove(Vector3f(0.0f, 0.0f, 0.0f));
    // Read back instead of computed, since the check below is that landing leaves this exact value
    // untouched.
    const float speed = rising.GetVerticalSpeed();
    ASSERT_GT(speed, 0.0f);
    EXPECT_EQ(4, rising.Move(Vector3f(0.0f, -1.0f, 0.0f)));
    EXPECT_EQ(speed, rising.GetVerticalSpeed());
}

TEST_F(CharacterControllerWorldTest, OneHitMessagePerShapeWithTheMoveItCameFrom)
{
    ScopedHookOverride<ControllerScriptingHooks> hooks(
        ControllerScriptingHooks{.createControllerHit = &RecordHit});
    // From y = 0.5 and z = 8 a single move reaches the floor 0.5 below and the wall 1.5 ahead.
    CharacterController& player = Player(Vector3f(0.0f, 0.5f, 8.0f));
    HitListener& listener = Listen(player);
    // Down onto the floor and on into the wall: two shapes, however many passes met them.
    player.Move(Vector3f(0.0f, -1.0f, 3.0f));
    // An assertion and not an expectation, because the records are indexed as 0 and 1 further
    // down.
    ASSERT_EQ(2u, Records().size());
    EXPECT_EQ(2, listener.heard);
    // The requested move is (0, -1, 3), of length sqrt(1 + 9) = 3.162, so its direction is about
    // (0, -0.316, 0.949). Both records must carry this whole move, not the part that was left when
    // the shape was met.
    const float length = std::sqrt(10.0f);
    for (const ControllerHitRecord& record : Records())
    {
        EXPECT_NEAR(length, record.moveLength, 1e-4f);
        EXPECT_NEAR(3.0f / length, record.moveDirection.z, 1e-4f);
        EXPECT_NEAR(-1.0f / length, record.moveDirection.y, 1e-4f);
        EXPECT_NE(nullptr, record.collider);
    }
    // The order of the two records is not part of what is tested, so they are sorted out by name.
    // The name checks below then fail if both came from one shape.
    const bool floorFirst = Records()[0].collider->GetGameObject().GetName() == std::string("Floor");
    const ControllerHitRecord& floor = Records()[floorFirst ? 0 : 1];
    const ControllerHitRecord& wall = Records()[floorFirst ? 1 : 0];
    EXPECT_STREQ("Floor", floor.collider->GetGameObject().GetName());
    // Normals point from the surface towards the player: up from the floor, and towards -z from
    // the wall.
    EXPECT_NEAR(1.0f, floor.normal.y, 1e-3f);
    // The contact point is on the surface itself, not a skin's width away from it.
    EXPECT_NEAR(0.0f, floor.point.y, 1e-2f);
    EXPECT_STREQ("Wall", wall.collider->GetGameObject().GetName());
    EXPECT_NEAR(-1.0f, wall.normal.z, 1e-3f);
    EXPECT_NEAR(9.5f, wall.point.z, 1e-2f);
}

TEST_F(CharacterControllerWorldTest, NestedMovesHearTheirOwnHitsAndDisablingStopsTheRest)
{
    ScopedHookOverride<ControllerScriptingHooks> hooks(
        ControllerScriptingHooks{.createControllerHit = &RecordHit});
    CharacterController& player = Player(Vector3f(0.0f, 0.5f, 8.0f));
    HitListener& listener = Listen(player);
    // The nested move sends a message to this same handler. Without the flag each message would
    // start another move and the recursion would not end.
    bool nested = false;
    listener.onHit = [&]
    {
        if (nested)
            return;
        nested = true;
        // Down again onto the floor: its own single message, inside the first one.
        player.Move(Vector3f(0.0f, -0.5f, 0.0f));
    };
    player.Move(Vector3f(0.0f, -1.0f, 3.0f));
    // The outer move's two and the nested move's one.
    EXPECT_EQ(3, listener.heard);

    // A handler that disables the controller: the remaining messages are skipped and the
    // flags still come back.
    CharacterController& other = Player(Vector3f(1.5f, 0.5f, 8.0f));
    // This player stands at x = 1.5, still in front of the wall and well clear of the first
    // player, so its move also meets two shapes.
    HitListener& stopper = Listen(other);
    // Disabling destroys the kit controller while Move is still handing out messages. Move has to
    // notice before the second message, and has to return flags that it gathered earlier.
    stopper.onHit = [&] { other.SetEnabled(false); };
    const int32_t flags = other.Move(Vector3f(0.0f, -1.0f, 3.0f));
    EXPECT_EQ(1, stopper.heard);
    EXPECT_NE(0, flags & 4);
    EXPECT_EQ(nullptr, other.GetController());
}

TEST_F(CharacterControllerWorldTest, NoListenerNoRecords)
{
    // The hook is installed although no listener is added. The same move made two records in the
    // earlier test, so an empty list shows that the hook was not called at all.
    ScopedHookOverride<ControllerScriptingHooks> hooks(
        ControllerScriptingHooks{.createControllerHit = &RecordHit});
    CharacterController& player = Player(Vector3f(0.0f, 0.5f, 8.0f));
    player.Move(Vector3f(0.0f, -1.0f, 3.0f));
    EXPECT_TRUE(Records().empty());
}

TEST_F(CharacterControllerWorldTest, ControllersAreSolidToEachOther)
{
    CharacterController& standing = Player(Vector3f(-20.0f, kSkin, 0.0f));
    CharacterController& walker = Player(Vector3f(-22.0f, kSkin, 0.0f));
    (void)standing;
    // Unhindered, the walker would go from x = -22 to -19, past the other player. The contact has
    // to be reported on the side.
    EXPECT_EQ(1, walker.Move(Vector3f(3.0f, 0.0f, 0.0f)) & 1);
    // Two capsules of radius 0.3 can come no closer than 0.6 between centres, so the walker stops
    // at or before -20.6.
    EXPECT_LE(Feet(walker).x, -20.0f - 0.6f + 0.001f);
}
// Not a controller, but the other probe this level serves: a ray collider adds nothing to its
// body's mass or inertia.
TEST_F(CharacterControllerWorldTest, ARayColliderLeavesItsBodysMassAndInertia)
{
    GameObject& car = Object("Car", Vector3f(0.0f, 5.0f, -30.0f));
    Box(car, Vector3f(2.0f, 1.0f, 4.0f));
    Rigidbody& body = Body(car);
    body.SetMass(1000.0f);
    // Mass and inertia are read once the box and the mass are in place and before the probe
    // exists, so a later difference can come only from the ray collider.
    const float mass = body.GetActor()->getMass();
    const Vector3f inertia = body.GetActor()->getMassSpaceInertiaTensor();
    // The probe is a child of the car and sits away from its centre. A shape with mass at that
    // place would shift the inertia, which makes a contribution visible.
    GameObject& probe = Object("Probe", Vector3f(1.0f, 5.0f, -28.0f), car.GetTransform());
    auto& ray = scene.AddComponent<RaycastCollider>(probe, ClassID::RaycastCollider);
    ray.SetLength(1.0f);
    // Confirms that the ray's shape joined the car's own actor. With a separate actor the checks
    // below would pass without testing anything.
    ASSERT_EQ(body.GetActor(), &ray.GetShape()->getActor());
    EXPECT_EQ(mass, body.GetActor()->getMass());
    // The tolerance scales with the value, one part in 100,000, since an absolute one would mean
    // little for inertias of a 1000 mass body.
    EXPECT_NEAR(inertia.x, body.GetActor()->getMassSpaceInertiaTensor().x, inertia.x * 1e-5f);
    EXPECT_NEAR(inertia.y, body.GetActor()->getMassSpaceInertiaTensor().y, inertia.y * 1e-5f);
    EXPECT_NEAR(inertia.z, body.GetActor()->getMassSpaceInertiaTensor().z, inertia.z * 1e-5f);
}
} // namespace
