/*
 * Drives one kit capsule controller per component and keeps the component's transform and the
 * capsule at the same place. Create builds the controller from the component's fields and Cleanup
 * gives it back to the shared manager. Move runs the kit's move while a shared collector copies
 * the hits, then sends them as messages, and after that updates flags, velocity and transform.
 * SimpleMove and the animator handler add gravity to m_VerticalSpeed and go through Move. Position
 * changes from outside come in through TransformChanged and teleport the capsule.
 */
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/VectorTransfer.h"

namespace
{
PhysKit::ControllerManager* g_ControllerManager = nullptr;

// Collects the hits of the move under way for the controllers whose game object listens.
class ControllerHitCollector final : public PhysKit::ControllerHitReport
{
public:
    // Runs inside the kit's move, where a script could destroy the controller being moved, so the
    // hit is just copied and Move sends it later. Hits for game objects that do not handle the
    // message are dropped here, which spares building them.
    int32_t onShapeHit(const PhysKit::ControllerShapeHit& hit) override
    {
        auto* controller = hit.controller != nullptr
                               ? static_cast<CharacterController*>(hit.controller->getUserData())
                               : nullptr;
        GameObject* gameObject = controller != nullptr ? controller->GetGameObjectOrNull() : nullptr;
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnControllerColliderHit))
            return 0;
        ControllerHitRecord record;
        // The cast back from void must name the type that was stored: Create stores the shape's
        // user data as Collider and the controller's as CharacterController.
        record.collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->getUserData()) : nullptr;
        record.point =
            Vector3f(static_cast<float>(hit.worldPosition.x), static_cast<float>(hit.worldPosition.y),
                     static_cast<float>(hit.worldPosition.z));
        record.normal = hit.worldNormal;
        record.moveDirection = hit.direction;
        record.moveLength = hit.length;
        records.push_back(record);
        return 0;
    }

    dynamic_array<ControllerHitRecord> records{kMemPhysics};
};

ControllerHitCollector g_HitCollector;

Vector3f PointOf(const PhysKit::ExtendedVector3& p)
{
    return Vector3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
}

float DeltaTime()
{
    return GetTimeManager().GetDeltaTime();
}

float GravityY()
{
    const PhysicsManager* manager = GetPhysicsManager();
    return manager != nullptr ? manager->GetGravity().y : -9.81f;
}

void HandleAnimatorMove(Object* receiver, int32_t, MessageData& data)
{
    static_cast<CharacterController*>(receiver)->OnAnimatorMoveBuiltin(
        *static_cast<AnimatorMoveRecord*>(data.value.pointer));
}
} // namespace

PhysKit::ControllerManager* GetControllerManager()
{
    return g_ControllerManager;
}

void CreateControllerManager()
{
    if (g_ControllerManager == nullptr)
        g_ControllerManager = VEXEL_NEW(PhysKit::ControllerManager, kMemPhysics);
}

// The global must stay set until the loop is done, as the loop reads it and Cleanup releases
// through it. Each round takes controller 0 out of the list, so the next one moves up.
void DestroyControllerManager()
{
    if (g_ControllerManager == nullptr)
        return;
    // Components that outlive the physics let go of their controllers first, so that none
    // keeps a released one.
    while (PhysKit::CapsuleController* controller = g_ControllerManager->getController(0))
    {
        auto* owner = static_cast<CharacterController*>(controller->getUserData());
        if (owner != nullptr && owner->GetController() == controller)
            owner->Cleanup();
        else
            g_ControllerManager->releaseController(*controller);
    }
    VEXEL_DELETE(g_ControllerManager, kMemPhysics);
    g_ControllerManager = nullptr;
}

CharacterController::CharacterController(MemoryLabel label) : Collider(label) {}

CharacterController::~CharacterController()
{
    CharacterController::Cleanup();
}

IMPLEMENT_OBJECT_SERIALIZE(CharacterController)

template <class TransferFunction> void CharacterController::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Height, "m_Height", 2048);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 2048);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 2048);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 2048);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance", 0);
    transfer.Transfer(m_Center, "m_Center", 0);
}

void CharacterController::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnAnimatorMoveBuiltin, &HandleAnimatorMove,
                            kMessageParameterRootMotion);
}

void CharacterController::Reset()
{
    Collider::Reset();
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_SlopeLimit = 45.0f;
    m_StepOffset = 0.3f;
    m_SkinWidth = 0.08f;
    m_MinMoveDistance = 0.0f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

// Create first releases a controller already held, so loading new values over an active component
// rebuilds it.
void CharacterController::PostLoad(int32_t mode)
{
    if (IsGameObjectActive())
        Create();
    Collider::PostLoad(mode);
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        ErrorStringObject("A Character Controller cannot be a trigger.", GetInstanceID());
    m_IsTrigger = false;
}

// The component's height includes the caps, the kit's does not: radius 0.3 and height 2 at scale 1
// give 0.3 and 1.4. Without a transform the scale is taken as 1.
void CharacterController::ComputeKitCapsuleSize(float& radius, float& height) const
{
    const Transform* transform = GetTransformOrNull();
    const Vector3f s = transform != nullptr ? transform->GetWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    CapsuleCollider::ScaledCapsuleSize(m_Radius, m_Height, s, radius, height);
}

PhysKit::ExtendedVector3 CharacterController::WorldCenter() const
{
    const Transform* transform = GetTransformOrNull();
    const Vector3f p = transform != nullptr ? transform->TransformPoint(m_Center) : m_Center;
    return {p.x, p.y, p.z};
}

void CharacterController::Create()
{
    PhysKit::ControllerManager* manager = GetControllerManager();
    PhysKit::Scene* scene = GetMainScene();
    GameObject* gameObject = GetGameObjectOrNull();
    PhysKit::CapsuleControllerDesc desc;
    desc.position = WorldCenter();
    desc.upDirection = 1;
    // Degrees become the least upward part of a walkable normal: 45 gives 0.707. Above 90 the
    // cosine is negative and is raised to 0, as the descriptor's test refuses negative limits.
    desc.slopeLimit = std::max(0.0f, std::cos(m_SlopeLimit * 2.0f * 3.14159265f / 360.0f));
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &g_HitCollector;
    desc.interactionFlag = 2;
    desc.userData = this;
    desc.shapeUserData = static_cast<Collider*>(this);
    desc.group = gameObject != nullptr ? static_cast<uint16_t>(gameObject->GetLayer()) : 0;
    ComputeKitCapsuleSize(desc.radius, desc.height);
    desc.climbingMode = 1;

    // The old controller goes before the checks, so when the manager or scene is missing or the
    // kit refuses, the component holds none rather than one with old values.
    Cleanup();
    if (manager == nullptr || scene == nullptr)
        return;
    // The kit refuses a descriptor that fails its test: the component then stays without one.
    m_Controller = manager->createController(*scene, desc);
    if (m_Controller == nullptr)
    {
        ErrorStringObject("This collider has some illegal parameters. Choose 'Reset' in the component popup "
                          "menu to fix it.",
                          GetInstanceID());
        return;
    }
    PhysKit::Actor& actor = m_Controller->getActor();
    m_Shape = actor.getNbShapes() != 0 ? actor.getShapes()[0] : nullptr;
    if (m_Shape != nullptr)
        m_Shape->setGroup(desc.group);
    // A new controller starts with collision on, so the component's setting has to be applied
    // again after each rebuild.
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::Cleanup()
{
    if (m_Controller == nullptr)
        return;
    PhysKit::CapsuleController* controller = m_Controller;
    m_Controller = nullptr;
    m_Shape = nullptr;
    if (PhysKit::ControllerManager* manager = GetControllerManager())
        manager->releaseController(*controller);
}

void CharacterController::ApplyKitSize()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    ComputeKitCapsuleSize(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::ScaleChanged()
{
    ApplyKitSize();
}

// m_WritingTransform marks Move's own write: letting it through would teleport the capsule to
// where it already is and clear the fall speed at each move.
void CharacterController::TransformChanged(int32_t mask)
{
    if (m_Controller == nullptr || m_WritingTransform)
        return;
    if ((mask & kScaleChanged) != 0)
        ApplyKitSize();
    if ((mask & kPositionChanged) != 0)
    {
        m_Controller->setPosition(WorldCenter());
        m_VerticalSpeed = 0.0f;
    }
}

void CharacterController::SetRadius(float radius)
{
    m_Radius = radius;
    ApplyKitSize();
}

void CharacterController::SetHeight(float height)
{
    m_Height = height;
    ApplyKitSize();
}

// The kit's controller has no setter for the slope limit, so a live one is replaced, and pointers
// taken from GetController earlier no longer hold.
void CharacterController::SetSlopeLimit(float degrees)
{
    m_SlopeLimit = degrees;
    if (m_Controller != nullptr)
        Create();
}

void CharacterController::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Controller != nullptr)
        Create();
}

void CharacterController::SetStepOffset(float offset)
{
    m_StepOffset = offset;
    if (m_Controller != nullptr)
        m_Controller->setStepOffset(offset);
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->setCollision(detect);
}

int32_t CharacterController::Move(const Vector3f& motion)
{
    if (m_Controller == nullptr)
        return 0;
    const Vector3f before = PointOf(m_Controller->getPosition());
    m_Controller->reportSceneChanged();
    const PhysicsManager* physics = GetPhysicsManager();
    const uint32_t layer = GetGameObject().GetLayer();
    const uint32_t groups = physics != nullptr && layer < physics->GetLayerCollisionMatrix().size()
                                ? physics->GetLayerCollisionMatrix()[layer]
                                : 0xFFFFFFFFu;
    const int32_t flags = static_cast<int32_t>(m_Controller->move(motion, groups, m_MinMoveDistance, 1.0f));

    // The former value is restored on both ways out, so a Move called from a handler does not lift
    // the ban while the outer loop still uses its records.
    const bool disallowed = GetDisallowDestroyImmediate();
    SetDisallowDestroyImmediate(true);
    // Moves made from the handlers collect their own hits.
    dynamic_array<ControllerHitRecord> records(kMemPhysics);
    records.swap(g_HitCollector.records);
    const auto& hooks = HookSlot<ControllerScriptingHooks>::Get();
    for (const ControllerHitRecord& record : records)
    {
        MessageData data;
        data.type = kMessageParameterScriptObject;
        data.scriptObject =
            hooks.createControllerHit != nullptr ? hooks.createControllerHit(*this, record) : nullptr;
        GetGameObject().SendMessageAny(kOnControllerColliderHit, data);
        // A handler may have made the component drop its controller; flags, velocity and transform
        // are then not updated, and the flags are just returned.
        if (m_Controller == nullptr)
        {
            SetDisallowDestroyImmediate(disallowed);
            return flags;
        }
    }
    SetDisallowDestroyImmediate(disallowed);

    m_CollisionFlags = flags;
    if ((flags & PhysKit::kControllerCollisionDown) != 0 && m_VerticalSpeed < 0.0f)
        m_VerticalSpeed = 0.0f;
    // The speed really reached, not the one asked for: 0.05 covered in a 0.02 s frame gives 2.5,
    // and a fully blocked move gives 0.
    m_Velocity = (PointOf(m_Controller->getFilteredPosition()) - before) * GetTimeManager().GetInvDeltaTime();

    if (Transform* transform = GetTransformOrNull())
    {
        // The controller's position is the capsule's centre, so the transform is shifted by the
        // difference: with m_Center (0, 1, 0), an unscaled transform at the origin and the capsule
        // at (0.1, 1, 0), it moves by (0.1, 0, 0).
        const Vector3f offset =
            PointOf(m_Controller->getFilteredPosition()) - transform->TransformPoint(m_Center);
        m_WritingTransform = true;
        transform->SetPosition(transform->GetPosition() + offset);
        m_WritingTransform = false;
    }
    return flags;
}

bool CharacterController::SimpleMove(const Vector3f& speed)
{
    const float dt = DeltaTime();
    // Gravity is added on the ground as well, so that the move presses down and finds the floor
    // again: at -9.81 and 0.02 s the speed is -0.196 and the motion -0.0039, then Move clears the
    // speed on contact.
    m_VerticalSpeed += dt * GravityY();
    Vector3f velocity;
    if (IsGrounded())
    {
        velocity = Vector3f(speed.x, m_VerticalSpeed, speed.z);
        m_GroundedSpeed = velocity;
    }
    else
    {
        // In the air the caller's speed is ignored; the horizontal speed of the last grounded call
        // carries on.
        velocity = Vector3f(m_GroundedSpeed.x, m_VerticalSpeed, m_GroundedSpeed.z);
    }
    return (Move(velocity * dt) & PhysKit::kControllerCollisionDown) != 0;
}

void CharacterController::OnAnimatorMoveBuiltin(AnimatorMoveRecord& record)
{
    if (!GetEnabled())
        return;
    const float dt = DeltaTime();
    m_VerticalSpeed += dt * GravityY();
    const float w = std::clamp(record.gravityWeight, 0.0f, 1.0f);
    Vector3f motion = record.deltaPosition;
    // A blend of falling and animation: with dt 0.02, vertical speed -1, animated rise 0.1 and
    // weight 0.25 it is -0.005 + 0.075 = 0.07.
    motion.y = dt * m_VerticalSpeed * w + record.deltaPosition.y * (1.0f - w);
    Move(motion);
    if (Transform* transform = GetTransformOrNull())
        transform->SetRotation(record.rotation);
    record.handled = 1;
}

AABB CharacterController::GetBounds() const
{
    const Transform* transform = GetTransformOrNull();
    if (m_Shape == nullptr || transform == nullptr)
        return Collider::GetBounds();
    float r, h;
    ComputeKitCapsuleSize(r, h);
    // Half the cylinder plus one cap: 1.4 and 0.3 give 1.0, for a total of 2. The capsule stays
    // upright, so the transform's rotation does not turn the box.
    return AABB(transform->TransformPoint(m_Center), Vector3f(r, h * 0.5f + r, r));
}

void CharacterController::FitToBounds()
{
    GameObject* gameObject = GetGameObjectOrNull();
    AABB bounds;
    if (gameObject != nullptr && GetColliderFittingBounds(*gameObject, bounds))
    {
        // Sizes are taken from the local origin to the far side of the bounds: centre 0 and extent
        // (0.5, 1, 0.25) give radius 0.5 and, with the next line, height 2. The setters resize a
        // live controller at once.
        SetRadius(std::max(bounds.m_Center.x + bounds.m_Extent.x, bounds.m_Center.z + bounds.m_Extent.z));
        SetHeight(2.0f * (bounds.m_Center.y + bounds.m_Extent.y));
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(2.0f);
    }
}
