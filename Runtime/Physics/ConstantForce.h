#pragma once

// A behaviour that pushes its game object's rigid body with the same world force,
// body-relative force, world torque and body-relative torque every fixed step (force mode 0,
// each with a wake-up; a kinematic body ignores them). Without a body it logs an error every
// step and stays registered, so that a body added later is found. Main thread.

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Behaviour.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class ConstantForce final : public Behaviour
{
public:
    static constexpr int32_t kClassID = ClassID::ConstantForce;

    explicit ConstantForce(MemoryLabel label);
    ~ConstantForce() override;

    // Stored: m_Force, m_RelativeForce, m_Torque, m_RelativeTorque.
    DECLARE_OBJECT_SERIALIZE(ConstantForce)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void FixedUpdate() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Read and written as they are; a change acts at the next fixed step.
    Vector3f GetForce() const { return m_Force; }
    void SetForce(const Vector3f& force) { m_Force = force; }
    Vector3f GetRelativeForce() const { return m_RelativeForce; }
    void SetRelativeForce(const Vector3f& force) { m_RelativeForce = force; }
    Vector3f GetTorque() const { return m_Torque; }
    void SetTorque(const Vector3f& torque) { m_Torque = torque; }
    Vector3f GetRelativeTorque() const { return m_RelativeTorque; }
    void SetRelativeTorque(const Vector3f& torque) { m_RelativeTorque = torque; }

private:
    Vector3f m_Force = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RelativeForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Torque = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
    BehaviourListNode m_FixedUpdateNode;
};
