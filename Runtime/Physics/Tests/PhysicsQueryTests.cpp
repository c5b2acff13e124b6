// The manager's ray queries and the engine's raycast interface over the Bullet kit: a row
// of boxes along +z (a trigger at 5 on layer 0, a box at 10 on layer 8, one at 20 on the
// ignore-raycast layer 2) and a sphere off the ray at x = 30.

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// Every layer but the ignore-raycast layer 2.
constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsQueryTest : public PhysicsTest
{
protected:
    void BuildRow(bool raycastsHitTriggers)
    {
        manager->SetRaycastsHitTriggers(raycastsHitTriggers);
        trigger = &AddBox("Trigger", 5.0f, 0, true);
        middle = &AddBox("Middle", 10.0f, 8, false);
        far = &AddBox("Far", 20.0f, 2, false);
        GameObject& ball = scene.CreateGameObject("Ball");
        ball.GetTransform()->SetPosition(Vector3f(30.0f, 0.0f, 0.0f));
        scene.AddComponent<SphereCollider>(ball, ClassID::SphereCollider);
    }
    BoxCollider& AddBox(const char* name, float z, uint32_t layer, bool isTrigger)
    {
        GameObject& object = scene.CreateGameObject(name);
        object.SetLayer(layer);
        object.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, z));
        auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        box.SetIsTrigger(isTrigger);
        return box;
    }
    static const Collider* HitCollider(const PhysKit::RayHit& hit)
    {
        return hit.shape != nullptr ? static_cast<const Collider*>(hit.shape->getUserData()) : nullptr;
    }

    SceneBuilder scene;
    BoxCollider* trigger = nullptr;
    BoxCollider* middle = nullptr;
    BoxCollider* far = nullptr;
};

TEST_F(PhysicsQueryTest, NearestHitIsTheTriggerUnlessTriggersAreSkipped)
{
    BuildRow(true);
    const Ray ray{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    for (bool hitsTriggers : {true, false})
    {
        SCOPED_TRACE(hitsTriggers);
        manager->SetRaycastsHitTriggers(hitsTriggers);
        trigger->ForceRecreate();
        PhysKit::RayHit hit;
        ASSERT_TRUE(manager->Raycast(ray, kInfinity, kDefaultRaycastLayers, hit));
        EXPECT_EQ(hitsTriggers ? static_cast<Collider*>(trigger) : middle, HitCollider(hit));
        EXPECT_NEAR(hitsTriggers ? 4.5f : 9.5f, hit.distance, 1e-4f);
        EXPECT_NEAR(-1.0f, hit.normal.z, 1e-4f);
        EXPECT_EQ(0xFFFFFFFFu, hit.faceID);
    }
}

TEST_F(PhysicsQueryTest, DirectionsAreNormalisedAndTooShortOnesHitNothing)
{
    BuildRow(true);
    const struct
    {
        Vector3f direction;
        bool hits;
    } cases[] = {
        {Vector3f(0.0f, 0.0f, 5.0f), true},
        {Vector3f(0.0f, 0.0f, 0.0f), false},
        {Vector3f(0.0f, 0.0f, 1e-5f), false},
        {Vector3f(0.0f, 0.0f, std::nanf("")), false},
    };
    for (const auto& c : cases)
    {
        PhysKit::RayHit hit;
        EXPECT_EQ(c.hits, manager->Raycast({Vector3f(0.0f, 0.0f, 0.0f), c.direction}, kInfinity,
                                           kDefaultRaycastLayers, hit))
            << c.direction.z;
        if (c.hits)
        {
            EXPECT_NEAR(4.5f, hit.distance, 1e-4f);
        }
        EXPECT_TRUE(manager->RaycastAll({Vector3f(0.0f, 0.0f, 0.0f), c.direction}, kInfinity, -1).empty() !=
                    c.hits);
    }
    // Zero or NaN distance reaches nothing.
    PhysKit::RayHit hit;
    EXPECT_FALSE(manager->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, 0.0f, -1, hit));
    EXPECT_FALSE(
        manager->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, std::nanf(""), -1, hit));
}

TEST_F(PhysicsQueryTest, AllHitsAreSortedNearestFirstAndFollowTheMask)
{
    BuildRow(true);
    const Ray ray{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    const struct
    {
        int32_t mask;
        std::vector<float> distances;
    } cases[] = {
        {kDefaultRaycastLayers, {4.5f, 9.5f}},
        {-1, {4.5f, 9.5f, 19.5f}},
        {1 << 8, {9.5f}},
        {0, {}},
    };
    for (const auto& c : cases)
    {
        const dynamic_array<PhysKit::RayHit>& hits = manager->RaycastAll(ray, kInfinity, c.mask);
        ASSERT_EQ(c.distances.size(), hits.size()) << c.mask;
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_NEAR(c.distances[i], hits[i].distance, 1e-4f) << c.mask << " " << i;
    }
    // Seen from behind the far box the order turns round.
    const dynamic_array<PhysKit::RayHit>& back =
        manager->RaycastAll({Vector3f(0.0f, 0.0f, 25.0f), Vector3f(0.0f, 0.0f, -1.0f)}, kInfinity, -1);
    ASSERT_EQ(3u, back.size());
    EXPECT_EQ(far, HitCollider(back[0]));
    EXPECT_EQ(trigger, HitCollider(back[2]));
}

TEST_F(PhysicsQueryTest, EngineRaycastNamesAStaticColliderTwice)
{
    BuildRow(false);
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(nullptr, raycast);
    RaycastHitRecord record;
    ASSERT_TRUE(raycast->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, 100.0f,
                                 kDefaultRaycastLayers, record));
    EXPECT_EQ(middle->GetInstanceID(), record.colliderInstanceID);
    EXPECT_EQ(middle->GetInstanceID(), record.bodyInstanceID);
    EXPECT_NEAR(9.5f, record.distance, 1e-4f);
    EXPECT_NEAR(9.5f, record.point.z, 1e-4f);
    EXPECT_EQ(0xFFFFFFFFu, record.faceIndex);
    // Too short a reach, or a miss to the side: the record is left as it was.
    RaycastHitRecord untouched;
    untouched.colliderInstanceID = 7;
    EXPECT_FALSE(
        raycast->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, 4.0f, -1, untouched));
    EXPECT_FALSE(
        raycast->Raycast({Vector3f(5.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, kInfinity, -1, untouched));
    EXPECT_EQ(7, untouched.colliderInstanceID);
    // The sphere at x = 30 is reached from the side.
    ASSERT_TRUE(
        raycast->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)}, kInfinity, -1, record));
    EXPECT_NEAR(29.5f, record.distance, 1e-4f);
}
} // namespace
