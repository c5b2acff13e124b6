/*
 * Checks the 2D physics queries (line, ray, circle and box casts, point, circle and area overlaps,
 * and rays through depth) against small scenes whose answers can be worked out by hand. A global
 * environment starts the scene runtime once and installs the time and physics settings managers.
 * The fixture then resets the shared settings before each test and builds colliders through its
 * scene builder. Tests call the manager directly, or in places through IPhysics2D, and compare
 * counts, order and contact values. Where order matters, colliders are often created out of the
 * expected order, so that creation order cannot pass for sorting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// As a two's complement value, -1 has all 32 bits set, so no layer from 0 to 31 is masked out.
constexpr int32_t kAll = -1;

constexpr const EngineSubsystem* kQueryTestRows[] = {&kPlayerManagersSubsystem};

void InstallQueryTestClasses()
{
    InstallEngineModuleStartup(kEngineModulePhysics2D, &RegisterPhysics2DModule);
}

// Creates the object by class ID, resets it, and then publishes it in the context slot, so the
// slot is not filled before Reset has run. The class ID and the slot index must belong together.
template <class T> void CreateManager(int32_t classID, int32_t index)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    SetManagerPtrInContext(index, object);
}

// gtest runs SetUp once before the first test and TearDown once after the last, so the runtime and
// both managers are shared by the tests.
class QueryEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The runtime start comes first: it is given the callback that installs the physics
        // module, and the two managers are added on top of it.
        StartSceneRuntime(kQueryTestRows, &InstallQueryTestClasses);
        CreateManager<TimeManager>(ClassID::TimeManager, kTimeManagerIndex);
        CreateManager<Physics2DSettings>(ClassID::Physics2DSettings, kPhysics2DSettingsIndex);
    }
    void TearDown() override { StopSceneRuntime(); }
};

// The initializer registers the environment before main runs, which is early enough for
// RUN_ALL_TESTS. gtest takes ownership of the pointer, so it must not be deleted here.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new QueryEnvironment);

// Static colliders on the ground body at known places and z values.
class Physics2DQueryTest : public testing::Test
{
protected:
    // The settings object outlives a single test, and the filter test changes
    // m_RaycastsHitTriggers on it, so its defaults are restored before each test.
    void SetUp() override { GetPhysics2DSettings()->Reset(); }
    static Physics2DManager& Manager() { return *GetPhysics2DManager(); }

    // The objects share the name "Q", so tests tell colliders apart by address or by z. A rotation
    // turns about z, within the physics plane.
    GameObject& Object(const Vector3f& position, float degrees = 0.0f)
    {
        GameObject& gameObject = m_Scene.CreateGameObject("Q", nullptr);
        gameObject.GetTransform()->SetPosition(position);
        if (degrees != 0.0f)
            gameObject.GetTransform()->SetLocalEulerAngles(Vector3f(0.0f, 0.0f, degrees));
        return gameObject;
    }
    // The default size puts the faces 0.5 from the centre: a box at x = 4 has its near face at x =
    // 3.5. Most expected contact values below come from this sum.
    BoxCollider2D& Box(const Vector3f& position, const Vector2f& size = Vector2f(1.0f, 1.0f),
                       float degrees = 0.0f)
    {
        BoxCollider2D& box =
            m_Scene.AddComponent<BoxCollider2D>(Object(position, degrees), ClassID::BoxCollider2D);
        box.SetSize(size);
        return box;
    }
    CircleCollider2D& Circle(const Vector3f& position, float radius)
    {
        CircleCollider2D& circle =
            m_Scene.AddComponent<CircleCollider2D>(Object(position), ClassID::CircleCollider2D);
        circle.SetRadius(radius);
        return circle;
    }
    // Three triangles side by side along x from x = 0 to 3 (three fixtures, one collider).
    PolygonCollider2D& ThreePieces(const Vector3f& position)
    {
        PolygonCollider2D& polygon =
            m_Scene.AddComponent<PolygonCollider2D>(Object(position), ClassID::PolygonCollider2D);
        // The outline is concave: notches at y = -0.5 lie between points at y = 1. It therefore
        // cannot be one convex fixture, and a line at y = 0.8 enters and leaves it several times.
        const Vector2f comb[] = {{0, -1},       {3, -1}, {3, 1},        {2.5f, -0.5f}, {2, 1},
                                 {1.5f, -0.5f}, {1, 1},  {0.5f, -0.5f}, {0, 1}};
        polygon.SetPathCount(1);
        polygon.SetPath(0, comb, 9);
        return polygon;
    }
    // The points are local to the object, so the position given here is added to them in world
    // space.
    EdgeCollider2D& Edge(const Vector3f& position, const std::vector<Vector2f>& points)
    {
        EdgeCollider2D& edge =
            m_Scene.AddComponent<EdgeCollider2D>(Object(position), ClassID::EdgeCollider2D);
        edge.SetPoints(points.data(), static_cast<int32_t>(points.size()));
        return edge;
    }
    // Reads the depth back from the transform. Tests that stack boxes at one x and y use it to
    // tell which box was returned.
    static float Z(const Collider2D* collider)
    {
        return collider->GetGameObject().GetTransform()->GetPosition().z;
    }

    // The defaults leave the layer mask full and the depth range unbounded, so a test spells out
    // just the filters it exercises.
    RaycastHit2DList Line(const Vector2f& start, const Vector2f& end, int32_t mask = kAll,
                          float minDepth = -kInf, float maxDepth = kInf)
    {
        RaycastHit2DList hits(kMemTempAlloc);
        Manager().LinecastAll(start, end, mask, minDepth, maxDepth, hits);
        return hits;
    }
    Collider2DList PointAll(const Vector2f& point, int32_t mask = kAll, float minDepth = -kInf,
                            float maxDepth = kInf)
    {
        Collider2DList colliders(kMemTempAlloc);
        Manager().OverlapPointAll(point, mask, minDepth, maxDepth, colliders);
        return colliders;
    }

    // gtest constructs a new fixture for each test, so each test gets its own builder.
    SceneBuilder m_Scene;
};

TEST_F(Physics2DQueryTest, SegmentStartingInsideReportsThatColliderFirstAtTheStart)
{
    const BoxCollider2D& inside = Box(Vector3f(0, 0, 0));
    const BoxCollider2D& ahead = Box(Vector3f(4, 0, 0));
    // The start lies within the first box, which spans -0.5 to 0.5. The segment is 6 long and
    // meets the second box at x = 3.5, so the distance is 3.5 - 0.2 = 3.3 and the fraction 3.3 / 6
    // = 0.55.
    const RaycastHit2DList hits = Line(Vector2f(0.2f, 0.1f), Vector2f(6.2f, 0.1f));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &inside);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector2f(0.2f, 0.1f));
    EXPECT_EQ(hits[0].centroid, Vector2f(0.2f, 0.1f));
    // No face is entered when the start is already inside, so the expected normal is the reverse
    // of the segment's direction.
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-6f);
    EXPECT_NEAR(hits[0].normal.y, 0.0f, 1e-6f);
    EXPECT_EQ(hits[1].collider, &ahead);
    EXPECT_NEAR(hits[1].point.x, 3.5f, 0.02f);
    EXPECT_NEAR(hits[1].distance, 3.3f, 0.02f);
    EXPECT_NEAR(hits[1].fraction, 3.3f / 6.0f, 0.01f);
    EXPECT_EQ(hits[1].normal, Vector2f(-1.0f, 0.0f));
}

TEST_F(Physics2DQueryTest, DegenerateSegmentsReportTheCollidersAtTheStartByAscendingZ)
{
    // The depths are created as 2, 0, 1, so neither creation order nor its reverse gives the
    // expected 0, 1, 2.
    Box(Vector3f(0, 0, 2));
    Box(Vector3f(0, 0, 0));
    Box(Vector3f(0, 0, 1));
    // This box spans x = 2.5 to 3.5, away from the start. It would be a fourth hit if the infinite
    // end were followed along x instead of being reduced to a point test.
    Box(Vector3f(3, 0, 0));
    struct Case
    {
        const char* name;
        Vector2f end;
    };
    // Floats near 0.1 are about 7.5e-9 apart, so adding 1e-8 gives an end that differs from the
    // start yet is far closer than 2^-23, about 1.2e-7. That row covers a length which is tiny but
    // not zero.
    for (const Case& c : {Case{"zero length", {0.1f, 0.1f}}, Case{"below 2^-23", {0.1f + 1e-8f, 0.1f}},
                          Case{"NaN end", {kNaN, 0.1f}}, Case{"infinite end", {kInf, 0.1f}}})
    {
        const RaycastHit2DList hits = Line(Vector2f(0.1f, 0.1f), c.end);
        ASSERT_EQ(hits.size(), 3u) << c.name;
        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Z(hits[i].collider), static_cast<float>(i)) << c.name;
            // With no usable direction there is nothing to reverse, so the normal is zero, unlike
            // for a proper segment that starts inside.
            EXPECT_EQ(hits[i].normal, Vector2f(0.0f, 0.0f)) << c.name;
        }
    }
    RaycastHit2DList hits(kMemTempAlloc);
    // A zero direction stays degenerate whatever the distance, so the ray form finds the same
    // three boxes.
    EXPECT_EQ(Manager().RaycastAll(Vector2f(0.1f, 0.1f), Vector2f(0, 0), 10.0f, kAll, -kInf, kInf, hits), 3);
}

TEST_F(Physics2DQueryTest, RaysOfInfiniteDistanceMeasureFractionsInWorldUnits)
{
    const BoxCollider2D& near = Box(Vector3f(10, 0, 0));
    // The near face is at 99989.5, while that of the next box is at 100001.5. The two place the
    // end of an infinite ray somewhere between these values.
    const BoxCollider2D& far = Box(Vector3f(99990, 0, 0));
    Box(Vector3f(100002, 0, 0)); // beyond the cut
    RaycastHit2DList hits(kMemTempAlloc);
    // The direction has length 2, but the expected fraction is 9.5 and not 4.75, so the
    // direction's length must not scale the result.
    ASSERT_EQ(Manager().RaycastAll(Vector2f(0, 0), Vector2f(2, 0), kInf, kAll, -kInf, kInf, hits), 2);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_NEAR(hits[0].fraction, 9.5f, 0.02f);
    EXPECT_NEAR(hits[0].distance, 9.5f, 0.02f);
    EXPECT_EQ(hits[1].collider, &far);
    // At this range a relative error of 1e-5 is already a whole unit, hence the wide tolerance.
    EXPECT_NEAR(hits[1].fraction, 99989.5f, 1.0f);

    // A finite distance keeps fractions along the segment; a negative one points backwards.
    RaycastHit2D one[1];
    ASSERT_EQ(Manager().Raycast(Vector2f(0, 0), Vector2f(1, 0), 20.0f, kAll, -kInf, kInf, one, 1), 1);
    EXPECT_NEAR(one[0].fraction, 9.5f / 20.0f, 1e-3f);
    // Direction -1 times distance -5 runs from x = 20 to x = 25, where there is no box. The next
    // call runs from 0 to +20 in the same way and meets the box at 10.
    EXPECT_EQ(Manager().Raycast(Vector2f(20, 0), Vector2f(-1, 0), -5.0f, kAll, -kInf, kInf, one, 1), 0);
    ASSERT_EQ(Manager().Raycast(Vector2f(0, 0), Vector2f(-1, 0), -20.0f, kAll, -kInf, kInf, one, 1), 1);
    EXPECT_EQ(one[0].collider, &near);
}

TEST_F(Physics2DQueryTest, LayerMasksTriggersAndDepthRangesFilterEveryQuery)
{
    BoxCollider2D& box = Box(Vector3f(0, 0, 2));
    struct Case
    {
        const char* name;
        uint32_t layer;
        bool trigger;
        bool hitTriggers;
        int32_t mask;
        float minDepth;
        float maxDepth;
        bool seen;
    };
    // Mask -5 has every bit set but bit 2, and mask 4 has bit 2 alone. Layer 31 uses the sign bit,
    // so its mask is built unsigned and then cast. The box is at z = 2: range (2, 2) shows that
    // both bounds are inclusive, and (5, 1) that reversed bounds are put in order. The last row
    // passes 9 and then 3, which is still a range without 2.
    const Case cases[] = {
        {"layer 2, mask -5", 2, false, true, -5, -kInf, kInf, false},
        {"layer 2, mask 4", 2, false, true, 4, -kInf, kInf, true},
        {"mask 0", 0, false, true, 0, -kInf, kInf, false},
        {"layer 31, mask 1u << 31", 31, false, true, static_cast<int32_t>(1u << 31), -kInf, kInf, true},
        {"layer 31, mask ~(1u << 31)", 31, false, true, static_cast<int32_t>(~(1u << 31)), -kInf, kInf,
         false},
        {"trigger while triggers are hit", 0, true, true, kAll, -kInf, kInf, true},
        {"trigger while they are not", 0, true, false, kAll, -kInf, kInf, false},
        {"depth (1, 5)", 0, false, true, kAll, 1, 5, true},
        {"depth (5, 1)", 0, false, true, kAll, 5, 1, true},
        {"depth (2, 2)", 0, false, true, kAll, 2, 2, true},
        {"depth (3, 3)", 0, false, true, kAll, 3, 3, false},
        {"depth (3, 9)", 0, false, true, kAll, 9, 3, false},
    };
    for (const Case& c : cases)
    {
        // The same box is reused, so each case sets the layer, the trigger flag and the setting,
        // and nothing carries over from the row before.
        box.GetGameObject().SetLayer(c.layer);
        box.SetIsTrigger(c.trigger);
        // Despite its name, the setting is expected to govern the overlap queries below as well as
        // the casts.
        GetPhysics2DSettings()->m_RaycastsHitTriggers = c.hitTriggers;
        const size_t expected = c.seen ? 1u : 0u;
        EXPECT_EQ(Line(Vector2f(-3, 0), Vector2f(3, 0), c.mask, c.minDepth, c.maxDepth).size(), expected)
            << c.name;
        EXPECT_EQ(PointAll(Vector2f(0, 0), c.mask, c.minDepth, c.maxDepth).size(), expected) << c.name;
        // The centre is outside the box, 0.5 above its top face, so this needs the radius of 0.7
        // and is not a plain point test.
        EXPECT_EQ(Manager().OverlapCircle(Vector2f(0, 1), 0.7f, c.mask, c.minDepth, c.maxDepth) != nullptr,
                  c.seen)
            << c.name;
        // The area ends at x = -0.4 and covers just the strip from -0.5 to -0.4 of the box.
        // Partial overlap is enough.
        EXPECT_EQ(Manager().OverlapArea(Vector2f(-2, -2), Vector2f(-0.4f, 2), c.mask, c.minDepth,
                                        c.maxDepth) != nullptr,
                  c.seen)
            << c.name;
        RaycastHit2DList cast(kMemTempAlloc);
        EXPECT_EQ(Manager().CircleCastAll(Vector2f(-5, 0), 0.5f, Vector2f(1, 0), 10.0f, c.mask, c.minDepth,
                                          c.maxDepth, cast),
                  static_cast<int32_t>(expected))
            << c.name;
    }
}

TEST_F(Physics2DQueryTest, CollidersOfSeveralFixturesOrSegmentsGiveOneHitTheNearest)
{
    const PolygonCollider2D& comb = ThreePieces(Vector3f(0, 0, 0));
    // Makes sure the collider really was split; with a single fixture the one-hit check below
    // would prove nothing about merging.
    ASSERT_GE(comb.GetFixtures().size(), 3u);
    const RaycastHit2DList hits = Line(Vector2f(-1, 0.8f), Vector2f(4, 0.8f));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &comb);
    EXPECT_NEAR(hits[0].point.x, 0.0f, 0.02f);

    // A zigzag the ray crosses twice: at x = 1 and x = 3.
    const EdgeCollider2D& zigzag =
        Edge(Vector3f(10, 20, 0), {{-9, -1}, {-9, 1}, {-8, -1}, {-7, 1}, {-7, -1}});
    // Shifted by (10, 20), the first segment stands at x = 1, so the nearest crossing has fraction
    // 1 / 10. Later crossings of the same collider must not add hits.
    const RaycastHit2DList edgeHits = Line(Vector2f(0, 20), Vector2f(10, 20));
    ASSERT_EQ(edgeHits.size(), 1u);
    EXPECT_EQ(edgeHits[0].collider, &zigzag);
    EXPECT_NEAR(edgeHits[0].point.x, 1.0f, 1e-3f);
    EXPECT_NEAR(edgeHits[0].fraction, 0.1f, 1e-4f);

    RaycastHit2DList cast(kMemTempAlloc);
    // The left side of the comb is at x = 0, so a circle of radius 0.2 stops with its centre at
    // -0.2, again with one hit for several fixtures.
    ASSERT_EQ(
        Manager().CircleCastAll(Vector2f(-5, 0.5f), 0.2f, Vector2f(1, 0), 10.0f, kAll, -kInf, kInf, cast), 1);
    EXPECT_EQ(cast[0].collider, &comb);
    EXPECT_NEAR(cast[0].centroid.x, -0.2f, 0.03f);
}

TEST_F(Physics2DQueryTest, BufferFormsWriteTheNearestAndLeaveTheRestUntouched)
{
    // Boxes are created from far to near, at x = 10, 8, 6, 4, 2, so the near faces at 1.5, 3.5 and
    // so on come out ascending only if the hits are sorted.
    for (int i = 0; i < 5; ++i)
        Box(Vector3f(2.0f * static_cast<float>(5 - i), 0, 0));
    struct Case
    {
        int32_t capacity;
        int32_t written;
    };
    // The rows cover no room, less room than hits, an exact fit, spare room, and a negative
    // capacity, which counts as zero.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{5, 5}, Case{8, 5}, Case{-3, 0}})
    {
        RaycastHit2D hits[8];
        // A real hit here has a positive distance, so -7 marks the slots that were not written.
        for (RaycastHit2D& hit : hits)
            hit.distance = -7.0f;
        EXPECT_EQ(Manager().Linecast(Vector2f(0, 0), Vector2f(20, 0), kAll, -kInf, kInf, hits, c.capacity),
                  c.written)
            << c.capacity;
        for (int32_t i = 0; i < c.written; ++i)
            EXPECT_NEAR(hits[i].point.x, 1.5f + 2.0f * static_cast<float>(i), 0.02f) << c.capacity;
        for (int32_t i = std::max(c.written, 0); i < 8; ++i)
            EXPECT_EQ(hits[i].distance, -7.0f) << c.capacity;
    }
}

TEST_F(Physics2DQueryTest, LongAnswersOutgrowTheTemporaryListsInOrder)
{
    // More hits and stacked colliders than the queries keep on the stack.
    constexpr int kCount = 24;
    // 7 and 5 share no factor with 24, so both products modulo 24 visit each value from 0 to 23
    // once in scrambled order. The row thus starts 0, 7, 14, 21, 4, without gaps or duplicates.
    for (int i = 0; i < kCount; ++i)
    {
        Box(Vector3f(2.0f * static_cast<float>((i * 7) % kCount), 50, 0));
        Box(Vector3f(-20, 50, static_cast<float>((i * 5) % kCount)));
    }
    // Two spare slots let a surplus hit show up in the count instead of being cut off by the
    // capacity.
    RaycastHit2D hits[kCount + 2];
    ASSERT_EQ(Manager().Linecast(Vector2f(-1, 50), Vector2f(60, 50), kAll, -kInf, kInf, hits, kCount + 2),
              kCount);
    for (int i = 0; i < kCount; ++i)
        EXPECT_NEAR(hits[i].point.x, 2.0f * static_cast<float>(i) - 0.5f, 0.02f) << i;
    // With room for three, the last must be the third nearest, at 2 * 2 - 0.5 = 3.5. This fails if
    // hits are cut off before they are sorted.
    EXPECT_EQ(Manager().Linecast(Vector2f(-1, 50), Vector2f(60, 50), kAll, -kInf, kInf, hits, 3), 3);
    EXPECT_NEAR(hits[2].point.x, 3.5f, 0.02f);
    const Collider2DList stacked = PointAll(Vector2f(-20, 50));
    ASSERT_EQ(stacked.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        EXPECT_EQ(Z(stacked[i]), static_cast<float>(i)) << i;
}

TEST_F(Physics2DQueryTest, PointCircleAndAreaOverlapsOrderByAscendingZ)
{
    Box(Vector3f(0, 0, 2), Vector2f(2, 2));
    const BoxCollider2D& lowest = Box(Vector3f(0, 0, 0), Vector2f(2, 2));
    Box(Vector3f(0, 0, 1), Vector2f(2, 2));
    const Collider2DList all = PointAll(Vector2f(0.5f, 0.5f));
    ASSERT_EQ(all.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(Z(all[i]), static_cast<float>(i));
    // The single form returns the collider with the lowest z, which was created second of the
    // three.
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(0.5f, 0.5f), kAll, -kInf, kInf), &lowest);
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(3, 0), kAll, -kInf, kInf), nullptr);

    dynamic_array<::Object*> objects(kMemTempAlloc);
    IPhysics2D& physics = Manager();
    // The interface form fills a list of objects. A minimum depth of 0.5 drops the box at z = 0
    // and leaves two.
    EXPECT_EQ(physics.OverlapPointAll(Vector2f(0.5f, 0.5f), kAll, 0.5f, kInf, objects), 2);
    EXPECT_EQ(physics.OverlapPoint(Vector2f(0.5f, 0.5f), kAll, -kInf, kInf), &lowest);

    // Radii below the point threshold are point tests: (1.05, 0) lies just outside.
    Collider2DList circle(kMemTempAlloc);
    // Zero, negative, tiny and NaN radii must all behave as a point: three boxes from within, none
    // from 0.05 outside the face at x = 1. The radius of 0.1 further down does bridge that gap.
    for (float radius : {0.0f, -1.0f, 5e-6f, kNaN})
    {
        EXPECT_EQ(Manager().OverlapCircleAll(Vector2f(0.5f, 0.5f), radius, kAll, -kInf, kInf, circle), 3)
            << radius;
        EXPECT_EQ(Manager().OverlapCircleAll(Vector2f(1.05f, 0), radius, kAll, -kInf, kInf, circle), 0)
            << radius;
    }
    EXPECT_EQ(Manager().OverlapCircleAll(Vector2f(1.05f, 0), 0.1f, kAll, -kInf, kInf, circle), 3);
    EXPECT_EQ(Z(circle[0]), 0.0f);
    EXPECT_EQ(Manager().OverlapCircleAll(Vector2f(kNaN, 0), 1.0f, kAll, -kInf, kInf, circle), 0);

    struct AreaCase
    {
        const char* name;
        Vector2f a;
        Vector2f b;
        int32_t found;
    };
    // Opposite corners may come in either order. An area without width or height finds nothing
    // even where it crosses the boxes, and non-finite corners are refused. Floats near 1000 are
    // about 6.1e-5 apart, so 1000 + 1e-5 rounds back to 1000 and that width becomes zero.
    const AreaCase areas[] = {
        {"(-1, -1) to (1, 1)", {-1, -1}, {1, 1}, 3},
        {"(1, 1) to (-1, -1)", {1, 1}, {-1, -1}, 3},
        {"(1, -1) to (-1, 1)", {1, -1}, {-1, 1}, 3},
        {"beside", {1.5f, 0}, {3, 1}, 0},
        {"NaN corner", {kNaN, -1}, {1, 1}, 0},
        {"infinite corner", {-kInf, -1}, {1, 1}, 0},
        {"zero width", {0.5f, -1}, {0.5f, 1}, 0},
        {"zero height", {-1, 0.5f}, {1, 0.5f}, 0},
        {"width lost to precision", {1000.0f, -1}, {1000.0f + 1e-5f, 1}, 0},
    };
    for (const AreaCase& c : areas)
    {
        Collider2DList area(kMemTempAlloc);
        EXPECT_EQ(Manager().OverlapAreaAll(c.a, c.b, kAll, -kInf, kInf, area), c.found) << c.name;
        // The list is empty for the refused areas, so the first element may be read only when
        // something was found.
        if (c.found > 0)
        {
            EXPECT_EQ(Z(area[0]), 0.0f) << c.name;
        }
    }
}

TEST_F(Physics2DQueryTest, RayIntersectionFollowsTheRayAcrossDepths)
{
    const BoxCollider2D& z0 = Box(Vector3f(0, 0, 0), Vector2f(2, 2));
    const BoxCollider2D& z2 = Box(Vector3f(0, 0, 2), Vector2f(2, 2));
    const BoxCollider2D& z1 = Box(Vector3f(0, 0, 1), Vector2f(2, 2));
    Box(Vector3f(5, 0, 1)); // not under the ray
    struct Case
    {
        const char* name;
        Ray ray;
        float distance;
        // Runs parallel to the fractions: both lists need the same length, since the loop below
        // indexes both by the size of this one.
        std::vector<const Collider2D*> order;
        std::vector<float> fractions;
    };
    // A box is hit where the ray crosses its z plane. From z = -10 the planes 0, 1, 2 are 10, 11,
    // 12 units away, and a distance of 20 turns these into 0.5, 0.55, 0.6. A ray within the XY
    // plane crosses none. The slanted ray reaches z = 0 after 1 / 0.8 = 1.25 units at x = 0.75,
    // inside the box, but z = 1 after 2.5 units at x = 1.5, outside it.
    const Case cases[] = {
        {"+z from -10", {{0.5f, 0.5f, -10}, {0, 0, 1}}, kInf, {&z0, &z1, &z2}, {10, 11, 12}},
        {"-z from +10", {{0.5f, 0.5f, 10}, {0, 0, -1}}, kInf, {&z2, &z1, &z0}, {8, 9, 10}},
        {"+z, distance 20", {{0.5f, 0.5f, -10}, {0, 0, 3}}, 20.0f, {&z0, &z1, &z2}, {0.5f, 0.55f, 0.6f}},
        {"+z, stops at z 1.5", {{0.5f, 0.5f, -10}, {0, 0, 1}}, 11.5f, {&z0, &z1}, {10 / 11.5f, 11 / 11.5f}},
        {"in the XY plane", {{-5, 0.5f, 0}, {1, 0, 0}}, kInf, {}, {}},
        {"slanted, leaving the boxes before z 1", {{0, 0, -1}, {0.6f, 0, 0.8f}}, kInf, {&z0}, {1.25f}},
    };
    for (const Case& c : cases)
    {
        RaycastHit2DList hits(kMemTempAlloc);
        ASSERT_EQ(Manager().GetRayIntersectionAll(c.ray, c.distance, kAll, hits),
                  static_cast<int32_t>(c.order.size()))
            << c.name;
        for (size_t i = 0; i < c.order.size(); ++i)
        {
            EXPECT_EQ(hits[i].collider, c.order[i]) << c.name << " " << i;
            EXPECT_NEAR(hits[i].fraction, c.fractions[i], 1e-4f) << c.name << " " << i;
            // Here distance repeats the fraction even for a finite ray: with distance 20 the first
            // hit holds 0.5 in both, not 10 units.
            EXPECT_EQ(hits[i].distance, hits[i].fraction) << c.name;
        }
    }
    // The interface answers instance IDs, nearest first, within the capacity.
    RaycastHit2DRecord records[2];
    IPhysics2D& physics = Manager();
    // Three boxes lie on the ray but there is room for two, so the one at z = 2 is dropped as the
    // farthest.
    ASSERT_EQ(physics.GetRayIntersection(Ray{{0.5f, 0.5f, -10}, {0, 0, 1}}, kInf, kAll, records, 2), 2);
    EXPECT_EQ(records[0].colliderInstanceID, z0.GetInstanceID());
    EXPECT_EQ(records[1].colliderInstanceID, z1.GetInstanceID());
    EXPECT_FLOAT_EQ(records[1].fraction, 11.0f);
    EXPECT_EQ(physics.GetRayIntersection(Ray{{0.5f, 0.5f, -10}, {0, 0, 1}}, kInf, kAll, records, 0), 0);
    EXPECT_EQ(physics.GetRayIntersection(Ray{{kNaN, 0.5f, -10}, {0, 0, 1}}, kInf, kAll, records, 2), 0);
}

TEST_F(Physics2DQueryTest, CircleCastTouchesTheNearFaceWithTheCentreAtContact)
{
    const BoxCollider2D& box = Box(Vector3f(0, 0, 0));
    for (float distance : {10.0f, kInf})
    {
        RaycastHit2DList hits(kMemTempAlloc);
        ASSERT_EQ(
            Manager().CircleCastAll(Vector2f(-5, 0), 0.5f, Vector2f(3, 0), distance, kAll, -kInf, kInf, hits),
            1)
            << distance;
        // An infinite cast reports its fraction in world units, which equals dividing by a length
        // of 1.
        const float length = distance == kInf ? 1.0f : distance;
        EXPECT_EQ(hits[0].collider, &box);
        EXPECT_NEAR(hits[0].point.x, -0.5f, 0.015f);
        EXPECT_NEAR(hits[0].point.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
        EXPECT_NEAR(hits[0].normal.y, 0.0f, 1e-4f);
        EXPECT_NEAR(hits[0].centroid.x, -1.0f, 0.02f);
        // The centre travels from -5 to -1, which is 4 units, so the fraction for distance 10 is
        // 0.4. The distance below is 4.5 because it runs from the origin to the contact point at
        // -0.5, not to the centre.
        EXPECT_NEAR(hits[0].fraction, 4.0f / length, 0.02f / length) << distance;
        EXPECT_NEAR(hits[0].distance, 4.5f, 0.02f);
    }
    // Against a circle the own shape comes first in the pair: the normal still points back.
    Circle(Vector3f(0, 5, 0), 1.0f);
    RaycastHit2D hit[1];
    // The target circle's top is at y = 6, so the moving centre stops at 6 + 0.5 = 6.5. The box at
    // the origin also lies on the path, but farther away, and the buffer holds one hit.
    ASSERT_EQ(Manager().CircleCast(Vector2f(0, 10), 0.5f, Vector2f(0, -1), 10.0f, kAll, -kInf, kInf, hit, 1),
              1);
    EXPECT_NEAR(hit[0].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit[0].centroid.y, 6.5f, 0.02f);
}

TEST_F(Physics2DQueryTest, BoxCastTurnsTheBoxOnceAndLeadsWithTheCorner)
{
    const BoxCollider2D& wall = Box(Vector3f(5.5f, 0, 0), Vector2f(1, 10));
    RaycastHit2DList hits(kMemTempAlloc);
    // Turned by 45 degrees, the unit box reaches half its diagonal, 0.7071, ahead of its centre
    // and stops about 4.293 from the origin. Applying the angle twice would give 90 degrees and a
    // stop at 4.5, well outside the tolerance.
    ASSERT_EQ(Manager().BoxCastAll(Vector2f(0, 0), Vector2f(1, 1), 45.0f, Vector2f(1, 0), 10.0f, kAll, -kInf,
                                   kInf, hits),
              1);
    EXPECT_EQ(hits[0].collider, &wall);
    EXPECT_NEAR(hits[0].centroid.x, 5.0f - 0.7071f, 0.04f);
    EXPECT_NEAR(hits[0].centroid.y, 0.0f, 1e-4f);
    EXPECT_NEAR(hits[0].point.x, 5.0f, 0.04f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);

    // Unturned, the face leads.
    ASSERT_EQ(Manager().BoxCastAll(Vector2f(0, 0), Vector2f(1, 1), 0.0f, Vector2f(1, 0), 10.0f, kAll, -kInf,
                                   kInf, hits),
              1);
    EXPECT_NEAR(hits[0].centroid.x, 4.5f, 0.04f);
}

TEST_F(Physics2DQueryTest, CastsRefuseImpossibleShapesAndSkipWhatTheyStartIn)
{
    const BoxCollider2D& start = Box(Vector3f(0, 0, 0), Vector2f(2, 2));
    const BoxCollider2D& ahead = Box(Vector3f(5, 0, 0));
    struct Case
    {
        const char* name;
        float radius;
        Vector2f size;
        float angle;
        Vector2f origin;
        Vector2f direction;
    };
    // Each row drives both a circle cast and a box cast, so it must be impossible for both. The
    // NaN angle concerns just the box, which is why that row also has a NaN direction to make the
    // circle cast refuse.
    const Case refused[] = {
        {"radius 0.0001 / side 0.0001", 0.0001f, {0.0001f, 1}, 0, {-5, 0}, {1, 0}},
        {"negative", -1.0f, {1, -1}, 0, {-5, 0}, {1, 0}},
        {"NaN size", kNaN, {kNaN, 1}, 0, {-5, 0}, {1, 0}},
        {"infinite size", kInf, {1, kInf}, 0, {-5, 0}, {1, 0}},
        {"NaN angle", 0.5f, {1, 1}, kNaN, {-5, 0}, {kNaN, 0}},
        {"NaN origin", 0.5f, {1, 1}, 0, {kNaN, 0}, {1, 0}},
        {"infinite direction", 0.5f, {1, 1}, 0, {-5, 0}, {kInf, 0}},
    };
    for (const Case& c : refused)
    {
        RaycastHit2DList hits(kMemTempAlloc);
        EXPECT_EQ(Manager().CircleCastAll(c.origin, c.radius, c.direction, 20.0f, kAll, -kInf, kInf, hits), 0)
            << c.name;
        EXPECT_EQ(
            Manager().BoxCastAll(c.origin, c.size, c.angle, c.direction, 20.0f, kAll, -kInf, kInf, hits), 0)
            << c.name;
    }
    RaycastHit2DList hits(kMemTempAlloc);
    // The circle starts inside the first box, which is left out of the result. This differs from a
    // line, which reports the collider it starts in at fraction zero.
    ASSERT_EQ(Manager().CircleCastAll(Vector2f(0, 0), 0.5f, Vector2f(1, 0), 10.0f, kAll, -kInf, kInf, hits),
              1);
    EXPECT_EQ(hits[0].collider, &ahead);
    EXPECT_NE(hits[0].collider, &start);

    // The polygon skin and Box2D's target separation: a centre 0.495 from the face touches.
    ASSERT_EQ(
        Manager().CircleCastAll(Vector2f(4.005f, 0), 0.5f, Vector2f(0, 0), 10.0f, kAll, -kInf, kInf, hits),
        1);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(
        Manager().CircleCastAll(Vector2f(3.5f, 0), 0.5f, Vector2f(0, 0), 10.0f, kAll, -kInf, kInf, hits), 0);
    RaycastHit2D buffer[1];
    // Boxes do lie on this path, so the zero comes from the capacity and not from a miss.
    EXPECT_EQ(
        Manager().CircleCast(Vector2f(-5, 0), 0.5f, Vector2f(1, 0), 20.0f, kAll, -kInf, kInf, buffer, 0), 0);
}
} // namespace
