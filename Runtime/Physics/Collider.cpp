/*
 * Keeps one kit shape in step with its component's state, game object and transform. Activation,
 * enabling and loading lead to the subclass's Create, which fills a descriptor and hands it to
 * BuildShape; that puts the shape on the nearest active rigid body's actor or on a static actor of
 * its own. Cleanup undoes this, and a null m_Shape means nothing is built, so the setters then
 * just store their value for the next build. The actor's user data tells the two cases apart
 * throughout: it holds the rigid body, or null for a static actor.
 */
#include "Runtime/Physics/Collider.h"

#include <cmath>
#include <limits>
#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
// The largest finite float. It stands in for an infinite ray length, and it seeds bounds inside
// out (minimum at +max, maximum at -max) before the kit fills them.
constexpr float kLargestFloat = 3.4028235e38f;

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool IsFinite(const Quaternionf& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The message table takes plain functions, so each handler casts the receiver back to Collider;
// the registration under Collider's class ID is what makes the cast hold.
void HandleLayersChanged(Object* receiver, int32_t, MessageData&)
{
    static_cast<Collider*>(receiver)->OnLayersChanged();
}

void HandleForceRecreate(Object* receiver, int32_t, MessageData&)
{
    static_cast<Collider*>(receiver)->ForceRecreate();
}

void HandleTransformChanged(Object* receiver, int32_t, MessageData& data)
{
    // The manager can switch these messages off for colliders; with no manager they go through.
    PhysicsManager* manager = GetPhysicsManager();
    if (manager != nullptr && !manager->GetColliderTransformMessages())
        return;
    // The message's integer is the change mask. The call is virtual, so a shape class's own
    // override runs.
    static_cast<Collider*>(receiver)->TransformChanged(data.value.intValue);
}
} // namespace

// The null test comes first, so an empty table gives false without a call; bounds is then left as
// the caller had it.
bool GetColliderFittingBounds(GameObject& gameObject, AABB& bounds)
{
    const ColliderFittingHooks& hooks = HookSlot<ColliderFittingHooks>::Get();
    return hooks.getLocalBounds != nullptr && hooks.getLocalBounds(gameObject, bounds);
}

Collider::Collider(MemoryLabel label) : Component(label) {}

Collider::~Collider()
{
    // Virtual calls no longer reach a subclass from a base destructor, so the qualified name
    // states which Cleanup runs. An override with more to release must do so in its own
    // destructor.
    Collider::Cleanup();
}

IMPLEMENT_OBJECT_SERIALIZE(Collider)

template <class TransferFunction> void Collider::Transfer(TransferFunction& transfer)
{
    // One body serves writing, reading, remapping and the type tree, so the field order here is
    // the stored order. SupportsMaterial decides whether m_Material is part of it and must answer
    // the same for a class on writing and on reading.
    Component::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", 2048);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 2048);
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}

// The shape classes' transfers call this one from their own files.
template void Collider::Transfer(BinaryWriteTransfer& transfer);
template void Collider::Transfer(BinaryReadTransfer& transfer);
template void Collider::Transfer(PPtrRemapTransfer& transfer);
template void Collider::Transfer(TypeTreeBuilder& transfer);

void Collider::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnLayersChanged, &HandleLayersChanged, 0);
    RegisterMessageCallback(kClassID, kForceRecreateCollider, &HandleForceRecreate, 0);
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, 100000);
}

Transform* Collider::GetTransformOrNull() const
{
    GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

void Collider::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    if (IsGameObjectActive() && m_Enabled)
    {
        // A shape that outlived the load gets the loaded material and trigger state pushed into
        // it; CreateIfActiveAndEnabled then leaves it alone and builds just when there is none.
        if (m_Shape != nullptr)
        {
            // SetMaterial logs an error for classes without material support, hence the test.
            if (SupportsMaterial())
                SetMaterial(m_Material);
            SetIsTrigger(m_IsTrigger);
        }
        CreateIfActiveAndEnabled();
    }
    else
    {
        Cleanup();
    }
}

// The shape goes while the component is still attached as before; the base class takes its turn
// afterwards.
void Collider::Deactivate(int32_t operation)
{
    Cleanup();
    Component::Deactivate(operation);
}

void Collider::SetMessageInterest(uint32_t mask)
{
    if (m_Shape == nullptr)
        return;
    // An actor with user data belongs to a rigid body, and its group is not this collider's to
    // set. For a static one bit 0 wins: mask 3 gives group 2, mask 2 gives 1, mask 4 gives 0.
    PhysKit::Actor& actor = m_Shape->getActor();
    if (actor.getUserData() != nullptr)
        return;
    actor.setGroup((mask & 1u) != 0 ? 2 : ((mask & 2u) != 0 ? 1 : 0));
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // The flag changes before the rebuild because CreateIfActiveAndEnabled reads it: when
    // disabling, Cleanup releases the shape and the second call does nothing.
    m_Enabled = enabled;
    Cleanup();
    CreateIfActiveAndEnabled();
}

void Collider::SetIsTrigger(bool trigger)
{
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    // Without a manager raycasts count as hitting triggers. Raycasting is disabled just for a
    // trigger while the manager's setting is off; turning the trigger off clears both flags.
    const PhysicsManager* manager = GetPhysicsManager();
    const bool raycastsHitTriggers = manager == nullptr || manager->GetRaycastsHitTriggers();
    m_Shape->setFlag(PhysKit::kShapeTriggerFlags, trigger);
    m_Shape->setFlag(PhysKit::kShapeDisableRaycasting, trigger && !raycastsHitTriggers);
    // BuildShape leaves triggers out of its mass update, so a changed flag has the body work out
    // its mass distribution again.
    UpdateBodyMass();
}

uint16_t Collider::ResolvedMaterialIndex() const
{
    // A reference that is unset, gone or of another class fails the cast and falls back to index
    // 0.
    auto* material = dynamic_cast<PhysicMaterial*>(InstanceIDToObject(m_Material.GetInstanceID()));
    return material != nullptr ? static_cast<uint16_t>(material->GetMaterialIndex()) : 0;
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
    {
        const std::string message =
            std::string("Setting the Material property is not supported for Colliders of type ") +
            GetClassName() + ".";
        ErrorStringObject(message.c_str(), GetInstanceID());
    }
    m_Material = material;
    if (m_Shape != nullptr)
        m_Shape->setMaterial(ResolvedMaterialIndex());
}

AABB Collider::GetBounds() const
{
    if (m_Shape == nullptr)
    {
        const Transform* transform = GetTransformOrNull();
        return AABB(transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f),
                    Vector3f(0.0f, 0.0f, 0.0f));
    }
    Vector3f minimum(kLargestFloat, kLargestFloat, kLargestFloat);
    Vector3f maximum = -minimum;
    m_Shape->getWorldBounds(minimum, maximum);
    // AABB takes a centre and half extents: a shape from 1 to 3 on an axis gives centre 2 and
    // extent 1.
    return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

Vector3f Collider::ClosestPointOnBounds(const Vector3f& point, float& squaredDistance) const
{
    squaredDistance = std::numeric_limits<float>::infinity();
    if (m_Shape == nullptr)
    {
        const Transform* transform = GetTransformOrNull();
        const Vector3f position =
            transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
        const Vector3f d = position - point;
        squaredDistance = d.x * d.x + d.y * d.y + d.z * d.z;
        return position;
    }
    Vector3f minimum(kLargestFloat, kLargestFloat, kLargestFloat);
    Vector3f maximum = -minimum;
    m_Shape->getWorldBounds(minimum, maximum);
    // Clamps each axis on its own and sums the squared moves. With bounds from 0 to 1 on each
    // axis, the point (3, 0.5, -2) becomes (1, 0.5, 0) with squared distance 4 + 0 + 4 = 8. A
    // point inside comes back unchanged with 0.
    Vector3f closest = point;
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        float& value = closest[axis];
        float clamped =
            value < minimum[axis] ? minimum[axis] : (value > maximum[axis] ? maximum[axis] : value);
        const float delta = clamped - value;
        sum += delta * delta;
        value = clamped;
    }
    squaredDistance = sum;
    return closest;
}

bool Collider::Raycast(const Ray& ray, float maxDistance, PhysKit::RayHit& hit) const
{
    if (m_Shape == nullptr)
        return false;
    if (maxDistance == std::numeric_limits<float>::infinity())
        maxDistance = kLargestFloat;
    return m_Shape->raycast(ray.origin, ray.direction, maxDistance, hit);
}

Object* Collider::GetAttachedRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Object*>(m_Shape->getActor().getUserData()) : nullptr;
}

PhysKit::Shape* Collider::CreateIfActiveAndEnabled()
{
    if (m_Shape == nullptr && m_Enabled && IsGameObjectActive())
        Create();
    return m_Shape;
}

// Unlike CreateIfActiveAndEnabled this does not stop at an existing shape: Create releases the old
// one and builds anew.
void Collider::ForceRecreate()
{
    if (m_Enabled && IsGameObjectActive())
        Create();
}

// The layer is the shape's group. The actor's group is a separate value that SetMessageInterest
// derives from the message handlers.
void Collider::OnLayersChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setGroup(static_cast<uint16_t>(GetGameObject().GetLayer()));
}

Rigidbody* Collider::FindOwningRigidbody(const Rigidbody* ignored) const
{
    // Starts at the collider's own object, so a body there wins over one on a parent. An ignored
    // body or one on an inactive object does not end the search; the walk goes on to the next
    // parent.
    for (const Transform* transform = GetTransformOrNull(); transform != nullptr;
         transform = transform->GetParent())
    {
        GameObject* gameObject = transform->GetGameObjectOrNull();
        if (gameObject == nullptr)
            continue;
        auto* body = gameObject->QueryComponent<Rigidbody>();
        if (body != nullptr && body != ignored && gameObject->IsActive())
            return body;
    }
    return nullptr;
}

void Collider::CreateIgnoring(Rigidbody* ignored)
{
    if (!m_Enabled || !IsGameObjectActive())
        return;
    // BuildShape reads this member during Create, which takes no argument. It is cleared straight
    // after, or later rebuilds would go on passing over that body.
    m_IgnoredBody = ignored;
    Create();
    m_IgnoredBody = nullptr;
}

void Collider::UpdateBodyMass()
{
    if (auto* body = static_cast<Rigidbody*>(GetAttachedRigidbody()))
        body->UpdateMassDistribution();
}

void Collider::UpdateCCDSkeleton()
{
    // A body found here also proves m_Shape is set, so it is used below without a test. Mode 0
    // needs no skeleton.
    auto* body = static_cast<Rigidbody*>(GetAttachedRigidbody());
    if (body == nullptr || body->GetCollisionDetectionMode() == 0)
        return;
    // The shape gets its new skeleton before the old one is released, so it never refers to a
    // released one. A class without a skeleton sets null here.
    PhysKit::CCDSkeleton* previous = m_Shape->getCCDSkeleton();
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(0.5f));
    if (previous != nullptr)
    {
        if (PhysKit::SDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*previous);
    }
}

void Collider::Cleanup()
{
    if (m_Shape == nullptr)
        return;
    // Everything needed is read from the shape before it goes. m_Shape is nulled before the
    // release, so a second Cleanup returns at once, and the skeleton is released last because the
    // shape refers to it until then.
    PhysKit::CCDSkeleton* skeleton = m_Shape->getCCDSkeleton();
    PhysKit::Shape& shape = *m_Shape;
    PhysKit::Actor& actor = m_Shape->getActor();
    m_Shape = nullptr;
    // An attached shape leaves its body's actor; a static one goes with its own actor.
    if (actor.getUserData() != nullptr)
        actor.releaseShape(shape);
    else if (PhysKit::Scene* scene = GetMainScene())
        scene->releaseActor(actor);
    if (skeleton != nullptr)
    {
        if (PhysKit::SDK* sdk = GetPhysicsSDK())
            sdk->releaseCCDSkeleton(*skeleton);
    }
}

// Rebuilds an existing shape and never makes a first one, so a disabled or inactive collider stays
// without.
void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create();
}

void Collider::TransformChanged(int32_t mask)
{
    // A new parent may bring another rigid body (or take one away).
    if (m_Shape == nullptr || (mask & kParentChanged) == 0)
        return;
    // The shape is rebuilt just when the nearest body differs from the one it sits on; moving the
    // object between parents under the same body keeps it.
    if (m_Shape->getActor().getUserData() != FindOwningRigidbody(nullptr))
        ReCreate();
}

void Collider::MoveShapeAfterTransformChange(int32_t mask)
{
    // The qualified call runs the base part even when a subclass overrides TransformChanged, so an
    // override can call this helper without recursing. The base part may rebuild, and a failed
    // rebuild leaves no shape, hence the test that follows.
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    // Runs for any mask, while dimensions need the scale bit: mask 1 (position) syncs the pose
    // alone, mask 9 (position and scale) does both.
    SyncStaticPose();
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
}

PhysKit::CCDSkeleton* Collider::MakeCCDSkeleton(const Vector3f* points, uint32_t vertexCount,
                                                const uint32_t* triangles, uint32_t triangleCount)
{
    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // The mesh just points at the caller's arrays, which must stay valid at least until
    // createCCDSkeleton returns.
    PhysKit::SimpleTriangleMesh mesh;
    mesh.points = points;
    mesh.numVertices = vertexCount;
    mesh.triangles = triangles;
    mesh.numTriangles = triangleCount;
    return sdk->createCCDSkeleton(mesh);
}

void Collider::SyncStaticPose()
{
    SetGlobalPoseWithCenter(Vector3f(0.0f, 0.0f, 0.0f));
}

void Collider::SetGlobalPoseWithCenter(const Vector3f& center, const Quaternionf& turn)
{
    const Transform* transform = GetTransformOrNull();
    if (m_Shape == nullptr || transform == nullptr)
        return;
    // The centre is a point in the transform's space, so its scale moves it too. The turn is on
    // the right of the product and so applies in local space, before the transform's rotation.
    const Vector3f position = transform->TransformPoint(center);
    const Quaternionf rotation = transform->GetRotation() * turn;
    // A bad pose is logged and dropped here, and the shape keeps the pose it had.
    if (!IsFinite(position) || !IsFinite(rotation))
    {
        ErrorString(kInvalidPoseError);
        return;
    }
    auto* body = static_cast<Rigidbody*>(m_Shape->getActor().getUserData());
    const Transform* bodyTransform = body != nullptr ? body->GetGameObject().GetTransform() : nullptr;
    if (bodyTransform == nullptr)
    {
        m_Shape->setGlobalPose(position, rotation);
        return;
    }
    // On a body: the pose relative to the body's transform, without its scale.
    Vector3f bodyPosition;
    Quaternionf bodyRotation;
    bodyTransform->GetPositionAndRotation(bodyPosition, bodyRotation);
    // Takes the world pose into the body's frame: subtract its position, then undo its rotation.
    // With an unrotated body at (10, 0, 0), a shape at (12, 1, 0) gets the local position (2, 1,
    // 0).
    const Quaternionf inverse = Inverse(bodyRotation);
    const Vector3f localPosition = RotateVectorByQuat(inverse, position - bodyPosition);
    const Quaternionf localRotation = NormalizeSafe(inverse * rotation);
    // Checked again because subtracting two finite but huge positions can overflow to infinity.
    if (!IsFinite(localPosition) || !IsFinite(localRotation))
    {
        ErrorString(kInvalidPoseError);
        return;
    }
    m_Shape->setLocalPose(localPosition, localRotation);
}

// Expects the geometry in desc already and m_Shape null; on success m_Shape is set, placed and in
// its layer's group. Create must release a previous shape first, since m_Shape is overwritten
// here.
bool Collider::BuildShape(PhysKit::ShapeDesc& desc, bool setMaterial)
{
    PhysKit::Scene* scene = GetMainScene();
    GameObject* gameObject = GetGameObjectOrNull();
    Transform* transform = GetTransformOrNull();
    if (scene == nullptr || gameObject == nullptr || transform == nullptr)
        return false;
    if (m_IsTrigger)
    {
        desc.flags |= PhysKit::kShapeTriggerFlags;
        const PhysicsManager* manager = GetPhysicsManager();
        if (manager != nullptr && !manager->GetRaycastsHitTriggers())
            desc.flags |= PhysKit::kShapeDisableRaycasting;
    }
    // Leads from the kit's shape back to this component.
    desc.userData = this;
    if (setMaterial)
        desc.materialIndex = ResolvedMaterialIndex();
    desc.group = static_cast<uint16_t>(gameObject->GetLayer());
    // Tested once the shared fields are in, before any actor is touched.
    if (!desc.isValid())
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                          "menu to fix it.",
                          GetInstanceID());
        return false;
    }
    // The static actor is made at the transform's pose: a pose that is not finite makes none.
    Vector3f position;
    Quaternionf rotation;
    transform->GetPositionAndRotation(position, rotation);
    if (!IsFinite(position) || !IsFinite(rotation))
    {
        ErrorString(kInvalidPoseError);
        return false;
    }

    if (Rigidbody* body = FindOwningRigidbody(m_IgnoredBody))
    {
        // Mode 0 adds nothing, any other mode adds a skeleton, and mode 2 also sets the
        // dynamic-against-dynamic flag. Both must be in desc before createShape reads it.
        if (body->GetCollisionDetectionMode() != 0)
        {
            if (body->GetCollisionDetectionMode() == 2)
                desc.flags |= PhysKit::kShapeDynamicDynamicCCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        body->Create(true);
        PhysKit::Actor* bodyActor = body->GetActor();
        if (bodyActor == nullptr)
        {
            ErrorStringObject("Could not create actor. Maybe you are using too many colliders or rigidbodies "
                              "in your scene?",
                              GetInstanceID());
            return false;
        }
        m_Shape = bodyActor->createShape(desc);
        if (m_Shape == nullptr)
        {
            // No shape took the skeleton, so Cleanup could not find it later; it is released here.
            if (desc.ccdSkeleton != nullptr)
            {
                if (PhysKit::SDK* sdk = GetPhysicsSDK())
                    sdk->releaseCCDSkeleton(*desc.ccdSkeleton);
            }
            return false;
        }
        // Works through m_Shape, so it must follow the assignment; on a body it sets the pose
        // relative to that body.
        SyncStaticPose();
        // Triggers and raycast colliders do not prompt a new mass calculation from the actor's
        // shapes.
        if (!m_IsTrigger && GetClassID() != ClassID::RaycastCollider)
            bodyActor->updateMassFromShapes(0.0f, bodyActor->getMass());
        return true;
    }

    // The shape is made together with its actor, so it is the first and sole entry in the actor's
    // shape list. User data is left unset, which marks the actor as static for the rest of the
    // class.
    PhysKit::ActorDesc actorDesc;
    actorDesc.shape = desc;
    actorDesc.mass = 0.0f;
    actorDesc.group = 0;
    PhysKit::Actor* actor = scene->createActor(actorDesc);
    if (actor == nullptr || actor->getNbShapes() == 0)
    {
        ErrorStringObject(
            "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?",
            GetInstanceID());
        return false;
    }
    m_Shape = actor->getShapes()[0];
    SyncStaticPose();
    // A new static actor starts in group 0, so the game object's current handlers are applied now
    // that m_Shape is set.
    SetMessageInterest(gameObject->GetMessageInterest());
    return true;
}
