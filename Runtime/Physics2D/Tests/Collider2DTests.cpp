/*
 * Builds small scenes with real Box2D bodies and checks what the 2D colliders put into the world:
 * which body carries them, the vertices and material of their fixtures, and what makes them
 * rebuild. A test places the game object first and adds components after that, because a collider
 * builds its fixtures as soon as it is added, from the pose and scale it finds. Results are then
 * read straight from the fixtures, mostly through helpers that compare corners or sum areas. The
 * physics settings and the fitting values are global, so the fixtures set them back before each
 * test. The fitting tests replace engine hooks, and those hooks answer from a global the test
 * fills in before it adds the collider.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// Shared base of the tests: shorthand for making objects and components, and helpers that read
// geometry back out of Box2D. The shape helpers cast without checking the type, so a caller must
// pass a collider whose fixtures are polygons.
class Collider2DTest : public testing::Test
{
protected:
    // The settings object outlives a test, so without the reset a default material or gravity set
    // by one test would reach the next. Gravity is zero so that nothing here depends on bodies
    // falling.
    void SetUp() override
    {
        Settings().Reset();
        Settings().SetGravity(Vector2f(0.0f, 0.0f));
        Settings().ApplyGravity();
    }
    static Physics2DSettings& Settings() { return *GetPhysics2DSettings(); }

    // The position is a world position even under a parent, since it goes through SetPosition
    // after the object has been parented. A child asked for at (12, 1) under a parent at (11, 0)
    // therefore ends up with the local position (1, 1).
    GameObject& Object(const char* name, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                       Transform* parent = nullptr)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name, parent);
        gameObject.GetTransform()->SetPosition(position);
        return gameObject;
    }
    Rigidbody2D& Body(GameObject& gameObject)
    {
        return m_Scene.AddComponent<Rigidbody2D>(gameObject, ClassID::Rigidbody2D);
    }
    BoxCollider2D& Box(GameObject& gameObject)
    {
        return m_Scene.AddComponent<BoxCollider2D>(gameObject, ClassID::BoxCollider2D);
    }
    CircleCollider2D& Circle(GameObject& gameObject)
    {
        return m_Scene.AddComponent<CircleCollider2D>(gameObject, ClassID::CircleCollider2D);
    }
    PolygonCollider2D& Polygon(GameObject& gameObject)
    {
        return m_Scene.AddComponent<PolygonCollider2D>(gameObject, ClassID::PolygonCollider2D);
    }
    // Total area of the fixtures, each a convex polygon of at most eight vertices.
    static float PieceArea(const Collider2D& collider)
    {
        float area = 0.0f;
        for (b2Fixture* fixture : collider.GetFixtures())
        {
            const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
            EXPECT_LE(shape->m_count, 8);
            // Sums the signed triangles between the origin and each edge, so the origin need not
            // lie inside the piece. For the unit square the edges give 0, 0.5, 0.5 and 0, which is
            // 1. Box2D keeps polygon vertices counter-clockwise, so each piece adds a positive
            // area and overlapping pieces would show up as too large a total.
            for (int32_t i = 0; i < shape->m_count; ++i)
                area += 0.5f * b2Cross(shape->m_vertices[i], shape->m_vertices[(i + 1) % shape->m_count]);
        }
        return area;
    }
    EdgeCollider2D& Edge(GameObject& gameObject)
    {
        return m_Scene.AddComponent<EdgeCollider2D>(gameObject, ClassID::EdgeCollider2D);
    }
    // The box's four vertices in its body's frame (in the world for a collider without a
    // Rigidbody2D, whose static body follows its transform), sorted by (x, y).
    static std::vector<std::pair<float, float>> Corners(const Collider2D& collider)
    {
        std::vector<std::pair<float, float>> corners;
        // Reads the first fixture unconditionally, so the collider must have built at least one
        // shape before this is called.
        const b2Fixture* fixture = collider.GetFixtures()[0];
        const auto* shape = static_cast<const b2PolygonShape*>(fixture->GetShape());
        const b2Body* body = fixture->GetBody();
        // Fixture vertices are stored relative to their body. For a static body its transform
        // takes them to the world; for other bodies the identity leaves them as they are, so
        // expected corners there don't include the body's own position.
        const b2Transform frame =
            body->GetType() == b2_staticBody ? body->GetTransform() : b2Transform(b2Vec2(0, 0), b2Rot(0));
        for (int32_t i = 0; i < shape->m_count; ++i)
        {
            const b2Vec2 corner = b2Mul(frame, shape->m_vertices[i]);
            corners.emplace_back(corner.x, corner.y);
        }
        // Box2D may start the vertex loop at a different corner than the one it was given. Sorting
        // both sides makes the comparison independent of the starting corner and of the winding.
        std::sort(corners.begin(), corners.end());
        return corners;
    }
    // Takes the expected corners by value because it sorts them. The size assertion leaves this
    // helper alone, not the calling test, and it keeps the loop below from reading past a shorter
    // list.
    static void ExpectCorners(const Collider2D& collider, std::vector<std::pair<float, float>> expected)
    {
        std::sort(expected.begin(), expected.end());
        const auto actual = Corners(collider);
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_NEAR(actual[i].first, expected[i].first, 1e-5f) << i;
            EXPECT_NEAR(actual[i].second, expected[i].second, 1e-5f) << i;
        }
    }

    // Google Test makes a new fixture object for each test, so every test starts with its own
    // builder.
    SceneBuilder m_Scene;
};

TEST(ValidateConvexPolygonTest, AcceptsOnlyPolygonsBox2DCanBuild)
{
    struct Case
    {
        const char* name;
        std::vector<b2Vec2> points;
        bool valid;
    };
    // The limits are three to eight points. Near points are merged before the shape is judged: the
    // points 0.04 apart collapse and fail, while the square with a repeated corner still has four
    // distinct ones and passes. Both windings are accepted, so callers need not order their
    // points.
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}, false},
        {"nine points", std::vector<b2Vec2>(9, b2Vec2(0, 0)), false},
        {"three points within 0.05", {{0, 0}, {0.04f, 0}, {0, 0.04f}}, false},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, false},
        {"unit square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"square with a duplicate corner", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}, true},
        {"square the other way round", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}, true},
        {"not finite", {{0, 0}, {1, 0}, {std::numeric_limits<float>::quiet_NaN(), 1}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateConvexPolygon(c.points.data(), static_cast<int32_t>(c.points.size())), c.valid)
            << c.name;
    // The count of 4 is acceptable in itself, so the refusal has to come from the null pointer,
    // before a point is read.
    EXPECT_FALSE(ValidateConvexPolygon(nullptr, 4));
}

// The unit box under scale (2, 3) gets half sizes 1 and 1.5. The body's position (5, 7) doesn't
// appear in the corners, because the vertices are relative to the body.
TEST_F(Collider2DTest, BoxCarriedByItsOwnBodyTakesTheWorldScale)
{
    GameObject& gameObject = Object("A", Vector3f(5.0f, 7.0f, 0.0f));
    gameObject.GetTransform()->SetLocalScale(Vector3f(2.0f, 3.0f, 1.0f));
    Rigidbody2D& body = Body(gameObject);
    BoxCollider2D& box = Box(gameObject);
    ASSERT_EQ(box.GetShapeCount(), 1);
    EXPECT_EQ(box.GetFixtures()[0]->GetBody(), body.GetBody());
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
    ExpectCorners(box, {{-1, -1.5f}, {1, -1.5f}, {1, 1.5f}, {-1, 1.5f}});
    // The centre is scaled as well: (1, 1) becomes (2, 3), so x runs from 1 to 3 and y from 1.5 to
    // 4.5. The setter rebuilds at once, with no step in between.
    box.SetCenter(Vector2f(1.0f, 1.0f));
    ExpectCorners(box, {{1, 1.5f}, {3, 1.5f}, {3, 4.5f}, {1, 4.5f}});
}

TEST_F(Collider2DTest, CarrierIsTheNearestBodyOrTheGround)
{
    // A body on the grandparent only: geometry in that body's frame.
    GameObject& grandparent = Object("G", Vector3f(10.0f, 0.0f, 0.0f));
    Rigidbody2D& body = Body(grandparent);
    // The middle object has no Rigidbody2D, so the search for a carrier has to go on past it to
    // the grandparent.
    GameObject& parent = Object("P", Vector3f(11.0f, 0.0f, 0.0f), grandparent.GetTransform());
    GameObject& child = Object("C", Vector3f(12.0f, 1.0f, 0.0f), parent.GetTransform());
    BoxCollider2D& carried = Box(child);
    EXPECT_EQ(carried.GetAttachedRigidbody(), &body);
    // The child's world position (12, 1) less the body's (10, 0) puts the box's centre at (2, 1),
    // with half a unit on each side.
    ExpectCorners(carried, {{1.5f, 0.5f}, {2.5f, 0.5f}, {2.5f, 1.5f}, {1.5f, 1.5f}});

    // No body anywhere: a static body of its own at the transform; a move carries it along.
    GameObject& loose = Object("L", Vector3f(3.0f, 4.0f, 0.0f));
    BoxCollider2D& ground = Box(loose);
    EXPECT_EQ(ground.GetAttachedRigidbody(), nullptr);
    // The loose collider gets a static body to itself and doesn't share the common ground body.
    // That is what lets a move shift the body and leave the fixture untouched.
    EXPECT_NE(ground.GetFixtures()[0]->GetBody(), GetPhysics2DGroundBody());
    EXPECT_EQ(ground.GetFixtures()[0]->GetBody()->GetType(), b2_staticBody);
    EXPECT_EQ(ground.GetFixtures()[0]->GetBody()->GetPosition(), b2Vec2(3.0f, 4.0f));
    ExpectCorners(ground, {{2.5f, 3.5f}, {3.5f, 3.5f}, {3.5f, 4.5f}, {2.5f, 4.5f}});
    loose.GetTransform()->SetPosition(Vector3f(-3.0f, 0.0f, 0.0f));
    ExpectCorners(ground, {{-3.5f, -0.5f}, {-2.5f, -0.5f}, {-2.5f, 0.5f}, {-3.5f, 0.5f}});

    // Re-parenting under a body rebuilds onto it.
    loose.GetTransform()->SetParent(grandparent.GetTransform());
    EXPECT_EQ(ground.GetAttachedRigidbody(), &body);
}

// Moving and turning colliders moves their bodies: a static box's own body, a circle's
// kinematic body, a box carried by its parent's body. Only a new scale, or a move against the
// carrying body, rebuilds.
TEST_F(Collider2DTest, MovedCollidersMoveTheirBodiesAndMakeNoFixture)
{
    std::vector<GameObject*> loose;
    std::vector<GameObject*> carried;
    std::vector<GameObject*> parents;
    for (int32_t i = 0; i < 400; ++i)
    {
        loose.push_back(&Object("Static", Vector3f(static_cast<float>(i), 0.0f, 0.0f)));
        Box(*loose.back());
    }
    for (int32_t i = 0; i < 300; ++i)
    {
        carried.push_back(&Object("Kinematic", Vector3f(static_cast<float>(i), 10.0f, 0.0f)));
        Body(*carried.back()).SetIsKinematic(true);
        Circle(*carried.back());
    }
    for (int32_t i = 0; i < 300; ++i)
    {
        parents.push_back(&Object("Parent", Vector3f(static_cast<float>(i), 20.0f, 0.0f)));
        Body(*parents.back()).SetIsKinematic(true);
        Box(Object("Child", Vector3f(static_cast<float>(i) + 1.0f, 20.0f, 0.0f),
                   parents.back()->GetTransform()));
    }
    // The angle is in radians, as the body's angle of 0.5 further down confirms.
    const Quaternionf turned = EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f));
    // Both counters are read after the scene is built, so the differences below cover just the
    // moves.
    const uint64_t fixtures = GetCollider2DFixturesMade();
    const uint64_t allocations = GetLabelledAllocationCount();
    for (GameObject* gameObject : loose)
        gameObject->GetTransform()->SetPositionAndRotation(
            gameObject->GetTransform()->GetPosition() + Vector3f(0.0f, -5.0f, 0.0f), turned);
    for (GameObject* gameObject : carried)
        gameObject->GetTransform()->SetPositionAndRotation(
            gameObject->GetTransform()->GetPosition() + Vector3f(0.0f, 5.0f, 0.0f), turned);
    // Parent and child move as one, so the child's pose relative to the carrying body stays the
    // same and its fixture remains valid.
    for (GameObject* gameObject : parents)
        gameObject->GetTransform()->SetPositionAndRotation(
            gameObject->GetTransform()->GetPosition() + Vector3f(0.0f, 5.0f, 0.0f), turned);
    EXPECT_EQ(GetCollider2DFixturesMade(), fixtures);
    EXPECT_EQ(GetLabelledAllocationCount(), allocations);

    // The shapes went along: the static box turned half a radian about (7, -5).
    const b2Fixture* moved = loose[7]->QueryComponent<BoxCollider2D>()->GetFixtures()[0];
    EXPECT_NEAR(moved->GetBody()->GetPosition().x, 7.0f, 1e-5f);
    EXPECT_NEAR(moved->GetBody()->GetPosition().y, -5.0f, 1e-5f);
    EXPECT_NEAR(moved->GetBody()->GetAngle(), 0.5f, 1e-5f);
    // Both points lie on the box's turned x axis. The half width is 0.5, so 0.6 from the centre is
    // outside and 0.45 is inside.
    EXPECT_TRUE(moved->TestPoint(b2Vec2(7.0f + 0.6f * std::cos(0.5f), -5.0f + 0.6f * std::sin(0.5f))) ==
                false);
    EXPECT_TRUE(moved->TestPoint(b2Vec2(7.0f + 0.45f * std::cos(0.5f), -5.0f + 0.45f * std::sin(0.5f))));
    EXPECT_NEAR(carried[3]->QueryComponent<Rigidbody2D>()->GetBody()->GetPosition().y, 15.0f, 1e-5f);

    // A child moved against its body, and a new scale, rebuild once each.
    Transform& child = *parents[0]->GetTransform()->GetChild(0);
    // The child goes from local x = 1 to x = 3 while its body stays put. Its vertices are stored
    // in that body's frame, so they no longer fit and have to be made again.
    child.SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(GetCollider2DFixturesMade(), fixtures + 1);
    loose[0]->GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 1.0f));
    EXPECT_EQ(GetCollider2DFixturesMade(), fixtures + 2);
    // Scale 2 gives half sizes of 1. Each corner (±1, ±1) is turned by half a radian and then
    // shifted to the body at (0, -5); for (-1, -1) that gives x = -cos + sin and y = -5 - sin -
    // cos.
    ExpectCorners(*loose[0]->QueryComponent<BoxCollider2D>(),
                  {{-std::cos(0.5f) + std::sin(0.5f), -5.0f - std::sin(0.5f) - std::cos(0.5f)},
                   {std::cos(0.5f) + std::sin(0.5f), -5.0f + std::sin(0.5f) - std::cos(0.5f)},
                   {std::cos(0.5f) - std::sin(0.5f), -5.0f + std::sin(0.5f) + std::cos(0.5f)},
                   {-std::cos(0.5f) - std::sin(0.5f), -5.0f - std::sin(0.5f) + std::cos(0.5f)}});
}

// Pooled monsters are woken, rescaled and put to sleep every few frames: each wake and each new
// scale builds the box again, but once warm the engine's side of a build asks for no memory
// (the fixture list keeps its storage; the library's own blocks are its allocator's).
TEST_F(Collider2DTest, WokenAndRescaledCollidersRebuildWithoutAllocating)
{
    std::vector<GameObject*> pooled;
    for (int32_t i = 0; i < 100; ++i)
    {
        pooled.push_back(&Object("Pooled", Vector3f(static_cast<float>(i), 0.0f, 0.0f)));
        Box(*pooled.back());
    }
    // One cycle causes two builds per object: one when it is activated again, one when its scale
    // changes. The scale has to differ from that of the previous cycle, or the second build would
    // not happen.
    const auto cycle = [&](float scale)
    {
        for (GameObject* gameObject : pooled)
        {
            gameObject->Deactivate();
            gameObject->Activate();
            gameObject->GetTransform()->SetLocalScale(Vector3f(scale, scale, 1.0f));
        }
    };
    // The warm-up run lets the fixture lists get their storage, so the counters read after it show
    // the steady state.
    cycle(0.5f);
    const uint64_t fixtures = GetCollider2DFixturesMade();
    const uint64_t allocations = GetLabelledAllocationCount();
    cycle(0.75f);
    // 100 objects at two builds each.
    EXPECT_EQ(GetCollider2DFixturesMade(), fixtures + 200);
    EXPECT_EQ(GetLabelledAllocationCount(), allocations);
    ExpectCorners(*pooled[0]->QueryComponent<BoxCollider2D>(),
                  {{-0.375f, -0.375f}, {0.375f, -0.375f}, {0.375f, 0.375f}, {-0.375f, 0.375f}});
}

// A Rigidbody2D component counts as a carrier only while it has a Box2D body. CreateBody by itself
// doesn't collect colliders that were built elsewhere in the meantime; they change over at their
// next rebuild.
TEST_F(Collider2DTest, OwnBodyWithoutABodyYetLeavesTheColliderOnTheAncestorUntilRebuilt)
{
    GameObject& parent = Object("P");
    Rigidbody2D& parentBody = Body(parent);
    GameObject& child = Object("C", Vector3f(1.0f, 0.0f, 0.0f), parent.GetTransform());
    Rigidbody2D& childBody = Body(child);
    // The body must be gone before the box is added, so that the box's first build passes over the
    // child's component and finds the parent.
    childBody.DestroyBody();
    BoxCollider2D& box = Box(child);
    EXPECT_EQ(box.GetAttachedRigidbody(), &parentBody);
    childBody.CreateBody();
    EXPECT_EQ(box.GetAttachedRigidbody(), &parentBody);
    // The new size is there to force a rebuild, and with it a new search for the carrier.
    box.SetSize(Vector2f(2.0f, 2.0f));
    EXPECT_EQ(box.GetAttachedRigidbody(), &childBody);
}

TEST_F(Collider2DTest, ShapesFollowScaleAndRefuseDegenerateInput)
{
    GameObject& round = Object("R");
    round.GetTransform()->SetLocalScale(Vector3f(2.0f, -3.0f, 1.0f));
    CircleCollider2D& circle = Circle(round);
    // A circle can't be stretched, so the radius takes the larger absolute scale: 0.5 times the
    // larger of |2| and |-3| is 1.5. A mirrored axis doesn't make it negative.
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetShape()->m_radius, 1.5f);

    GameObject& flat = Object("F");
    // Zero scale on one axis flattens the box to a line. The collider stays alive without fixtures
    // and reports that through its error state.
    flat.GetTransform()->SetLocalScale(Vector3f(1.0f, 0.0f, 1.0f));
    BoxCollider2D& box = Box(flat);
    EXPECT_EQ(box.GetShapeCount(), 0);
    EXPECT_EQ(box.GetErrorState(), kColliderErrorNoShapes);

    GameObject& wild = Object("W");
    // An infinite scale must be caught before it reaches Box2D as a radius.
    wild.GetTransform()->SetLocalScale(Vector3f(std::numeric_limits<float>::infinity(), 1.0f, 1.0f));
    CircleCollider2D& infinite = Circle(wild);
    EXPECT_EQ(infinite.GetShapeCount(), 0);
    EXPECT_EQ(infinite.GetErrorState(), kColliderErrorNoShapes);
}

TEST_F(Collider2DTest, EdgeWeldsNearPointsAndCountsAsOneChain)
{
    GameObject& gameObject = Object("E");
    EdgeCollider2D& edge = Edge(gameObject);
    EXPECT_EQ(edge.GetShapeCount(), 1);
    const Vector2f points[] = {{0.0f, 0.0f}, {0.001f, 0.0f}, {1.0f, 0.0f}};
    // The second point lies 0.001 from the first and is welded into it, so three points give a
    // single segment from x = 0 to x = 1.
    ASSERT_TRUE(edge.SetPoints(points, 3));
    ASSERT_EQ(edge.GetFixtures().size(), 1u);
    const auto* segment = static_cast<const b2EdgeShape*>(edge.GetFixtures()[0]->GetShape());
    EXPECT_EQ(segment->m_vertex1, b2Vec2(0.0f, 0.0f));
    EXPECT_EQ(segment->m_vertex2, b2Vec2(1.0f, 0.0f));
    // A two-sided segment collides from both sides, so the order of the points doesn't decide
    // which side is solid.
    EXPECT_FALSE(segment->m_oneSided);

    // A single point is refused and the old points stay.
    EXPECT_FALSE(edge.SetPoints(points, 1));
    // The count is that of the stored points, not of the two left after welding.
    EXPECT_EQ(edge.GetPointCount(), 3);

    // Three segments: three two-sided fixtures, still one logical shape.
    const Vector2f zigzag[] = {{0, 0}, {1, 1}, {2, 0}, {3, 1}};
    ASSERT_TRUE(edge.SetPoints(zigzag, 4));
    EXPECT_EQ(edge.GetFixtures().size(), 3u);
    // GetShapeCount counts the chain as one, while the fixture list and GetEdgeCount count
    // segments. Code that walks the fixtures must not use the shape count as its limit.
    EXPECT_EQ(edge.GetShapeCount(), 1);
    EXPECT_EQ(edge.GetEdgeCount(), 3);

    // Every point welded into one: no shape.
    const Vector2f same[] = {{0, 0}, {0.001f, 0}, {0.002f, 0}};
    // The return value tells whether the points were accepted, not whether they built anything.
    // That has to be read from the shape count and the error state.
    ASSERT_TRUE(edge.SetPoints(same, 3));
    EXPECT_EQ(edge.GetShapeCount(), 0);
    EXPECT_EQ(edge.GetErrorState(), kColliderErrorNoShapes);
}

TEST_F(Collider2DTest, MaterialIsOwnThenDefaultThenBuiltInAndActsAtTheNextRebuild)
{
    auto* own = static_cast<PhysicsMaterial2D*>(
        CreateObjectOfClass(ClassID::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    own->SetFriction(0.7f);
    own->SetBounciness(0.3f);
    auto* fallback = static_cast<PhysicsMaterial2D*>(
        CreateObjectOfClass(ClassID::PhysicsMaterial2D, 0, kMemBaseObject, kCreateObjectDefault));
    fallback->SetFriction(0.1f);

    GameObject& gameObject = Object("M");
    BoxCollider2D& box = Box(gameObject);
    // With neither an own nor a default material, the built-in friction 0.4 and bounciness 0
    // apply.
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetRestitution(), 0.0f);

    Settings().SetDefaultMaterial(PPtr<PhysicsMaterial2D>(fallback->GetInstanceID()));
    // A new default material doesn't touch existing fixtures. The size change rebuilds the box,
    // and the build looks the material up again.
    box.SetSize(Vector2f(2.0f, 2.0f));
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 0.1f);

    box.SetSharedMaterial(PPtr<PhysicsMaterial2D>(own->GetInstanceID()));
    // Assigning the collider's own material doesn't rebuild either: the fixture keeps the
    // default's 0.1 until the next size change brings in 0.7.
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 0.1f);
    box.SetSize(Vector2f(3.0f, 3.0f));
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetFriction(), 0.7f);
    EXPECT_FLOAT_EQ(box.GetFixtures()[0]->GetRestitution(), 0.3f);

    // The references are cleared before the materials are deleted, so neither the box nor the
    // global settings still refers to a deleted object.
    box.SetSharedMaterial(PPtr<PhysicsMaterial2D>());
    Settings().SetDefaultMaterial(PPtr<PhysicsMaterial2D>());
    DeleteObject(own);
    DeleteObject(fallback);
}

TEST_F(Collider2DTest, BoundsExcludeTheSkinAndFollowTheEnabledState)
{
    GameObject& square = Object("S", Vector3f(1.0f, 2.0f, 5.0f));
    BoxCollider2D& box = Box(square);
    // Box2D surrounds polygons with a thin skin. The reported extents leave it out and are the
    // plain half size of 0.5; z comes from the transform, as the physics has no depth.
    AABB bounds = box.GetBounds();
    EXPECT_NEAR(bounds.m_Center.x, 1.0f, 1e-6f);
    EXPECT_NEAR(bounds.m_Center.y, 2.0f, 1e-6f);
    EXPECT_EQ(bounds.m_Center.z, 5.0f);
    EXPECT_NEAR(bounds.m_Extent.x, 0.5f, 1e-6f);
    EXPECT_NEAR(bounds.m_Extent.y, 0.5f, 1e-6f);
    EXPECT_TRUE(box.OverlapPoint(Vector2f(1.4f, 2.4f)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(1.6f, 2.0f)));

    GameObject& round = Object("R", Vector3f(-1.0f, 0.0f, 0.0f));
    CircleCollider2D& circle = Circle(round);
    bounds = circle.GetBounds();
    EXPECT_NEAR(bounds.m_Extent.x, 0.5f, 1e-6f);
    EXPECT_NEAR(bounds.m_Extent.y, 0.5f, 1e-6f);

    // Disabled: no shapes, no body, the bounds a point at the transform.
    Body(square);
    box.SetEnabled(false);
    EXPECT_EQ(box.GetShapeCount(), 0);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    bounds = box.GetBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(1.0f, 2.0f, 5.0f));
    EXPECT_EQ(bounds.m_Extent, Vector3f(0.0f, 0.0f, 0.0f));

    // A radius set while disabled is stored clamped and builds nothing.
    circle.SetEnabled(false);
    // The stored radius has a floor of 0.0001, so a negative value never reaches the build that
    // follows when the circle is enabled again.
    circle.SetRadius(-4.0f);
    EXPECT_FLOAT_EQ(circle.GetRadius(), 0.0001f);
    EXPECT_EQ(circle.GetShapeCount(), 0);
    circle.SetEnabled(true);
    EXPECT_FLOAT_EQ(circle.GetFixtures()[0]->GetShape()->m_radius, 0.0001f);

    // An inactive game object overlaps nothing.
    box.SetEnabled(true);
    square.Deactivate();
    // The point is the box's own centre and the collider is enabled again, so only the inactive
    // game object can make this false.
    EXPECT_FALSE(box.OverlapPoint(Vector2f(1.0f, 2.0f)));
}

TEST_F(Collider2DTest, MassRuleHoldsWithRealCollidersAndTriggersAddNothing)
{
    GameObject& gameObject = Object("B");
    Rigidbody2D& body = Body(gameObject);
    body.SetMass(3.0f);
    BoxCollider2D& small = Box(gameObject);
    small.SetCenter(Vector2f(-1.0f, 0.0f));
    GameObject& child = Object("C", Vector3f(0.0f, 0.0f, 0.0f), gameObject.GetTransform());
    BoxCollider2D& large = Box(child);
    large.SetSize(Vector2f(2.0f, 1.0f));
    large.SetCenter(Vector2f(1.0f, 0.0f));
    // Areas 1 and 2: the centre of mass is their area-weighted centroid.
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3.0f);
    // The small box weighs in with 1 at x = -1 and the large one with 2 at x = 1, giving (-1 + 2)
    // / 3. The child's collider counts in full because the same body carries it.
    EXPECT_NEAR(body.GetBody()->GetLocalCenter().x, (1.0f * -1.0f + 2.0f * 1.0f) / 3.0f, 1e-5f);
    GameObject& sensorObject = Object("T", Vector3f(0.0f, 0.0f, 0.0f), gameObject.GetTransform());
    BoxCollider2D& trigger = Box(sensorObject);
    trigger.SetIsTrigger(true);
    trigger.SetSize(Vector2f(10.0f, 10.0f));
    trigger.SetCenter(Vector2f(20.0f, 0.0f));
    EXPECT_FLOAT_EQ(body.GetBody()->GetMass(), 3.0f);
    // If the trigger counted, its area of 100 at x = 20 would pull the centre to about 19.4.
    EXPECT_NEAR(body.GetBody()->GetLocalCenter().x, 1.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(trigger.GetFixtures()[0]->IsSensor());
}

TEST_F(Collider2DTest, RemovingTheBodyMovesCollidersToTheParentBodyOrTheGround)
{
    GameObject& parent = Object("P");
    Rigidbody2D& parentBody = Body(parent);
    GameObject& child = Object("C", Vector3f(2.0f, 0.0f, 0.0f), parent.GetTransform());
    Rigidbody2D& childBody = Body(child);
    BoxCollider2D& box = Box(child);
    EXPECT_EQ(box.GetAttachedRigidbody(), &childBody);
    // Destroying a body hands its colliders on at once: first to the nearest ancestor with a body,
    // and after that one is destroyed too, to static bodies. They keep their shape throughout.
    childBody.DestroyBody();
    EXPECT_EQ(box.GetAttachedRigidbody(), &parentBody);
    parentBody.DestroyBody();
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    EXPECT_EQ(box.GetShapeCount(), 1);
}

// After a destroy and create the box is still on its static body. Of the two load modes tried
// here, the activation mode leaves it there and the created-at-run-time mode moves it back onto
// the new body.
TEST_F(Collider2DTest, PostLoadWithActivationLeavesFixturesAndCloningReattaches)
{
    GameObject& gameObject = Object("A");
    Rigidbody2D& body = Body(gameObject);
    BoxCollider2D& box = Box(gameObject);
    body.DestroyBody();
    body.CreateBody();
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    body.PostLoad(kPostLoadActivation);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    body.PostLoad(kPostLoadCreatedAtRunTime);
    EXPECT_EQ(box.GetAttachedRigidbody(), &body);
}

TEST_F(Collider2DTest, PolygonPiecesCoverThePathsWithOddWinding)
{
    GameObject& gameObject = Object("P");
    PolygonCollider2D& polygon = Polygon(gameObject);
    // The reset pentagon starts straight above the centre.
    EXPECT_FLOAT_EQ(polygon.GetPolygon().GetPath(0)[0].x, 0.0f);
    EXPECT_FLOAT_EQ(polygon.GetPolygon().GetPath(0)[0].y, 1.0f);
    EXPECT_GE(polygon.GetShapeCount(), 1);
    EXPECT_EQ(polygon.GetErrorState(), kColliderErrorNone);

    // A square of side 4 with a square hole of side 2 as a second path.
    const Vector2f outer[] = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
    const Vector2f inner[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The path count is set first so that index 1 exists when the second path is written.
    polygon.SetPathCount(2);
    polygon.SetPath(0, outer, 4);
    polygon.SetPath(1, inner, 4);
    EXPECT_EQ(polygon.GetErrorState(), kColliderErrorNone);
    // The outer square's 16 less the hole's 4.
    EXPECT_NEAR(PieceArea(polygon), 12.0f, 1e-3f);
    // Both paths run the same way, so the centre is wound twice. Two is even and therefore empty,
    // which means a hole doesn't have to be drawn in the opposite direction.
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0.0f, 0.0f)));
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(0.9f, -0.9f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(1.5f, 0.0f)));
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(-1.9f, 1.9f)));

    // A figure eight: two lobes of area 1 each, crossing at (1, 1).
    const Vector2f eight[] = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
    polygon.SetPathCount(1);
    polygon.SetPath(0, eight, 4);
    // The lobes wind in opposite directions, so the outline's plain signed area would cancel to 0.
    // A total of 2 shows that both were kept and turned the right way round.
    EXPECT_NEAR(PieceArea(polygon), 2.0f, 1e-3f);
    // (0.2, 1) is inside the left lobe, while (1, 0.2) lies below the crossing, between the lobes.
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0.2f, 1.0f)));
    EXPECT_FALSE(polygon.OverlapPoint(Vector2f(1.0f, 0.2f)));
}

TEST_F(Collider2DTest, PolygonDropsSliversAndReportsMissingShapes)
{
    GameObject& gameObject = Object("P");
    PolygonCollider2D& polygon = Polygon(gameObject);
    // A unit square with a spike 0.01 wide: the spike's piece welds away, the square stays.
    const Vector2f spiked[] = {{0, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0.5f, 3}, {0.49f, 1}, {0, 1}};
    polygon.SetPath(0, spiked, 7);
    // This state goes together with a usable collider: some pieces were dropped, others remain. It
    // differs from the no-shapes state, where nothing was built.
    EXPECT_EQ(polygon.GetErrorState(), kColliderErrorRemovedShapes);
    EXPECT_GE(polygon.GetShapeCount(), 1);
    EXPECT_TRUE(polygon.OverlapPoint(Vector2f(0.5f, 0.5f)));

    // An empty first path builds nothing whatever the second holds, and says so.
    const Vector2f square[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    polygon.SetPathCount(2);
    polygon.SetPath(1, square, 4);
    // A count of zero empties the path even though the pointer is valid. The second path is filled
    // beforehand, so the missing shapes can't be put down to a lack of points there.
    polygon.SetPath(0, square, 0);
    EXPECT_EQ(polygon.GetShapeCount(), 0);
    EXPECT_EQ(polygon.GetErrorState(), kColliderErrorNoShapes);

    // Points too far away make the path contribute nothing.
    const Vector2f far[] = {{0, 0}, {2e6f, 0}, {0, 1}};
    polygon.SetPathCount(1);
    polygon.SetPath(0, far, 3);
    EXPECT_EQ(polygon.GetShapeCount(), 0);
    EXPECT_EQ(polygon.GetErrorState(), kColliderErrorNoShapes);
}

// The fitting seam as the meshes answer it: bounds when the test gives some, a sprite when it
// names one (an opaque token here: only the outline hook below ever sees it).
struct Fitting
{
    bool hasBounds = false;
    AABB bounds;
    Sprite* sprite = nullptr;
    // How many triangles the outline hook returns; zero stands for a sprite whose outline yields
    // nothing.
    int32_t outlinePaths = 0;
};
// Global because the hook lambdas capture nothing and have no other way to reach the test's
// values.
Fitting g_Fitting;

class Collider2DFittingTest : public Collider2DTest
{
protected:
    void SetUp() override
    {
        Collider2DTest::SetUp();
        g_Fitting = Fitting();
    }
    ScopedHookOverride<Collider2DFittingHooks> m_Fitting{{
        .getLocalBounds =
            [](GameObject&, AABB& bounds)
        {
            // The bounds are written even when the answer is false, so a collider that ignores the
            // return value would fit itself to them and fail the cases without bounds.
            bounds = g_Fitting.bounds;
            return g_Fitting.hasBounds;
        },
        .getRendererSprite = [](GameObject&) { return g_Fitting.sprite; },
    }};
    ScopedHookOverride<SpriteOutlineHooks> m_Outline{{
        .generateSpriteOutline =
            [](Sprite&, float detail, int32_t alphaTolerance, bool holeDetection, Polygon2D& paths, int32_t)
        {
            // Checks inside the hook what the polygon collider passes when it asks for an outline;
            // a changed argument fails the test that added the collider.
            EXPECT_EQ(0.25f, detail);
            EXPECT_EQ(200, alphaTolerance);
            EXPECT_TRUE(holeDetection);
            // Three vertices, so that a traced path can be told from the five-sided fallback by
            // its size.
            const Vector2f triangle[] = {{0, 0}, {2, 0}, {0, 2}};
            paths.SetPathCount(g_Fitting.outlinePaths);
            for (int32_t i = 0; i < g_Fitting.outlinePaths; ++i)
                paths.SetPath(i, triangle, 3);
        },
    }};
    static void Bounds(const Vector3f& center, const Vector3f& extent)
    {
        g_Fitting.hasBounds = true;
        g_Fitting.bounds = AABB(center, extent);
    }
};

TEST_F(Collider2DFittingTest, BoxAndCircleTakeTheBoundsOrTheirDefaults)
{
    struct Case
    {
        bool hasBounds;
        Vector3f center, extent;
        Vector2f size, boxCenter;
        float radius;
    };
    // The box takes twice the extent and the circle the larger of the x and y extents: (0.5, 1.5)
    // gives a box of 1 by 3 and a radius of 1.5, and the z extent of 9 plays no part. In the last
    // case the radius stops at its ceiling of 1000000 while the box takes the full 4e6.
    const Case cases[] = {
        {false, {}, {}, {1, 1}, {0, 0}, 0.5f},
        {true, {1, -2, 5}, {0.5f, 1.5f, 9}, {1, 3}, {1, -2}, 1.5f},
        {true, {0, 0, 0}, {3, 0.25f, 0}, {6, 0.5f}, {0, 0}, 3.0f},
        // A flat object: the radius keeps its floor, the box its zero axis until the next clamp.
        {true, {0, 0, 0}, {0, 0, 0}, {0, 0}, {0, 0}, 0.0001f},
        {true, {0, 0, 0}, {2e6f, 1, 0}, {4e6f, 2}, {0, 0}, 1000000.0f},
    };
    for (const Case& c : cases)
    {
        // The values must be in place before the colliders are added, since that is when they fit
        // themselves.
        g_Fitting.hasBounds = c.hasBounds;
        g_Fitting.bounds = AABB(c.center, c.extent);
        GameObject& object = Object("fitted");
        const BoxCollider2D& box = Box(object);
        const CircleCollider2D& circle = Circle(object);
        EXPECT_EQ(c.size, box.GetSize()) << c.extent.x;
        EXPECT_EQ(c.boxCenter, box.GetCenter()) << c.extent.x;
        EXPECT_EQ(c.radius, circle.GetRadius()) << c.extent.x;
        EXPECT_EQ(c.boxCenter, circle.GetCenter()) << c.extent.x;
    }
}

TEST_F(Collider2DFittingTest, EdgeSpansTheBoundsOrKeepsItsPoints)
{
    struct Case
    {
        bool hasBounds;
        Vector3f center, extent;
        Vector2f first, last;
    };
    // The segment runs across the width at the height of the centre: centre (1, 2) with x extent 3
    // gives -2 to 4 at y = 2, whatever the y extent. The first case supplies bounds but says there
    // are none, so they must be ignored.
    const Case cases[] = {
        {false, {4, 4, 0}, {2, 2, 0}, {-0.5f, 0}, {0.5f, 0}},
        {true, {1, 2, 0}, {3, 9, 0}, {-2, 2}, {4, 2}},
        // Narrower than the weld distance: the unit segment at the origin.
        {true, {1, 2, 0}, {4e-5f, 9, 0}, {-0.5f, 0}, {0.5f, 0}},
    };
    for (const Case& c : cases)
    {
        g_Fitting.hasBounds = c.hasBounds;
        g_Fitting.bounds = AABB(c.center, c.extent);
        GameObject& object = Object("edge");
        // The body sits at the edge's own transform, so the fixture's vertices can be compared
        // directly with the collider's local points.
        Body(object);
        const EdgeCollider2D& edge = Edge(object);
        ASSERT_EQ(2, edge.GetPointCount());
        EXPECT_EQ(c.first, edge.GetPoints()[0]) << c.extent.x;
        EXPECT_EQ(c.last, edge.GetPoints()[1]) << c.extent.x;
        // The fitted segment is what the fixture is built from.
        ASSERT_EQ(1, edge.GetShapeCount());
        const auto* shape = static_cast<const b2EdgeShape*>(edge.GetFixtures()[0]->GetShape());
        EXPECT_FLOAT_EQ(c.first.x, shape->m_vertex1.x);
        EXPECT_FLOAT_EQ(c.last.x, shape->m_vertex2.x);
    }
}

TEST_F(Collider2DFittingTest, PolygonTracesTheSpriteElseAPentagonOverTheBounds)
{
    int token = 0;
    // The address of a local integer passes for a sprite. It may be compared and handed on but not
    // dereferenced, as there is no Sprite behind it.
    Sprite* sprite = reinterpret_cast<Sprite*>(&token);
    struct Case
    {
        bool withSprite;
        int32_t outlinePaths;
        bool hasBounds;
        Vector3f center, extent;
        // The first vertex: the outline's, else the pentagon's top.
        Vector2f first;
        uint32_t paths;
    };
    // The outline wins over the bounds, so the centre at (9, 9) has no effect in the first case.
    // If it has no paths, the pentagon's top is the centre raised by the y extent: 2 + 3 = 5. A
    // zero extent falls back to 1, giving (-1, 1), and with no bounds the pentagon is the unit one
    // about the origin.
    const Case cases[] = {
        {true, 2, true, {9, 9, 0}, {1, 1, 0}, {0, 0}, 2},
        {true, 0, true, {1, 2, 0}, {0.5f, 3, 0}, {1, 5}, 1},
        {false, 0, true, {-1, 0, 0}, {0, 0, 0}, {-1, 1}, 1},
        {false, 0, false, {}, {}, {0, 1}, 1},
    };
    for (const Case& c : cases)
    {
        g_Fitting.sprite = c.withSprite ? sprite : nullptr;
        g_Fitting.outlinePaths = c.outlinePaths;
        g_Fitting.hasBounds = c.hasBounds;
        g_Fitting.bounds = AABB(c.center, c.extent);
        const PolygonCollider2D& polygon = Polygon(Object("polygon"));
        ASSERT_EQ(c.paths, polygon.GetPolygon().GetPathCount()) << c.first.x;
        const Polygon2D::Path& path = polygon.GetPolygon().GetPath(0);
        // The vertex count shows which source was used: three for the traced triangle, five for
        // the pentagon.
        ASSERT_EQ(c.withSprite && c.outlinePaths > 0 ? 3u : 5u, path.size());
        EXPECT_NEAR(c.first.x, path[0].x, 1e-5f);
        EXPECT_NEAR(c.first.y, path[0].y, 1e-5f);
    }
}
} // namespace
