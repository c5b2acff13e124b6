#pragma once

// What a grab pass asks of the render textures above the shaders: temporary textures from
// the pool, the copy of the current target into one, and binding one as a global texture
// property. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the render textures
// (not installed yet). With empty entries the pool gives nothing, so nothing is grabbed.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class RenderTexture;
class TexEnv;

// Formats of a grab's texture: the device's default and default HDR render-texture formats.
constexpr int32_t kGrabTextureFormatDefault = 7;
constexpr int32_t kGrabTextureFormatDefaultHDR = 9;

struct GrabTextureHooks
{
    // The active render texture's size; false when the back buffer is the target.
    bool (*getActiveTextureSize)(int32_t& width, int32_t& height) = nullptr;
    // RenderTexturePool::GetTemporary (width, height, depth argument, format, flags,
    // read-write mode, anti-aliasing); null when the pool has none.
    RenderTexture* (*getTemporary)(int32_t width, int32_t height, int32_t depth, int32_t format,
                                   uint32_t flags, int32_t readWrite, int32_t antiAliasing) = nullptr;
    void (*releaseTemporary)(RenderTexture* texture) = nullptr;
    // RenderTexture::GrabPixels, then CorrectVerticalTexelSize (false).
    void (*grabPixels)(RenderTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) = nullptr;
    // Sets bilinear filtering and binds the texture as the global texture property `name`:
    // that property's environment.
    TexEnv* (*bindGlobalTexture)(RenderTexture* texture, int32_t name) = nullptr;
};
