#pragma once

// The graphics device's current values of its built-in shader parameters, indexed by the
// low 30 bits of a tagged FastPropertyName: the vectors, then the matrices, in the order of
// the built-in name tables, then the instance vector "vexel_Scale", then the texture
// environments. The device owns one block and makes it current; until it does, lookups read
// a block of the shader system's own, so sheets never need the device. Main thread.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

// The vector and matrix slots the device itself writes (first of each run of eight lights).
enum BuiltinVectorParam : int32_t
{
    kShaderVecLightColor0 = 0,
    kShaderVecLightPosition0 = 8,
    kShaderVecSpotDirection0 = 16,
    kShaderVecLightAtten0 = 24,
    kShaderVecLightModelAmbient = 32,
    kShaderVecProjectionParams = 36,
};

enum BuiltinMatrixParam : int32_t
{
    kShaderMatView = 0,
    kShaderMatProj = 1,
    kShaderMatViewProj = 2,
};

constexpr int32_t kBuiltinLightCount = 8;

struct BuiltinShaderParamValues
{
    // Everything zero but the first component of the eight light positions, which is 1.
    BuiltinShaderParamValues();

    Vector4f vectors[kBuiltinVectorCount];
    Matrix4x4f matrices[kBuiltinMatrixCount];
    Vector4f instanceVector;
    TexEnv textures[kBuiltinTextureCount];
};

namespace BuiltinParamValuesInternal
{
// Written only by SetCurrentBuiltinParamValues; read inline, since built-in lookups are one
// index into the block.
extern BuiltinShaderParamValues* g_CurrentValues;
} // namespace BuiltinParamValuesInternal

// The current block: the one last made current, else the shader system's own.
inline BuiltinShaderParamValues& GetBuiltinParamValues()
{
    return *BuiltinParamValuesInternal::g_CurrentValues;
}
// Makes `values` current (the owner keeps it alive while current); null restores the
// shader system's own block.
void SetCurrentBuiltinParamValues(BuiltinShaderParamValues* values);
