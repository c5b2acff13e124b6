#pragma once

// The component that marks light-probe placements for the baking tools (class ID 220, a
// Behaviour). In the player it has no data and joins no manager; it is created enabled.
// Main thread.

#include "Runtime/Core/Objects/Scene/Behaviour.h"

class LightProbeGroup : public Behaviour
{
public:
    explicit LightProbeGroup(MemoryLabel label) : Behaviour(label) {}

    int32_t GetClassID() const override { return ClassID::LightProbeGroup; }
    void AddToManager() override {}
    void RemoveFromManager() override {}
};
