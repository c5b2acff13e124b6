#pragma once

// The fixed-function lights and fog the device keeps, and how a light turns into the
// built-in shader values the programs read (light colour, position, spot direction and
// attenuation vectors, in view space). The OpenGL ES devices call these from their SetLight,
// DisableLights and SetAmbient. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

struct BuiltinShaderParamValues;

enum GfxLightType : int32_t
{
    kGfxLightDirectional = 1,
};

// The record handed to SetLight: sixteen 32-bit words.
struct GfxVertexLight
{
    Vector3f position;
    float positionSpare = 0.0f;
    Vector3f spotDirection;
    float spotDirectionSpare = 0.0f;
    ColorRGBAf color;
    float range = 0.0f;
    float quadraticAttenuation = 0.0f;
    // Degrees; 0 or less means not a spot light.
    float spotAngle = 0.0f;
    // kGfxLightDirectional, any other value a positional light.
    int32_t type = 0;
};
static_assert(sizeof(GfxVertexLight) == 16 * 4);

enum GfxFogMode : int32_t
{
    kGfxFogDisabled = 0,
    kGfxFogLinear = 1,
};

struct GfxFogParams
{
    // kGfxFogDisabled, kGfxFogLinear, or one of the exponential kinds of the fixed-function
    // programs.
    int32_t mode = kGfxFogDisabled;
    ColorRGBAf color;
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

// Writes light `index`'s four vectors from `light`, with the view matrix of `values`:
// a directional light's position is the negated view-space direction with w 0, others are
// view-space points with w 1; a spot light's attenuation holds the cosines of half and a
// quarter of its angle, others (-1, 1). `index` must be below kBuiltinLightCount.
void SetupVertexLightParams(BuiltinShaderParamValues& values, int32_t index, const GfxVertexLight& light);

// Switches off the lights from min(firstLight, maxLights) up to maxLights (at most
// kBuiltinLightCount): colour 0, position (0, 0, 1, 0). Answers the count of lights left on.
int32_t DisableVertexLightParams(BuiltinShaderParamValues& values, int32_t firstLight, int32_t maxLights);
