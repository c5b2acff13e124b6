#pragma once

// The imposter atlas's layout and the factors the billboard shader takes from the angle the
// atlas was rendered at: one vertical strip per prototype, as wide as its clamped aspect
// ratio, with a texel of margin on each side, in a texture 256 high and at most 2048 wide.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Vector4.h"

inline constexpr int32_t kImposterTextureHeight = 256;
inline constexpr int32_t kImposterMaxTextureWidth = 2048;

// The power of two nearest the strips' summed width (the larger on a tie), at most 2048.
int32_t ComputeImposterAtlasWidth(const std::vector<float>& aspectRatios);
// (x offset, y offset, width, height) per prototype in texture coordinates.
std::vector<Vector4f> ComputeImposterAreas(const std::vector<float>& aspectRatios, int32_t width);

struct BillboardParams
{
    float w1 = 0.0f;
    float w2 = 0.0f;
};
// From the camera's Euler x (radians) the atlas was rendered at.
BillboardParams ComputeBillboardParams(float lastRotationX);

// Whether a turn from the last rendered angles (radians) to these needs a new render: 0.1
// degree or more about x or y, measured the short way round.
bool ImposterNeedsRender(float rotationX, float rotationY, float lastRotationX, float lastRotationY);
