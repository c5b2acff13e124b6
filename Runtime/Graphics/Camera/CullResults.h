#pragma once

// One camera's culling output, made empty by the caller of a cull, filled by the cull, read
// by the render and released; nothing survives into the next frame. For now it only says
// whether the cull ran; the visible nodes and lights join it with culling.

#include <cstdint>

// Render flags of Camera::Render.
enum CameraRenderFlags : int32_t
{
    // Render also when the camera is disabled.
    kRenderFlagOnDemand = 1,
    // Set the render target and the viewport (every render of a camera).
    kRenderFlagSetRenderTarget = 2,
    // A replacement shader renders: no "OnPreRender" or "OnPostRender".
    kRenderFlagReplacementShader = 32,
};

struct CullResults
{
    bool isCulled = false;
};
