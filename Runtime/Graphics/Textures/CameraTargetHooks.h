#pragma once

// What the render textures and their pool ask of the cameras above them: the size of the
// camera being rendered, which screen-relative temporary textures take, and the screen's
// viewport when the back buffer becomes the target again. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the cameras' render manager (not installed
// yet). An empty entry: no camera is being rendered (a screen-relative temporary texture is
// refused), and binding the back buffer leaves the viewport as it is. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

struct CameraTargetHooks
{
    // The current camera's screen viewport in whole pixels; false when no camera is being
    // rendered.
    bool (*getCurrentCameraPixelSize)(int32_t& width, int32_t& height) = nullptr;
    // Sets the render manager's window rectangle, converted for the screen, as the device's
    // viewport.
    void (*setWindowViewport)() = nullptr;
};
