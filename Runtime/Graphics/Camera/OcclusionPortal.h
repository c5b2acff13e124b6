#pragma once

// A door or opening that the level's baked occlusion data knows as a gate (class ID 41):
// while the portal is closed on an active game object, the occlusion kit treats the opening
// as opaque. The renderer scene binds each portal named in the scene settings to its gate
// when it binds the data, and from then on every change of the open flag, every activation
// and every deactivation reaches the gate's bit at once. Main thread.
//
// InstallOcclusionClasses fills in both occlusion classes and installs
// OcclusionBindingHooks, through which the renderer scene resolves the renderers and
// portals its occlusion tables name.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Serialize/VectorTransfer.h"

class OcclusionPortal : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::OcclusionPortal;

    explicit OcclusionPortal(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(OcclusionPortal)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void Deactivate(int32_t operation) override;

    bool GetOpen() const { return m_Open; }
    // Stores the flag and, while bound, pushes IsGateOpen into the gate.
    void SetOpen(bool open);
    // What the gate receives: closed only for a closed portal on an active game object.
    bool IsGateOpen() const;
    // -1 while unbound; written by the renderer scene when it binds the occlusion data.
    int32_t GetGateIndex() const { return m_GateIndex; }
    void SetGateIndex(int32_t gate) { m_GateIndex = gate; }

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetSize() const { return m_Size; }

private:
    void PushGateState(bool open) const;

    Vector3f m_Center = Vector3f::zero;
    Vector3f m_Size = Vector3f(1.0f, 1.0f, 1.0f);
    int32_t m_GateIndex = -1;
    bool m_Open = true;
};

template <class TransferFunction> void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TRANSFER(m_Open);
    transfer.Align();
    TRANSFER(m_Center);
    TRANSFER(m_Size);
}

void InstallOcclusionClasses();
