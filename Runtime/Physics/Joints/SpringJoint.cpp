/*
 * Maps the spring settings onto the kit's distance joint. Create writes all of them into one
 * descriptor and leaves bodies, frames and break limits to the base, while each setter stores its
 * value and passes it through Reload, which does nothing until a kit joint exists.
 */
#include "Runtime/Physics/Joints/SpringJoint.h"

#include <algorithm>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Physics/Joints/JointTransfer.h"
#include "Runtime/Physics/Rigidbody.h"

IMPLEMENT_OBJECT_SERIALIZE(SpringJoint)

template <class TransferFunction> void SpringJoint::Transfer(TransferFunction& transfer)
{
    TransferHead(transfer, kHeadWithoutAxis);
    transfer.Transfer(m_Spring, "m_Spring", 0x800);
    transfer.Transfer(m_Damper, "m_Damper", 0x800);
    transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
    TransferTail(transfer);
}

void SpringJoint::Reset()
{
    Joint::Reset();
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

// The members keep what was set, even when crossed: a minimum of 3 and a maximum of 1 reach the
// kit as 1 and 3.
void SpringJoint::WriteDistances(PhysKit::DistanceJointDesc& desc) const
{
    desc.minDistance = std::min(m_MinDistance, m_MaxDistance);
    desc.maxDistance = std::max(m_MinDistance, m_MaxDistance);
}

void SpringJoint::Create()
{
    PhysKit::DistanceJointDesc desc;
    // Has to come before the settings are written, or it would overwrite them. It also brings in
    // the actors and frames that SetupJointDescriptor compares and keeps.
    ReadSimulatingDescriptor(desc);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    WriteDistances(desc);
    desc.flags |=
        PhysKit::kDistanceMaxEnabled | PhysKit::kDistanceMinEnabled | PhysKit::kDistanceSpringEnabled;
    CreateOrLoad(desc);
}

void SpringJoint::ApplyFrames(int flags)
{
    ApplyFramesAs<PhysKit::DistanceJointDesc>(flags);
}

void SpringJoint::SetEnableCollision(bool enable)
{
    SetEnableCollisionAs<PhysKit::DistanceJointDesc>(enable);
}

// Starting from the live descriptor keeps every field that change does not touch.
template <class Change> void SpringJoint::Reload(Change change)
{
    if (m_KitJoint == nullptr)
        return;
    PhysKit::DistanceJointDesc desc;
    SaveKitDescriptor(*m_KitJoint, desc);
    change(desc);
    LoadKitDescriptor(*m_KitJoint, desc);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    Reload([this](PhysKit::DistanceJointDesc& desc) { desc.spring.spring = m_Spring; });
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    Reload([this](PhysKit::DistanceJointDesc& desc) { desc.spring.damper = m_Damper; });
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    // Writes both distances, as the new value may change which of them is the smaller.
    Reload([this](PhysKit::DistanceJointDesc& desc) { WriteDistances(desc); });
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    Reload([this](PhysKit::DistanceJointDesc& desc) { WriteDistances(desc); });
}
