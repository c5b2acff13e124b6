#pragma once

// What a camera asks of the frame that renders it (RenderPaths/CameraFrame.h): to let go of
// the storage it keeps for the camera (the render loop with its image filters, the depth
// textures) when the camera is destroyed. A hook table (Runtime/Core/Interfaces/HookSlot.h);
// its owner: the render paths (InstallRenderPaths, the "Render paths" row). With the entry
// empty no frame keeps anything for cameras, and nothing is let go. Main thread.

#include "Runtime/Core/Interfaces/HookSlot.h"

class Camera;

struct CameraFrameHooks
{
    void (*releaseCamera)(Camera& camera) = nullptr;
};
