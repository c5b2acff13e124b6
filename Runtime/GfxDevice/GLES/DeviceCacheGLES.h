#pragma once

// The GL state an OpenGL ES device last set, so that a setter whose value GL already holds
// issues no call, and the values it records between draws (matrices, material, colour,
// texture units). Every field starts at a value no real setting equals (the devices'
// InvalidateState puts them back), so the first setting of each kind always reaches GL. The
// fixed-function part that the generated programs are keyed by, and the bound program, live
// in the shared record (DeviceStateGLES.h) that the program code reads. Both devices keep one
// and set it by the same rules (the stores below). Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"

struct BuiltinShaderParamValues;

constexpr int kMaxTextureUnitsGLES = 16;

enum TransformDirtyBits : uint32_t
{
    kWorldMatrixDirty = 1,
    kViewMatrixDirty = 2,
    kProjectionMatrixDirty = 4,
    kAllTransformsDirty = 7,
};

struct CachedStateGLES
{
    // Texture units 8-15 (0-7 are the fixed-function record's).
    FFTextureUnitGLES upperUnits[kMaxTextureUnitsGLES - kMaxFFTextureUnits];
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

struct DeviceCacheGLES
{
    Matrix4x4f world = Matrix4x4f::identity;
    Matrix4x4f projection = Matrix4x4f::identity;
    // view x world, valid while neither of the first two dirty bits is set.
    Matrix4x4f worldView = Matrix4x4f::identity;
    uint32_t transformDirty = kAllTransformsDirty;
    DeviceStateGLES shared;
    CachedStateGLES cache;

    // Units 0..15.
    FFTextureUnitGLES& Unit(int unit)
    {
        return unit < kMaxFFTextureUnits ? shared.fixedFunction.units[unit]
                                         : cache.upperUnits[unit - kMaxFFTextureUnits];
    }
    // Bit i: unit i is in use and its coordinate generation reads positions (or normals).
    uint32_t TexGenPositionMask() const;
    uint32_t TexGenNormalMask() const;

    // The transforms (no GL calls: the values reach programs before each draw). The view also
    // resets the world matrix to the identity and sets the built-in view and view-projection.
    void SetWorldMatrix(const Matrix4x4f& matrix);
    void SetViewMatrix(BuiltinShaderParamValues& values, const Matrix4x4f& matrix);
    void SetProjectionMatrix(BuiltinShaderParamValues& values, const Matrix4x4f& matrix);
    // view x world, multiplied again only after a change.
    const Matrix4x4f& UpdateWorldView(const Matrix4x4f& view);

    // Ambient, specular and emission with alpha 1, diffuse as given, shininess min(s, 1) x 128
    // (0 when negative).
    void StoreMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                       const ColorRGBAf& emissive, float shininess);
    // Units 0-7: the generation mode, the matrix (the identity when `identity`), and whether
    // the 2D coordinates are projected (a bottom row other than (0, 0, 0, 1)).
    void StoreTextureTransform(int32_t unit, int32_t dimension, int32_t texGen, bool identity,
                               const float matrix[16]);
    // The type word of light 0..3 (others are ignored) and its built-in values.
    void StoreLight(BuiltinShaderParamValues& values, int32_t light, const GfxVertexLight& data);
    // Lights from `firstLight` on are off; the count is at most the capabilities' (and 4).
    void DisableLights(BuiltinShaderParamValues& values, int32_t firstLight);
    // The scene ambient, also as "glstate_lightmodel_ambient".
    void StoreAmbient(BuiltinShaderParamValues& values, const ColorRGBAf& ambient);
    void StoreFFLighting(bool on, bool separateSpecular, int32_t colorMaterial);
    // The user's and the object's backface flags (and the normalization mode); true when the
    // front face is to be applied again.
    bool StoreUserBackface(bool enable);
    bool StoreNormalizationBackface(int32_t normalization, bool backface);
    // glFrontFace: clockwise when both backface flags agree.
    void ApplyFrontFace() const;
    // Whether unit 0..7 is in use and its coordinate generation reads positions (normals).
    bool UnitReadsPositions(int32_t unit) const;
    bool UnitReadsNormals(int32_t unit) const;
};

// Stores the colour; alpha 1 when `opaque`.
void StoreColorGLES(float (&out)[4], const ColorRGBAf& color, bool opaque);

// The record of the OpenGL ES device made last (null before, and after it went), which the
// devices' buffers and vertex input read and write; setting it also makes its shared part
// the program code's (SetCurrentDeviceStateGLES).
DeviceCacheGLES* GetCurrentDeviceCacheGLES();
void SetCurrentDeviceCacheGLES(DeviceCacheGLES* cache);
