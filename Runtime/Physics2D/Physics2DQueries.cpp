// The 2D scene queries of Physics2DManager. Every query builds a short-lived callback object,
// asks the module's Box2D world through its ray cast or its box query, filters the reported
// fixtures (trigger setting, owner, layer mask, depth range on the transform's z), keeps one
// hit per collider and sorts. Segment and ray callbacks never clip the ray, so every fixture
// along the segment is reported and the single-hit forms keep the nearest of the full list.

#include "Runtime/Physics2D/Physics2DQueries.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include <box2d/b2_time_of_impact.h>

#include "Runtime/Core/Geometry/Intersection.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"

namespace
{
// A ray of infinite distance is cut here, and its fractions are scaled back by it.
constexpr float kInfiniteRayLength = 100000.0f;
// Squared segment lengths up to 2^-46 (and NaN) make a degenerate segment: Box2D's ray cast
// must never see one.
constexpr float kDegenerateSegmentLengthSquared = 1.4210855e-14f;
// A circle overlap with a smaller radius is answered as a point test.
constexpr float kPointCircleRadius = 0.00001f;
constexpr float kMinimumCastExtent = 0.0001f;
constexpr float kCastDegreesToRadians = 0.017453292f;

// Empties the list, keeping its storage (the queries' lists hold plain records).
template <class T> void Empty(dynamic_array<T>& list)
{
    list.resize_uninitialized(0);
}

// A temporary list whose first N entries live on the stack, so that small queries allocate
// nothing; longer ones move to the heap and free it on return.
template <class T, uint32_t N> struct StackList2D
{
    T storage[N];
    dynamic_array<T> list{kMemTempAlloc};
    StackList2D()
    {
        // The list borrows the array and is then emptied, so the first entry added lands in
        // storage[0] and the heap is needed only from entry N + 1 on.
        list.assign_external(storage, storage + N);
        Empty(list);
    }
    // The list points into this object's own array, so a copy would refer to storage that belongs
    // to another object.
    StackList2D(const StackList2D&) = delete;
    StackList2D& operator=(const StackList2D&) = delete;
};
constexpr uint32_t kStackHits = 16;
constexpr uint32_t kStackColliders = 16;

// Query inputs are held to Box2D's working range as the bodies and shapes are: beyond it the
// shape casts' time of impact fails its own asserts.
bool IsFinite(const Vector2f& v)
{
    return IsWithinBox2DRange(v.x) && IsWithinBox2DRange(v.y);
}
bool IsFinite(const Vector3f& v)
{
    return IsWithinBox2DRange(v.x) && IsWithinBox2DRange(v.y) && IsWithinBox2DRange(v.z);
}
b2Vec2 ToB2(const Vector2f& v)
{
    return b2Vec2(v.x, v.y);
}
Vector2f FromB2(const b2Vec2& v)
{
    return Vector2f(v.x, v.y);
}

// Scales by the reciprocal length; a zero vector stays zero.
Vector2f NormalizeOrZero(const Vector2f& v)
{
    // (3, 4) has squared length 25, is scaled by 0.2 and becomes (0.6, 0.8). A NaN length fails
    // the comparison and gives zero as well.
    const float lengthSquared = v.x * v.x + v.y * v.y;
    return lengthSquared > 0.0f ? v * (1.0f / std::sqrt(lengthSquared)) : Vector2f(0.0f, 0.0f);
}

// The z of the collider's transform, false without a game object or transform.
bool ColliderDepth(const Collider2D& collider, float& z)
{
    const GameObject* gameObject = collider.GetGameObjectOrNull();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    // On false z is left as it was, so a caller that ignores the result must set it first, as
    // SortByDepth does.
    if (transform == nullptr)
        return false;
    z = transform->GetPosition().z;
    return true;
}

// Decides which fixtures a query may report. The queries keep a reference to it, so it must
// outlive them; the functions below keep it in a local that lasts through RunQuery.
struct FixtureFilter2D
{
    uint32_t layerMask;
    DepthRange2D depth;
    bool hitTriggers;

    // The mask is made unsigned so that bit 31 can be tested like the others; a mask of -1 lets
    // all 32 layers through.
    FixtureFilter2D(int32_t mask, float minDepth, float maxDepth)
        : layerMask(static_cast<uint32_t>(mask)), depth(minDepth, maxDepth)
    {
        const Physics2DSettings* settings = GetPhysics2DSettings();
        hitTriggers = settings == nullptr || settings->m_RaycastsHitTriggers;
    }

    // The fixture's collider when the fixture passes, else null.
    Collider2D* Pass(b2Fixture* fixture) const
    {
        if (fixture->IsSensor() && !hitTriggers)
            return nullptr;
        Collider2D* collider = GetFixtureOwner(fixture);
        if (collider == nullptr)
            return nullptr;
        const GameObject* gameObject = collider->GetGameObjectOrNull();
        if (gameObject == nullptr)
            return nullptr;
        const uint32_t layer = gameObject->GetLayer();
        // Layer 8 tests bit 0x100. Layers above 31 are refused before the shift, which would be
        // undefined for them.
        if (layer > 31 || (layerMask & (1u << layer)) == 0)
            return nullptr;
        float z = 0.0f;
        if (!ColliderDepth(*collider, z) || !depth.Contains(z))
            return nullptr;
        return collider;
    }
};

// Linear search that keeps a collider to one entry, though several of its fixtures, or several
// children of one chain, may be reported.
bool Listed(const Collider2DList& colliders, const Collider2D* collider)
{
    return std::find(colliders.begin(), colliders.end(), collider) != colliders.end();
}

// Orders the colliders by ascending z of their transforms.
void SortByDepth(Collider2DList& colliders)
{
    if (colliders.size() < 2)
        return;
    StackList2D<std::pair<float, Collider2D*>, kStackColliders> keyedList;
    dynamic_array<std::pair<float, Collider2D*>>& keyed = keyedList.list;
    keyed.reserve(colliders.size());
    for (Collider2D* collider : colliders)
    {
        float z = 0.0f;
        ColliderDepth(*collider, z);
        keyed.push_back(std::make_pair(z, collider));
    }
    // Only z is compared, and std::sort is not stable, so colliders at equal depth come out in no
    // fixed order.
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        colliders[i] = keyed[i].second;
}

void SortByFraction(RaycastHit2DList& hits)
{
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
}

b2World* QueryWorld()
{
    return GetPhysics2DWorld();
}

// Finds the colliders that contain a point: the world's box query proposes fixtures and
// ReportFixture makes the exact test. The result is ordered by depth, which makes the first entry
// the one with the lowest z.
class OverlapPointQuery2D : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const Vector2f& point, const FixtureFilter2D& filter, Collider2DList& results)
        : m_Point(ToB2(point)), m_Filter(filter), m_Results(results)
    {
    }

    int32_t RunQuery()
    {
        Empty(m_Results);
        b2World* world = QueryWorld();
        if (world == nullptr || !std::isfinite(m_Point.x) || !std::isfinite(m_Point.y))
            return 0;
        b2AABB box;
        // A box of zero size is enough, because Box2D compares it with the enlarged boxes of its
        // broad phase. Those are looser than the shapes, so a reported fixture is not yet a hit.
        box.lowerBound = box.upperBound = m_Point;
        world->QueryAABB(this, box);
        SortByDepth(m_Results);
        return static_cast<int32_t>(m_Results.size());
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = m_Filter.Pass(fixture);
        // The cheap checks come first. TestPoint is false for edge and chain shapes, which have no
        // inside, so a point query never returns a collider made only of those.
        if (collider != nullptr && !Listed(m_Results, collider) &&
            fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), m_Point))
            m_Results.push_back(collider);
        // True continues the box query; false would end it at the first fixture.
        return true;
    }

private:
    b2Vec2 m_Point;
    const FixtureFilter2D& m_Filter;
    Collider2DList& m_Results;
};

// Whether the query shape (child 0, identity transform) overlaps the fixture: every child of
// a chain in turn, child 0 of any other shape.
bool ShapeOverlapsFixture(const b2Shape& shape, b2Fixture* fixture)
{
    const b2Shape* other = fixture->GetShape();
    const b2Transform& bodyTransform = fixture->GetBody()->GetTransform();
    b2Transform identity;
    identity.SetIdentity();
    // Box2D's overlap test takes one child at a time. An open chain of five vertices has four
    // children, and the loop stops at the first one that overlaps.
    const int32 children = other->GetType() == b2Shape::e_chain ? other->GetChildCount() : 1;
    for (int32 child = 0; child < children; ++child)
    {
        if (b2TestOverlap(&shape, 0, other, child, identity, bodyTransform))
            return true;
    }
    return false;
}

// Finds the colliders that overlap a shape. The shape must be given in world coordinates, since it
// is tested under an identity transform, and the box must enclose it, since fixtures away from the
// box are not proposed.
class OverlapShapeQuery2D : public b2QueryCallback
{
public:
    OverlapShapeQuery2D(const b2Shape& shape, const b2AABB& box, const FixtureFilter2D& filter,
                        Collider2DList& results)
        : m_Shape(shape), m_Box(box), m_Filter(filter), m_Results(results)
    {
    }

    int32_t RunQuery()
    {
        Empty(m_Results);
        b2World* world = QueryWorld();
        if (world == nullptr)
            return 0;
        world->QueryAABB(this, m_Box);
        SortByDepth(m_Results);
        return static_cast<int32_t>(m_Results.size());
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        Collider2D* collider = m_Filter.Pass(fixture);
        if (collider != nullptr && !Listed(m_Results, collider) && ShapeOverlapsFixture(m_Shape, fixture))
            m_Results.push_back(collider);
        return true;
    }

private:
    const b2Shape& m_Shape;
    b2AABB m_Box;
    const FixtureFilter2D& m_Filter;
    Collider2DList& m_Results;
};

// Collects hits along a segment, with the fraction measured along it: from (0, 0) to (10, 0), a
// surface met at x = 4 has fraction 0.4 and distance 4. Colliders that contain the start are found
// by a point query, the others by Box2D's ray cast.
class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(const Vector2f& start, const Vector2f& end, const FixtureFilter2D& filter,
                   RaycastHit2DList& results)
        : m_Start(start), m_End(end), m_Filter(filter), m_Results(results)
    {
    }

    int32_t RunQuery()
    {
        if (!IsFinite(m_Start))
            return 0;
        // Box2D's ray cast does not report a circle or polygon that the ray starts inside, so
        // those colliders are taken from a point query with the same filter.
        StackList2D<Collider2D*, kStackColliders> insideList;
        Collider2DList& inside = insideList.list;
        OverlapPointQuery2D(m_Start, m_Filter, inside).RunQuery();
        // The same float difference Box2D's ray cast checks; a NaN or infinite end counts as
        // degenerate too.
        const b2Vec2 delta = ToB2(m_End) - ToB2(m_Start);
        const float lengthSquared = delta.LengthSquared();
        const bool degenerate =
            !(lengthSquared > kDegenerateSegmentLengthSquared) || !std::isfinite(lengthSquared);
        Vector2f backwards(0.0f, 0.0f);
        // The normal of a hit at the start points back along the ray: a segment of delta (2, 0)
        // gives (-1, 0). For a degenerate one it stays zero.
        if (!degenerate)
            backwards = Vector2f(-delta.x, -delta.y) * (1.0f / std::sqrt(lengthSquared));
        for (Collider2D* collider : inside)
        {
            RaycastHit2D& hit = m_Results.emplace_back();
            hit.centroid = hit.point = m_Start;
            hit.normal = backwards;
            hit.collider = collider;
        }
        b2World* world = QueryWorld();
        // A degenerate segment skips the ray cast but keeps the hits at its start, which
        // GetRayIntersectionAll relies on for rays straight along z.
        if (!degenerate && world != nullptr)
            world->RayCast(this, ToB2(m_Start), ToB2(m_End));
        SortByFraction(m_Results);
        return static_cast<int32_t>(m_Results.size());
    }

    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override
    {
        Collider2D* collider = m_Filter.Pass(fixture);
        // -1 makes Box2D ignore this fixture; the 1 returned further down goes on with the ray
        // unshortened, while 0 would end the cast.
        if (collider == nullptr)
            return -1.0f;
        const Vector2f hitPoint = FromB2(point);
        const float distance = fraction > 0.0f ? Magnitude(hitPoint - m_Start) : 0.0f;
        // One hit per collider: a later report replaces the stored one only when it is nearer,
        // since Box2D reports fixtures in no particular order along the ray.
        for (RaycastHit2D& hit : m_Results)
        {
            if (hit.collider != collider)
                continue;
            if (fraction < hit.fraction)
            {
                hit.centroid = hit.point = hitPoint;
                hit.normal = FromB2(normal);
                hit.distance = distance;
                hit.fraction = fraction;
            }
            return 1.0f;
        }
        RaycastHit2D& hit = m_Results.emplace_back();
        hit.centroid = hit.point = hitPoint;
        hit.normal = FromB2(normal);
        hit.distance = distance;
        hit.fraction = fraction;
        hit.collider = collider;
        return 1.0f;
    }

private:
    Vector2f m_Start;
    Vector2f m_End;
    const FixtureFilter2D& m_Filter;
    RaycastHit2DList& m_Results;
};

// The segment a ray of the distance covers: false for impossible input (a non-finite origin
// or direction, a NaN or negative-infinite distance).
bool RaySegment(const Vector2f& origin, const Vector2f& direction, float distance, Vector2f& end,
                bool& infinite)
{
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(distance) || distance == -INFINITY)
        return false;
    // Written only after the checks, so a caller that reads it regardless of the result must
    // initialise it.
    infinite = distance == INFINITY;
    // Origin (1, 2), direction (0, 3) and distance 5 end at (1, 7), as the direction is made unit
    // length. A zero direction ends at the origin, which leaves a degenerate segment.
    end = origin + NormalizeOrZero(direction) * (infinite ? kInfiniteRayLength : distance);
    return true;
}

int32_t CopyHits(const RaycastHit2DList& found, RaycastHit2D* hits, int32_t capacity, float fractionScale)
{
    // The list is sorted nearest first, so a short buffer loses the farthest hits. The capacity
    // must not be negative; the callers return early unless it is positive.
    const int32_t count = std::min(capacity, static_cast<int32_t>(found.size()));
    for (int32_t i = 0; i < count; ++i)
    {
        hits[i] = found[i];
        hits[i].fraction *= fractionScale;
    }
    return count;
}

// One fixture the swept box met, with its earliest touching child.
struct CastCandidate2D
{
    b2Fixture* fixture = nullptr;
    // -1 until FindImpact meets a touching child; the time and both transforms hold nothing useful
    // before that.
    int32_t child = -1;
    float time = 0.0f;
    b2Transform shapeTransform;
    b2Transform bodyTransform;
};

// Sweeps a shape from origin to end at a fixed angle. The box query gathers candidate fixtures,
// the time of impact is worked out for each and drops those not touched, and the rest, sorted by
// time, become hits. Derived classes supply the shape.
class Cast2DQueryBase : public b2QueryCallback
{
public:
    Cast2DQueryBase(const Vector2f& origin, const Vector2f& end, float angle, const FixtureFilter2D& filter,
                    RaycastHit2DList& results)
        : m_Origin(origin), m_End(end), m_Angle(angle), m_Filter(filter), m_Results(results)
    {
    }
    virtual ~Cast2DQueryBase() = default;

    int32_t RunQuery()
    {
        Empty(m_Results);
        Empty(m_Candidates);
        b2World* world = QueryWorld();
        if (world == nullptr)
            return 0;
        // Setup calls the virtual GetShape, so it must run here and not in the constructor, where
        // the derived part does not exist yet.
        Setup();
        world->QueryAABB(this, m_SweptBox);
        for (size_t i = 0; i < m_Candidates.size();)
        {
            // After an erase the next candidate moves into slot i, so i advances only for those
            // kept.
            if (FindImpact(m_Candidates[i]))
                ++i;
            else
                m_Candidates.erase(m_Candidates.begin() + i);
        }
        // Ascending time makes the hits come out nearest first, and the first one added for a
        // collider its earliest.
        std::sort(m_Candidates.begin(), m_Candidates.end(),
                  [](const CastCandidate2D& a, const CastCandidate2D& b) { return a.time < b.time; });
        for (const CastCandidate2D& candidate : m_Candidates)
            AddHit(candidate);
        return static_cast<int32_t>(m_Results.size());
    }

    bool ReportFixture(b2Fixture* fixture) override
    {
        if (m_Filter.Pass(fixture) != nullptr)
        {
            // Fixtures are gathered without removing repeated colliders, because two fixtures of
            // one collider may be touched at different times; AddHit merges them.
            CastCandidate2D& candidate = m_Candidates.emplace_back();
            candidate.fixture = fixture;
        }
        return true;
    }

protected:
    virtual const b2Shape& GetShape() = 0;

private:
    void Setup()
    {
        m_Shape = &GetShape();
        m_Rotation.Set(m_Angle);
        b2AABB startBox;
        b2AABB endBox;
        // The angle is fixed, so the boxes at both ends together bound the whole path. A circle of
        // radius 1 going from (0, 0) to (10, 0) has the swept box (-1, -1) to (11, 1).
        m_Shape->ComputeAABB(&startBox, b2Transform(ToB2(m_Origin), m_Rotation), 0);
        m_Shape->ComputeAABB(&endBox, b2Transform(ToB2(m_End), m_Rotation), 0);
        m_SweptBox.Combine(startBox, endBox);
        // The proxy refers to the shape's own vertices, so the shape has to live as long as the
        // query; both overrides of GetShape return a member of the query object.
        m_Input.proxyA.Set(m_Shape, 0);
        m_Input.sweepA.localCenter.SetZero();
        m_Input.sweepA.c0 = ToB2(m_Origin);
        m_Input.sweepA.c = ToB2(m_End);
        m_Input.sweepA.a0 = m_Input.sweepA.a = m_Angle;
        m_Input.sweepA.alpha0 = 0.0f;
        // The sweep covers the path from time 0 to 1, so an impact time is also the hit's fraction
        // of the path.
        m_Input.tMax = 1.0f;
    }

    // The earliest touching child of the candidate's fixture; false when none touches (the
    // shape overlaps it at the start, never reaches it, or the computation failed).
    bool FindImpact(CastCandidate2D& candidate)
    {
        const b2Body* body = candidate.fixture->GetBody();
        const b2Shape* shape = candidate.fixture->GetShape();
        m_Input.sweepB.localCenter = body->GetLocalCenter();
        // Start and end are equal, so the body counts as standing still at its current pose. Box2D
        // sweeps a body's centre of mass, hence the local centre above.
        m_Input.sweepB.c0 = m_Input.sweepB.c = body->GetWorldCenter();
        m_Input.sweepB.a0 = m_Input.sweepB.a = body->GetAngle();
        m_Input.sweepB.alpha0 = 0.0f;
        float best = 1000000.0f;
        for (int32 child = 0; child < shape->GetChildCount(); ++child)
        {
            m_Input.proxyB.Set(shape, child);
            b2TOIOutput output;
            b2TimeOfImpact(&output, &m_Input);
            // With children touched at 0.7 and then 0.3, the second replaces the first; at equal
            // times the earlier child stays.
            if (output.state != b2TOIOutput::e_touching || !(output.t < best))
                continue;
            best = output.t;
            candidate.child = child;
            candidate.time = output.t;
            candidate.shapeTransform = b2Transform(ToB2(ShapeCentre(output.t)), m_Rotation);
            candidate.bodyTransform = body->GetTransform();
        }
        return candidate.child >= 0;
    }

    Vector2f ShapeCentre(float time) const { return m_Origin * (1.0f - time) + m_End * time; }

    void AddHit(const CastCandidate2D& candidate)
    {
        Collider2D* collider = GetFixtureOwner(candidate.fixture);
        for (RaycastHit2D& hit : m_Results)
        {
            if (hit.collider == collider)
            {
                if (hit.fraction > candidate.time)
                    CandidateToHit(candidate, hit);
                return;
            }
        }
        // Filled apart from the list, so a candidate without a contact point leaves no
        // half-written entry and a later candidate of the same collider can still supply the hit.
        RaycastHit2D hit;
        if (CandidateToHit(candidate, hit))
            m_Results.push_back(hit);
    }

    // The contact manifold between the cast shape where it touches and the candidate's child,
    // with the shapes in the order a world contact of the pair would take them; false when it
    // has no point.
    bool CandidateToHit(const CastCandidate2D& candidate, RaycastHit2D& hit) const
    {
        const b2Shape* other = candidate.fixture->GetShape();
        const b2Transform& shapeXf = candidate.shapeTransform;
        const b2Transform& bodyXf = candidate.bodyTransform;
        // Declared at this level because other may point to it until the function returns.
        b2EdgeShape edge;
        if (other->GetType() == b2Shape::e_chain)
        {
            // Box2D's collide functions take no chains, so the touching child is turned into a
            // plain edge first.
            static_cast<const b2ChainShape*>(other)->GetChildEdge(&edge, candidate.child);
            other = &edge;
        }
        b2Manifold manifold;
        manifold.pointCount = 0;
        // Records whether the cast shape is shape A of the manifold. Box2D fixes the order for
        // mixed pairs: polygon before circle, edge before either.
        bool ownFirst = false;
        const b2Shape::Type ownType = m_Shape->GetType();
        const b2Shape::Type otherType = other->GetType();
        if (ownType == b2Shape::e_circle)
        {
            const auto* circle = static_cast<const b2CircleShape*>(m_Shape);
            if (otherType == b2Shape::e_circle)
            {
                ownFirst = true;
                b2CollideCircles(&manifold, circle, shapeXf, static_cast<const b2CircleShape*>(other),
                                 bodyXf);
            }
            else if (otherType == b2Shape::e_polygon)
                b2CollidePolygonAndCircle(&manifold, static_cast<const b2PolygonShape*>(other), bodyXf,
                                          circle, shapeXf);
            else if (otherType == b2Shape::e_edge)
                b2CollideEdgeAndCircle(&manifold, static_cast<const b2EdgeShape*>(other), bodyXf, circle,
                                       shapeXf);
        }
        else
        {
            const auto* polygon = static_cast<const b2PolygonShape*>(m_Shape);
            if (otherType == b2Shape::e_circle)
            {
                ownFirst = true;
                b2CollidePolygonAndCircle(&manifold, polygon, shapeXf,
                                          static_cast<const b2CircleShape*>(other), bodyXf);
            }
            else if (otherType == b2Shape::e_polygon)
            {
                ownFirst = true;
                b2CollidePolygons(&manifold, polygon, shapeXf, static_cast<const b2PolygonShape*>(other),
                                  bodyXf);
            }
            else if (otherType == b2Shape::e_edge)
                b2CollideEdgeAndPolygon(&manifold, static_cast<const b2EdgeShape*>(other), bodyXf, polygon,
                                        shapeXf);
        }
        if (manifold.pointCount <= 0)
            return false;
        b2WorldManifold world;
        // Poses and radii must be passed in the order the manifold was built with, or points and
        // normal come out wrong.
        if (ownFirst)
            world.Initialize(&manifold, shapeXf, m_Shape->m_radius, bodyXf, other->m_radius);
        else
            world.Initialize(&manifold, bodyXf, other->m_radius, shapeXf, m_Shape->m_radius);
        hit.collider = GetFixtureOwner(candidate.fixture);
        hit.point = FromB2(world.points[0]);
        // Box2D's normal goes from shape A to shape B. It is negated when the cast shape is A, so
        // the result points from the collider towards the cast shape: a circle moving right into a
        // wall gets about (-1, 0).
        hit.normal = ownFirst ? -FromB2(world.normal) : FromB2(world.normal);
        hit.fraction = candidate.time;
        // Measured from the cast's origin to the contact point: a circle of radius 1 cast from (0,
        // 0) to (10, 0) at a wall at x = 5 touches at a time of about 0.4, with its centroid near
        // (4, 0) and a distance of about 5.
        hit.distance = candidate.time > 0.0f ? Magnitude(hit.point - m_Origin) : 0.0f;
        hit.centroid = ShapeCentre(candidate.time);
        return true;
    }

    Vector2f m_Origin;
    Vector2f m_End;
    float m_Angle;
    const FixtureFilter2D& m_Filter;
    RaycastHit2DList& m_Results;
    const b2Shape* m_Shape = nullptr;
    b2Rot m_Rotation;
    b2AABB m_SweptBox;
    b2TOIInput m_Input;
    dynamic_array<CastCandidate2D> m_Candidates{kMemDynamicArray};
};

class CircleCast2DQuery : public Cast2DQueryBase
{
public:
    CircleCast2DQuery(const Vector2f& origin, const Vector2f& end, float radius,
                      const FixtureFilter2D& filter, RaycastHit2DList& results)
        : Cast2DQueryBase(origin, end, 0.0f, filter, results), m_Radius(radius)
    {
    }

protected:
    const b2Shape& GetShape() override
    {
        m_Circle.m_p.SetZero();
        m_Circle.m_radius = m_Radius;
        return m_Circle;
    }

private:
    b2CircleShape m_Circle;
    float m_Radius;
};

class BoxCast2DQuery : public Cast2DQueryBase
{
public:
    BoxCast2DQuery(const Vector2f& origin, const Vector2f& end, float angle, const Vector2f& size,
                   const FixtureFilter2D& filter, RaycastHit2DList& results)
        : Cast2DQueryBase(origin, end, angle, filter, results), m_Size(size)
    {
    }

protected:
    const b2Shape& GetShape() override
    {
        // SetAsBox takes half extents: a size of 4 by 2 passes 2 and 1. RunBoxCast has already
        // refused sizes that are not above the minimum.
        m_Box.SetAsBox(m_Size.x * 0.5f, m_Size.y * 0.5f);
        return m_Box;
    }

private:
    b2PolygonShape m_Box;
    Vector2f m_Size;
};

// The cast's end and whether its distance was infinite; false for impossible input.
bool CastPath(const Vector2f& origin, const Vector2f& direction, float distance, Vector2f& end,
              bool& infinite)
{
    // The end is held to the range as well, unlike a ray's, because it goes into the time of
    // impact sweep.
    return RaySegment(origin, direction, distance, end, infinite) && IsFinite(end);
}

int32_t RunCircleCast(const Vector2f& origin, float radius, const Vector2f& direction, float distance,
                      int32_t layerMask, float minDepth, float maxDepth, RaycastHit2DList& hits,
                      bool& infinite)
{
    Vector2f end;
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(radius > kMinimumCastExtent) || !IsWithinBox2DRange(radius) ||
        !CastPath(origin, direction, distance, end, infinite))
        return 0;
    const FixtureFilter2D filter(layerMask, minDepth, maxDepth);
    return CircleCast2DQuery(origin, end, radius, filter, hits).RunQuery();
}

int32_t RunBoxCast(const Vector2f& origin, const Vector2f& size, float angleDegrees,
                   const Vector2f& direction, float distance, int32_t layerMask, float minDepth,
                   float maxDepth, RaycastHit2DList& hits, bool& infinite)
{
    Vector2f end;
    if (!(size.x > kMinimumCastExtent) || !(size.y > kMinimumCastExtent) || !IsFinite(size) ||
        !std::isfinite(angleDegrees) || !CastPath(origin, direction, distance, end, infinite))
        return 0;
    const FixtureFilter2D filter(layerMask, minDepth, maxDepth);
    return BoxCast2DQuery(origin, end, angleDegrees * kCastDegreesToRadians, size, filter, hits).RunQuery();
}

void ScaleFractions(RaycastHit2DList& hits, bool infinite)
{
    if (!infinite)
        return;
    // The path was cut at 100000 units, so a fraction of 0.00005 stands for 5 units and becomes 5.
    for (RaycastHit2D& hit : hits)
        hit.fraction *= kInfiniteRayLength;
}
} // namespace

// Turns unbounded limits into the largest finite floats and puts the two in order.
// GetRayIntersectionAll passes the z of a ray's origin and end as they are, so a ray from z = 10
// to z = -90 arrives reversed and becomes -90 to 10.
DepthRange2D::DepthRange2D(float minimumDepth, float maximumDepth)
    : minimum(minimumDepth == -INFINITY ? -FLT_MAX : minimumDepth),
      maximum(maximumDepth == INFINITY ? FLT_MAX : maximumDepth)
{
    if (!(minimum < maximum) && minimum != maximum)
        std::swap(minimum, maximum);
}

int32_t Physics2DManager::LinecastAll(const Vector2f& start, const Vector2f& end, int32_t layerMask,
                                      float minDepth, float maxDepth, RaycastHit2DList& hits)
{
    const FixtureFilter2D filter(layerMask, minDepth, maxDepth);
    return Raycast2DQuery(start, end, filter, hits).RunQuery();
}

// Runs the full query into a temporary list and copies as many hits as the buffer holds; the
// return value is the number copied, not the number found.
int32_t Physics2DManager::Linecast(const Vector2f& start, const Vector2f& end, int32_t layerMask,
                                   float minDepth, float maxDepth, RaycastHit2D* hits, int32_t capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    StackList2D<RaycastHit2D, kStackHits> foundList;
    RaycastHit2DList& found = foundList.list;
    LinecastAll(start, end, layerMask, minDepth, maxDepth, found);
    return CopyHits(found, hits, capacity, 1.0f);
}

int32_t Physics2DManager::RaycastAll(const Vector2f& origin, const Vector2f& direction, float distance,
                                     int32_t layerMask, float minDepth, float maxDepth,
                                     RaycastHit2DList& hits)
{
    Vector2f end;
    bool infinite = false;
    if (!RaySegment(origin, direction, distance, end, infinite))
        return 0;
    const size_t first = hits.size();
    const int32_t count = LinecastAll(origin, end, layerMask, minDepth, maxDepth, hits);
    if (infinite)
    {
        for (size_t i = first; i < hits.size(); ++i)
            hits[i].fraction *= kInfiniteRayLength;
    }
    return count;
}

int32_t Physics2DManager::Raycast(const Vector2f& origin, const Vector2f& direction, float distance,
                                  int32_t layerMask, float minDepth, float maxDepth, RaycastHit2D* hits,
                                  int32_t capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    StackList2D<RaycastHit2D, kStackHits> foundList;
    RaycastHit2DList& found = foundList.list;
    RaycastAll(origin, direction, distance, layerMask, minDepth, maxDepth, found);
    return CopyHits(found, hits, capacity, 1.0f);
}

// Meets a 3D ray with colliders that are flat at their transform's z. The ray's shadow on the XY
// plane proposes colliders, then the ray is crossed with each collider's depth plane and the
// crossing point is tested against it. Hits follow the order in which the ray reaches the depths.
int32_t Physics2DManager::GetRayIntersectionAll(const Ray& ray, float distance, int32_t layerMask,
                                                RaycastHit2DList& hits)
{
    Empty(hits);
    if (!IsFinite(ray.origin) || !IsFinite(ray.direction) || std::isnan(distance) || distance == -INFINITY)
        return 0;
    const float lengthSquared = SqrMagnitude(ray.direction);
    const Vector3f direction =
        lengthSquared > 0.0f ? ray.direction * (1.0f / std::sqrt(lengthSquared)) : Vector3f(0.0f, 0.0f, 0.0f);
    const bool infinite = distance == INFINITY;
    const float length = infinite ? kInfiniteRayLength : distance;
    // With distance 20, a crossing 10 units along gives 10 * 0.05 = 0.5; for an infinite ray the
    // value stays in units. A distance of 0 makes this infinite, but the depth check below returns
    // before it is used.
    const float scale = infinite ? 1.0f : 1.0f / distance;
    const float endZ = ray.origin.z + length * direction.z;
    // A ray that hardly changes z crosses no depth plane; the negated form also stops on NaN.
    if (!(std::fabs(ray.origin.z - endZ) >= 0.000001f))
        return 0;
    const Vector2f start(ray.origin.x, ray.origin.y);
    const Vector2f end = start + Vector2f(direction.x, direction.y) * length;
    StackList2D<RaycastHit2D, kStackHits> foundList;
    RaycastHit2DList& found = foundList.list;
    {
        const FixtureFilter2D filter(layerMask, ray.origin.z, endZ);
        Raycast2DQuery(start, end, filter, found).RunQuery();
    }
    const bool ascending = direction.z > 0.0f;
    StackList2D<std::pair<float, size_t>, kStackHits> orderList;
    dynamic_array<std::pair<float, size_t>>& order = orderList.list;
    order.reserve(found.size());
    for (size_t i = 0; i < found.size(); ++i)
    {
        float z = 0.0f;
        ColliderDepth(*found[i].collider, z);
        order.push_back(std::make_pair(z, i));
    }
    std::sort(order.begin(), order.end(),
              [ascending](const auto& a, const auto& b)
              { return ascending ? a.first < b.first : a.first > b.first; });
    // With a unit direction, t is the distance from the ray's origin in world units.
    const Ray unitRay{ray.origin, direction};
    for (const auto& [z, index] : order)
    {
        // Both forms describe the plane at depth z; the normal is chosen to point the way the ray
        // travels.
        const Plane plane =
            ascending ? Plane(Vector3f(0.0f, 0.0f, 1.0f), -z) : Plane(Vector3f(0.0f, 0.0f, -1.0f), z);
        float t = 0.0f;
        if (!IntersectRayPlane(unitRay, plane, t))
            continue;
        const Vector2f point = start + Vector2f(direction.x, direction.y) * t;
        RaycastHit2D hit = found[index];
        // The shadow may cross a collider at one place while the ray passes its depth at another,
        // so the crossing point itself must lie inside.
        if (!hit.collider->OverlapPoint(point))
            continue;
        // Point, distance and fraction are replaced; the centroid and normal stay those of the 2D
        // hit.
        hit.point = point;
        hit.distance = hit.fraction = t * scale;
        hits.push_back(hit);
    }
    return static_cast<int32_t>(hits.size());
}

int32_t Physics2DManager::GetRayIntersection(const Ray& ray, float distance, int32_t layerMask,
                                             RaycastHit2DRecord* hits, int32_t capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    StackList2D<RaycastHit2D, kStackHits> foundList;
    RaycastHit2DList& found = foundList.list;
    GetRayIntersectionAll(ray, distance, layerMask, found);
    const int32_t count = std::min(capacity, static_cast<int32_t>(found.size()));
    for (int32_t i = 0; i < count; ++i)
    {
        const RaycastHit2D& hit = found[i];
        hits[i].centroid = hit.centroid;
        hits[i].point = hit.point;
        hits[i].normal = hit.normal;
        hits[i].distance = hit.distance;
        hits[i].fraction = hit.fraction;
        hits[i].colliderInstanceID = hit.collider->GetInstanceID();
    }
    return count;
}

int32_t Physics2DManager::OverlapPointAll(const Vector2f& point, int32_t layerMask, float minDepth,
                                          float maxDepth, Collider2DList& colliders)
{
    const FixtureFilter2D filter(layerMask, minDepth, maxDepth);
    return OverlapPointQuery2D(point, filter, colliders).RunQuery();
}

Collider2D* Physics2DManager::OverlapPoint(const Vector2f& point, int32_t layerMask, float minDepth,
                                           float maxDepth)
{
    StackList2D<Collider2D*, kStackColliders> foundList;
    Collider2DList& found = foundList.list;
    // The list is sorted by depth, so of several colliders at the point the one with the lowest z
    // is returned; null when there are none.
    return OverlapPointAll(point, layerMask, minDepth, maxDepth, found) > 0 ? found[0] : nullptr;
}

int32_t Physics2DManager::OverlapPointAll(const Vector2f& point, int32_t layerMask, float minDepth,
                                          float maxDepth, dynamic_array<Object*>& colliders)
{
    StackList2D<Collider2D*, kStackColliders> foundList;
    Collider2DList& found = foundList.list;
    OverlapPointAll(point, layerMask, minDepth, maxDepth, found);
    Empty(colliders);
    for (Collider2D* collider : found)
        colliders.push_back(collider);
    return static_cast<int32_t>(colliders.size());
}

int32_t Physics2DManager::OverlapCircleAll(const Vector2f& center, float radius, int32_t layerMask,
                                           float minDepth, float maxDepth, Collider2DList& colliders)
{
    Empty(colliders);
    if (!IsFinite(center) || radius == INFINITY || radius > kBox2DWorkingRange)
        return 0;
    // Negated, so that negative and NaN radii, which pass the check above, take the point test
    // along with tiny ones.
    if (!(radius >= kPointCircleRadius))
        return OverlapPointAll(center, layerMask, minDepth, maxDepth, colliders);
    b2CircleShape circle;
    circle.m_radius = radius;
    // The centre goes into the shape itself, because the overlap test gives the query shape no
    // transform of its own. Centre (2, 3) and radius 1 make the box (1, 2) to (3, 4).
    circle.m_p = ToB2(center);
    b2AABB box;
    box.lowerBound = b2Vec2(center.x - radius, center.y - radius);
    box.upperBound = b2Vec2(center.x + radius, center.y + radius);
    const FixtureFilter2D filter(layerMask, minDepth, maxDepth);
    return OverlapShapeQuery2D(circle, box, filter, colliders).RunQuery();
}

Collider2D* Physics2DManager::OverlapCircle(const Vector2f& center, float radius, int32_t layerMask,
                                            float minDepth, float maxDepth)
{
    StackList2D<Collider2D*, kStackColliders> foundList;
    Collider2DList& found = foundList.list;
    return OverlapCircleAll(center, radius, layerMask, minDepth, maxDepth, found) > 0 ? found[0] : nullptr;
}

int32_t Physics2DManager::OverlapAreaAll(const Vector2f& cornerA, const Vector2f& cornerB, int32_t layerMask,
                                         float minDepth, float maxDepth, Collider2DList& colliders)
{
    Empty(colliders);
    if (!IsFinite(cornerA) || !IsFinite(cornerB))
        return 0;
    // The corners may be any opposite pair in any order: (4, 1) and (1, 3) give lower (1, 1) and
    // upper (4, 3).
    const Vector2f lower(std::min(cornerA.x, cornerB.x), std::min(cornerA.y, cornerB.y));
    const Vector2f upper(std::max(cornerA.x, cornerB.x), std::max(cornerA.y, cornerB.y));
    // A zero width or height (or one lost to float precision) gives Box2D no rectangle.
    const b2Vec2 corners[4] = {b2Vec2(lower.x, lower.y), b2Vec2(upper.x, lower.y), b2Vec2(upper.x, upper.y),
                               b2Vec2(lower.x, upper.y)};
    if (!(upper.x - lower.x > 0.0f) || !(upper.y - lower.y > 0.0f) || !ValidateConvexPolygon(corners, 4))
        return 0;
    b2PolygonShape area;
    area.Set(corners, 4);
    b2AABB box;
    box.lowerBound = ToB2(lower);
    box.upperBound = ToB2(upper);
    const FixtureFilter2D filter(layerMask, minDepth, maxDepth);
    return OverlapShapeQuery2D(area, box, filter, colliders).RunQuery();
}

Collider2D* Physics2DManager::OverlapArea(const Vector2f& cornerA, const Vector2f& cornerB, int32_t layerMask,
                                          float minDepth, float maxDepth)
{
    StackList2D<Collider2D*, kStackColliders> foundList;
    Collider2DList& found = foundList.list;
    return OverlapAreaAll(cornerA, cornerB, layerMask, minDepth, maxDepth, found) > 0 ? found[0] : nullptr;
}

int32_t Physics2DManager::CircleCastAll(const Vector2f& origin, float radius, const Vector2f& direction,
                                        float distance, int32_t layerMask, float minDepth, float maxDepth,
                                        RaycastHit2DList& hits)
{
    // Must start as false: RunCircleCast can return before writing it, and ScaleFractions reads it
    // regardless.
    bool infinite = false;
    const int32_t count =
        RunCircleCast(origin, radius, direction, distance, layerMask, minDepth, maxDepth, hits, infinite);
    ScaleFractions(hits, infinite);
    return count;
}

int32_t Physics2DManager::CircleCast(const Vector2f& origin, float radius, const Vector2f& direction,
                                     float distance, int32_t layerMask, float minDepth, float maxDepth,
                                     RaycastHit2D* hits, int32_t capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    StackList2D<RaycastHit2D, kStackHits> foundList;
    RaycastHit2DList& found = foundList.list;
    CircleCastAll(origin, radius, direction, distance, layerMask, minDepth, maxDepth, found);
    return CopyHits(found, hits, capacity, 1.0f);
}

int32_t Physics2DManager::BoxCastAll(const Vector2f& origin, const Vector2f& size, float angleDegrees,
                                     const Vector2f& direction, float distance, int32_t layerMask,
                                     float minDepth, float maxDepth, RaycastHit2DList& hits)
{
    bool infinite = false;
    const int32_t count = RunBoxCast(origin, size, angleDegrees, direction, distance, layerMask, minDepth,
                                     maxDepth, hits, infinite);
    // Runs after the sort inside the query; one common factor leaves the order unchanged.
    ScaleFractions(hits, infinite);
    return count;
}

int32_t Physics2DManager::BoxCast(const Vector2f& origin, const Vector2f& size, float angleDegrees,
                                  const Vector2f& direction, float distance, int32_t layerMask,
                                  float minDepth, float maxDepth, RaycastHit2D* hits, int32_t capacity)
{
    if (capacity <= 0 || hits == nullptr)
        return 0;
    StackList2D<RaycastHit2D, kStackHits> foundList;
    RaycastHit2DList& found = foundList.list;
    // The angle is still in degrees here; RunBoxCast converts it.
    BoxCastAll(origin, size, angleDegrees, direction, distance, layerMask, minDepth, maxDepth, found);
    return CopyHits(found, hits, capacity, 1.0f);
}
