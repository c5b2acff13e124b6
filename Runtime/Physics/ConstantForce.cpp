/*
 * Registers a list node with the fixed-step manager while the behaviour is active there, and on
 * each step hands four stored vectors to the rigid body on the same game object.
 */
#include "Runtime/Physics/ConstantForce.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/VectorTransfer.h"

IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

ConstantForce::ConstantForce(MemoryLabel label) : Behaviour(label), m_FixedUpdateNode(this) {}

ConstantForce::~ConstantForce()
{
    // The node is a member, so it must leave the manager's list before its memory goes.
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
}

template <class TransferFunction> void ConstantForce::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force", 0);
    transfer.Transfer(m_RelativeForce, "m_RelativeForce", 0);
    transfer.Transfer(m_Torque, "m_Torque", 0);
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque", 0);
}

void ConstantForce::Reset()
{
    Behaviour::Reset();
    // Zero vectors add no push, so a reset component has no effect until a value is set.
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::FixedUpdate()
{
    GameObject* gameObject = GetGameObjectOrNull();
    auto* body = gameObject != nullptr ? gameObject->QueryComponent<Rigidbody>() : nullptr;
    if (body == nullptr)
    {
        ErrorStringObject("ConstantForce requires a Rigidbody component, but non is present.",
                          GetInstanceID());
        return;
    }
    // World and relative parts add up: on an unrotated body, a force and a relative force of (0,
    // 1, 0) push with 2 along y.
    body->AddForce(m_Force, PhysKit::kForceModeForce);
    body->AddRelativeForce(m_RelativeForce, PhysKit::kForceModeForce);
    body->AddTorque(m_Torque, PhysKit::kForceModeForce);
    body->AddRelativeTorque(m_RelativeTorque, PhysKit::kForceModeForce);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::RemoveFromManager()
{
    BaseBehaviourManager::RemoveBehaviour(m_FixedUpdateNode);
}
