// VexelEngine.AnimationCurve: the managed object owns a native curve through the pointer in
// its first field, made by Init (the constructor) and freed by Cleanup (the finalizer).

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

namespace
{
const ScriptingClassCalls kAnimationCurve("VexelEngine.AnimationCurve");

const ScriptingInternalCall kAnimationCurveCalls[] = {
    kAnimationCurve.Call("Init", &MakeNativeRecord<AnimationCurve>),
    kAnimationCurve.Call("Cleanup", &FreeNativeRecord<AnimationCurve>),
};
} // namespace

void AddAnimationCurveInternalCalls()
{
    AddScriptingInternalCalls(kAnimationCurveCalls);
}
