#pragma once

// The per-tree values the mesh-tree renderers receive each frame: the cross-fade factor and
// squash, the tint, the wind bend, and the four directional lights as shader vectors.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector4.h"

// 1 inside the billboard distance (or without a band), falling smoothly to 0 at its end.
float TreeCrossFade(float distance, float start, float crossFadeLength);
inline float TreeSquash(float fade)
{
    return fade + (1.0f - fade) * 0.04f;
}
// (colour x (lightmap colour + 1)) >> 8 per byte, as 0..1.
ColorRGBAf TreeTint(const ColorRGBA32& color, const ColorRGBA32& lightmapColor);
// The bend rotation q2 x q1 of a tree at world (x, z): q1 the noise sway, q2 the lean into
// the wind. bend = fade x the prototype's bend factor.
Quaternionf TreeBendRotation(const Vector4f& wind, float bend, float x, float z, float time);

struct TreeLightVectors
{
    Vector4f directions[4];
    ColorRGBAf colors[4];
};
// Fills slot i < min(count, 4) from the light's forward axis and colour x intensity (gamma
// to linear when linear is set); the later slots get a zero colour, their directions kept.
void SetTreeLightSlot(TreeLightVectors& out, int32_t slot, const Vector3f& forward, const ColorRGBAf& color,
                      float intensity, bool linear);
void ClearTreeLightSlots(TreeLightVectors& out, int32_t from);
