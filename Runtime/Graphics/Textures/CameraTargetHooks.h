#pragma once

// What the render textures, their pool and the immediate mesh draws ask of the cameras above
// them: the size of the camera being rendered, which screen-relative temporary textures take,
// the screen's viewport when the back buffer becomes the target again, and the current
// camera's world-to-camera matrix, the view of a mesh drawn now. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the cameras (InstallGraphicsClasses, over the
// render manager's current camera). An empty entry: no camera is being rendered (a
// screen-relative temporary texture is refused), binding the back buffer leaves the viewport
// as it is, and a mesh drawn now keeps the device's view matrix. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Matrix4x4.h"

struct CameraTargetHooks
{
    // The current camera's screen viewport in whole pixels; false when no camera is being
    // rendered.
    bool (*getCurrentCameraPixelSize)(int32_t& width, int32_t& height) = nullptr;
    // Sets the render manager's window rectangle, converted for the screen, as the device's
    // viewport.
    void (*setWindowViewport)() = nullptr;
    // The current camera's world-to-camera matrix; false when the render manager has no
    // current camera.
    bool (*getCurrentCameraWorldToCamera)(Matrix4x4f& matrix) = nullptr;
};
