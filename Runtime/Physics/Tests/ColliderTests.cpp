// The collider base and the box, sphere and capsule colliders over the recording kit: the
// shape's life, the descriptors and geometry handed to the kit, and the logged errors.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// Runs the colliders against a kit that records what it is given. A test changes a collider, then
// reads the descriptor kept by the recorded shape or the list of calls written as text, so no
// simulation step is needed.
class ColliderTest : public PhysicsTest
{
protected:
    RecordingKit::RecordingScene& Scene() const { return *RecordingKit::GetMainScene(); }
    size_t ActorCount() const { return Scene().actors.size(); }
    // The collider must have a shape, because the pointer is dereferenced without a check. Tests
    // that expect no shape ask GetShape directly.
    RecordingKit::RecordingShape& KitShape(const Collider& collider) const
    {
        return *static_cast<RecordingKit::RecordingShape*>(collider.GetShape());
    }
    // Counts the recorded calls that begin with prefix. Calling rfind with position 0 can match
    // only at the start, so "createActor" counts such calls whatever their arguments, and a prefix
    // with arguments narrows the count to those values.
    int CallCount(const std::string& prefix) const
    {
        const auto& calls = RecordingKit::Calls();
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    SceneBuilder scene;
};

TEST_F(ColliderTest, RunTimeBoxMakesOneStaticActorAndDisablingReleasesIt)
{
    GameObject& object = scene.CreateGameObject("Box");
    auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
    ASSERT_NE(nullptr, box.GetShape());
    ASSERT_EQ(1u, ActorCount());
    // The newest entry of createdActors is the actor that the box has just made. A mass of 0 and
    // no attached body mark it as static.
    const PhysKit::ActorDesc& desc = Scene().createdActors.back();
    EXPECT_EQ(0.0f, desc.mass);
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody());
    EXPECT_EQ(0x120008u, KitShape(box).desc.flags);
    EXPECT_EQ(object.GetLayer(), KitShape(box).desc.group);
    EXPECT_EQ(0, KitShape(box).desc.materialIndex);
    // The user data leads from a kit shape back to its collider, so it has to be the collider's
    // own address.
    EXPECT_EQ(&box, KitShape(box).getUserData());

    // The static actor exists for this one shape, so disabling must remove the actor too and not
    // leave an empty one in the scene.
    box.SetEnabled(false);
    EXPECT_EQ(nullptr, box.GetShape());
    EXPECT_EQ(0u, ActorCount());

    // Enabling on an inactive object builds nothing; activation builds the shape.
    object.Deactivate(kNormalDeactivate);
    // The order matters: the box is enabled while its object is inactive, so the wish is stored
    // and the shape waits for Activate.
    box.SetEnabled(true);
    EXPECT_EQ(nullptr, box.GetShape());
    object.Activate();
    EXPECT_NE(nullptr, box.GetShape());

    // The same value twice: no kit calls.
    RecordingKit::Calls().clear();
    // The log was cleared just before, so anything found in it would come from this repeated
    // setter.
    box.SetEnabled(true);
    EXPECT_TRUE(RecordingKit::Calls().empty());
}

TEST_F(ColliderTest, TriggerFlagsFollowTheRaycastSetting)
{
    GameObject& object = scene.CreateGameObject("Trigger");
    auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
    // Changes the flags of the live shape. A trigger adds the low three bits to the ordinary
    // flags, and clearing it must take exactly those bits away again.
    box.SetIsTrigger(true);
    EXPECT_EQ(0x120008u | 7u, KitShape(box).desc.flags);
    // Builds the shape anew from the stored setting. The result must equal that of the live
    // change, otherwise a trigger would behave differently after a rebuild.
    box.ForceRecreate();
    EXPECT_EQ(0x120008u | 7u, KitShape(box).desc.flags);
    box.SetIsTrigger(false);
    EXPECT_EQ(0x120008u, KitShape(box).desc.flags);
}

TEST_F(ColliderTest, StaticActorGroupFollowsTheListeners)
{
    GameObject& object = scene.CreateGameObject("Listener");
    auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
    // Bit 0 of the mask decides first and gives group 2, with or without bit 1. Bit 1 alone gives
    // group 1, and an empty mask gives 0. The empty mask comes last, which shows that the group
    // can also go back.
    const struct
    {
        uint32_t mask;
        uint16_t group;
    } kCases[] = {{1u, 2}, {3u, 2}, {2u, 1}, {0u, 0}};
    for (const auto& c : kCases)
    {
        box.SetMessageInterest(c.mask);
        EXPECT_EQ(c.group, box.GetShape()->getActor().getGroup()) << c.mask;
    }
    // Without a shape nothing is touched.
    box.SetEnabled(false);
    // A change of interest while disabled must not build a shape as a side effect.
    box.SetMessageInterest(1u);
    EXPECT_EQ(nullptr, box.GetShape());
}

TEST_F(ColliderTest, GeometryHandedToTheKit)
{
    GameObject& boxObject = scene.CreateGameObject("Box");
    // The kit takes positive half sizes. Per axis that is size times the absolute scale, halved: 2
    // * 1 / 2 = 1, 4 * 2 / 2 = 4 and 6 * 0.5 / 2 = 1.5.
    boxObject.GetTransform()->SetLocalScale(Vector3f(1.0f, -2.0f, 0.5f));
    auto& box = scene.AddComponent<BoxCollider>(boxObject, ClassID::BoxCollider);
    box.SetSize(Vector3f(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(Vector3f(1.0f, 4.0f, 1.5f), KitShape(box).desc.dimensions);

    // A sphere cannot be stretched, so the largest scale axis counts: 0.5 * 3 = 1.5. A radius of
    // zero is raised to 1e-5, so the kit never receives an empty sphere here.
    const struct
    {
        float radius;
        Vector3f scale;
        float kitRadius;
    } kSpheres[] = {{0.5f, {1.0f, 3.0f, 2.0f}, 1.5f}, {0.0f, {1.0f, 1.0f, 1.0f}, 1e-5f}};
    for (const auto& c : kSpheres)
    {
        GameObject& object = scene.CreateGameObject("Sphere");
        object.GetTransform()->SetLocalScale(c.scale);
        auto& sphere = scene.AddComponent<SphereCollider>(object, ClassID::SphereCollider);
        sphere.SetRadius(c.radius);
        EXPECT_FLOAT_EQ(c.kitRadius, KitShape(sphere).desc.dimensions.x);
    }

    // The kit's height is the straight part between the two caps: the height scaled along the
    // capsule's axis, less twice the radius. That gives 3 - 1 = 2, and with direction 0 and an x
    // scale of 5 it gives 15 - 1 = 14. In the first case 1 - 1 leaves nothing and becomes 1e-5.
    const struct
    {
        float radius, height;
        int32_t direction;
        Vector3f scale;
        float kitHeight;
    } kCapsules[] = {{0.5f, 1.0f, 1, {1.0f, 1.0f, 1.0f}, 1e-5f},
                     {0.5f, 3.0f, 1, {1.0f, 1.0f, 1.0f}, 2.0f},
                     {0.5f, 3.0f, 0, {1.0f, 5.0f, 1.0f}, 14.0f}};
    for (const auto& c : kCapsules)
    {
        GameObject& object = scene.CreateGameObject("Capsule");
        object.GetTransform()->SetLocalScale(c.scale);
        auto& capsule = scene.AddComponent<CapsuleCollider>(object, ClassID::CapsuleCollider);
        capsule.SetDirection(c.direction);
        capsule.SetRadius(c.radius);
        capsule.SetHeight(c.height);
        // The radius is the same in the three cases. In the last one the scale of 5 lies along the
        // capsule's own axis and must not widen it.
        EXPECT_FLOAT_EQ(0.5f, KitShape(capsule).desc.dimensions.x);
        EXPECT_FLOAT_EQ(c.kitHeight, KitShape(capsule).desc.height);
    }
}

TEST_F(ColliderTest, SizeChangesUpdateTheLiveShapeInPlace)
{
    GameObject& object = scene.CreateGameObject("Widget");
    auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
    // Cleared after the component is added, so that building the first shape does not count as a
    // creation below.
    RecordingKit::Calls().clear();
    box.SetSize(Vector3f(200.0f, 80.0f, 1.0f));
    box.SetCenter(Vector3f(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(0, CallCount("createActor"));
    EXPECT_EQ(0, CallCount("releaseActor"));
    // Half of 200, 80 and 1, sent once. The new centre arrives as a pose because the object is at
    // the origin and unturned, so the local centre is also the world position.
    EXPECT_EQ(1, CallCount("setDimensions 100 40 0.5"));
    EXPECT_EQ(1, CallCount("setGlobalPose 1 2 0"));
}

TEST_F(ColliderTest, CapsuleRotationPerDirection)
{
    // The kit's capsule lies along y. Direction 0 turns it 90 degrees about z and direction 2
    // turns it 90 degrees about x, with 0.7071 as the sine and cosine of the half angle. The other
    // values, 1 and an out of range 7 alike, give a half turn about x, which leaves the capsule's
    // form unchanged.
    const struct
    {
        int32_t direction;
        Quaternionf rotation;
    } kCases[] = {{0, {0.0f, 0.0f, 0.70710677f, 0.70710677f}},
                  {2, {0.70710677f, 0.0f, 0.0f, 0.70710677f}},
                  {1, {1.0f, 0.0f, 0.0f, -4.371139e-8f}},
                  {7, {1.0f, 0.0f, 0.0f, -4.371139e-8f}}};
    GameObject& object = scene.CreateGameObject("Capsule");
    auto& capsule = scene.AddComponent<CapsuleCollider>(object, ClassID::CapsuleCollider);
    // One collider goes through the cases in turn, so each rotation must replace the previous one
    // and not add to it.
    for (const auto& c : kCases)
    {
        capsule.SetDirection(c.direction);
        const Quaternionf q = capsule.GetShape()->getActor().getGlobalOrientation();
        EXPECT_FLOAT_EQ(c.rotation.x, q.x) << c.direction;
        EXPECT_FLOAT_EQ(c.rotation.z, q.z) << c.direction;
        EXPECT_FLOAT_EQ(c.rotation.w, q.w) << c.direction;
    }
}

TEST_F(ColliderTest, CCDSkeletonSizes)
{
    GameObject& object = scene.CreateGameObject("Shapes");
    // Each collider has its own object, so the three shapes do not share one static actor's
    // object.
    Collider* colliders[] = {
        &scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider),
        &scene.AddComponent<SphereCollider>(scene.CreateGameObject("S"), ClassID::SphereCollider),
        &scene.AddComponent<CapsuleCollider>(scene.CreateGameObject("C"), ClassID::CapsuleCollider)};
    // Vertices and triangles of closed meshes, where triangles = 2 * vertices - 4: 8 gives 12, 6
    // gives 8 and 10 gives 16.
    const size_t kVertices[] = {8, 6, 10};
    const size_t kTriangles[] = {12, 8, 16};
    for (int i = 0; i < 3; ++i)
    {
        auto* skeleton = static_cast<RecordingKit::RecordingSkeleton*>(colliders[i]->CreateCCDSkeleton(0.5f));
        ASSERT_NE(nullptr, skeleton);
        EXPECT_EQ(kVertices[i], skeleton->points.size());
        // The triangle list is flat, with three indices for each triangle.
        EXPECT_EQ(3 * kTriangles[i], skeleton->triangles.size());
        // The caller owns the skeleton that CreateCCDSkeleton returns and gives it back to the
        // SDK.
        RecordingKit::GetSDK()->releaseCCDSkeleton(*skeleton);
    }
    // The unit box's first corner at half scale.
    auto* box = static_cast<RecordingKit::RecordingSkeleton*>(colliders[0]->CreateCCDSkeleton(0.5f));
    // Half the unit size is 0.5, and the scale of 0.5 brings each coordinate to 0.25 in magnitude.
    EXPECT_EQ(Vector3f(0.25f, -0.25f, -0.25f), box->points[0]);
    RecordingKit::GetSDK()->releaseCCDSkeleton(*box);
}

TEST_F(ColliderTest, BoundsWithAndWithoutShape)
{
    GameObject& object = scene.CreateGameObject("Sphere");
    object.GetTransform()->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    auto& sphere = scene.AddComponent<SphereCollider>(object, ClassID::SphereCollider);
    sphere.SetRadius(2.0f);
    AABB bounds = sphere.GetBounds();
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), bounds.m_Center);
    EXPECT_EQ(Vector3f(2.0f, 2.0f, 2.0f), bounds.m_Extent);
    // Starts at a value that no distance can have, so the check for zero proves that the call
    // wrote it. The point asked for is the centre, which lies inside the bounds and is returned as
    // it is.
    float distance = -1.0f;
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), sphere.ClosestPointOnBounds(Vector3f(1.0f, 2.0f, 3.0f), distance));
    EXPECT_EQ(0.0f, distance);

    // Without a shape the bounds shrink to a point at the object's position, with no extent, and
    // do not keep the last known size.
    sphere.SetEnabled(false);
    bounds = sphere.GetBounds();
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), bounds.m_Center);
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), bounds.m_Extent);
    PhysKit::RayHit hit;
    EXPECT_FALSE(sphere.Raycast(Ray{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, 10.0f, hit));
}

TEST_F(ColliderTest, IllegalGeometryAndPoseAreLoggedWithoutShape)
{
    const float infinity = std::numeric_limits<float>::infinity();
    {
        GameObject& object = scene.CreateGameObject("Huge");
        auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        // The capture begins once the box has been added, so it holds the messages of the two
        // calls below. Together they may log the error once, although both deal with the same
        // infinite size.
        LogCapture log;
        box.SetSize(Vector3f(infinity, 1.0f, 1.0f));
        box.ForceRecreate();
        EXPECT_EQ(nullptr, box.GetShape());
        EXPECT_EQ(
            1, log.Count("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                         "menu to fix it."));
    }
    {
        // Created inactive so that the bad position is in place before a shape is attempted. The
        // error then appears on activation, inside the capture.
        GameObject& object = scene.CreateGameObject("Lost", nullptr, false);
        object.GetTransform()->SetPosition(Vector3f(std::nanf(""), 0.0f, 0.0f));
        auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        LogCapture log;
        object.Activate();
        EXPECT_EQ(nullptr, box.GetShape());
        EXPECT_EQ(1, log.Count("Invalid parameter because it was infinity or nan."));
    }
}

TEST_F(ColliderTest, IgnoreCollisionSetsThePairFlagsOfTwoShapes)
{
    const char* const kNotActivated =
        "Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision";
    GameObject& first = scene.CreateGameObject("First");
    GameObject& second = scene.CreateGameObject("Second");
    auto& a = scene.AddComponent<BoxCollider>(first, ClassID::BoxCollider);
    auto& b = scene.AddComponent<SphereCollider>(second, ClassID::SphereCollider);

    RecordingKit::Calls().clear();
    manager->IgnoreCollision(&a, &b, true);
    EXPECT_EQ(PhysKit::kShapePairIgnore, Scene().getShapePairFlags(*a.GetShape(), *b.GetShape()));
    // The colliders are passed in the other order on purpose: clearing as (b, a) has to undo what
    // was set as (a, b).
    manager->IgnoreCollision(&b, &a, false);
    EXPECT_EQ(0u, Scene().getShapePairFlags(*a.GetShape(), *b.GetShape()));
    // Two requests, two kit calls, and nothing is rebuilt to apply the flags.
    EXPECT_EQ(std::vector<std::string>({"setShapePairFlags 1", "setShapePairFlags 0"}),
              RecordingKit::Calls());

    // The setting is not stored: a rebuilt shape collides again.
    manager->IgnoreCollision(&a, &b, true);
    // Disabling destroys the shape, and the pair's entry in the kit's scene has to go with it.
    a.SetEnabled(false);
    EXPECT_TRUE(Scene().shapePairFlags.empty());
    a.SetEnabled(true);
    EXPECT_EQ(0u, Scene().getShapePairFlags(*a.GetShape(), *b.GetShape()));

    struct Case
    {
        const char* name;
        bool disableFirst;
        bool deactivateSecond;
        bool nullSecond;
    };
    // Each case leaves one reason for the call to fail, so a pass cannot come from another one.
    const Case cases[] = {
        {"first disabled", true, false, false},
        {"second inactive", false, true, false},
        {"second missing", false, false, true},
    };
    for (const Case& c : cases)
    {
        // Both colliders are put in the wanted state at the start of each round. Without this the
        // disabled first collider of case one would still be disabled in the later cases and hide
        // what they test.
        a.SetEnabled(!c.disableFirst);
        if (c.deactivateSecond)
            second.Deactivate(kNormalDeactivate);
        else
            second.Activate();
        RecordingKit::Calls().clear();
        LogCapture log;
        // A null collider is reported with the same message as an inactive one and is not
        // dereferenced.
        manager->IgnoreCollision(&a, c.nullSecond ? nullptr : &b, true);
        EXPECT_EQ(1, log.Count(kNotActivated)) << c.name;
        EXPECT_EQ(0, CallCount("setShapePairFlags")) << c.name;
    }
}
} // namespace
