#pragma once

// The surface of 2D colliders' fixtures: friction in [0, 100000], bounciness in [0, 1].
// Colliders read it when they build their fixtures, so a change reaches only fixtures built
// after it. Main thread.

#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class PhysicsMaterial2D : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::PhysicsMaterial2D;

    explicit PhysicsMaterial2D(MemoryLabel label) : NamedObject(label) {}

    DECLARE_OBJECT_SERIALIZE(PhysicsMaterial2D)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void CheckConsistency() override;

    float GetFriction() const { return friction; }
    float GetBounciness() const { return bounciness; }
    void SetFriction(float value);
    void SetBounciness(float value);

private:
    float friction = 0.4f;
    float bounciness = 0.0f;
};
