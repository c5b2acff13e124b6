// The manager's ray queries and the engine's raycast interface over the Bullet kit: a row
// of boxes along +z (a trigger at 5 on layer 0, a box at 10 on layer 8, one at 20 on the
// ignore-raycast layer 2) and a sphere off the ray at x = 30; sweeps, sphere overlaps and
// the engine's segment batches over the same row.

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// Every layer but the ignore-raycast layer 2.
constexpr int32_t kDefaultRaycastLayers = ~(1 << 2);
// As a reach this leaves a ray unbounded, but a sweep still ends at a million units, which a test
// below pins down.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Holds the row and the pointers that tests compare hits with. The boxes are one unit wide, so
// from the origin a ray meets their near faces at 4.5, 9.5 and 19.5, and the ball at 29.5 along x.
// No test steps the simulation between building and querying, so a collider must be visible to
// queries as soon as it is added or moved.
class PhysicsQueryTest : public PhysicsTest
{
protected:
    // The trigger setting goes to the manager before the trigger box is made. A test that changes
    // it afterwards has to recreate the trigger, as the nearest-hit test does.
    void BuildRow(bool raycastsHitTriggers)
    {
        manager->SetRaycastsHitTriggers(raycastsHitTriggers);
        trigger = &AddBox("Trigger", 5.0f, 0, true);
        middle = &AddBox("Middle", 10.0f, 8, false);
        far = &AddBox("Far", 20.0f, 2, false);
        GameObject& ball = scene.CreateGameObject("Ball");
        ball.GetTransform()->SetPosition(Vector3f(30.0f, 0.0f, 0.0f));
        sphere = &scene.AddComponent<SphereCollider>(ball, ClassID::SphereCollider);
    }
    // Layer and position are set before the collider is added, so its shape starts out in the
    // right place; the trigger flag can only follow, as it belongs to the collider. A non-zero x
    // puts the box beside the row.
    BoxCollider& AddBox(const char* name, float z, uint32_t layer, bool isTrigger, float x = 0.0f)
    {
        GameObject& object = scene.CreateGameObject(name);
        object.SetLayer(layer);
        object.GetTransform()->SetPosition(Vector3f(x, 0.0f, z));
        auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        box.SetIsTrigger(isTrigger);
        return box;
    }
    // Relies on the shape's user data being the Collider that owns it. A hit without a shape gives
    // null, so a comparison fails instead of crashing.
    static const Collider* HitCollider(const PhysKit::RayHit& hit)
    {
        return hit.shape != nullptr ? static_cast<const Collider*>(hit.shape->getUserData()) : nullptr;
    }

    SceneBuilder scene;
    // These stay null until BuildRow has run; tests that place their own boxes must not use them.
    BoxCollider* trigger = nullptr;
    BoxCollider* middle = nullptr;
    BoxCollider* far = nullptr;
    SphereCollider* sphere = nullptr;
};

TEST_F(PhysicsQueryTest, NearestHitIsTheTriggerUnlessTriggersAreSkipped)
{
    BuildRow(true);
    const Ray ray{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    for (bool hitsTriggers : {true, false})
    {
        SCOPED_TRACE(hitsTriggers);
        manager->SetRaycastsHitTriggers(hitsTriggers);
        // Changing the manager's setting is followed by recreating the trigger's shape, so that
        // the cast below runs against a shape made under the new setting.
        trigger->ForceRecreate();
        PhysKit::RayHit hit;
        ASSERT_TRUE(manager->Raycast(ray, kInfinity, kDefaultRaycastLayers, hit));
        EXPECT_EQ(hitsTriggers ? static_cast<Collider*>(trigger) : middle, HitCollider(hit));
        EXPECT_NEAR(hitsTriggers ? 4.5f : 9.5f, hit.distance, 1e-4f);
        EXPECT_NEAR(-1.0f, hit.normal.z, 1e-4f);
        // A box has no mesh triangle to name, so the face is reported as all ones.
        EXPECT_EQ(0xFFFFFFFFu, hit.faceID);
    }
}

// A ray that starts a hair in front of a face, within the kit's collision margin, still hits
// the face at its true distance: the default convex cast missed those, and near-horizontal
// rays along a very large box.
TEST_F(PhysicsQueryTest, RaysStartingJustOffAFaceHitItAtItsDistance)
{
    AddBox("Unit", 0.0f, 0, false);
    // Added well to the side, then enlarged and moved, so the query must see the changed size and
    // position. Its top ends at -100.5 + 0.5 = -100.
    BoxCollider& ground = AddBox("Ground", 0.0f, 0, false, 100.0f);
    ground.SetSize(Vector3f(20000.0f, 1.0f, 20000.0f));
    ground.GetGameObject().GetTransform()->SetPosition(Vector3f(0.0f, -100.5f, 0.0f));
    struct Case
    {
        Vector3f origin, direction;
        float distance;
    };
    // The unit box's faces lie 0.5 from the origin, so a start at -0.501 leaves 0.001 to go. The
    // last ray starts 0.1 above the ground and sinks 0.01 for each unit along x, which makes 10
    // units along x and about 10.0005 along the ray.
    const Case cases[] = {
        {Vector3f(0.0f, 0.0f, -0.501f), Vector3f(0.0f, 0.0f, 1.0f), 0.001f},
        {Vector3f(0.0f, 0.0f, -0.52f), Vector3f(0.0f, 0.0f, 1.0f), 0.02f},
        {Vector3f(0.2f, 0.53f, 0.1f), Vector3f(0.0f, -1.0f, 0.0f), 0.03f},
        {Vector3f(0.0f, -99.9f, 0.0f), Normalize(Vector3f(1.0f, -0.01f, 0.0f)), 0.1f / 0.01f * 1.00005f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        PhysKit::RayHit hit;
        ASSERT_TRUE(manager->Raycast({c.origin, c.direction}, 50.0f, -1, hit));
        // The tolerance grows with the distance, to about 0.011 for the long shallow ray, where a
        // small error in height is stretched a hundredfold.
        EXPECT_NEAR(c.distance, hit.distance, 1e-3f + c.distance * 1e-3f);
    }
}

TEST_F(PhysicsQueryTest, DirectionsAreNormalisedAndTooShortOnesHitNothing)
{
    BuildRow(true);
    // The direction of length 5 must still report 4.5, in world units; unnormalised it would give
    // 0.9. A length of 1e-5 is treated like zero, and NaN must be refused as well.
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
        // Reads as: the list is empty exactly when the row expects no hit.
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
    // Bit n of the mask admits layer n: the default mask leaves out the far box on layer 2, -1
    // admits it, 1 << 8 picks the middle box alone, and 0 admits nothing.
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
        // The result is a reference to storage the manager reuses, so each row is finished with it
        // before the next query.
        const dynamic_array<PhysKit::RayHit>& hits = manager->RaycastAll(ray, kInfinity, c.mask);
        // Must stop the test on a mismatch, because the loop indexes the expected distances by the
        // number of hits.
        ASSERT_EQ(c.distances.size(), hits.size()) << c.mask;
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_NEAR(c.distances[i], hits[i].distance, 1e-4f) << c.mask << " " << i;
    }
    // Seen from behind the far box the order turns round.
    const dynamic_array<PhysKit::RayHit>& back =
        manager->RaycastAll({Vector3f(0.0f, 0.0f, 25.0f), Vector3f(0.0f, 0.0f, -1.0f)}, kInfinity, -1);
    // From z = 25 the far box's back face at 20.5 comes first, 4.5 away, and the trigger last.
    ASSERT_EQ(3u, back.size());
    EXPECT_EQ(far, HitCollider(back[0]));
    EXPECT_EQ(trigger, HitCollider(back[2]));
}

// The touch ray of every frame: once its shared array has grown, a query asks the engine for
// no memory.
TEST_F(PhysicsQueryTest, RepeatedAllHitQueriesKeepTheirStorage)
{
    BuildRow(true);
    const Ray ray{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)};
    // This first query grows the array, so it has to come before the count is taken.
    ASSERT_EQ(3u, manager->RaycastAll(ray, kInfinity, -1).size());
    const uint64_t before = GetLabelledAllocationCount();
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(3u, manager->RaycastAll(ray, kInfinity, -1).size());
    EXPECT_EQ(GetLabelledAllocationCount(), before);
}

TEST_F(PhysicsQueryTest, EngineRaycastNamesAStaticColliderTwice)
{
    // With triggers skipped, the ray passes the one at 5 and reaches the middle box.
    BuildRow(false);
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(nullptr, raycast);
    RaycastHitRecord record;
    ASSERT_TRUE(raycast->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, 100.0f,
                                 kDefaultRaycastLayers, record));
    EXPECT_EQ(middle->GetInstanceID(), record.colliderInstanceID);
    // The box has no rigid body, so the body field repeats the collider's own ID.
    EXPECT_EQ(middle->GetInstanceID(), record.bodyInstanceID);
    EXPECT_NEAR(9.5f, record.distance, 1e-4f);
    EXPECT_NEAR(9.5f, record.point.z, 1e-4f);
    EXPECT_EQ(0xFFFFFFFFu, record.faceIndex);
    // Too short a reach, or a miss to the side: the record is left as it was.
    RaycastHitRecord untouched;
    // An arbitrary mark: if a failed cast wrote to the record, the 7 would be gone.
    untouched.colliderInstanceID = 7;
    EXPECT_FALSE(
        raycast->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, 4.0f, -1, untouched));
    // A ray at x = 5 runs clear of the row, whose boxes reach only to x = 0.5, so even an
    // unlimited reach finds nothing.
    EXPECT_FALSE(
        raycast->Raycast({Vector3f(5.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f)}, kInfinity, -1, untouched));
    EXPECT_EQ(7, untouched.colliderInstanceID);
    // The sphere at x = 30 is reached from the side.
    ASSERT_TRUE(
        raycast->Raycast({Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 0.0f)}, kInfinity, -1, record));
    EXPECT_NEAR(29.5f, record.distance, 1e-4f);
}

TEST_F(PhysicsQueryTest, SweepsReachTriggersThatRaysPassAndSortNearestFirst)
{
    // Rays are told to skip triggers, so any trigger found below shows that sweeps do not follow
    // that setting.
    BuildRow(false);
    const Vector3f forward(0.0f, 0.0f, 1.0f);
    // Equal end points make the capsule a sphere. With radius 0.5 the first contact comes at 4.5 -
    // 0.5 = 4 for the trigger and 9.5 - 0.5 = 9 for the middle box.
    const struct
    {
        const char* name;
        Vector3f point1;
        Vector3f point2;
        int32_t mask;
        std::vector<float> distances;
    } cases[] = {
        // A sphere of radius 0.5 meets each box's near face half a unit early.
        {"sphere",
         Vector3f(0.0f, 0.0f, 0.0f),
         Vector3f(0.0f, 0.0f, 0.0f),
         kDefaultRaycastLayers,
         {4.0f, 9.0f}},
        {"sphere, every layer",
         Vector3f(0.0f, 0.0f, 0.0f),
         Vector3f(0.0f, 0.0f, 0.0f),
         -1,
         {4.0f, 9.0f, 19.0f}},
        // An upright capsule: the same distances as its cylinder meets the faces.
        {"capsule",
         Vector3f(0.0f, -1.0f, 0.0f),
         Vector3f(0.0f, 1.0f, 0.0f),
         kDefaultRaycastLayers,
         {4.0f, 9.0f}},
        {"layer 8 only", Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 1 << 8, {9.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PhysKit::RayHit hit;
        // The single and the all-hits sweep get the same arguments, so the single hit's distance
        // must match the first entry of the sorted list.
        ASSERT_TRUE(manager->CapsuleCast(c.point1, c.point2, 0.5f, forward, kInfinity, hit, c.mask));
        EXPECT_NEAR(c.distances[0], hit.distance, 1e-2f);
        // Sweep hits carry no barycentric coordinate; u stays 0.
        EXPECT_EQ(0.0f, hit.u);
        const dynamic_array<PhysKit::RayHit>& hits =
            manager->CapsuleCastAll(c.point1, c.point2, 0.5f, forward, kInfinity, c.mask);
        ASSERT_EQ(c.distances.size(), hits.size());
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_NEAR(c.distances[i], hits[i].distance, 1e-2f) << i;
    }
    // The nearest sweep hit is the trigger rays skip.
    PhysKit::RayHit hit;
    ASSERT_TRUE(manager->CapsuleCast(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.5f, forward,
                                     kInfinity, hit, kDefaultRaycastLayers));
    EXPECT_EQ(trigger, HitCollider(hit));
    // The same line cast as a ray goes on to the middle box, which sets the two kinds of query
    // side by side.
    ASSERT_TRUE(
        manager->Raycast({Vector3f(0.0f, 0.0f, 0.0f), forward}, kInfinity, kDefaultRaycastLayers, hit));
    EXPECT_EQ(middle, HitCollider(hit));
    // Too short a reach, no direction or a miss to the side: nothing.
    EXPECT_FALSE(manager->CapsuleCast(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.5f, forward,
                                      3.0f, hit, -1));
    EXPECT_FALSE(manager->CapsuleCast(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), 0.5f,
                                      Vector3f(0.0f, 0.0f, 0.0f), kInfinity, hit, -1));
    EXPECT_TRUE(manager
                    ->CapsuleCastAll(Vector3f(5.0f, 0.0f, 0.0f), Vector3f(5.0f, 0.0f, 0.0f), 0.5f, forward,
                                     kInfinity, -1)
                    .empty());
}

TEST_F(PhysicsQueryTest, AnInfiniteSweepStopsAtAMillionWhereRaysGoOn)
{
    // Each distant box on a lane of its own.
    const struct
    {
        float x;
        float z;
        bool swept;
    } cases[] = {{0.0f, 999000.0f, true}, {10.0f, 1001000.0f, false}};
    for (const auto& c : cases)
        AddBox("Distant", c.z, 0, false, c.x);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.z);
        // Starting on the box's own lane keeps the nearer box, ten units aside, from being hit in
        // place of the farther one.
        const Vector3f origin(c.x, 0.0f, 0.0f);
        PhysKit::RayHit hit;
        EXPECT_EQ(c.swept,
                  manager->CapsuleCast(origin, origin, 0.5f, Vector3f(0.0f, 0.0f, 1.0f), kInfinity, hit, -1));
        if (c.swept)
        {
            // A float near a million moves in steps of 1/16, so the distance is checked to within
            // one unit.
            EXPECT_NEAR(c.z - 1.0f, hit.distance, 1.0f);
        }
        ASSERT_TRUE(manager->Raycast({origin, Vector3f(0.0f, 0.0f, 1.0f)}, kInfinity, -1, hit));
        EXPECT_NEAR(c.z - 0.5f, hit.distance, 1.0f);
    }
}

TEST_F(PhysicsQueryTest, SphereOverlapListsOnlyShapesItTrulyTouches)
{
    BuildRow(false);
    // The corner sphere's centre is 0.45 off on each axis, about 0.78 from the ball's centre,
    // beyond the 0.55 the two radii reach together; a test of bounds alone would list it. At z =
    // 7.5 both boxes are 2 units away, so radius 2.2 touches the trigger's back and the middle
    // box's front, while a mask of layer 2 leaves both out.
    const struct
    {
        const char* name;
        Vector3f centre;
        float radius;
        int32_t mask;
        std::vector<const Collider*> expected;
    } cases[] = {
        // Inside the ball's bounds, near their corner, but clear of the ball itself.
        {"bounds corner", Vector3f(30.45f, 0.45f, 0.45f), 0.05f, -1, {}},
        {"ball", Vector3f(30.0f, 0.0f, 0.9f), 0.5f, -1, {sphere}},
        // Overlaps see triggers whatever the rays do.
        {"trigger", Vector3f(0.0f, 0.0f, 4.0f), 0.6f, -1, {trigger}},
        {"trigger and middle", Vector3f(0.0f, 0.0f, 7.5f), 2.2f, -1, {trigger, middle}},
        {"masked out", Vector3f(0.0f, 0.0f, 7.5f), 2.2f, 1 << 2, {}},
        {"nowhere", Vector3f(0.0f, 50.0f, 0.0f), 1.0f, -1, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const dynamic_array<Collider*>& found = manager->OverlapSphere(c.centre, c.radius, c.mask);
        // Copied so that it can be sorted. The order of an overlap list is not tested, hence both
        // lists are sorted by address before they are compared.
        std::vector<const Collider*> listed(found.begin(), found.end());
        std::vector<const Collider*> expected = c.expected;
        std::sort(listed.begin(), listed.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, listed);
        // The yes-or-no query must agree with the list for the same sphere and mask.
        EXPECT_EQ(!c.expected.empty(), manager->CheckSphere(c.centre, c.radius, c.mask));
    }
}

TEST_F(PhysicsQueryTest, SegmentsFindTheNearestSolidColliderInOrder)
{
    // Rays would hit triggers under this setting, yet segments still pass through them.
    BuildRow(true);
    IRaycast* raycast = GetIRaycast();
    ASSERT_NE(nullptr, raycast);
    // Builds a segment along z at the given x; a start beyond the end makes it run backwards.
    const auto segment = [](float startZ, float endZ, float x = 0.0f)
    {
        RaycastSegment s;
        s.start = Vector3f(x, 0.0f, startZ);
        s.end = Vector3f(x, 0.0f, endZ);
        return s;
    };
    // A null collider means the segment must yield no result at all. Only the first and fifth rows
    // expect one.
    const struct
    {
        const char* name;
        RaycastSegment segment;
        const Collider* expected;
    } cases[] = {
        // Through the trigger into the middle box: the trigger is never struck.
        {"through the trigger", segment(0.0f, 12.0f), middle},
        {"ending in the trigger", segment(0.0f, 5.0f), nullptr},
        {"zero length", segment(10.0f, 10.0f), nullptr},
        {"1e-7 long", segment(0.0f, 1e-7f), nullptr},
        {"from behind", segment(25.0f, 15.0f), far},
        {"to the side", segment(0.0f, 30.0f, 5.0f), nullptr},
        {"short of the box", segment(6.0f, 9.0f), nullptr},
    };
    dynamic_array<RaycastSegment> batch(kMemTempAlloc);
    for (const auto& c : cases)
        batch.push_back(c.segment);
    // One slot for each segment is enough, as a segment reports its nearest hit alone.
    std::vector<RaycastSegmentHit> results(batch.size());
    // The return value is the number of results written. Misses leave no gap: the results are
    // packed at the front, and each names its segment by index.
    const int32_t count = raycast->IntersectSegments(batch, results.data(), -1, false);
    std::vector<std::pair<int32_t, int32_t>> found;
    for (int32_t i = 0; i < count; ++i)
        found.emplace_back(results[i].segmentIndex, results[i].hit.colliderInstanceID);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Rows and segments were added in the same order, so the row number is the segment index.
        // The expected list is segment 0 with the middle box, then segment 4 with the far one.
        if (cases[i].expected != nullptr)
            expected.emplace_back(static_cast<int32_t>(i), cases[i].expected->GetInstanceID());
    }
    EXPECT_EQ(expected, found);
    // Guards the reads of the first result below, which would hold no hit if the count were 0.
    ASSERT_GE(count, 1);
    EXPECT_NEAR(9.5f, results[0].hit.point.z, 1e-3f);
    EXPECT_NEAR(-1.0f, results[0].hit.normal.z, 1e-3f);
    EXPECT_EQ(middle->GetInstanceID(), results[0].hit.bodyInstanceID);
    // The mask and an empty batch.
    EXPECT_EQ(0, raycast->IntersectSegments(batch, results.data(), 1 << 0, false));
    EXPECT_EQ(0, raycast->IntersectSegments(dynamic_array<RaycastSegment>(kMemTempAlloc), results.data(), -1,
                                            false));
}

TEST_F(PhysicsQueryTest, ASegmentBatchLooksAtNoMoreThan256Shapes)
{
    // More than the limit of 256, so the full batch must be cut short.
    constexpr int32_t kBoxes = 300;
    dynamic_array<RaycastSegment> batch(kMemTempAlloc);
    for (int32_t i = 0; i < kBoxes; ++i)
    {
        GameObject& object = scene.CreateGameObject("Box");
        // Boxes stand 3 apart and are 1 wide, which leaves 2 units between neighbours. Each spans
        // z = 49.5 to 50.5, well inside its segment from 45 to 55.
        object.GetTransform()->SetPosition(Vector3f(3.0f * static_cast<float>(i), 0.0f, 50.0f));
        scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
        RaycastSegment s;
        s.start = Vector3f(3.0f * static_cast<float>(i), 0.0f, 45.0f);
        s.end = Vector3f(3.0f * static_cast<float>(i), 0.0f, 55.0f);
        batch.push_back(s);
    }
    std::vector<RaycastSegmentHit> results(batch.size());
    // Each segment crosses its own box only, so every candidate makes one result.
    EXPECT_EQ(256, GetIRaycast()->IntersectSegments(batch, results.data(), -1, true));
    // Half the batch stays under the limit.
    batch.resize_uninitialized(kBoxes / 2);
    // Shrinking keeps the first 150 segments, and with them 150 boxes as candidates, so each gets
    // its result. The boxes have no rigid body, so the static-only flag passed here lets them all
    // through.
    EXPECT_EQ(kBoxes / 2, GetIRaycast()->IntersectSegments(batch, results.data(), -1, true));
}
} // namespace
