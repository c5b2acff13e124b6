/*
 * Converts a light record into four vectors, each stored in a run of consecutive slots indexed by
 * light number, and resets the slots of lights that are off. Directions and positions are
 * transformed with the view matrix found in the same values, so the view must be set before the
 * light, and a light must be set again after the view changes.
 */
#include "Runtime/GfxDevice/FixedFunctionState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Graphics/Shaders/BuiltinShaderParamValues.h"

namespace
{
Vector4f NegatedViewDirection(const Matrix4x4f& view, const Vector3f& direction)
{
    // The negation makes the vector point towards the light instead of along its rays.
    const Vector3f v = view.MultiplyVector3(direction);
    return Vector4f(-v.x, -v.y, -v.z, 0.0f);
}
} // namespace

void SetupVertexLightParams(BuiltinShaderParamValues& values, int32_t index, const GfxVertexLight& light)
{
    const Matrix4x4f& view = values.matrices[kShaderMatView];
    const ColorRGBAf& c = light.color;
    values.vectors[kShaderVecLightColor0 + index] = Vector4f(c.r, c.g, c.b, c.a);

    Vector4f& position = values.vectors[kShaderVecLightPosition0 + index];
    if (light.type == kGfxLightDirectional)
        position = NegatedViewDirection(view, light.position);
    else
        position = Vector4f(view.MultiplyPoint3(light.position), 1.0f);

    const float rangeSquared = light.range * light.range;
    Vector4f& spotDirection = values.vectors[kShaderVecSpotDirection0 + index];
    Vector4f& attenuation = values.vectors[kShaderVecLightAtten0 + index];
    if (light.spotAngle <= 0.0f)
    {
        spotDirection = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
        attenuation = Vector4f(-1.0f, 1.0f, light.quadraticAttenuation, rangeSquared);
        return;
    }
    spotDirection = NegatedViewDirection(view, light.spotDirection);
    // Degrees to radians. For a 60 degree spot, cosHalf is cos 30 = 0.866, cosQuarter is cos 15 =
    // 0.966, and the second component becomes 1 / 0.0999, about 10.
    const float angle = light.spotAngle / 360.0f * 2.0f * std::numbers::pi_v<float>;
    const float cosHalf = std::cos(angle * 0.5f);
    const float cosQuarter = std::cos(angle * 0.25f);
    const float difference = cosQuarter - cosHalf;
    // For a very narrow cone both cosines can round to the same float; 1 then replaces the
    // division by zero.
    attenuation = Vector4f(cosHalf, difference != 0.0f ? 1.0f / difference : 1.0f, light.quadraticAttenuation,
                           rangeSquared);
}

int32_t DisableVertexLightParams(BuiltinShaderParamValues& values, int32_t firstLight, int32_t maxLights)
{
    const int32_t end = std::clamp(maxLights, 0, kBuiltinLightCount);
    // With end 4, firstLight 2 clears lights 2 and 3 and returns 2, while firstLight 6 clears
    // nothing and returns 4.
    const int32_t active = std::clamp(firstLight, 0, end);
    for (int32_t light = active; light < end; ++light)
    {
        values.vectors[kShaderVecLightColor0 + light] = Vector4f();
        values.vectors[kShaderVecLightPosition0 + light] = Vector4f(0.0f, 0.0f, 1.0f, 0.0f);
    }
    return active;
}
