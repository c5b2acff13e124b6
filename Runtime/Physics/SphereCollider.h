#pragma once

// A sphere collision shape: a radius and a local centre; the largest world-scale axis
// scales the radius. Main thread.

#include "Runtime/Physics/PrimitiveCollider.h"

class SphereCollider final : public PrimitiveCollider
{
public:
    static constexpr int32_t kClassID = ClassID::SphereCollider;

    explicit SphereCollider(MemoryLabel label) : PrimitiveCollider(label) {}

    // Stored (version 2): m_Radius, m_Center.
    DECLARE_OBJECT_SERIALIZE(SphereCollider)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the sphere to the game object's local bounds (largest extent), else radius 0.5.
    void ResetWithScripts() override;
    void PostLoad(int32_t mode) override;
    // The transformed centre and the scaled radius on every axis.
    AABB GetBounds() const override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    // max(1e-5, |radius x largest |world scale||).
    float GetGlobalRadius() const;

protected:
    void Create() override;
    void ScaleChanged() override;
    PhysKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

private:
    float m_Radius = 0.5f;
};
