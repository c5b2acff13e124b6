#pragma once

// A texture slot resolved for drawing: what a property sheet hands the device to bind one
// texture unit (the device's ApplyTexEnvToUnit).

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"

enum TexEnvDataFlags : uint16_t
{
    kTexEnvDimensionMask = 0x000F,
    kTexEnvTexGenMask = 0x00F0,
    kTexEnvTexGenShift = 4,
    kTexEnvIdentityMatrix = 0x0100,
};

struct TexEnvData
{
    // The device's TextureID of the bound texture, 0 for none.
    int32_t textureID = 0;
    // The FastPropertyName ID of the texture property.
    int32_t propertyName = -1;
    float mipBias = 0.0f;
    // Bits 0-3 the texture dimension, 4-7 the texture-coordinate generation mode, bit 8 set
    // when `matrix` is the identity.
    uint16_t flags = 0;
    Matrix4x4f matrix;

    int32_t GetDimension() const { return flags & kTexEnvDimensionMask; }
    int32_t GetTexGen() const { return (flags & kTexEnvTexGenMask) >> kTexEnvTexGenShift; }
    bool IsIdentityMatrix() const { return (flags & kTexEnvIdentityMatrix) != 0; }
};
static_assert(sizeof(TexEnvData) == 80);
