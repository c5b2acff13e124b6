#pragma once

// A box collision shape: full edge lengths and a local centre, scaled by the transform's
// world scale. Main thread.

#include "Runtime/Physics/PrimitiveCollider.h"

class BoxCollider final : public PrimitiveCollider
{
public:
    static constexpr int32_t kClassID = ClassID::BoxCollider;

    explicit BoxCollider(MemoryLabel label) : PrimitiveCollider(label) {}

    // Stored (version 2): m_Size, m_Center.
    DECLARE_OBJECT_SERIALIZE(BoxCollider)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    // Fits the box to the game object's local bounds (size 2 x extents, centre), else unit size.
    void ResetWithScripts() override;
    void PostLoad(int32_t mode) override;

    Vector3f GetSize() const { return m_Size; }
    // Updates a live shape in place.
    void SetSize(const Vector3f& size);
    // Per axis |size x world scale x 0.5|.
    Vector3f GetGlobalExtents() const;

protected:
    void Create() override;
    void ScaleChanged() override;
    PhysKit::CCDSkeleton* CreateCCDSkeleton(float scale) override;

private:
    Vector3f m_Size = Vector3f(0.0f, 0.0f, 0.0f);
};
