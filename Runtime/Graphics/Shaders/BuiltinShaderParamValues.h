#pragma once

// The graphics device's current values of its built-in shader parameters, indexed by the
// low 30 bits of a tagged FastPropertyName: the vectors, the matrices and the texture
// environments, in the order of the built-in name tables. The device owns one block and makes it current;
// until it does, lookups read a zeroed block of the shader system's own, so sheets never need the device.
// Main thread.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/BuiltinPropertyNames.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

struct BuiltinShaderParamValues
{
    Vector4f vectors[kBuiltinVectorCount];
    Matrix4x4f matrices[kBuiltinMatrixCount];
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
