// VexelEngine.AnimationCurve: the managed object owns a native curve through the pointer in
// its first field, made by Init (the constructor) and freed by Cleanup (the finalizer).

#include <algorithm>
#include <cstring>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/PlayerBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/PlayerBindings/Internal/NativeRecordCalls.h"

namespace
{
// Keys cross in both directions by memcpy, so a native Keyframe of another size would shift each
// key after the first. The check covers the size, not the order of the fields.
static_assert(sizeof(Keyframe) == 16, "managed key arrays are read as native keys");

// A null object and a null record pointer (before Init or after Cleanup) end in the same
// NullReferenceException, so callers work on the reference without checks of their own.
AnimationCurve& CurveRef(ScriptingObjectPtr self)
{
    AnimationCurve* curve = self != nullptr ? NativeRecordField<AnimationCurve>(self) : nullptr;
    if (curve == nullptr)
        RaiseNullReferenceException("GetRef");
    return *curve;
}

// The keys replace the curve's, sorted by time; keys of equal times are all kept (a step).
void SetKeysFromArray(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    // Resolved before the array is looked at, so a missing curve raises before any key is changed.
    AnimationCurve& curve = CurveRef(self);
    AnimationCurve::KeyframeContainer& stored = curve.GetKeys();
    // A null array counts as zero keys: it clears the curve and raises nothing.
    const size_t count = keys != nullptr ? GetScriptingArrayLengthUnchecked(keys) : 0;
    // The new elements need no initial values, since the copy below overwrites all of them.
    stored.resize_uninitialized(count);
    if (count != 0)
        memcpy(stored.data(), ScriptingArrayElementAddress<Keyframe>(keys, 0), count * sizeof(Keyframe));
    // Times 2, 0, 1 end up as 0, 1, 2. The sort is stable, so keys with equal times keep their
    // array order, and that order decides which value lies on which side of the step.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const Keyframe& left, const Keyframe& right) { return left.time < right.time; });
    // The keys were changed through the container itself, behind the curve's back, so whatever it
    // cached from the old keys has to go, and only after the sort.
    curve.ResetCaches();
}

// A key index the curve must hold; a negative index is refused before the curve is looked at.
AnimationCurve& CurveWithKey(ScriptingObjectPtr self, int32_t index, const char* operation)
{
    // So index -1 on an object without a curve gives an IndexOutOfRangeException, not the
    // NullReferenceException of CurveRef.
    if (index < 0)
        RaiseIndexOutOfRangeException("%s", operation);
    AnimationCurve& curve = CurveRef(self);
    // With three keys, 0 to 2 pass and 3 raises; on an empty curve each index raises.
    if (index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", operation);
    return curve;
}

// The array is a copy: a script that edits it changes the curve only by passing it back to
// SetKeys. An empty curve gives an array of length zero, not null.
ScriptingArrayPtr KeysToArray(ScriptingObjectPtr self)
{
    const AnimationCurve& curve = CurveRef(self);
    const size_t count = static_cast<size_t>(curve.GetKeyCount());
    ScriptingArrayPtr array = NewScriptingArray(GetScriptingManager().GetCommonClasses().keyframe, count);
    if (count != 0)
        memcpy(ScriptingArrayElementAddress<Keyframe>(array, 0), curve.GetKeys().data(),
               count * sizeof(Keyframe));
    return array;
}

void RemoveKeyAt(ScriptingObjectPtr self, int32_t index)
{
    // EraseKeys takes a half-open range, so index to index + 1 removes one key; the index is below
    // the key count by then, so the addition can't overflow.
    CurveWithKey(self, index, "RemoveKey").EraseKeys(index, index + 1);
}

const ScriptingClassCalls kAnimationCurve("VexelEngine.AnimationCurve");

// The calls that take an index go through CurveWithKey, and the text they pass is what the
// exception shows, hence GetKey for GetKey_Internal. AddKey with a time and a value smooths the
// new key, while AddKey_Internal stores the given key with its own tangents.
const ScriptingInternalCall kAnimationCurveCalls[] = {
    kAnimationCurve.Call("Init", &MakeNativeRecord<AnimationCurve>),
    kAnimationCurve.Call("Cleanup", &FreeNativeRecord<AnimationCurve>),
    kAnimationCurve.Call("SetKeys", &SetKeysFromArray),
    kAnimationCurve.Call("Evaluate",
                         [](ScriptingObjectPtr self, float time) { return CurveRef(self).Evaluate(time); }),
    kAnimationCurve.Call("GetKeys", &KeysToArray),
    kAnimationCurve.Call("AddKey", [](ScriptingObjectPtr self, float time, float value)
                         { return AddKeySmoothed(CurveRef(self), time, value); }),
    kAnimationCurve.Call("INTERNAL_CALL_AddKey_Internal", [](ScriptingObjectPtr self, const Keyframe* key)
                         { return CurveRef(self).AddKey(*key); }),
    kAnimationCurve.Call("INTERNAL_CALL_MoveKey",
                         [](ScriptingObjectPtr self, int32_t index, const Keyframe* key)
                         { return MoveKey(CurveWithKey(self, index, "MoveKey"), index, *key); }),
    kAnimationCurve.Call("RemoveKey", &RemoveKeyAt),
    kAnimationCurve.Call("GetKey_Internal", [](ScriptingObjectPtr self, int32_t index, Keyframe* key)
                         { *key = CurveWithKey(self, index, "GetKey").GetKey(index); }),
    kAnimationCurve.Call("get_length", [](ScriptingObjectPtr self) { return CurveRef(self).GetKeyCount(); }),
    kAnimationCurve.Call("SmoothTangents", [](ScriptingObjectPtr self, int32_t index, float weight)
                         { SmoothTangents(CurveWithKey(self, index, "SmoothTangents"), index, weight); }),
    kAnimationCurve.Call("get_preWrapMode",
                         [](ScriptingObjectPtr self) { return CurveRef(self).GetPreWrapMode(); }),
    kAnimationCurve.Call("set_preWrapMode",
                         [](ScriptingObjectPtr self, int32_t mode) { CurveRef(self).SetPreWrapMode(mode); }),
    kAnimationCurve.Call("get_postWrapMode",
                         [](ScriptingObjectPtr self) { return CurveRef(self).GetPostWrapMode(); }),
    kAnimationCurve.Call("set_postWrapMode",
                         [](ScriptingObjectPtr self, int32_t mode) { CurveRef(self).SetPostWrapMode(mode); }),
};
} // namespace

void AddAnimationCurveInternalCalls()
{
    AddScriptingInternalCalls(kAnimationCurveCalls);
}
