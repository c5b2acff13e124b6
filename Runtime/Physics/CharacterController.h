#pragma once

// A collider that moves a vertical capsule by explicit motion requests instead of forces,
// over the kit's capsule controller (CapsuleController.h): the controller slides along what
// it meets, climbs steps, refuses steep slopes and tells which sides touched. This component
// turns the controller's per-shape hits into "OnControllerColliderHit" (the script object
// made through ControllerScriptingHooks), derives a velocity from each move, keeps the
// transform on the capsule and offers a speed-based move with gravity. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Messages/AnimatorMoveRecord.h"
#include "Runtime/Physics/CapsuleController.h"
#include "Runtime/Physics/Collider.h"

class CharacterController;
class ScriptingObject;

// What one move touched: the collider hit, the point and normal there, the move's direction
// and length.
struct ControllerHitRecord
{
    Collider* collider = nullptr;
    Vector3f point = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f moveDirection = Vector3f(0.0f, 0.0f, 0.0f);
    float moveLength = 0.0f;
};

// The upward seam to the script API, which makes the managed ControllerColliderHit. Owner:
// the physics script bindings (InstallPhysicsScriptHooks). An empty entry: the message
// carries null.
struct ControllerScriptingHooks
{
    ScriptingObject* (*createControllerHit)(CharacterController& controller,
                                            const ControllerHitRecord& record) = nullptr;
};

class CharacterController final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID::CharacterController;

    explicit CharacterController(MemoryLabel label);
    ~CharacterController() override;

    // Stored (version 2, without the Collider fields): m_Height, m_Radius, m_SlopeLimit,
    // m_StepOffset, m_SkinWidth, m_MinMoveDistance, m_Center.
    DECLARE_OBJECT_SERIALIZE(CharacterController)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void ResetWithScripts() override { FitToBounds(); }
    void PostLoad(int32_t mode) override;
    // The "OnAnimatorMoveBuiltin" handler.
    static void InitializeClass();

    // A controller is never a trigger: the request is refused with an error.
    void SetIsTrigger(bool trigger) override;
    // With a controller, the upright capsule's box; else the Collider's.
    AABB GetBounds() const override;
    // Radius and height from the game object's local bounds (r 0.5, h 2 without).
    void FitToBounds();

    // The collision flags (PhysKit::ControllerFlag); 0 without a controller.
    int32_t Move(const Vector3f& motion);
    // Moves at a speed with gravity; the requested speed counts only while grounded. Whether
    // the controller is grounded after the move.
    bool SimpleMove(const Vector3f& speed);
    void OnAnimatorMoveBuiltin(AnimatorMoveRecord& record);
    bool IsGrounded() const { return (m_CollisionFlags & PhysKit::kControllerCollisionDown) != 0; }
    Vector3f GetVelocity() const { return m_Velocity; }
    int32_t GetCollisionFlags() const { return m_CollisionFlags; }

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    float GetSlopeLimit() const { return m_SlopeLimit; }
    // Builds the controller again.
    void SetSlopeLimit(float degrees);
    float GetStepOffset() const { return m_StepOffset; }
    void SetStepOffset(float offset);
    const Vector3f& GetCenter() const { return m_Center; }
    // Builds the controller again.
    void SetCenter(const Vector3f& center);
    bool GetDetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    float GetSkinWidth() const { return m_SkinWidth; }
    void SetSkinWidth(float width) { m_SkinWidth = width; }
    float GetMinMoveDistance() const { return m_MinMoveDistance; }
    void SetMinMoveDistance(float distance) { m_MinMoveDistance = distance; }

    PhysKit::CapsuleController* GetController() const { return m_Controller; }
    // The kit's radius and cylinder height at the transform's world scale.
    void ComputeKitCapsuleSize(float& radius, float& height) const;
    float GetVerticalSpeed() const { return m_VerticalSpeed; }

    void Cleanup() override;
    void TransformChanged(int32_t mask) override;

protected:
    void Create() override;
    void ScaleChanged() override;

private:
    PhysKit::ExtendedVector3 WorldCenter() const;
    void ApplyKitSize();

    PhysKit::CapsuleController* m_Controller = nullptr;
    float m_MinMoveDistance = 0.0f;
    float m_SkinWidth = 0.08f;
    float m_SlopeLimit = 45.0f;
    float m_StepOffset = 0.3f;
    float m_Height = 2.0f;
    float m_Radius = 0.3f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    bool m_DetectCollisions = true;
    float m_VerticalSpeed = 0.0f;
    Vector3f m_Velocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_GroundedSpeed = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_CollisionFlags = 0;
    // Set while a move writes the transform back, whose change is the controller's own.
    bool m_WritingTransform = false;
};

// The process-wide controller list, from physics start-up to shutdown (null outside).
PhysKit::ControllerManager* GetControllerManager();
void CreateControllerManager();
void DestroyControllerManager();
