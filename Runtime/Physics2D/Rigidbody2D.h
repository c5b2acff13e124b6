#pragma once

// A simulated 2D body: owns one Box2D body in the module's world, carries its serialized
// properties and keeps body and Transform in step both ways. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Messages/AnimatorMoveRecord.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"

enum BodyInterpolation2D : uint8_t
{
    kBodyInterpolationNone = 0,
    kBodyInterpolate = 1,
    kBodyExtrapolate = 2,
};

enum BodySleepingMode2D : uint8_t
{
    kBodyNeverSleep = 0,
    kBodyStartAwake = 1,
    kBodyStartAsleep = 2,
};

enum BodyCollisionDetection2D : uint8_t
{
    kBodyDiscrete = 0,
    kBodyContinuous = 1,
};

class Rigidbody2D : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Rigidbody2D;

    explicit Rigidbody2D(MemoryLabel label);
    ~Rigidbody2D() override;

    DECLARE_OBJECT_SERIALIZE(Rigidbody2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void PostLoad(int32_t mode) override;
    void Deactivate(int32_t operation) override;

    static void InitializeClass();

    void CreateBody();
    void DestroyBody();
    // Rebuilds the active, enabled colliders of the game object and its children onto this
    // body, without exit reports.
    void ReattachColliders();
    b2Body* GetBody() const { return m_Body; }
    bool IsBodyActive() const;
    bool IsSleeping() const;

    void SetMass(float mass);
    float GetMass() const { return m_Mass; }
    void SetDrag(float drag);
    float GetDrag() const { return m_LinearDrag; }
    void SetAngularDrag(float drag);
    float GetAngularDrag() const { return m_AngularDrag; }
    void SetGravityScale(float scale);
    float GetGravityScale() const { return m_GravityScale; }
    void SetIsKinematic(bool kinematic);
    bool GetIsKinematic() const { return m_IsKinematic; }
    void SetFixedAngle(bool fixedAngle);
    bool GetFixedAngle() const { return m_FixedAngle; }
    void SetInterpolation(uint8_t mode);
    uint8_t GetInterpolation() const { return m_Interpolate; }
    void SetSleepMode(uint8_t mode);
    uint8_t GetSleepMode() const { return m_SleepingMode; }
    void SetCollisionDetectionMode(uint8_t mode);
    uint8_t GetCollisionDetectionMode() const { return m_CollisionDetection; }

    // Without a body: the getters answer zero values (the position and rotation the
    // Transform's), the setters do nothing.
    Vector2f GetPosition() const;
    void SetPosition(const Vector2f& position);
    float GetRotation() const;
    void SetRotation(float degrees);
    Vector2f GetVelocity() const;
    void SetVelocity(const Vector2f& velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vector2f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector2f& center);
    float GetInertia() const;
    void SetInertia(float inertia);

    // Moves the body to the target (angle in degrees) within the next fixed step.
    void MovePosition(const Vector2f& target);
    void MoveRotation(float degrees);
    void FinishMovePosition();
    void FinishMoveRotation();

    // Replaces Box2D's mass recomputation: the body's mass is always m_Mass.
    void ComputeMassData();

    // The fixed step's and the frame update's view of the body.
    Vector3f GetBodyPosition() const;
    Quaternionf GetBodyRotation() const;
    void CapturePreviousPose();
    void ResetBodyAfterInvalidPose();

    void OnTransformChanged(int32_t flags);
    void OnAnimatorMoveBuiltin(AnimatorMoveRecord& record);

private:
    friend class Physics2DManager;

    b2Body* m_Body = nullptr;
    BodyListNode2D m_InterpolationNode;
    Vector3f m_PreviousPosition{0.0f, 0.0f, 0.0f};
    Quaternionf m_PreviousRotation = Quaternionf::identity;
    Vector3f m_LastWrittenPosition{0.0f, 0.0f, 0.0f};
    Vector2f m_SavedVelocity{0.0f, 0.0f};
    float m_SavedAngularVelocity = 0.0f;
    uint8_t m_WritingTransform = 0;
    uint8_t m_HasPreviousPose = 0;
    uint8_t m_MovePositionPending = 0;
    uint8_t m_MoveRotationPending = 0;
    BodyListNode2D m_DepthNode;
    Vector2f m_CenterOfMass{0.0f, 0.0f};
    float m_Inertia = 1.0f;
    uint8_t m_HasCenterOfMass = 0;
    uint8_t m_HasInertia = 0;

    float m_Mass = 1.0f;
    float m_LinearDrag = 0.0f;
    float m_AngularDrag = 0.05f;
    float m_GravityScale = 1.0f;
    bool m_FixedAngle = false;
    bool m_IsKinematic = false;
    uint8_t m_Interpolate = kBodyInterpolationNone;
    uint8_t m_SleepingMode = kBodyStartAwake;
    uint8_t m_CollisionDetection = kBodyDiscrete;
};
