/*
 * Ties a collider to Box2D: finds the body that carries it, builds fixtures there, and rebuilds or
 * removes them as the object, its settings or its transform change. RecreateShapes is the hub; it
 * runs DestroyShapes and then the derived class's CreateShapes, which gets a body and a
 * shape-to-body matrix from FindAttachedBody and passes its shapes to CreateFixtures. A collider
 * with no usable rigidbody gets a static body of its own, tagged with the world's generation. The
 * last matrix stays in m_ShapeToBody, so OnTransformChanged can tell a move that changed the shape
 * from one that did not.
 */
#include "Runtime/Physics2D/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr int32_t kPostLoadCloned = 4;
constexpr int32_t kPostLoadAnimated = 16;

// Main thread.
uint64_t g_FixturesMade = 0;

// The entries of the shape-to-body matrix the shapes use (x' = m00 x + m01 y + m03, ...).
constexpr int kFrameEntries[6][2] = {{0, 0}, {0, 1}, {0, 3}, {1, 0}, {1, 1}, {1, 3}};

// Equal up to the rounding that recomputing one frame from a moved transform brings: the
// offsets come out of differences of world positions as large as `magnitude`.
bool SameFrame(const Matrix4x4f& a, const Matrix4x4f& b, float magnitude)
{
    // Only the six entries the shapes read are compared. Offsets get a tolerance that grows with
    // world position: at 1000 units from the origin they may differ by 0.01, while rotation and
    // scale entries near 1 may differ by 0.00001.
    for (const auto& entry : kFrameEntries)
    {
        const float x = a.Get(entry[0], entry[1]);
        const float y = b.Get(entry[0], entry[1]);
        const float scale = std::fmax(std::fmax(1.0f, entry[1] == 3 ? magnitude : 0.0f),
                                      std::fmax(std::fabs(x), std::fabs(y)));
        // Written as a negated test so that a NaN entry counts as a difference and leads to a
        // rebuild.
        if (!(std::fabs(x - y) <= 1e-5f * scale))
            return false;
    }
    return true;
}

// Serves a collider on the rigidbody's own object: the body already carries position and rotation,
// so only scale is left to apply.
Matrix4x4f ScaleFrame(const Transform& transform)
{
    Matrix4x4f frame;
    frame.SetScale(transform.GetWorldScale());
    return frame;
}

// The transform's local-to-world matrix seen from a static body at (position, angle).
Matrix4x4f StaticFrame(const Transform& transform, const b2Vec2& position, float angle)
{
    // Subtracts the body's position from the offset column, then turns the columns back by the
    // angle. With the body at (3, 4), a quarter turn and a scale of 2, the world x column (0, 2)
    // becomes (2, 0) and the offset (3, 4) becomes (0, 0), leaving the scale alone.
    const Matrix4x4f world = transform.GetLocalToWorldMatrix();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    Matrix4x4f frame = world;
    for (int column = 0; column < 4; ++column)
    {
        const float x = world.Get(0, column) - (column == 3 ? position.x : 0.0f);
        const float y = world.Get(1, column) - (column == 3 ? position.y : 0.0f);
        frame.Get(0, column) = c * x + s * y;
        frame.Get(1, column) = c * y - s * x;
    }
    return frame;
}

std::string ColliderName(const Collider2D& collider)
{
    const GameObject* gameObject = collider.GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetName() : std::string();
}

// Passes over a body that is excluded or whose object is inactive, so a search goes on to the next
// ancestor. needBody also demands that the Box2D body exists already, which building fixtures
// needs and asking who the owner would be does not.
Rigidbody2D* UsableBody(GameObject* gameObject, const Rigidbody2D* excluded, bool needBody)
{
    if (gameObject == nullptr)
        return nullptr;
    auto* body = static_cast<Rigidbody2D*>(gameObject->QueryComponentExactClassID(ClassID::Rigidbody2D));
    if (body == nullptr || body == excluded || !gameObject->IsActive())
        return nullptr;
    if (needBody && body->GetBody() == nullptr)
        return nullptr;
    return body;
}

PhysicsMaterial2D* ResolveMaterial(PPtr<PhysicsMaterial2D> material)
{
    if (material.GetInstanceID() == 0)
        return nullptr;
    Object* object = InstanceIDToObject(material.GetInstanceID());
    return object != nullptr && object->GetClassID() == ClassID::PhysicsMaterial2D
               ? static_cast<PhysicsMaterial2D*>(object)
               : nullptr;
}

void HandleTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    static_cast<Collider2D*>(receiver)->OnTransformChanged(data.value.intValue);
}

void HandleLayersChanged(Object* receiver, int32_t, MessageData&)
{
    static_cast<Collider2D*>(receiver)->OnLayersChanged();
}

// Signed area doubled of the triangle (a, b, c): positive when c lies left of a -> b.
float Cross(const b2Vec2& a, const b2Vec2& b, const b2Vec2& c)
{
    return b2Cross(b - a, c - a);
}
} // namespace

bool GetCollider2DFittingBounds(GameObject& gameObject, AABB& bounds)
{
    bounds = AABB();
    const auto getLocalBounds = HookSlot<Collider2DFittingHooks>::Get().getLocalBounds;
    return getLocalBounds != nullptr && getLocalBounds(gameObject, bounds);
}

Sprite* GetCollider2DFittingSprite(GameObject& gameObject)
{
    const auto getRendererSprite = HookSlot<Collider2DFittingHooks>::Get().getRendererSprite;
    return getRendererSprite != nullptr ? getRendererSprite(gameObject) : nullptr;
}

// Tells which rigidbody ought to carry the collider, whether or not its Box2D body exists yet.
// FindAttachedBody walks the same order but takes only those whose body exists.
Rigidbody2D* FindAttachedRigidbody2D(GameObject& gameObject, const Rigidbody2D* excluded)
{
    if (Rigidbody2D* own = UsableBody(&gameObject, excluded, false))
        return own;
    const Transform* transform = gameObject.GetTransform();
    for (const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr;
         parent = parent->GetParent())
    {
        if (Rigidbody2D* body = UsableBody(parent->GetGameObjectOrNull(), excluded, false))
            return body;
    }
    return nullptr;
}

// Runs ahead of b2PolygonShape::Set, whose asserts would end the process on degenerate input. It
// welds close points, wraps the survivors into a hull and measures that hull; on false the points
// must not be handed to Set.
bool ValidateConvexPolygon(const b2Vec2* points, int32_t count)
{
    if (points == nullptr || count < 3 || count > b2_maxPolygonVertices)
        return false;
    b2Vec2 kept[b2_maxPolygonVertices];
    int32_t keptCount = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y))
            return false;
        bool unique = true;
        // Points closer than 0.05 (0.0025 squared) count as one: two that are 0.04 apart give
        // 0.0016, and the later one is dropped.
        for (int32_t j = 0; j < keptCount && unique; ++j)
            unique = b2DistanceSquared(points[i], kept[j]) >= 0.0025f;
        if (unique)
            kept[keptCount++] = points[i];
    }
    if (keptCount < 3)
        return false;

    // Gift wrapping from the rightmost point (lowest y among equals).
    int32_t start = 0;
    for (int32_t i = 1; i < keptCount; ++i)
    {
        if (kept[i].x > kept[start].x || (kept[i].x == kept[start].x && kept[i].y < kept[start].y))
            start = i;
    }
    b2Vec2 hull[b2_maxPolygonVertices];
    int32_t hullCount = 0;
    int32_t current = start;
    for (;;)
    {
        // Rounding could keep the wrap from meeting its start again; the cap ends the loop and
        // guards the array's bounds.
        if (hullCount == b2_maxPolygonVertices)
            return false;
        hull[hullCount++] = kept[current];
        int32_t candidate = 0;
        for (int32_t j = 1; j < keptCount; ++j)
        {
            // A candidate equal to the current point would make e1 zero and every cross product 0,
            // so the next point takes its place.
            if (candidate == current)
            {
                candidate = j;
                continue;
            }
            const b2Vec2 e1 = kept[candidate] - kept[current];
            const b2Vec2 e2 = kept[j] - kept[current];
            const float c = b2Cross(e1, e2);
            // Moves to a point right of the line to the candidate, so the winner has none to its
            // right. Among points on one line the farthest wins, which drops midpoints: from (1,
            // 0), with (1, 0.5) and (1, 1) ahead, (1, 1) is taken.
            if (c < 0.0f || (c == 0.0f && e2.LengthSquared() > e1.LengthSquared()))
                candidate = j;
        }
        current = candidate;
        if (candidate == start)
            break;
    }
    if (hullCount < 3)
        return false;
    constexpr float kMinEdgeSquared = 1.4210855e-14f;
    float area = 0.0f;
    for (int32_t i = 0; i < hullCount; ++i)
    {
        const b2Vec2& a = hull[i];
        const b2Vec2& b = hull[(i + 1) % hullCount];
        if (b2DistanceSquared(a, b) <= kMinEdgeSquared)
            return false;
        area += b2Cross(a, b) * 0.5f;
    }
    // The wrap above runs clockwise; either turn counts.
    area = std::fabs(area);
    return area > 1.1920929e-7f && std::isfinite(area) && Cross(hull[0], hull[1], hull[2]) != 0.0f;
}

Collider2D::Collider2D(MemoryLabel label) : Behaviour(label) {}

Collider2D::~Collider2D()
{
    // Fixtures still alive while the world exists (a collider deleted without deactivation)
    // take their contact records with them instead of leaving them to name a freed collider.
    if (!m_Fixtures.empty() && GetPhysics2DWorld() != nullptr)
    {
        DestroyShapes(false);
        if (Physics2DManager* manager = GetPhysics2DManager())
        {
            manager->RemoveColliderContacts(*this);
            manager->RemoveIgnoredPairs(this);
        }
    }
    DestroyStaticBody();
}

uint64_t GetCollider2DFixturesMade()
{
    return g_FixturesMade;
}

// The outputs count only when the result is true, since some failures come after they are written.
// Inertia is about the shape's own centre, not the body origin.
bool ComputeShapeMass2D(const b2Shape& shape, float density, float& mass, b2Vec2& center, float& inertia)
{
    mass = 0.0f;
    center.SetZero();
    inertia = 0.0f;
    if (shape.GetType() == b2Shape::e_circle)
    {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        const float r = circle.m_radius;
        mass = density * b2_pi * r * r;
        center = circle.m_p;
        inertia = mass * 0.5f * r * r;
    }
    else if (shape.GetType() == b2Shape::e_polygon)
    {
        // Box2D's own sum, about the first vertex, but kept about the centre: shifting it to
        // the body origin and back loses the inertia of a small shape far from its body.
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        if (polygon.m_count < 3)
            return false;
        // Fans triangles out from the first vertex, which keeps the products small for a shape far
        // from the origin. A unit square at density 1 gives area 1, a centre offset of (0.5, 0.5)
        // and a moment of 2/3 about that vertex, so its inertia is 2/3 - 0.5 = 1/6.
        const b2Vec2 s = polygon.m_vertices[0];
        float area = 0.0f;
        float moment = 0.0f;
        b2Vec2 weighted(0.0f, 0.0f);
        for (int32_t i = 0; i < polygon.m_count; ++i)
        {
            const b2Vec2 e1 = polygon.m_vertices[i] - s;
            const b2Vec2 e2 =
                (i + 1 < polygon.m_count ? polygon.m_vertices[i + 1] : polygon.m_vertices[0]) - s;
            const float d = b2Cross(e1, e2);
            const float triangle = 0.5f * d;
            area += triangle;
            weighted += triangle * (1.0f / 3.0f) * (e1 + e2);
            const float intx2 = e1.x * e1.x + e2.x * e1.x + e2.x * e2.x;
            const float inty2 = e1.y * e1.y + e2.y * e1.y + e2.y * e2.y;
            moment += (0.25f * (1.0f / 3.0f) * d) * (intx2 + inty2);
        }
        // Needs counterclockwise vertices, as b2PolygonShape::Set leaves them: a clockwise order
        // gives a negative area and fails, and so does NaN.
        if (!(area > b2_epsilon) || !std::isfinite(area))
            return false;
        const b2Vec2 relative = (1.0f / area) * weighted;
        mass = density * area;
        center = relative + s;
        inertia = density * moment - mass * b2Dot(relative, relative);
    }
    else
        return false;
    return IsWithinBox2DRange(mass) && IsWithinBox2DRange(center) && IsWithinBox2DRange(inertia);
}

// Coordinates are bounded first, then area and inertia at density 1, since values within range can
// still multiply past it: a circle of radius 1e10 passes the first test, but its area is about
// 3e20.
bool IsShapeWithinBox2DRange(const b2Shape& shape)
{
    if (!IsWithinBox2DRange(shape.m_radius))
        return false;
    switch (shape.GetType())
    {
    case b2Shape::e_circle:
        if (!IsWithinBox2DRange(static_cast<const b2CircleShape&>(shape).m_p))
            return false;
        break;
    case b2Shape::e_polygon:
    {
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        for (int32_t i = 0; i < polygon.m_count; ++i)
            if (!IsWithinBox2DRange(polygon.m_vertices[i]) || !IsWithinBox2DRange(polygon.m_normals[i]))
                return false;
        if (!IsWithinBox2DRange(polygon.m_centroid))
            return false;
        break;
    }
    case b2Shape::e_edge:
    {
        const auto& edge = static_cast<const b2EdgeShape&>(shape);
        // The edge's length squared is formed too.
        return IsWithinBox2DRange(edge.m_vertex0) && IsWithinBox2DRange(edge.m_vertex1) &&
               IsWithinBox2DRange(edge.m_vertex2) && IsWithinBox2DRange(edge.m_vertex3) &&
               IsWithinBox2DRange(b2DistanceSquared(edge.m_vertex1, edge.m_vertex2));
    }
    default:
        return false;
    }
    float mass = 0.0f;
    b2Vec2 center;
    float inertia = 0.0f;
    return ComputeShapeMass2D(shape, 1.0f, mass, center, inertia);
}

IMPLEMENT_OBJECT_SERIALIZE(Collider2D)

template <class TransferFunction> void Collider2D::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    TRANSFER(m_Material);
    TRANSFER(m_IsTrigger);
    transfer.Align();
}

void Collider2D::Reset()
{
    Behaviour::Reset();
    m_Material = PPtr<PhysicsMaterial2D>();
    m_IsTrigger = false;
}

void Collider2D::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, 0);
    RegisterMessageCallback(kClassID, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
}

bool Collider2D::IsGameObjectActive() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr && gameObject->IsActive();
}

// Setters call this before storing, so a refused value leaves the old one and its fixtures in
// place.
bool Collider2D::AcceptValue(const char* what, const Vector2f& value) const
{
    if (IsWithinBox2DRange(b2Vec2(value.x, value.y)))
        return true;
    ErrorStringObject(Format("The 2D collider on '%s': %s (%g, %g) is not applied: it is not finite or lies "
                             "beyond 2D physics' range of 1e18.",
                             ColliderName(*this).c_str(), what, static_cast<double>(value.x),
                             static_cast<double>(value.y)),
                      GetInstanceID());
    return false;
}

void Collider2D::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
    // Mode 0, the cloned bit or the animated bit leads to a build; other modes leave the shapes
    // alone. Only the animated bit continues contacts: mode 16 passes true, mode 4 false.
    if ((mode == 0 || (mode & (kPostLoadCloned | kPostLoadAnimated)) != 0) && IsGameObjectActive())
        RecreateShapes((mode & kPostLoadAnimated) != 0, nullptr);
}

void Collider2D::Deactivate(int32_t operation)
{
    Behaviour::Deactivate(operation);
    DestroyShapes(false);
    if (Physics2DManager* manager = GetPhysics2DManager())
    {
        manager->RemoveColliderContacts(*this);
        manager->RemoveIgnoredPairs(this);
    }
}

void Collider2D::AddToManager()
{
    // PostLoad may have built the fixtures already; building again on top would put a second set
    // on the body.
    if (m_Fixtures.empty())
        CreateShapes(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyShapes(false);
}

// ignoredBody is a rigidbody to search past, or null for none. Continuing marks contacts as
// exit-pending rather than dead, so that they can carry on through the rebuild. A disabled or
// inactive collider gets no new shapes, so its contacts go dead whatever was asked.
void Collider2D::RecreateShapes(bool continueContacts, Rigidbody2D* ignoredBody)
{
    if (!IsGameObjectActive())
    {
        DestroyShapes(false);
        return;
    }
    DestroyShapes(GetEnabled() && continueContacts);
    if (GetEnabled())
        CreateShapes(ignoredBody);
}

void Collider2D::DestroyShapes(bool continueContacts)
{
    if (!m_Fixtures.empty())
    {
        // The contact state is set while the fixtures still exist, because DestroyFixture ends
        // their contacts and reports them to the contact listener as it runs.
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->SetColliderContactState(*this, continueContacts ? kContactExitPending : kContactDead);
        b2Body* body = m_Fixtures[0]->GetBody();
        Rigidbody2D* owner = body->GetType() == b2_staticBody ? nullptr : GetBodyOwner(body);
        if (GetPhysics2DWorld() != nullptr)
        {
            bool massive = false;
            Physics2DManager* manager = GetPhysics2DManager();
            for (b2Fixture* fixture : m_Fixtures)
            {
                if (manager != nullptr)
                    manager->ForgetFixture(fixture);
                massive = massive || !fixture->IsSensor();
                body->DestroyFixture(fixture);
            }
            if (massive && owner != nullptr)
                owner->ComputeMassData();
        }
        // The storage stays for the next build: a woken or rescaled collider asks for none.
        m_Fixtures.resize_uninitialized(0);
    }
    DestroyStaticBody();
    // A failed build's error lasts only until the next teardown, so a rebuild starts without one.
    m_ErrorState = kColliderErrorNone;
}

void Collider2D::DestroyStaticBody()
{
    // A world torn down since took the body with it.
    b2World* world = GetPhysics2DWorld();
    if (m_StaticBody != nullptr && world != nullptr && m_StaticBodyWorld == GetPhysics2DWorldGeneration())
        world->DestroyBody(m_StaticBody);
    m_StaticBody = nullptr;
}

// Position is the world matrix's offset and the angle is the z Euler turn; a tilt out of the plane
// is left for StaticFrame to put into the shape.
bool Collider2D::GetStaticPose(b2Vec2& position, float& angle) const
{
    const Transform& transform = *GetGameObject().GetTransform();
    const Matrix4x4f world = transform.GetLocalToWorldMatrix();
    position.Set(world.Get(0, 3), world.Get(1, 3));
    angle = QuaternionToEuler(transform.GetRotation()).z;
    return IsWithinBox2DRange(position) && std::isfinite(angle);
}

// Recomputes the matrix without touching the body or the stored copy. Its cases must match
// FindAttachedBody's formulas, or OnTransformChanged would see a difference after a plain move and
// rebuild each time.
Matrix4x4f Collider2D::ComputeShapeToBody(const b2Body& body) const
{
    const Transform& transform = *GetGameObject().GetTransform();
    if (&body == m_StaticBody)
        return StaticFrame(transform, body.GetPosition(), body.GetAngle());
    const Rigidbody2D* carrier =
        body.GetType() == b2_staticBody ? nullptr : GetBodyOwner(const_cast<b2Body*>(&body));
    const GameObject* carrierObject = carrier != nullptr ? carrier->GetGameObjectOrNull() : nullptr;
    if (carrierObject == nullptr || carrierObject == GetGameObjectOrNull() ||
        carrierObject->GetTransform() == nullptr)
        return ScaleFrame(transform);
    return carrierObject->GetTransform()->GetWorldToLocalMatrixNoScale() * transform.GetLocalToWorldMatrix();
}

// Picks the carrier and leaves the matrix in both the parameter and m_ShapeToBody. The object's
// own rigidbody comes first, then the nearest ancestor's, then a static body. Null means there is
// no world or the pose is out of range, which CreateFixtures turns into an error state.
b2Body* Collider2D::FindAttachedBody(Rigidbody2D* ignoredBody, Matrix4x4f& shapeToBody)
{
    const Transform& transform = *GetGameObject().GetTransform();
    if (Rigidbody2D* own = UsableBody(&GetGameObject(), ignoredBody, true))
    {
        DestroyStaticBody();
        shapeToBody = m_ShapeToBody = ScaleFrame(transform);
        return own->GetBody();
    }
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        if (Rigidbody2D* body = UsableBody(parent->GetGameObjectOrNull(), ignoredBody, true))
        {
            DestroyStaticBody();
            // Box2D bodies have no scale, so the parent's is left out of the body frame and ends
            // up in the shape. A child at local x = 3 under a parent of scale 2 lands at x = 6
            // here.
            shapeToBody = m_ShapeToBody =
                parent->GetWorldToLocalMatrixNoScale() * transform.GetLocalToWorldMatrix();
            return body->GetBody();
        }
    }
    b2World* world = GetPhysics2DWorld();
    b2Vec2 position;
    float angle = 0.0f;
    if (world == nullptr)
        return nullptr;
    if (!GetStaticPose(position, angle))
    {
        ErrorStringObject(
            Format("The 2D collider on '%s' is not built: its position or rotation is not finite or "
                   "lies beyond 2D physics' range of 1e18.",
                   ColliderName(*this).c_str()),
            GetInstanceID());
        DestroyStaticBody();
        return nullptr;
    }
    // A body from an earlier world went with that world, so its pointer is dropped without a
    // destroy.
    if (m_StaticBodyWorld != GetPhysics2DWorldGeneration())
        m_StaticBody = nullptr;
    if (m_StaticBody == nullptr)
    {
        b2BodyDef def;
        def.position = position;
        def.angle = angle;
        m_StaticBody = world->CreateBody(&def);
        m_StaticBodyWorld = GetPhysics2DWorldGeneration();
    }
    else
        m_StaticBody->SetTransform(position, angle);
    shapeToBody = m_ShapeToBody = StaticFrame(transform, position, angle);
    return m_StaticBody;
}

// With shapes null, one fixture is made from def.shape; otherwise one per entry of shapes, and
// def.shape goes unused. Friction, restitution, density, user data and the sensor flag in def are
// overwritten. Box2D clones each shape, so callers may pass shapes that live on the stack.
void Collider2D::CreateFixtures(b2FixtureDef& def, b2Body* body, const b2Shape* const* shapes,
                                int32_t shapeCount)
{
    if (!IsGameObjectActive() || !GetEnabled())
        return;
    if (body == nullptr)
    {
        SetErrorState(kColliderErrorNoShapes);
        return;
    }
    // All shapes are checked before the first fixture is made, so a bad one leaves no half-built
    // collider.
    bool inRange = shapes != nullptr || (def.shape != nullptr && IsShapeWithinBox2DRange(*def.shape));
    for (int32_t i = 0; shapes != nullptr && i < shapeCount && inRange; ++i)
        inRange = IsShapeWithinBox2DRange(*shapes[i]);
    if (!inRange)
    {
        ErrorStringObject(
            Format("The 2D collider on '%s' is not built: its shape in its body's frame is not finite "
                   "or lies beyond 2D physics' range of 1e18.",
                   ColliderName(*this).c_str()),
            GetInstanceID());
        SetErrorState(kColliderErrorNoShapes);
        if (body == m_StaticBody)
            DestroyStaticBody();
        return;
    }
    // Falls from the collider's own material to the settings' default, then to friction 0.4 and
    // bounciness 0.
    const PhysicsMaterial2D* material = GetSharedMaterial();
    if (material == nullptr)
    {
        const Physics2DSettings* settings = GetPhysics2DSettings();
        material = settings != nullptr ? ResolveMaterial(settings->GetDefaultMaterial()) : nullptr;
    }
    def.friction = material != nullptr ? material->GetFriction() : 0.4f;
    def.restitution = material != nullptr ? material->GetBounciness() : 0.0f;
    // With zero density Box2D does not recompute the body's mass on each CreateFixture; the
    // owner's ComputeMassData runs once at the end instead.
    def.density = 0.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.isSensor = m_IsTrigger;
    if (const Physics2DSettings* settings = GetPhysics2DSettings())
        def.restitutionThreshold = settings->GetVelocityThreshold();
    if (shapes == nullptr)
    {
        m_Fixtures.reserve(1);
        m_Fixtures.push_back(body->CreateFixture(&def));
        ++g_FixturesMade;
    }
    else
    {
        m_Fixtures.resize_uninitialized(shapeCount);
        for (int32_t i = 0; i < shapeCount; ++i)
        {
            b2FixtureDef copy = def;
            copy.shape = shapes[i];
            m_Fixtures[i] = body->CreateFixture(&copy);
        }
        g_FixturesMade += static_cast<uint64_t>(shapeCount);
    }
    if (Rigidbody2D* owner = body->GetType() == b2_staticBody ? nullptr : GetBodyOwner(body))
        owner->ComputeMassData();
}

// Makes Box2D ask its contact filter again about existing contacts and look for new pairs; the
// fixtures themselves stay.
void Collider2D::RefilterShapes()
{
    for (b2Fixture* fixture : m_Fixtures)
        fixture->Refilter();
}

void Collider2D::SetIsTrigger(bool trigger)
{
    if (m_IsTrigger == trigger)
        return;
    m_IsTrigger = trigger;
    if (IsGameObjectActive() && GetEnabled())
        RecreateShapes(false, nullptr);
}

PhysicsMaterial2D* Collider2D::GetSharedMaterial() const
{
    return ResolveMaterial(m_Material);
}

// Takes effect at the next build, when CreateFixtures reads the reference; nothing is rebuilt
// here.
void Collider2D::SetSharedMaterial(PPtr<PhysicsMaterial2D> material)
{
    m_Material = material;
}

// Answers from the fixtures as built, not from the hierarchy, so it can lag behind a parent
// change; OnTransformChanged compares the two to notice one.
Rigidbody2D* Collider2D::GetAttachedRigidbody() const
{
    if (m_Fixtures.empty())
        return nullptr;
    b2Body* body = m_Fixtures[0]->GetBody();
    return body == nullptr || body->GetType() == b2_staticBody ? nullptr : GetBodyOwner(body);
}

int32_t Collider2D::GetShapeCount() const
{
    return static_cast<int32_t>(m_Fixtures.size());
}

AABB Collider2D::GetBounds() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    const Vector3f position = gameObject != nullptr && gameObject->GetTransform() != nullptr
                                  ? gameObject->GetTransform()->GetPosition()
                                  : Vector3f(0.0f, 0.0f, 0.0f);
    if (m_Fixtures.empty())
        return AABB(position, Vector3f(0.0f, 0.0f, 0.0f));
    b2AABB all;
    bool first = true;
    for (b2Fixture* fixture : m_Fixtures)
    {
        const b2Shape* shape = fixture->GetShape();
        const b2Transform& pose = fixture->GetBody()->GetTransform();
        for (int32_t child = 0; child < shape->GetChildCount(); ++child)
        {
            b2AABB box;
            shape->ComputeAABB(&box, pose, child);
            // Box2D grows these boxes by the shape's radius, which for polygons and edges is only
            // a skin; taking it off lets a unit box report extents of 0.5. A circle's radius is
            // its size, so it stays.
            if (shape->GetType() == b2Shape::e_edge || shape->GetType() == b2Shape::e_polygon ||
                shape->GetType() == b2Shape::e_chain)
            {
                const b2Vec2 skin(shape->m_radius, shape->m_radius);
                box.lowerBound += skin;
                box.upperBound -= skin;
            }
            if (first)
                all = box;
            else
                all.Combine(box);
            first = false;
        }
    }
    // Fixtures whose shapes have no children give no box.
    if (first)
        return AABB(position, Vector3f(0.0f, 0.0f, 0.0f));
    const b2Vec2 center = all.GetCenter();
    const b2Vec2 extents = all.GetExtents();
    return AABB(Vector3f(center.x, center.y, position.z), Vector3f(extents.x, extents.y, 0.0f));
}

// Box2D never finds a point inside an edge shape, so only circles and polygons can answer true;
// triggers count as well.
bool Collider2D::OverlapPoint(const Vector2f& point) const
{
    if (!IsGameObjectActive())
        return false;
    const b2Vec2 p(point.x, point.y);
    for (b2Fixture* fixture : m_Fixtures)
    {
        if (fixture->GetShape()->TestPoint(fixture->GetBody()->GetTransform(), p))
            return true;
    }
    return false;
}

// Decides how little a transform change needs. A new owner, a new scale or a lack of fixtures
// rebuilds; a moved static collider has its body moved along; after that, fixtures are rebuilt
// only when the shape-to-body matrix has changed.
void Collider2D::OnTransformChanged(int32_t flags)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr || !manager->GetColliderTransformMessages())
        return;
    if ((flags & kParentChanged) != 0)
    {
        GameObject* gameObject = GetGameObjectOrNull();
        Rigidbody2D* now = gameObject != nullptr ? FindAttachedRigidbody2D(*gameObject, nullptr) : nullptr;
        // A new owner means another body, even where the matrix would come out the same.
        if (now != GetAttachedRigidbody())
        {
            RecreateShapes(true, nullptr);
            return;
        }
    }
    // A new scale changes the shape; a move or a turn changes it only in its carrier's frame
    // (a child of a body moved against it, a tilt out of the plane).
    if ((flags & kScaleChanged) != 0 || ((flags & kPositionAndRotationChanged) != 0 && m_Fixtures.empty()))
    {
        RecreateShapes(true, nullptr);
        return;
    }
    if ((flags & kPositionAndRotationChanged) == 0)
        return;
    // Fixtures are sure to exist here: a move with none has already led to a rebuild above.
    b2Body* body = m_Fixtures[0]->GetBody();
    if (body == m_StaticBody)
    {
        b2Vec2 position;
        float angle = 0.0f;
        if (!GetStaticPose(position, angle))
        {
            RecreateShapes(true, nullptr);
            return;
        }
        // Comes before the comparison because ComputeShapeToBody reads the body's pose; a move or
        // turn within the plane then gives the old matrix, and the fixtures are kept.
        m_StaticBody->SetTransform(position, angle);
    }
    const Vector3f position = GetGameObject().GetTransform()->GetPosition();
    const float magnitude = std::fmax(std::fabs(position.x), std::fabs(position.y));
    if (!SameFrame(ComputeShapeToBody(*body), m_ShapeToBody, magnitude))
        RecreateShapes(true, nullptr);
}

void Collider2D::OnLayersChanged()
{
    RefilterShapes();
}
