#pragma once

// The soft-shadow blur of a screen-space shadow texture, and what it derives from the
// device, the quality level, the viewport and the light: whether it runs, how far its eight
// taps reach and the depth fade it hands the blur shader. The blur materials are made from
// the built-in shaders on first use and kept for the process. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

class RenderTexture;

constexpr int32_t kShadowBlurTapCount = 8;
// The rotated blur shader spreads its taps by this much less.
constexpr float kRotatedBlurSoftnessScale = 0.8f;

// The device blurs (not the ES 2.0 device), the quality level has soft shadows and a shadow
// distance above 0.
bool SoftShadowBlurAllowed();
// The viewport's area in 640 x 480 screens, at least 1 and at most 2.
float GetShadowBlurResolutionFactor(float viewportWidth, float viewportHeight);
// The tap offsets in texels of the source (its texel size), for the light's softness.
void ComputeShadowBlurOffsets(float softness, bool rotated, float resolutionFactor, const Vector2f& texelSize,
                              Vector4f offsets[kShadowBlurTapCount]);
// (0.2 / far, 4 softnessFade / far, 0, 0); written to the global sheet as "vexel_ShadowBlurParams"
// when one exists.
Vector4f SetShadowBlurParams(float cameraFar, float softnessFade);

// A new temporary texture of the source's size holding the source blurred, the source given
// back to the pool; the source itself when there is no blur material or no texture to be had.
// `mode` is kept for callers (the render loops pass 2); `cameraFar` is the camera's
// projection far distance.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* source, int32_t mode, float cameraFar, float softness,
                                      float softnessFade);
