#pragma once

// What a camera asks of the frame that renders it (RenderPaths/CameraFrame.h): to let go of
// the storage it keeps for the camera (the render loop with its image filters, the depth
// textures) when the camera is destroyed, and to render it now, on demand
// (Camera::RenderOnDemand, for the subsystems that draw into textures of their own). A hook table
// (Runtime/Core/Interfaces/HookSlot.h); its owner: the render paths (InstallRenderPaths, the "Render paths"
// row). With releaseCamera empty no frame keeps anything for cameras, and nothing is let go; with
// renderOnDemand empty nothing is rendered. Main thread.

#include "Runtime/Core/Interfaces/HookSlot.h"

class Camera;

struct CameraFrameHooks
{
    void (*releaseCamera)(Camera& camera) = nullptr;
    // Culls and renders the camera into its target as a script's Camera.Render does, also
    // inside another camera's cull. keepCurrent leaves the camera current and the device's
    // target and viewport as the render leaves them (for immediate draws after it); else
    // the current camera is put back.
    void (*renderOnDemand)(Camera& camera, bool keepCurrent) = nullptr;
};
