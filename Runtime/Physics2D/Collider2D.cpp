#include "Runtime/Physics2D/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
constexpr int32_t kPostLoadCloned = 4;
constexpr int32_t kPostLoadAnimated = 16;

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
        if (hullCount == b2_maxPolygonVertices)
            return false;
        hull[hullCount++] = kept[current];
        int32_t candidate = 0;
        for (int32_t j = 1; j < keptCount; ++j)
        {
            if (candidate == current)
            {
                candidate = j;
                continue;
            }
            const b2Vec2 e1 = kept[candidate] - kept[current];
            const b2Vec2 e2 = kept[j] - kept[current];
            const float c = b2Cross(e1, e2);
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

void Collider2D::PostLoad(int32_t mode)
{
    Behaviour::PostLoad(mode);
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
    if (m_Fixtures.empty())
        CreateShapes(nullptr);
}

void Collider2D::RemoveFromManager()
{
    DestroyShapes(false);
}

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
        if (Physics2DManager* manager = GetPhysics2DManager())
            manager->SetColliderContactState(*this, continueContacts ? kContactExitPending : kContactDead);
        b2Body* body = m_Fixtures[0]->GetBody();
        Rigidbody2D* owner = body->GetType() == b2_staticBody ? nullptr : GetBodyOwner(body);
        if (GetPhysics2DWorld() != nullptr)
        {
            b2Body* from = body->GetType() == b2_staticBody ? GetPhysics2DGroundBody() : body;
            bool massive = false;
            Physics2DManager* manager = GetPhysics2DManager();
            for (b2Fixture* fixture : m_Fixtures)
            {
                if (manager != nullptr)
                    manager->ForgetFixture(fixture);
                massive = massive || (fixture->GetDensity() != 0.0f && !fixture->IsSensor());
                from->DestroyFixture(fixture);
            }
            if (massive && owner != nullptr)
                owner->ComputeMassData();
        }
        m_Fixtures.clear();
    }
    m_ErrorState = kColliderErrorNone;
}

b2Body* Collider2D::FindAttachedBody(Rigidbody2D* ignoredBody, Matrix4x4f& shapeToBody) const
{
    const Transform& transform = *GetGameObject().GetTransform();
    if (Rigidbody2D* own = UsableBody(&GetGameObject(), ignoredBody, true))
    {
        shapeToBody.SetScale(transform.GetWorldScale());
        return own->GetBody();
    }
    for (const Transform* parent = transform.GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        if (Rigidbody2D* body = UsableBody(parent->GetGameObjectOrNull(), ignoredBody, true))
        {
            shapeToBody = parent->GetWorldToLocalMatrixNoScale() * transform.GetLocalToWorldMatrix();
            return body->GetBody();
        }
    }
    shapeToBody = transform.GetLocalToWorldMatrix();
    return GetPhysics2DGroundBody();
}

void Collider2D::CreateFixtures(b2FixtureDef& def, b2Body* body, const b2Shape* const* shapes,
                                int32_t shapeCount)
{
    if (!IsGameObjectActive() || !GetEnabled() || body == nullptr)
        return;
    const PhysicsMaterial2D* material = GetSharedMaterial();
    if (material == nullptr)
    {
        const Physics2DSettings* settings = GetPhysics2DSettings();
        material = settings != nullptr ? ResolveMaterial(settings->GetDefaultMaterial()) : nullptr;
    }
    def.friction = material != nullptr ? material->GetFriction() : 0.4f;
    def.restitution = material != nullptr ? material->GetBounciness() : 0.0f;
    def.density = 1.0f;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.isSensor = m_IsTrigger;
    if (const Physics2DSettings* settings = GetPhysics2DSettings())
        def.restitutionThreshold = settings->GetVelocityThreshold();
    if (shapes == nullptr)
    {
        m_Fixtures.reserve(1);
        m_Fixtures.push_back(body->CreateFixture(&def));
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
    }
    if (Rigidbody2D* owner = body->GetType() == b2_staticBody ? nullptr : GetBodyOwner(body))
        owner->ComputeMassData();
}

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

void Collider2D::SetSharedMaterial(PPtr<PhysicsMaterial2D> material)
{
    m_Material = material;
}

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

void Collider2D::OnTransformChanged(int32_t flags)
{
    const Physics2DManager* manager = GetPhysics2DManager();
    if (manager == nullptr || !manager->GetColliderTransformMessages())
        return;
    if ((flags & kParentChanged) != 0)
    {
        GameObject* gameObject = GetGameObjectOrNull();
        Rigidbody2D* now = gameObject != nullptr ? FindAttachedRigidbody2D(*gameObject, nullptr) : nullptr;
        if (now != GetAttachedRigidbody())
        {
            RecreateShapes(true, nullptr);
            return;
        }
    }
    if ((flags & (kPositionChanged | kRotationChanged | kScaleChanged)) != 0)
        RecreateShapes(true, nullptr);
}

void Collider2D::OnLayersChanged()
{
    RefilterShapes();
}
