// VexelEngine.Gizmos: the player draws no gizmos. Every drawing call is accepted and draws
// nothing; the colour reads white and the matrix the identity whatever a script set.

#include <mono/metadata/object.h>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/CoreBindings/Internal/ScriptingMatrix.h"

namespace
{
// Defined ahead of the table because objects at namespace scope in one file are initialised in the
// order of their definitions, and every entry below is built through this one.
const ScriptingClassCalls kGizmos("VexelEngine.Gizmos");

// The empty lambdas still spell out their full parameter lists: an internal call's native
// signature has to agree with the arguments the managed declaration passes, even when the body
// ignores them.
const ScriptingInternalCall kGizmosCalls[] = {
    kGizmos.Call("INTERNAL_CALL_DrawLine", [](const Vector3f&, const Vector3f&) {}),
    kGizmos.Call("INTERNAL_CALL_DrawWireSphere", [](const Vector3f&, float) {}),
    kGizmos.Call("INTERNAL_CALL_DrawSphere", [](const Vector3f&, float) {}),
    kGizmos.Call("INTERNAL_CALL_DrawWireCube", [](const Vector3f&, const Vector3f&) {}),
    kGizmos.Call("INTERNAL_CALL_DrawCube", [](const Vector3f&, const Vector3f&) {}),
    kGizmos.Call("INTERNAL_CALL_DrawIcon", [](const Vector3f&, ScriptingStringPtr, MonoBoolean) {}),
    kGizmos.Call("INTERNAL_CALL_DrawGUITexture", [](const Rectf&, ScriptingObjectPtr, int32_t, int32_t,
                                                    int32_t, int32_t, ScriptingObjectPtr) {}),
    kGizmos.Call("INTERNAL_get_color",
                 [](ColorRGBAf& value) {
                     // The getter answers through its reference parameter, so the store is needed
                     // even here; without it the script would go on with whatever its variable
                     // held before. All four components are 1, which is opaque white.
                     value = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
                 }),
    kGizmos.Call("INTERNAL_set_color", [](const ColorRGBAf&) {}),
    kGizmos.Call("INTERNAL_get_matrix",
                 [](ScriptingMatrix4x4& value) { value = ToScripting(Matrix4x4f::identity); }),
    kGizmos.Call("INTERNAL_set_matrix", [](const ScriptingMatrix4x4&) {}),
    kGizmos.Call("INTERNAL_CALL_DrawFrustum", [](const Vector3f&, float, float, float, float) {}),
};
} // namespace

// The one name in this file with external linkage; the class name and the table stay private to
// it.
void AddGizmosInternalCalls()
{
    AddScriptingInternalCalls(kGizmosCalls);
}
