#pragma once

// What drawing a pass asks of the scene above the shaders: the scene's fog mode, which a
// pass with fog mode -1 follows, and, for grab passes, the camera that is rendering. A hook
// table (Runtime/Core/Interfaces/HookSlot.h). Owner: the cameras (InstallGraphicsClasses): the
// fog mode the render settings pushed, and the render manager's current camera. Empty entries
// answer no fog and no camera (a grab pass then grabs nothing). Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"

// The rendering camera as a grab pass needs it.
struct GrabCamera
{
    // The pixel viewport (Camera::GetScreenViewportRect with the flag set).
    float viewportWidth = 0.0f;
    float viewportHeight = 0.0f;
    // The current rendering rectangle in whole pixels: the whole intermediate texture when
    // the camera renders into one, else its pixel viewport.
    RectInt renderingRect;
    Matrix4x4f projection;
    // HDR rendering is in effect for the camera.
    bool hdr = false;
};

struct ShaderSceneHooks
{
    // 0 off, 1 linear, 2 exponential, 3 exponential squared.
    int32_t (*getSceneFogMode)() = nullptr;
    // False when no camera is rendering; else fills `camera`.
    bool (*getCurrentCamera)(GrabCamera& camera) = nullptr;
};
