#pragma once

// The shader values the lights write, looked up by name once (at first use, main thread)
// so that the per-draw light set-up does no lookups: built-in vectors and matrices as
// indices into the device's built-in values, the light texture as a property of the global
// sheet, and the vertex-light keyword.

#include <cstdint>

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

struct LightShaderProperties
{
    // Built-in vector indices.
    int32_t lightColor = 0;
    int32_t worldSpaceLightPosition = 0;
    int32_t fourLightPositionX = 0;
    int32_t fourLightPositionY = 0;
    int32_t fourLightPositionZ = 0;
    int32_t fourLightAttenuation = 0;
    // "vexel_SHAr" .. "vexel_SHC", consecutive.
    int32_t sphericalHarmonics[7] = {};
    // Built-in matrix index.
    int32_t lightMatrix = 0;
    FastPropertyName lightTexture;
    ShaderKeyword vertexLightKeyword = kInvalidShaderKeyword;
};

const LightShaderProperties& GetLightShaderProperties();
