#pragma once

// A capsule collision shape: radius, total height (caps included), the axis it lies along
// (0 X, 1 Y, 2 Z) and a local centre. The X and Z world scales size the radius and the Y
// scale the height, whatever the direction. Main thread.

#include "Runtime/Physics/PrimitiveCollider.h"

class CapsuleCollider final : public PrimitiveCollider
{
public:
    static constexpr int32_t kClassID = ClassID::CapsuleCollider;

    explicit CapsuleCollider(MemoryLabel label) : PrimitiveCollider(label) {}

    // Stored (version 1): m_Radius, m_Height, m_Direction, m_Center.
    DECLARE_OBJECT_SERIALIZE(CapsuleCollider)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the capsule to the local bounds (radius max(x, z), height 2y), else r 0.5, h 1.
    void ResetWithScripts() override;
    void PostLoad(int32_t mode) override;
    // The box of the rotated segment between the cap centres, plus the radius.
    AABB GetBounds() const override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int32_t GetDirection() const { return m_Direction; }
    void SetDirection(int32_t direction);
    // The kit's radius and cylinder height.
    void GetGlobalRadiusAndHeight(float& radius, float& height) const;
    // The kit's radius (radius x the larger of |s.x|, |s.z|) and cylinder height (|height x
    // s.y| less both caps) of a capsule standing along Y at world scale s, each at least 1e-5.
    static void ScaledCapsuleSize(float radius, float height, const Vector3f& scale, float& kitRadius,
                                  float& kitHeight);
    // The rotation that lays the kit's Y-axis capsule along the direction.
    static Quaternionf DirectionRotation(int32_t direction);

protected:
    void Create() override;
    void ScaleChanged() override;
    void SyncStaticPose() override;
    PhysKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int32_t m_Direction = 1;
};
