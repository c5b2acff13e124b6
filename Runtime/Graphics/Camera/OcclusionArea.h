#pragma once

// A box of the level where cameras may be (class ID 192): data for baking occlusion and for
// scripts; it has no effect on culling at run time. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Serialize/VectorTransfer.h"

class OcclusionArea : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::OcclusionArea;

    explicit OcclusionArea(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(OcclusionArea)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;

    const Vector3f& GetSize() const { return m_Size; }
    void SetSize(const Vector3f& size) { m_Size = size; }
    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center) { m_Center = center; }
    bool GetIsViewVolume() const { return m_IsViewVolume; }
    void SetIsViewVolume(bool viewVolume) { m_IsViewVolume = viewVolume; }

private:
    // Zero until Reset gives the unit box.
    Vector3f m_Size = Vector3f::zero;
    Vector3f m_Center = Vector3f::zero;
    bool m_IsViewVolume = true;
};

template <class TransferFunction> void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.SetVersion(2);
    TRANSFER(m_Size);
    TRANSFER(m_Center);
    TRANSFER(m_IsViewVolume);
    transfer.Align();
}
