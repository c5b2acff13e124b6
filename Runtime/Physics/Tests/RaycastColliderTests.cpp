// The ray collider over the recording kit: the capsule it hands the kit, its pose, the
// trigger radius taken at a rebuild, and the body it never leaves for a new parent.

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// Builds a ray collider on a game object and reads back the shape and actor that the recording kit
// holds for it. Each test sets the scene up through the shared scene builder, uses the public
// setters, then checks the recorded description through KitShape. Length, centre and scale show in
// that description at once, while the trigger flag needs a rebuild to show.
class RaycastColliderTest : public PhysicsTest
{
protected:
    RaycastCollider& Ray(GameObject& object, float length, const Vector3f& centre)
    {
        auto& ray = scene.AddComponent<RaycastCollider>(object, ClassID::RaycastCollider);
        ray.SetLength(length);
        ray.SetCenter(centre);
        return ray;
    }
    static RecordingKit::RecordingShape& KitShape(const Collider& collider)
    {
        return *static_cast<RecordingKit::RecordingShape*>(collider.GetShape());
    }

    SceneBuilder scene;
};

TEST_F(RaycastColliderTest, HangsACapsuleOfNoRadiusBelowItsCentre)
{
    GameObject& object = scene.CreateGameObject("Probe");
    RaycastCollider& ray = Ray(object, 2.0f, Vector3f(0.0f, 1.0f, 0.0f));
    // This check must stop the test on null, because KitShape dereferences the pointer unchecked.
    ASSERT_NE(nullptr, ray.GetShape());
    const RecordingKit::RecordingShape& shape = KitShape(ray);
    EXPECT_EQ(PhysKit::kShapeCapsule, shape.desc.type);
    EXPECT_FLOAT_EQ(1e-5f, shape.desc.dimensions.x);
    EXPECT_FLOAT_EQ(2.0f, shape.desc.height);
    // From local (0, 1, 0) down to (0, -1, 0): the capsule's middle at the origin, turned half
    // about X.
    const auto& actor = static_cast<const RecordingKit::RecordingActor&>(ray.GetShape()->getActor());
    // Half the length is taken off the centre: 1 - 2 / 2 = 0.
    EXPECT_NEAR(0.0f, actor.position.y, 1e-6f);
    EXPECT_NEAR(1.0f, actor.orientation.x, 1e-6f);
    EXPECT_NEAR(0.0f, actor.orientation.w, 1e-6f);

    // A scale doubles the kit length.
    object.GetTransform()->SetLocalScale(Vector3f(1.0f, 2.0f, 1.0f));
    // Length 2 times the Y scale of 2 gives 4, with no explicit rebuild in between.
    EXPECT_FLOAT_EQ(4.0f, KitShape(ray).desc.height);
}

TEST_F(RaycastColliderTest, TheTriggerRadiusComesWithARebuild)
{
    GameObject& object = scene.CreateGameObject("Probe");
    RaycastCollider& ray = Ray(object, 1.0f, Vector3f(0.0f, 0.0f, 0.0f));
    ray.SetIsTrigger(true);
    // The flag alone leaves the radius of the existing shape as it was; the radius is chosen when
    // the shape is created.
    EXPECT_FLOAT_EQ(1e-5f, KitShape(ray).desc.dimensions.x);
    ray.ForceRecreate();
    EXPECT_FLOAT_EQ(0.05f, KitShape(ray).desc.dimensions.x);
    ray.SetIsTrigger(false);
    ray.ForceRecreate();
    // The way back works alike: clearing the flag and rebuilding restores the thin radius.
    EXPECT_FLOAT_EQ(1e-5f, KitShape(ray).desc.dimensions.x);
}

TEST_F(RaycastColliderTest, ANewParentDoesNotMoveItToAnotherBody)
{
    GameObject& car = scene.CreateGameObject("Car");
    scene.AddComponent<BoxCollider>(car, ClassID::BoxCollider);
    Rigidbody& body = scene.AddComponent<Rigidbody>(car, ClassID::Rigidbody);
    GameObject& probe = scene.CreateGameObject("Probe", car.GetTransform());
    RaycastCollider& ray = Ray(probe, 1.0f, Vector3f(0.0f, 0.0f, 0.0f));
    ASSERT_NE(nullptr, ray.GetShape());
    EXPECT_EQ(body.GetActor(), &ray.GetShape()->getActor());

    GameObject& other = scene.CreateGameObject("Other");
    scene.AddComponent<BoxCollider>(other, ClassID::BoxCollider);
    scene.AddComponent<Rigidbody>(other, ClassID::Rigidbody);
    probe.GetTransform()->SetParent(other.GetTransform());
    // The new parent has a body of its own, yet the shape stays on the first car's actor. Code
    // that reparents a ray collider can't count on the attachment following the hierarchy.
    EXPECT_EQ(body.GetActor(), &ray.GetShape()->getActor());
}
} // namespace
