#pragma once

// The project-wide 3D physics settings (manager context index 9) and the module's frame:
// gravity, the default material, the solver settings, the 32 x 32 layer collision matrix,
// the rigid bodies by hierarchy depth, the interpolation list, and the player-loop steps
// that simulate the main scene, write poses back and interpolate them. Main thread.
//
// The bounce threshold, the two sleep velocities, the maximum angular velocity and the
// minimum penetration live in the kit's SDK parameters, not here; without an SDK object the
// getters answer the last value set or loaded (a shadow of those parameters).

#include <cstdint>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"

class Collider;
class PhysicMaterial;
class Transform;

// What the fixed step reads of a rigid body; the body's component owns it and files it in a
// depth list while its actor is in the main scene.
struct PhysicsBody
{
    ListNode<PhysicsBody> depthNode{this};
    PhysKit::Actor* actor = nullptr;
    // The Transform that shows the body's pose.
    Transform* transform = nullptr;
    // Set while a kinematic body's pose was pushed into the kit: its Transform leads.
    bool kinematicPosePushed = false;
    // 0 none, 1 interpolate, 2 extrapolate.
    int32_t interpolation = 0;
};

// A body that interpolates or extrapolates; owned by the body's component.
struct InterpolationRecord
{
    ListNode<InterpolationRecord> node{this};
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf::identity;
    PhysicsBody* body = nullptr;
    // Set when the body is teleported or its Transform changed between steps; the fixed
    // step clears it.
    int32_t skip = 0;
};

class PhysicsManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID::PhysicsManager;
    static constexpr int32_t kLayerCount = 32;
    static constexpr int32_t kDepthListCount = 64;

    explicit PhysicsManager(MemoryLabel label);
    ~PhysicsManager() override;

    // Stored: m_Gravity, m_DefaultMaterial, m_BounceThreshold, m_SleepVelocity,
    // m_SleepAngularVelocity, m_MaxAngularVelocity, m_MinPenetrationForPenalty,
    // m_SolverIterationCount, m_RaycastsHitTriggers, m_LayerCollisionMatrix.
    DECLARE_OBJECT_SERIALIZE(PhysicsManager)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void PostLoad(int32_t mode) override;

    Vector3f GetGravity() const { return m_Gravity; }
    // A new value wakes every dynamic body of the main scene; the current one changes nothing.
    void SetGravity(const Vector3f& gravity);

    float GetBounceThreshold() const;
    void SetBounceThreshold(float threshold);
    float GetSleepVelocity() const;
    void SetSleepVelocity(float velocity);
    float GetSleepAngularVelocity() const;
    void SetSleepAngularVelocity(float velocity);
    float GetMaxAngularVelocity() const;
    void SetMaxAngularVelocity(float velocity);
    float GetMinPenetrationForPenalty() const;
    void SetMinPenetrationForPenalty(float penetration);
    // The count new rigid bodies take, within [1, 100].
    int32_t GetSolverIterationCount() const { return m_SolverIterationCount; }
    void SetSolverIterationCount(int32_t count);
    bool GetRaycastsHitTriggers() const { return m_RaycastsHitTriggers; }
    // Trigger shapes built from now on follow the new value.
    void SetRaycastsHitTriggers(bool hit) { m_RaycastsHitTriggers = hit; }

    // Layers must lie in 0..31, else an error is logged and nothing changes (false).
    void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore);
    bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
    // Keeps the shapes of two colliders from colliding (or lets them again), whatever their
    // layers say. Both need shapes (enabled and active), else an error is logged and nothing
    // changes. Not stored: the setting lasts as long as both shapes.
    void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore);
    const dynamic_array<uint32_t>& GetLayerCollisionMatrix() const { return m_LayerCollisionMatrix; }

    // Depths of 63 and more share the last list, logged.
    void AddRigidbodyToDepthList(int32_t depth, ListNode<PhysicsBody>& node);
    void AddToInterpolationList(InterpolationRecord& record) { m_InterpolationList.push_back(record.node); }

    // Whether the collider classes handle "OnTransformChanged"; off while the manager
    // writes poses itself.
    void SetColliderTransformMessages(bool enabled);
    bool GetColliderTransformMessages() const { return m_ColliderTransformMessages; }

    // The player loop's steps.
    void FixedUpdate();
    void StepZeroTime();
    // Sends the trigger, contact and joint-break messages of the step just simulated; the
    // end of every fixed step and zero time step.
    void ProcessReports();
    void RestoreInterpolatedPoses();
    void UpdateInterpolation();
    void StepCloth();
    // A cloth scene for a new cloth: the first empty one (made on the way), else the least
    // loaded; null without an SDK object.
    PhysKit::Scene* GetClothScene();

    // Scene queries over the main scene, on layers of the mask. The direction is normalised;
    // one of length 1e-5 or less has none and nothing is hit. An infinite distance reaches
    // the end of the world. Triggers are hit when m_RaycastsHitTriggers is set.
    bool Raycast(const Ray& ray, float maxDistance, int32_t layerMask, PhysKit::RayHit& hit);
    // Every hit (at most kMaxRaycastHits), nearest first; the array is shared and stays valid
    // until the next RaycastAll.
    const dynamic_array<PhysKit::RayHit>& RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask);
    static constexpr uint32_t kMaxRaycastHits = 128;
    // Whether anything is hit.
    bool RaycastTest(const Ray& ray, float maxDistance, int32_t layerMask);
    // Sweeps a capsule with cap centres point1 and point2 (a sphere when they coincide) along
    // the direction (normalised as for rays). An infinite distance sweeps kInfiniteSweep. The
    // hit's distance runs along the motion and its uv is 0; triggers are always swept.
    bool CapsuleCast(const Vector3f& point1, const Vector3f& point2, float radius, const Vector3f& direction,
                     float maxDistance, PhysKit::RayHit& hit, int32_t layerMask);
    // Every sweep hit (at most kMaxRaycastHits), nearest first; shared and valid until the
    // next CapsuleCastAll.
    const dynamic_array<PhysKit::RayHit>& CapsuleCastAll(const Vector3f& point1, const Vector3f& point2,
                                                         float radius, const Vector3f& direction,
                                                         float maxDistance, int32_t layerMask);
    static constexpr float kInfiniteSweep = 1000000.0f;
    // The colliders whose shapes the sphere overlaps, once per shape (at most
    // kMaxOverlapShapes); shared and valid until the next OverlapSphere.
    const dynamic_array<Collider*>& OverlapSphere(const Vector3f& centre, float radius, int32_t layerMask);
    static constexpr uint32_t kMaxOverlapShapes = 256;
    // Whether the sphere overlaps any shape.
    bool CheckSphere(const Vector3f& centre, float radius, int32_t layerMask);
    // Whether the capsule with cap centres start and end overlaps any shape: the sphere at
    // the start, else that sphere swept to the end (a capsule is the sphere's swept volume).
    bool CheckCapsule(const Vector3f& start, const Vector3f& end, float radius, int32_t layerMask);

    // The resolved default material (null when none); refreshed by PostLoad.
    PhysicMaterial* GetResolvedDefaultMaterial() const { return m_ResolvedDefaultMaterial; }
    // Loads the default material (or the built-in one) into material index 0.
    void SetupDefaultMaterial();

private:
    void ApplyLayerCollisionMatrix();
    void WriteBackPoses();
    void SetKitParameter(PhysKit::SDKParameter parameter, float value);
    float GetKitParameter(PhysKit::SDKParameter parameter) const;

    Vector3f m_Gravity;
    PPtr<PhysicMaterial> m_DefaultMaterial;
    PhysicMaterial* m_ResolvedDefaultMaterial = nullptr;
    int32_t m_SolverIterationCount = 6;
    bool m_RaycastsHitTriggers = true;
    bool m_ColliderTransformMessages = true;
    // The non-abstract classes derived from Collider, collected at construction.
    dynamic_array<int32_t> m_ColliderClassIDs;
    IntrusiveList<InterpolationRecord> m_InterpolationList;
    float m_SmoothedClothDelta = 0.0f;
    IntrusiveList<PhysicsBody> m_DepthLists[kDepthListCount];
    // Bit d set: list d may hold bodies (set when one is filed, cleared when the write-back
    // finds the list empty), so that the step walks only lists in use.
    uint64_t m_FiledDepths = 0;
    // Bit j of word i set: layers i and j collide.
    dynamic_array<uint32_t> m_LayerCollisionMatrix;
    dynamic_array<PhysKit::RayHit> m_RaycastHits;
    dynamic_array<PhysKit::RayHit> m_SweepHits;
    dynamic_array<Collider*> m_OverlapColliders;
    // The kit parameters the getters answer while there is no SDK object.
    float m_ShadowParameters[PhysKit::kParameterCount] = {};
};

// The manager in the manager context; null before the global managers are read.
PhysicsManager* GetPhysicsManager();
