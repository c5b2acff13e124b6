#pragma once

// A managed matrix: the native matrix's sixteen floats in its order, without the 16-byte
// alignment that a managed value does not have. The kernels work on an aligned copy.

#include <cstring>

#include "Runtime/Core/Math/Matrix4x4.h"

struct ScriptingMatrix4x4
{
    float m_Data[16];
};
static_assert(sizeof(ScriptingMatrix4x4) == sizeof(Matrix4x4f));

inline Matrix4x4f ToNative(const ScriptingMatrix4x4& m)
{
    return Matrix4x4f(m.m_Data);
}

inline ScriptingMatrix4x4 ToScripting(const Matrix4x4f& m)
{
    ScriptingMatrix4x4 result;
    std::memcpy(result.m_Data, m.m_Data, sizeof(result.m_Data));
    return result;
}
