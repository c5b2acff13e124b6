#pragma once

// A joint that keeps the distance between its two anchors between a minimum and a maximum,
// with a spring and damper. The kit joint is the kit's distance joint; every setting goes to
// it by a descriptor reload.

#include "Runtime/Physics/Joints/Joint.h"

class SpringJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID::SpringJoint;

    explicit SpringJoint(MemoryLabel label) : Joint(label) {}
    ~SpringJoint() override = default;

    // Stored without m_Axis.
    DECLARE_OBJECT_SERIALIZE(SpringJoint)
    int32_t GetClassID() const override { return kClassID; }
    // Also: minimum 0, maximum 0.5, spring 2, damper 0.2.
    void Reset() override;
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyFrames(int flags) override;

    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring);
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);

private:
    // The smaller of the two distances is the kit's minimum.
    void WriteDistances(PhysKit::DistanceJointDesc& desc) const;
    // Reads the live descriptor, changes it, loads it.
    template <class Change> void Reload(Change change);

    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Spring = 0.0f;
    float m_Damper = 0.0f;
};
