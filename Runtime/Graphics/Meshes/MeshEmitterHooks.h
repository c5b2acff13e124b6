#pragma once

// What the mesh filter asks of the particle subsystem above it: the mesh of a mesh particle
// emitter (class 87 or derived), so the filter can keep it in step with its own. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the particles. An empty entry: the filter reads
// the emitter's mesh as none and does not set it. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Component;

struct MeshEmitterHooks
{
    // The emitter's mesh (an instance ID), 0 for none.
    int32_t (*getMesh)(Component& emitter) = nullptr;
    void (*setMesh)(Component& emitter, int32_t mesh) = nullptr;
};
