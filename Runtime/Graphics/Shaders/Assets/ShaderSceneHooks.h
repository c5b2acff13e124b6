#pragma once

// What drawing a pass asks of the scene above the shaders: the scene's fog mode (render
// settings: 0 off, 1 linear, 2 exponential, 3 exponential squared), which a pass with fog
// mode -1 follows. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the render
// settings of the cameras (not installed yet). An empty entry answers 0, no fog. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

struct ShaderSceneHooks
{
    int32_t (*getSceneFogMode)() = nullptr;
};
