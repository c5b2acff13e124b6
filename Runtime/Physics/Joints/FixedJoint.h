#pragma once

// A joint with no freedom: the body is welded to its connected body or to the world where
// it is. The kit joint is the kit's six-degree joint with every motion locked.

#include "Runtime/Physics/Joints/Joint.h"

class FixedJoint final : public Joint
{
public:
    static constexpr int32_t kClassID = ClassID::FixedJoint;

    explicit FixedJoint(MemoryLabel label) : Joint(label) {}
    ~FixedJoint() override = default;

    // Stored: the connected body and the common tail only.
    DECLARE_OBJECT_SERIALIZE(FixedJoint)
    int32_t GetClassID() const override { return kClassID; }
    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyFrames(int flags) override;
};
