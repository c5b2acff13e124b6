#pragma once

// What a super-size screenshot changes for its sub-frames and puts back afterwards: the
// cameras' projection and normalized viewport, the textures' mip bias and the anisotropic
// filtering limits. Cameras are named by instance ID; an entry that names a camera answers
// false when it no longer exists. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner:
// the player engine's graphics-state row (Runtime/Player/Engine/GraphicsStateSetup.h), which
// gathers the texture and anisotropy entries now and the camera entries once cameras have
// them. An empty entry answers false or does nothing, so a capture without them renders every
// sub-frame unchanged. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Camera/RenderManager.h"

class Object;

struct ScreenshotCaptureHooks
{
    bool (*getNormalizedViewportRect)(int32_t camera, Rectf& rect) = nullptr;
    bool (*setNormalizedViewportRect)(int32_t camera, const Rectf& rect) = nullptr;
    // Projection and aspect back to automatic, to be recomputed.
    bool (*resetProjectionAndAspect)(int32_t camera) = nullptr;
    bool (*getScreenViewportRect)(int32_t camera, Rectf& rect) = nullptr;
    bool (*isOrthographic)(int32_t camera) = nullptr;
    bool (*getProjectionMatrix)(int32_t camera, Matrix4x4f& matrix) = nullptr;
    bool (*setProjectionMatrix)(int32_t camera, const Matrix4x4f& matrix) = nullptr;

    void (*getAnisoLimits)(int32_t& minimum, int32_t& maximum) = nullptr;
    void (*setAnisoLimits)(int32_t minimum, int32_t maximum) = nullptr;

    // For every live texture (an object derived from Texture).
    float (*getMipBias)(Object& texture) = nullptr;
    bool (*hasMipMap)(Object& texture) = nullptr;
    // Sets the bias and applies the texture's settings.
    void (*setMipBias)(Object& texture, float bias) = nullptr;
};
