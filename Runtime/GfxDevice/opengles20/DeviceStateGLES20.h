#pragma once

// The GL state the OpenGL ES 2.0 device last set, so that a setter whose value GL already
// holds issues no call. Every field starts at a value no real setting equals (InvalidateState
// puts them back), so the first setting of each kind always reaches GL. The fixed-function
// part that the generated programs are keyed by, and the bound program, live in the shared
// record (DeviceStateGLES.h) that the program code reads. Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"

constexpr int kMaxTextureUnitsGLES20 = 16;

enum TransformDirtyBits : uint32_t
{
    kWorldMatrixDirty = 1,
    kViewMatrixDirty = 2,
    kProjectionMatrixDirty = 4,
    kAllTransformsDirty = 7,
};

struct CachedStateGLES20
{
    // Texture units 8-15 (0-7 are the fixed-function record's).
    FFTextureUnitGLES upperUnits[kMaxTextureUnitsGLES20 - kMaxFFTextureUnits];
    float alphaRef = -1.0f;
    int32_t blendEnabled = -1;
    GLint srcBlend = -1;
    GLint dstBlend = -1;
    GLint srcBlendAlpha = -1;
    GLint dstBlendAlpha = -1;
    GLint blendOp = -1;
    GLint blendOpAlpha = -1;
    // 0 off, 1 front, 2 back.
    int32_t cullMode = -1;
    // 0..3; the mirrored flag of the object's transform and the user's.
    int32_t normalization = -1;
    bool normalizationBackface = false;
    bool userBackface = false;
    int32_t scissorEnabled = -1;
    // Diffuse, ambient, specular, emission, scene ambient; shininess 0..128.
    float materialDiffuse[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialAmbient[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialSpecular[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float materialEmission[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float sceneAmbient[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    float shininess = -1.0f;
    float polygonOffsetFactor = -1000.0f;
    float polygonOffsetUnits = -1000.0f;
    // Bit 3 red, 2 green, 1 blue, 0 alpha.
    int32_t colorMask = -1;
    float color[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    int32_t activeTextureUnit = -1;
    int32_t viewport[4] = {};
    int32_t scissor[4] = {};
    int32_t stencilRef = -1;
};

struct DeviceStateGLES20
{
    Matrix4x4f world = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;
    // view x world, valid while neither of the first two dirty bits is set.
    Matrix4x4f worldView = Matrix4x4f::identity;
    uint32_t transformDirty = kAllTransformsDirty;
    DeviceStateGLES shared;
    CachedStateGLES20 cache;

    // Units 0..15.
    FFTextureUnitGLES& Unit(int unit)
    {
        return unit < kMaxFFTextureUnits ? shared.fixedFunction.units[unit]
                                         : cache.upperUnits[unit - kMaxFFTextureUnits];
    }
    // Bit i: unit i is in use and its coordinate generation reads positions (or normals).
    uint32_t TexGenPositionMask() const;
    uint32_t TexGenNormalMask() const;
};

// The record of the OpenGL ES 2.0 device made last; null before.
DeviceStateGLES20* GetCurrentDeviceStateGLES20();
void SetCurrentDeviceStateGLES20(DeviceStateGLES20* state);
