#pragma once

// What shaders ask of the materials above them when parsed forms change (a failed program
// replaced by the error shader, a device reset). A hook table (Runtime/Core/Interfaces/
// HookSlot.h). Owner: the materials (Material.cpp, installed with the shader asset
// classes). Empty entries: no material keeps anything to forget or refresh. Main thread.

#include "Runtime/Core/Interfaces/HookSlot.h"

struct ShaderMaterialHooks
{
    // Every loaded material forgets its cached pass data.
    void (*clearCachedPassData)() = nullptr;
    // Every loaded material recomputes its state keys.
    void (*updateStateHashes)() = nullptr;
};
