#pragma once

// The compact key of the fixed-function state a generated program emulates: texture
// combiners, texture-coordinate generation and matrices per unit, light types, and the
// lighting, fog, alpha-test, point and vertex-colour choices. Built from the device's state
// before each fixed-function draw; the generated texts depend only on its fields. Main
// thread.

#include <cstdint>

#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"

struct GfxFogParams;

enum FFKeyFlags : uint8_t
{
    kFFKeyLighting = 1 << 0,
    kFFKeySpecular = 1 << 1,
    kFFKeyAllLightsDirectional = 1 << 2,
    kFFKeyPoints = 1 << 3,
    // The vertices carry no colour: it comes from the "_glesFFColor" uniform.
    kFFKeyNoVertexColor = 1 << 4,
    kFFKeyColorMaterialAmbientDiffuse = 1 << 5,
    kFFKeyColorMaterialEmission = 1 << 6,
};

struct FFProgramKey
{
    uint32_t colorCombiners[kMaxFFTextureUnits];
    uint32_t alphaCombiners[kMaxFFTextureUnits];
    int32_t texGen[kMaxFFTextureUnits];
    // 4 bits per light, light i in bits 4i to 4i+3; all ones without lighting or lights.
    uint32_t lightTypes;
    // Bit 2i: unit i needs its texture matrix; bit 2i+1: the matrix is projective.
    uint32_t textureMatrixBits;
    uint8_t cubeMask;
    uint8_t unitCount;
    uint8_t lightCount;
    uint8_t fogMode;
    uint8_t alphaFunc;
    uint8_t flags;
    // Always 0: the key is hashed as bytes.
    uint16_t reserved;

    bool NeedsTextureMatrix(int unit) const { return (textureMatrixBits >> (2 * unit) & 1) != 0; }
    bool IsProjective(int unit) const { return (textureMatrixBits >> (2 * unit + 1) & 1) != 0; }
    bool IsCube(int unit) const { return (cubeMask >> unit & 1) != 0; }
    int LightType(int light) const { return static_cast<int>(lightTypes >> (4 * light) & 15); }
    bool operator==(const FFProgramKey& other) const = default;
};
static_assert(sizeof(FFProgramKey) == 112);

// The key of the state; "Unsupported color material mode" for a colour-material mode other
// than 0, 1 and 2 (no colour-material bit). At most 8 units and, in the light types, 8
// lights are encoded; the light count byte keeps the device's count.
void BuildFFProgramKey(const FFStateGLES& state, const GfxFogParams& fog, FFProgramKey& key);
