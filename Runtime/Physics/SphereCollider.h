#pragma once

// A sphere collision shape: a radius and a local centre; the largest world-scale axis
// scales the radius. Main thread.

#include "Runtime/Physics/Collider.h"

class SphereCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID::SphereCollider;

    explicit SphereCollider(MemoryLabel label) : Collider(label) {}

    // Stored (version 2): m_Radius, m_Center.
    DECLARE_OBJECT_SERIALIZE(SphereCollider)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the sphere to the game object's local bounds (largest extent), else radius 0.5.
    void ResetWithScripts() override;
    void PostLoad(int32_t mode) override;
    void TransformChanged(int32_t mask) override;
    // The transformed centre and the scaled radius on every axis.
    AABB GetBounds() const override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // max(1e-5, |radius x largest |world scale||).
    float GetGlobalRadius() const;

protected:
    void Create() override;
    void ScaleChanged() override;
    void SyncStaticPose() override { SetGlobalPoseWithCenter(m_Center); }
    PhysKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

private:
    float m_Radius = 0.5f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
