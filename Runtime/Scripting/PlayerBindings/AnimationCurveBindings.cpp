// VexelEngine.AnimationCurve: the managed object owns a native curve through the pointer in
// its first field, made by Init (the constructor) and freed by Cleanup (the finalizer).

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

namespace
{
static_assert(sizeof(Keyframe) == 16, "managed key arrays are read as native keys");

AnimationCurve& CurveRef(ScriptingObjectPtr self)
{
    AnimationCurve* curve = self != nullptr ? NativeRecordField<AnimationCurve>(self) : nullptr;
    if (curve == nullptr)
        RaiseNullReferenceException("GetRef");
    return *curve;
}

// The keys replace the curve's, inserted in time order; a key at a time already taken is
// dropped, as AddKey does.
void SetKeysFromArray(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    AnimationCurve& curve = CurveRef(self);
    curve.GetKeys().clear();
    curve.ResetCaches();
    if (keys == nullptr)
        return;
    const size_t count = GetScriptingArrayLengthUnchecked(keys);
    for (size_t i = 0; i < count; ++i)
        curve.AddKey(*ScriptingArrayElementAddress<Keyframe>(keys, i));
}

const ScriptingClassCalls kAnimationCurve("VexelEngine.AnimationCurve");

const ScriptingInternalCall kAnimationCurveCalls[] = {
    kAnimationCurve.Call("Init", &MakeNativeRecord<AnimationCurve>),
    kAnimationCurve.Call("Cleanup", &FreeNativeRecord<AnimationCurve>),
    kAnimationCurve.Call("SetKeys", &SetKeysFromArray),
    kAnimationCurve.Call("Evaluate",
                         [](ScriptingObjectPtr self, float time) { return CurveRef(self).Evaluate(time); }),
};
} // namespace

void AddAnimationCurveInternalCalls()
{
    AddScriptingInternalCalls(kAnimationCurveCalls);
}
