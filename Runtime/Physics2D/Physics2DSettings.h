#pragma once

// The project-wide settings of 2D physics (manager-context index 16): world gravity, the
// default material, the solver's iteration counts and tuning values, two switches of the
// queries and contact delivery, and the 32 x 32 layer collision matrix. It pushes gravity
// into the world and the tuning values into the module's tuning record. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/VectorTransfer.h"

class PhysicsMaterial2D;

// The solver values the settings convert (angles in radians). Box2D's library here compiles
// its tuning in, so of these only the velocity threshold reaches the solver (as each
// fixture's restitution threshold); the record keeps all of them for the module and tests.
// A body moves at most 2 units and turns at most 90 degrees in one step, whatever the
// settings ask; the first tuning written while the world exists logs once what the library
// holds back.
struct Box2DTuning
{
    float velocityThreshold = 1.0f;
    float maxLinearCorrection = 0.2f;
    float maxAngularCorrection = 8.0f * 0.017453292f;
    float maxTranslation = 100.0f;
    float maxTranslationSquared = 10000.0f;
    float maxRotation = 360.0f * 0.017453292f;
    float maxRotationSquared = (360.0f * 0.017453292f) * (360.0f * 0.017453292f);
    float baumgarte = 0.2f;
    float toiBaugarte = 0.75f;
    float timeToSleep = 0.5f;
    float linearSleepTolerance = 0.01f;
    float angularSleepTolerance = 2.0f * 0.017453292f;
};

const Box2DTuning& GetBox2DTuning();

class Physics2DSettings : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = ClassID::Physics2DSettings;
    static constexpr int32_t kLayerCount = 32;

    explicit Physics2DSettings(MemoryLabel label);

    DECLARE_OBJECT_SERIALIZE(Physics2DSettings)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;
    void PostLoad(int32_t mode) override;

    // Stores the gravity and pushes it into the world, waking the dynamic bodies that feel
    // it unless it is zero.
    void SetGravity(const Vector2f& gravity);
    const Vector2f& GetGravity() const { return m_Gravity; }
    void ApplyGravity() const;

    // Counts below 1 are stored as 1.
    void SetVelocityIterations(int32_t iterations);
    void SetPositionIterations(int32_t iterations);
    int32_t GetVelocityIterations() const { return m_VelocityIterations; }
    int32_t GetPositionIterations() const { return m_PositionIterations; }

    // Each clamped to [0.0001, 1000000], then the tuning record is written.
    void SetVelocityThreshold(float value);
    void SetMaxLinearCorrection(float value);
    void SetMaxAngularCorrection(float value);
    void SetMaxTranslationSpeed(float value);
    void SetMaxRotationSpeed(float value);
    void SetBaumgarteScale(float value);
    void SetBaumgarteTimeOfImpactScale(float value);
    void SetTimeToSleep(float value);
    void SetLinearSleepTolerance(float value);
    void SetAngularSleepTolerance(float value);
    float GetVelocityThreshold() const { return m_VelocityThreshold; }
    float GetMaxLinearCorrection() const { return m_MaxLinearCorrection; }
    float GetMaxAngularCorrection() const { return m_MaxAngularCorrection; }
    float GetMaxTranslationSpeed() const { return m_MaxTranslationSpeed; }
    float GetMaxRotationSpeed() const { return m_MaxRotationSpeed; }
    float GetBaumgarteScale() const { return m_BaumgarteScale; }
    float GetBaumgarteTimeOfImpactScale() const { return m_BaumgarteTimeOfImpactScale; }
    float GetTimeToSleep() const { return m_TimeToSleep; }
    float GetLinearSleepTolerance() const { return m_LinearSleepTolerance; }
    float GetAngularSleepTolerance() const { return m_AngularSleepTolerance; }

    bool m_RaycastsHitTriggers = true;
    bool m_DeleteStopsCallbacks = true;

    PPtr<PhysicsMaterial2D> GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(PPtr<PhysicsMaterial2D> material) { m_DefaultMaterial = material; }

    // Layers outside 0..31 are logged; the setter then changes nothing, the query is false.
    void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore);
    bool GetIgnoreLayerCollision(int32_t layer1, int32_t layer2) const;
    // Word i bit j set: layers i and j collide.
    uint32_t GetLayerCollisionMask(int32_t layer) const { return m_LayerCollisionMatrix[layer]; }

private:
    void ApplyTuning() const;

    Vector2f m_Gravity{0.0f, -9.81f};
    PPtr<PhysicsMaterial2D> m_DefaultMaterial;
    int32_t m_VelocityIterations = 8;
    int32_t m_PositionIterations = 3;
    float m_VelocityThreshold = 1.0f;
    float m_MaxLinearCorrection = 0.2f;
    float m_MaxAngularCorrection = 8.0f;
    float m_MaxTranslationSpeed = 100.0f;
    float m_MaxRotationSpeed = 360.0f;
    float m_BaumgarteScale = 0.2f;
    float m_BaumgarteTimeOfImpactScale = 0.75f;
    float m_TimeToSleep = 0.5f;
    float m_LinearSleepTolerance = 0.01f;
    float m_AngularSleepTolerance = 2.0f;
    dynamic_array<uint32_t> m_LayerCollisionMatrix{kMemDynamicArray};
};

// The settings from the manager context; null before they exist.
Physics2DSettings* GetPhysics2DSettings();
