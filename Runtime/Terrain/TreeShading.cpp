/*
 * Turns distance, colours, wind and lights into per-tree shading values. The functions are
 * stateless: results depend on the arguments alone, and the light functions write into the
 * caller's struct. Light slots are filled one by one, then the rest cleared from the first unused
 * index.
 */
#include "Runtime/Terrain/TreeShading.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/Core/Math/PerlinNoise.h"

float TreeCrossFade(float distance, float start, float crossFadeLength)
{
    // A near-zero band would divide by zero below, so the fade stays 1 at any distance.
    if (std::fabs(crossFadeLength) < 1e-6f)
        return 1.0f;
    // With start 50 and length 10, distance 57.5 gives t = 0.25 and a fade of 0.15625.
    const float t = std::clamp((start + crossFadeLength - distance) / crossFadeLength, 0.0f, 1.0f);
    return 3.0f * t * t - 2.0f * t * t * t;
}

ColorRGBAf TreeTint(const ColorRGBA32& color, const ColorRGBA32& lightmapColor)
{
    const auto channel = [&](int i)
    {
        const uint32_t c = (color.rgba >> (8 * i)) & 0xFFu, l = (lightmapColor.rgba >> (8 * i)) & 0xFFu;
        // The + 1 lets a lightmap byte of 255 keep c exactly; 200 with 127 gives 100.
        return float((c * (l + 1)) >> 8) / 255.0f;
    };
    return {channel(0), channel(1), channel(2), channel(3)};
}

Quaternionf TreeBendRotation(const Vector4f& wind, float bend, float x, float z, float time)
{
    const float kPi = 3.14159265f;
    const float k = bend * kPi / 180.0f * wind.w;
    const float swayX = PerlinNoise2D(x * 0.22f - time * 4.7f, x * 9.005f);
    const float swayZ = PerlinNoise2D(z * 0.22f - time * 4.3f, z * 9.005f);
    const Quaternionf q1 = EulerToQuaternion(
        Vector3f((swayX + 0.69f) / 1.483f * 0.7f * k, 0.0f, (swayZ + 0.69f) / 1.483f * 0.5f * k));
    const float len = std::sqrt(wind.x * wind.x + wind.z * wind.z);
    // Up cross wind, so the crown tips downwind; in still air the angle is about zero and the
    // fallback only avoids dividing by zero.
    const Vector3f axis =
        len > 1e-5f ? Vector3f(wind.z / len, 0.0f, -wind.x / len) : Vector3f(0.0f, 0.0f, 1.0f);
    const Quaternionf q2 = AxisAngleToQuaternion(axis, bend * 7.0f * kPi / 180.0f * len);
    return q2 * q1;
}

void SetTreeLightSlot(TreeLightVectors& out, int32_t slot, const Vector3f& forward, const ColorRGBAf& color,
                      float intensity, bool linear)
{
    if (slot < 0 || slot >= 4)
        return;
    out.directions[slot] = Vector4f(-forward.x, -forward.y, -forward.z, 0.0f);
    ColorRGBAf c{color.r * intensity, color.g * intensity, color.b * intensity, color.a * intensity};
    // Conversion is non-linear, so it must follow the intensity scaling.
    if (linear)
        c = GammaToLinearSpace(c);
    out.colors[slot] = c;
}

void ClearTreeLightSlots(TreeLightVectors& out, int32_t from)
{
    for (int32_t i = std::max(from, 0); i < 4; ++i)
        out.colors[i] = ColorRGBAf{};
}
