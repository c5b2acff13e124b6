#pragma once

// An obsolete component (class ID 17) with nothing of its own: old data may still hold one,
// so it loads, stores and clones as a bare component.

#include "Runtime/Core/Objects/Scene/Component.h"

class Pipeline : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::Pipeline;

    explicit Pipeline(MemoryLabel label) : Component(label) {}
    DECLARE_OBJECT_SERIALIZE(Pipeline)
    int32_t GetClassID() const override { return kClassID; }
};

template <class TransferFunction> void Pipeline::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
}
