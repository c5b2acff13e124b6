// The rigid body over the Bullet kit: its stored form, its actor's life with the colliders
// below it, gravity over one fixed step, kinematic moves and the hit test of a collider on
// a child of a kinematic body.

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// Exercises the body through its public interface in a world that really moves: stored fields go
// through memory and back, colliders change owners, and steps, rays and sweeps are compared with
// figures worked out by hand. Objects come from the scene builder, PhysicsFixedUpdate advances the
// world by one step, and the results are read from the body and, where the pose matters, from the
// transform as well. The sweep fixture adds boxes without a body as targets. The row helper turns
// the direct children of a type tree into "type name flags" strings, so a stored layout can be
// compared as text.
std::vector<std::string> DescribeFields(const TypeTreeNode& node)
{
    std::vector<std::string> rows;
    for (const TypeTreeNode& child : node.children)
        rows.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str() + " " +
                       std::to_string(child.metaFlags));
    return rows;
}

class RigidbodyTest : public PhysicsTest
{
protected:
    Rigidbody& AddBody(GameObject& object)
    {
        return scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
    }
    BoxCollider& AddBox(GameObject& object)
    {
        return scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
    }

    SceneBuilder scene;
};

TEST_F(RigidbodyTest, StoresItsFieldsInOrder)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    TypeTreeNode tree;
    GenerateTypeTree(body, tree, kNoTransferInstructionFlags);
    const std::vector<std::string> rows = DescribeFields(tree);
    const std::vector<std::string> expected = {
        "float m_Mass 2048",         "float m_Drag 2048",          "float m_AngularDrag 2048",
        "bool m_UseGravity 2048",    "bool m_IsKinematic 0",       "UInt8 m_Interpolate 16384",
        "int m_Constraints 4194305", "int m_CollisionDetection 0",
    };
    // This has to hold before the tail is cut out: with fewer than eight rows the iterator below
    // would point before the beginning.
    ASSERT_GE(rows.size(), expected.size());
    // Fields stored ahead of the mass are left out of the comparison, so only the body's own eight
    // are tied to this order.
    EXPECT_EQ(expected, std::vector<std::string>(rows.end() - expected.size(), rows.end()));
}

TEST_F(RigidbodyTest, StoredValuesSurviveARoundTrip)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    GameObject& otherObject = scene.CreateGameObject("Other");
    Rigidbody& other = AddBody(otherObject);
    // Each row changes one property on the first body and looks for it on the second. The
    // constraints row also tests the mask: 0x7f | 0x100 = 0x17f goes in and 0x7e comes back, so
    // bits 0 and 8 are dropped.
    const struct
    {
        const char* name;
        void (*set)(Rigidbody&);
        bool (*check)(const Rigidbody&);
    } cases[] = {
        {"mass", [](Rigidbody& b) { b.SetMass(3.5f); },
         [](const Rigidbody& b) { return b.GetMass() == 3.5f; }},
        {"drag", [](Rigidbody& b) { b.SetDrag(0.25f); },
         [](const Rigidbody& b) { return b.GetDrag() == 0.25f; }},
        {"angular drag", [](Rigidbody& b) { b.SetAngularDrag(0.5f); },
         [](const Rigidbody& b) { return b.GetAngularDrag() == 0.5f; }},
        {"gravity off", [](Rigidbody& b) { b.SetUseGravity(false); },
         [](const Rigidbody& b) { return !b.GetUseGravity(); }},
        {"kinematic", [](Rigidbody& b) { b.SetIsKinematic(true); },
         [](const Rigidbody& b) { return b.GetIsKinematic(); }},
        {"interpolate", [](Rigidbody& b) { b.SetInterpolation(2); },
         [](const Rigidbody& b)
         { return b.GetInterpolation() == 2 && b.GetInterpolationRecord() != nullptr; }},
        {"constraints, masked", [](Rigidbody& b) { b.SetConstraints(0x7f | 0x100); },
         [](const Rigidbody& b) { return b.GetConstraints() == 0x7e; }},
        {"collision detection", [](Rigidbody& b) { b.SetCollisionDetectionMode(2); },
         [](const Rigidbody& b) { return b.GetCollisionDetectionMode() == 2; }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both bodies serve all the rows, so the source is reset to keep one row's change out of
        // the next row's data.
        body.Reset();
        c.set(body);
        dynamic_array<uint8_t> bytes;
        WriteObjectToMemory(body, bytes, kNoTransferInstructionFlags);
        // The target is reset too, so a value that the read failed to bring over can't be mistaken
        // for one left by an earlier row.
        other.Reset();
        ReadObjectFromMemory(other, bytes, kNoTransferInstructionFlags);
        // Loading ends with PostLoad, and the check comes after it: the interpolation row wants a
        // live record as well as the stored number 2.
        other.PostLoad(1);
        EXPECT_TRUE(c.check(other));
    }
}

TEST_F(RigidbodyTest, ConsistencyRaisesANonPositiveMass)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    // NaN is the awkward input: it compares false with everything, so a test of the form mass <= 0
    // would let it through, whereas !(mass > 0) catches it along with 0 and -2.
    for (float mass : {0.0f, -2.0f, std::nanf("")})
    {
        body.SetMass(mass);
        body.CheckConsistency();
        // The body is written out and read back into itself, so the mass checked below has come
        // through storage and loading and is not simply the last value set.
        dynamic_array<uint8_t> bytes;
        WriteObjectToMemory(body, bytes, kNoTransferInstructionFlags);
        ReadObjectFromMemory(body, bytes, kNoTransferInstructionFlags);
        body.PostLoad(1);
        // All three inputs end at the same small positive mass; the streamed value tells which of
        // them failed.
        EXPECT_FLOAT_EQ(1e-7f, body.GetMass()) << mass;
    }
}

TEST_F(RigidbodyTest, AChildColliderMovesOntoTheBodyAndBackWhenTheBodyGoes)
{
    GameObject& root = scene.CreateGameObject("Root");
    root.GetTransform()->SetPosition(Vector3f(0.0f, 5.0f, 0.0f));
    GameObject& child = scene.CreateGameObject("Child", root);
    child.GetTransform()->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    BoxCollider& box = AddBox(child);
    ASSERT_NE(nullptr, box.GetShape());
    // With no body above it the collider still has a shape, but no attached body.
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody());

    // The body arrives after the collider and on the parent, so it has to search its hierarchy for
    // shapes to take over.
    Rigidbody& body = AddBody(root);
    ASSERT_NE(nullptr, body.GetActor());
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(&body, box.GetAttachedRigidbody());
    // The shape counts on the body's actor now; a shape left on its former actor would make this
    // 0.
    EXPECT_EQ(1u, body.GetActor()->getNbShapes());
    Vector3f minimum, maximum;
    box.GetShape()->getWorldBounds(minimum, maximum);
    // The middle of the bounds is the box's centre: root (0, 5, 0) plus local (2, 0, 0) gives (2,
    // 5, 0). Changing actors must not shift the box in the world.
    EXPECT_NEAR(2.0f, (minimum.x + maximum.x) * 0.5f, 1e-4f);
    EXPECT_NEAR(5.0f, (minimum.y + maximum.y) * 0.5f, 1e-4f);

    // Only the component is destroyed; both game objects and the box live on, so the collider must
    // get a shape that no longer depends on the body.
    DestroyObjectChecked(&body);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(nullptr, box.GetAttachedRigidbody());
    box.GetShape()->getWorldBounds(minimum, maximum);
    // Its place is kept on the way back too.
    EXPECT_NEAR(2.0f, (minimum.x + maximum.x) * 0.5f, 1e-4f);
}

TEST_F(RigidbodyTest, ABodyWithoutSolidShapesKeepsUnitInertia)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), body.GetInertiaTensor());
    BoxCollider& trigger = AddBox(object);
    // A trigger adds nothing to the mass distribution, so with it as the sole shape the tensor has
    // to stay at one.
    trigger.SetIsTrigger(true);
    body.SetMass(2.0f);
    // Doubling the mass doesn't scale the unit tensor, because there is no solid shape to derive
    // another from.
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), body.GetInertiaTensor());
    EXPECT_EQ(Vector3f(0.0f, 0.0f, 0.0f), body.GetCenterOfMass());
    // Turning the trigger solid is enough to have the tensor worked out again; no further call on
    // the body is needed.
    trigger.SetIsTrigger(false);
    // A unit box of mass 2: 2 * (1 + 1) / 12 on each axis.
    EXPECT_NEAR(1.0f / 3.0f, body.GetInertiaTensor().x, 1e-4f);
}

TEST_F(RigidbodyTest, TheInertiaTensorMustBePositive)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    LogCapture capture;
    // One zero coordinate is enough to have the whole vector refused, even though the other two
    // are valid.
    body.SetInertiaTensor(Vector3f(0.0f, 1.0f, 1.0f));
    EXPECT_EQ(std::vector<std::string>{"Inertia tensor must be larger then zero in all coordinates."},
              capture.Texts());
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), body.GetInertiaTensor());
    // The implicit flag reads false after the refused call, although the tensor kept its value.
    EXPECT_FALSE(body.GetImplicitTensor());
}

TEST_F(RigidbodyTest, OneFixedStepFallsByGravityUnlessOffOrKinematic)
{
    time->SetFixedTimestep(0.02f);
    // The step is read back from the time manager, so the expected speed uses the value in force.
    // At 0.02 that is -9.81 x 0.02 = -0.1962.
    const float dt = time->GetFixedDeltaTime();
    const struct
    {
        const char* name;
        bool gravity;
        bool kinematic;
        float velocity;
    } cases[] = {
        {"dynamic", true, false, -9.81f * dt},
        {"gravity off", false, false, 0.0f},
        {"kinematic", true, true, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject& object = scene.CreateGameObject(c.name);
        // The starting height of 100 can be represented exactly as a float, which allows the exact
        // comparison below.
        object.GetTransform()->SetPosition(Vector3f(0.0f, 100.0f, 0.0f));
        Rigidbody& body = AddBody(object);
        body.SetUseGravity(c.gravity);
        body.SetIsKinematic(c.kinematic);
        PhysicsFixedUpdate();
        EXPECT_NEAR(c.velocity, body.GetVelocity().y, 1e-4f);
        // The written-back pose follows the actor.
        EXPECT_NEAR(body.GetPosition().y, object.GetTransform()->GetPosition().y, 1e-5f);
        // Speed and height have to agree: the falling body must have left 100, and the two with no
        // speed must still be exactly there.
        EXPECT_EQ(c.velocity == 0.0f, body.GetPosition().y == 100.0f);
        // The object goes at the end of its row, so the next step again moves just one body.
        DestroyGameObjectHierarchy(object);
    }
}

TEST_F(RigidbodyTest, DeactivationKeepsTheVelocity)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    body.SetVelocity(Vector3f(1.0f, 2.0f, 3.0f));
    object.Deactivate();
    // Deactivation takes the actor out of the main scene but doesn't discard it or its motion.
    EXPECT_FALSE(body.IsActorInMainScene());
    object.Activate();
    EXPECT_TRUE(body.IsActorInMainScene());
    // An exact comparison works because no step runs between setting and reading, so neither
    // gravity nor drag has touched the velocity.
    EXPECT_EQ(Vector3f(1.0f, 2.0f, 3.0f), body.GetVelocity());
}

TEST_F(RigidbodyTest, MoveRotationTurnsAKinematicBodyOverTheNextStep)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    const Quaternionf turned = AxisAngleToQuaternion(Vector3f(0.0f, 1.0f, 0.0f), 1.0f);
    // For a kinematic body this sets a target only; the turn takes place during the step that
    // follows.
    body.MoveRotation(turned);
    PhysicsFixedUpdate();
    const Quaternionf rotation = body.GetRotation();
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1 and not the components with each other.
    EXPECT_NEAR(1.0f, std::fabs(Dot(rotation, turned)), 1e-5f);
    // The step also has to carry the new rotation over to the transform.
    EXPECT_NEAR(1.0f, std::fabs(Dot(object.GetTransform()->GetRotation(), turned)), 1e-5f);
    // A dynamic body is placed at once.
    body.SetIsKinematic(false);
    // No step follows this call, so the check below would still see the old turn if the move were
    // put off. The identity has w = 1.
    body.MoveRotation(Quaternionf::identity);
    EXPECT_NEAR(1.0f, std::fabs(body.GetRotation().w), 1e-5f);
}

TEST_F(RigidbodyTest, ARayFindsTheChildColliderOfAKinematicBody)
{
    GameObject& panel = scene.CreateGameObject("Panel");
    Rigidbody& body = AddBody(panel);
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    GameObject& left = scene.CreateGameObject("Left", panel);
    left.GetTransform()->SetLocalPosition(Vector3f(-2.0f, 0.0f, 5.0f));
    BoxCollider& leftBox = AddBox(left);
    // Both boxes are triggers, so the rays below also show that the query reports triggers.
    leftBox.SetIsTrigger(true);
    GameObject& right = scene.CreateGameObject("Right", panel);
    right.GetTransform()->SetLocalPosition(Vector3f(2.0f, 0.0f, 5.0f));
    BoxCollider& rightBox = AddBox(right);
    rightBox.SetIsTrigger(true);
    // The two boxes share one actor, which means that a hit can be told apart by its shape but not
    // by its actor.
    ASSERT_EQ(2u, body.GetActor()->getNbShapes());

    // Each ray starts level with one box. The right box spans x from 1.5 to 2.5 and the left one
    // from -2.5 to -1.5, so neither ray can touch the wrong box.
    for (const auto& [x, expected] : {std::pair{-2.0f, &leftBox}, std::pair{2.0f, &rightBox}})
    {
        PhysKit::RayHit hit;
        ASSERT_TRUE(
            manager->Raycast(Ray{Vector3f(x, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, 100.0f, ~0, hit));
        ASSERT_NE(nullptr, hit.shape);
        // The shape's user data leads back to the collider. It is cast to the base type Collider,
        // and the box pointer is converted to that type for the comparison.
        EXPECT_EQ(expected, static_cast<Collider*>(hit.shape->getUserData()));
        EXPECT_EQ(&body, expected->GetAttachedRigidbody());
    }
}

class RigidbodySweepTest : public RigidbodyTest
{
protected:
    BoxCollider& AddStaticBox(const char* name, const Vector3f& position)
    {
        GameObject& object = scene.CreateGameObject(name);
        // The object is placed before the box is added, so the shape is created where it belongs.
        object.GetTransform()->SetPosition(position);
        return AddBox(object);
    }
};

TEST_F(RigidbodySweepTest, TheNearestHitOfAnyShapeOfTheBody)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    AddBox(object);
    // A second shape 2 ahead along +x, on a child.
    GameObject& nose = scene.CreateGameObject("Nose", object);
    nose.GetTransform()->SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    AddBox(nose);
    ASSERT_EQ(2u, body.GetActor()->getNbShapes());
    // The wall's near face is at 9.5 and the nose's front at 2.5, so the gap is 7. Going the other
    // way, the body's own box ends at -0.5 and the face behind it is at -9.5, a gap of 9; the nose
    // would need 11.
    BoxCollider& wall = AddStaticBox("Wall", Vector3f(10.0f, 0.0f, 0.0f));
    BoxCollider& behind = AddStaticBox("Behind", Vector3f(-10.0f, 0.0f, 0.0f));
    // An infinite sweep runs 1e6 units: the first box is in reach, the second is not.
    BoxCollider& far = AddStaticBox("Far", Vector3f(0.0f, 0.0f, 900000.0f));
    // Between faces the far box is 900000 - 1 = 899999 away, within the limit, while this one is
    // 1100000 - 1 = 1099999 away and must be missed.
    AddStaticBox("Beyond", Vector3f(0.0f, 0.0f, -1100000.0f));
    const float infinity = std::numeric_limits<float>::infinity();

    // A null collider means that the sweep must report nothing. The 6.5 row stops half a unit
    // short of the wall's 7, and a NaN or negative distance counts as no hit.
    const struct
    {
        const char* name;
        Vector3f direction;
        float distance;
        const Collider* hit;
        float hitDistance;
    } cases[] = {
        {"the nose meets the wall first", Vector3f(1.0f, 0.0f, 0.0f), 100.0f, &wall, 7.0f},
        {"the body's own box meets what is behind", Vector3f(-1.0f, 0.0f, 0.0f), 100.0f, &behind, 9.0f},
        {"an infinite distance", Vector3f(1.0f, 0.0f, 0.0f), std::numeric_limits<float>::infinity(), &wall,
         7.0f},
        {"short of the wall", Vector3f(1.0f, 0.0f, 0.0f), 6.5f, nullptr, 0.0f},
        {"far ahead, infinite distance", Vector3f(0.0f, 0.0f, 1.0f), infinity, &far, 899999.0f},
        {"beyond 1e6, infinite distance", Vector3f(0.0f, 0.0f, -1.0f), infinity, nullptr, 0.0f},
        {"nothing above", Vector3f(0.0f, 1.0f, 0.0f), 100.0f, nullptr, 0.0f},
        {"a NaN distance", Vector3f(1.0f, 0.0f, 0.0f), std::nanf(""), nullptr, 0.0f},
        {"a negative distance", Vector3f(1.0f, 0.0f, 0.0f), -5.0f, nullptr, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysKit::RayHit hit;
        const bool found = body.SweepTest(c.direction, c.distance, hit);
        // A mismatch ends the test here, before the hit is read; an unexpected miss would
        // otherwise leave no shape to dereference.
        ASSERT_EQ(c.hit != nullptr, found);
        if (!found)
            continue;
        EXPECT_EQ(c.hit, static_cast<Collider*>(hit.shape->getUserData()));
        // The tolerance is 0.001 up to a distance of 100 and grows in proportion beyond it. At
        // 899999 it is about 9, since neighbouring floats are already 0.0625 apart there.
        EXPECT_NEAR(c.hitDistance, hit.distance, 1e-3f * std::max(1.0f, c.hitDistance / 100.0f));
    }
}

TEST_F(RigidbodySweepTest, AllHitsAreNearestFirstAndAtMostTheCapacity)
{
    GameObject& object = scene.CreateGameObject("Body");
    Rigidbody& body = AddBody(object);
    AddBox(object);
    // 130 boxes ahead, their near faces 2, 4, 6, ... from the body's.
    for (int i = 0; i < 130; ++i)
        AddStaticBox("Row", Vector3f(0.0f, 0.0f, 3.0f + 2.0f * static_cast<float>(i)));
    // The last of the 130 boxes is 2 + 2 x 129 = 260 away, well inside the range of 1000, so the
    // length of the result is limited by the capacity alone. The list comes back by reference, so
    // it should be read before the body sweeps again.
    const dynamic_array<PhysKit::RayHit>& all = body.SweepTestAll(Vector3f(0.0f, 0.0f, 1.0f), 1000.0f);
    ASSERT_EQ(Rigidbody::kMaxSweepHits, all.size());
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LE(all[i - 1].distance, all[i].distance) << i;
    // A range of 4.5 takes in the faces at 2 and 4 and leaves out the one at 6.
    const dynamic_array<PhysKit::RayHit>& near = body.SweepTestAll(Vector3f(0.0f, 0.0f, 1.0f), 4.5f);
    ASSERT_EQ(2u, near.size());
    EXPECT_NEAR(2.0f, near[0].distance, 1e-3f);
    EXPECT_NEAR(4.0f, near[1].distance, 1e-3f);
    // A body taken out of the simulation sweeps nothing and leaves no earlier hits behind.
    object.Deactivate();
    // The same sweep found a full list before, so the empty one is down to the deactivation and
    // not to the range.
    EXPECT_TRUE(body.SweepTestAll(Vector3f(0.0f, 0.0f, 1.0f), 1000.0f).empty());
}
} // namespace
