// VexelEngine.Matrix4x4: inversion, transposition, the identity test, composition and the
// projections through the core's matrix kernels. Matrices cross by reference; results come
// back through an out reference, and the two projection builders return their matrix.

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptingMatrix.h"

namespace
{
// A singular matrix gives the zero matrix and false.
bool InvertInto(const ScriptingMatrix4x4& m, ScriptingMatrix4x4& result)
{
    Matrix4x4f inverse;
    // The kernel reads a temporary aligned copy and writes to a local, so m and result may be the
    // same managed matrix: nothing is written back until the inversion has finished.
    const bool invertible = Matrix4x4f::Invert(ToNative(m), inverse);
    // The copy out does not depend on the flag, because INTERNAL_CALL_Inverse drops it and its
    // script still needs a defined matrix.
    result = ToScripting(inverse);
    return invertible;
}

const ScriptingClassCalls kMatrix4x4("VexelEngine.Matrix4x4");

// Inverse and Invert share InvertInto and differ only in whether the flag is returned. The
// identity test passes a tolerance of 0.00001 to the kernel instead of asking for exact equality.
const ScriptingInternalCall kMatrix4x4Calls[] = {
    kMatrix4x4.Call("INTERNAL_CALL_Inverse",
                    [](const ScriptingMatrix4x4& m, ScriptingMatrix4x4& result) { InvertInto(m, result); }),
    kMatrix4x4.Call("INTERNAL_CALL_Transpose", [](const ScriptingMatrix4x4& m, ScriptingMatrix4x4& result)
                    { result = ToScripting(ToNative(m).Transpose()); }),
    kMatrix4x4.Call("INTERNAL_CALL_Invert",
                    [](const ScriptingMatrix4x4& m, ScriptingMatrix4x4& dest) -> MonoBoolean
                    { return InvertInto(m, dest) ? 1 : 0; }),
    kMatrix4x4.Call("get_isIdentity",
                    [](const ScriptingMatrix4x4& m) -> MonoBoolean
                    { return ToNative(m).IsIdentity(0.00001f) ? 1 : 0; }),
    kMatrix4x4.Call("INTERNAL_CALL_TRS",
                    [](const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale,
                       ScriptingMatrix4x4& result)
                    {
                        Matrix4x4f m;
                        // SetTRS works on the aligned local, and its result is then copied into
                        // the script's unaligned matrix.
                        result = ToScripting(m.SetTRS(position, rotation, scale));
                    }),
    kMatrix4x4.Call("Ortho",
                    [](float left, float right, float bottom, float top, float zNear, float zFar)
                    {
                        Matrix4x4f m;
                        // The matrix goes back by value as sixteen plain floats, 64 bytes, so the
                        // managed declaration must return a struct of just that size.
                        return ToScripting(m.SetOrtho(left, right, bottom, top, zNear, zFar));
                    }),
    kMatrix4x4.Call("Perspective",
                    [](float fov, float aspect, float zNear, float zFar)
                    {
                        Matrix4x4f m;
                        // The field of view is passed on as the script gave it; no unit is
                        // converted here.
                        return ToScripting(m.SetPerspective(fov, aspect, zNear, zFar));
                    }),
};
} // namespace

void AddMatrix4x4InternalCalls()
{
    AddScriptingInternalCalls(kMatrix4x4Calls);
}
