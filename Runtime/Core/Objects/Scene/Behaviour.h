#pragma once

// The abstract base of components that can be switched on and off and may take part in
// the per-frame updates. A behaviour is registered with its update managers exactly while
// it is enabled and its game object is active in the hierarchy; the concrete class decides
// which managers (AddToManager, RemoveFromManager). Main thread.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"

class Behaviour;
// A behaviour's link into one update manager's queue; its owner is the behaviour called.
using BehaviourListNode = ListNode<Behaviour>;

class Behaviour : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Behaviour;

    explicit Behaviour(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(Behaviour)

    // The component's post-load, then the registration follows the active state.
    void PostLoad(int32_t mode) override;
    int32_t GetClassID() const override { return kClassID; }
    void Deactivate(int32_t operation) override;

    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void SetEnabled(bool enabled);
    // Each concrete class joins and leaves the managers it uses.
    virtual void AddToManager() = 0;
    virtual void RemoveFromManager() = 0;

    bool GetEnabled() const { return m_Enabled != 0; }
    bool IsAddedToManager() const { return m_IsAddedToManager; }
    // Registers or unregisters so that the behaviour is registered exactly while enabled
    // and active. The flag changes before the manager call.
    void UpdateEnabledState(bool active);

private:
    // A behaviour is enabled from the start, whoever makes it; a loaded one takes its stored byte.
    uint8_t m_Enabled = 1;
    bool m_IsAddedToManager = false;
};

template <class TransferFunction> void Behaviour::Transfer(TransferFunction& transfer)
{
    // 0x101: a byte that holds a truth value (0x100), plus 0x1 carried for tools.
    constexpr TransferMetaFlags kEnabledMetaFlags = 0x101;
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kEnabledMetaFlags);
    transfer.Align();
}
