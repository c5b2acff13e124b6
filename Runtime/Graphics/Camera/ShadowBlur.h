#pragma once

// What the soft-shadow blur of a screen-space shadow texture derives from the device, the
// quality level, the viewport and the light: whether it runs, how far its eight taps reach
// and the depth fade it hands the blur shader. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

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
