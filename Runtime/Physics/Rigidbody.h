#pragma once

// The component that makes a game object a simulated rigid body. It owns one dynamic kit
// actor: in the main scene while its game object is active, in the inactive-body scene
// (never stepped, so velocities and settings survive) while it is not. It owns no
// geometry: the colliders on its game object, and on descendants without a nearer body,
// put their shapes on its actor. The PhysicsManager steps the scene and writes the actor's
// pose back through the body's PhysicsBody record, filed by hierarchy depth; an
// interpolation record exists while the body interpolates in the main scene. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Messages/AnimatorMoveRecord.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class Collider;

class Rigidbody : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Rigidbody;
    // The wake counter of every wake-up the body asks for.
    static constexpr float kWakeCounter = 0.4f;

    explicit Rigidbody(MemoryLabel label);
    ~Rigidbody() override;

    // Stored (version 2): m_Mass, m_Drag, m_AngularDrag, m_UseGravity, m_IsKinematic,
    // m_Interpolate, m_Constraints, m_CollisionDetection.
    DECLARE_OBJECT_SERIALIZE(Rigidbody)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    // A mass not above 1e-7 (NaN too) becomes 1e-7.
    void CheckConsistency() override;
    void Reset() override;
    void SetMessageInterest(uint32_t mask) override;
    void Deactivate(int32_t operation) override;

    // The "OnTransformChanged" and "OnAnimatorMoveBuiltin" handlers.
    static void InitializeClass();

    // Makes the actor (or moves it into the main scene when active, else into the
    // inactive-body scene, with its state); nothing when it already lives there.
    void Create(bool active);
    // Releases the actor; with reattach, the colliders that were on it are built again
    // elsewhere (on a body further up, or static).
    void ReleaseActor(bool reattach);
    void UpdateMassDistribution();
    void SetActorPoseFromTransform();
    void UpdateInterpolationRecord();
    void UpdateOrdering();

    PhysKit::Actor* GetActor() const { return m_Actor; }
    bool IsActorInMainScene() const { return m_ActorInMainScene; }
    const InterpolationRecord* GetInterpolationRecord() const { return m_InterpolationRecord; }
    const PhysicsBody& GetPhysicsBody() const { return m_Body; }
    bool GetImplicitTensor() const { return m_ImplicitTensor; }

    // Without an actor the getters answer the stored values (or zeros), the setters store.
    float GetMass() const;
    // A mass not above 1e-7 (NaN too) logs an error and becomes 1e-7.
    void SetMass(float mass);
    float GetDrag() const;
    void SetDrag(float drag);
    float GetAngularDrag() const;
    void SetAngularDrag(float drag);
    bool GetUseGravity() const;
    void SetUseGravity(bool use);
    bool GetIsKinematic() const;
    void SetIsKinematic(bool kinematic);
    int32_t GetConstraints() const;
    void SetConstraints(int32_t constraints);
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool freeze);
    int32_t GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetCollisionDetectionMode(int32_t mode);
    int32_t GetInterpolation() const { return m_Interpolate; }
    void SetInterpolation(int32_t interpolation);
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& centre);
    Vector3f GetWorldCenterOfMass() const;
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3f& tensor);
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetDensity(float density);
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    int32_t GetSolverIterationCount() const;
    void SetSolverIterationCount(int32_t count);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    // Nothing on a kinematic body.
    void AddForce(const Vector3f& force, int32_t mode);
    void AddRelativeForce(const Vector3f& force, int32_t mode);
    void AddTorque(const Vector3f& torque, int32_t mode);
    void AddRelativeTorque(const Vector3f& torque, int32_t mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int32_t mode);
    void AddExplosionForce(float force, const Vector3f& position, float radius, float upwardsModifier,
                           int32_t mode);
    // The point of the shapes' bounds nearest to point, with its squared distance; without
    // shapes the world centre of mass.
    Vector3f ClosestPointOnBounds(const Vector3f& point, float& squaredDistance) const;
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    // Teleports (a kinematic body also moves its target there).
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    // A kinematic body moves there over the next step; a dynamic one is placed there.
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);

    // Sweeps the body's shapes from where they are along a unit direction (an infinite
    // distance sweeps PhysicsManager::kInfiniteSweep) against the other bodies and colliders;
    // the nearest hit. No hit without an actor in the main scene.
    bool SweepTest(const Vector3f& direction, float distance, PhysKit::RayHit& hit) const;
    // Every hit (at most kMaxSweepHits), nearest first; the array is shared by all bodies and
    // valid until the next such sweep. Empty without an actor in the main scene.
    const dynamic_array<PhysKit::RayHit>& SweepTestAll(const Vector3f& direction, float distance) const;
    static constexpr uint32_t kMaxSweepHits = 128;
    // ReleaseActor lists the colliders of this many shapes without a heap block.
    static constexpr uint32_t kCollidersOnStack = 124;

    void TransformChanged(int32_t mask);
    // Root motion: nothing without an actor or when another body handled the record; sets
    // handled.
    void OnAnimatorMoveBuiltin(AnimatorMoveRecord& record);

    // Transform change-mask bits.
    static constexpr int32_t kPositionChanged = 1;
    static constexpr int32_t kRotationChanged = 2;
    static constexpr int32_t kScaleChanged = 8;
    // The sender moved a kinematic body's transform on purpose: no teleport, only a move.
    static constexpr int32_t kMoveOnly = 16;

private:
    void FileInInterpolationList();
    Transform* GetTransformOrNull() const;

    PhysicsBody m_Body;
    PhysKit::Actor*& m_Actor = m_Body.actor;
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_ActorInMainScene = false;
    bool m_ImplicitTensor = true;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    int32_t m_Constraints = 0;
    int32_t m_CollisionDetection = 0;
    int32_t m_AppliedCollisionDetection = 0;
    uint8_t m_Interpolate = 0;
    InterpolationRecord* m_InterpolationRecord = nullptr;
};
