// VexelEngine.AnimationClip: the script constructor (a run-time legacy clip bound to the new
// wrapper), the clip's range and settings, curves set by path, type and property, and events
// added by script. Every call but the constructor converts the clip first.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/RuntimeScripts.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"

namespace
{
// The conversion raises instead of returning null, so callers use the reference without a check.
AnimationClip& ClipOf(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNativeOrRaise<AnimationClip>(self);
}

// Builds the native clip behind a wrapper that a script constructor has just made. The clip is
// reset to its defaults, then bound to the wrapper, and only then sent through PostLoad, so
// PostLoad runs on a clip that already has its wrapper.
void CreateClipForScript(ScriptingObjectPtr self)
{
    auto* clip = static_cast<AnimationClip*>(
        CreateObjectOfClass(ClassID::AnimationClip, 0, kMemBaseObject, kCreateObjectDefault));
    // Without a native clip there is nothing to bind, and the wrapper stays as it came in.
    if (clip == nullptr)
        return;
    clip->Reset();
    Scripting::BindManagedWrapper(self, *clip);
    clip->PostLoad(kPostLoadCreatedFromCode);
}

// The curve pointer of a managed curve: the first field after the object header.
AnimationCurve* NativeCurveOf(ScriptingObjectPtr curve)
{
    // A null curve is a legal argument here: it reaches AnimationClip::SetCurve as a null pointer
    // instead of raising.
    if (curve == nullptr)
        return nullptr;
    return *reinterpret_cast<AnimationCurve**>(reinterpret_cast<char*>(curve) +
                                               g_ScriptingLayout.objectHeaderSize);
}

// Turns the managed type into a class ID and, for script classes, the script asset, then hands
// both to the clip with the path, property and curve. A built-in component type is identified by
// its class ID alone and leaves script unset.
void SetCurve(ScriptingObjectPtr self, ScriptingStringPtr path, ScriptingObjectPtr type,
              ScriptingStringPtr property, ScriptingObjectPtr curve)
{
    if (type == nullptr)
        RaiseNullReferenceException("(null)");
    ScriptingClassPtr klass =
        ScriptingClassFromSystemType(reinterpret_cast<ScriptingSystemTypeObjectPtr>(type));
    const int32_t classID = ScriptingClassToClassID(klass);
    PPtr<MonoScript> script;
    // All script classes share the MonoBehaviour class ID, so the script's instance ID is what
    // tells two of them apart.
    if (classID == ClassID::MonoBehaviour)
    {
        Object* found = FindMonoScriptForClass(klass);
        if (found == nullptr)
        {
            // This case logs and returns without raising, so the calling script carries on and the
            // clip keeps its curves.
            ErrorString("The script class couldn't be found");
            return;
        }
        script.SetInstanceID(found->GetInstanceID());
    }
    // The clip is converted last: a null type raises first, and an unknown script class returns
    // before a destroyed clip could raise.
    AnimationClip& clip = ClipOf(self);
    clip.SetCurve(ScriptingStringToStd(path), classID, script, ScriptingStringToStd(property),
                  NativeCurveOf(curve));
}

// Reads the native record out of the managed event and passes it to the clip. The record is null
// for a null event and also for a callback's event kept after its callback returned; both raise
// before the clip is converted.
void AddEvent(ScriptingObjectPtr self, ScriptingObjectPtr event)
{
    const AnimationEvent* record = ScriptEventRecord(event);
    if (record == nullptr)
        RaiseNullReferenceException("(null)");
    ClipOf(self).AddRuntimeEvent(*record);
}

// Defined ahead of the table because the table's initializers call it, and objects in one source
// file are initialized in order of definition.
const ScriptingClassCalls kAnimationClip("VexelEngine.AnimationClip");

// Pairs managed method names with native functions. The lambdas capture nothing, so they can serve
// as plain function pointers, and their parameters have to agree with the managed declarations.
// The start and stop times are the two halves of one GetRange result.
const ScriptingInternalCall kAnimationClipCalls[] = {
    kAnimationClip.Call("Internal_CreateAnimationClip", &CreateClipForScript),
    kAnimationClip.Call("get_length", [](ScriptingObjectPtr self) { return ClipOf(self).GetLength(); }),
    kAnimationClip.Call("get_startTime",
                        [](ScriptingObjectPtr self) { return ClipOf(self).GetRange().first; }),
    kAnimationClip.Call("get_stopTime",
                        [](ScriptingObjectPtr self) { return ClipOf(self).GetRange().second; }),
    kAnimationClip.Call("get_frameRate",
                        [](ScriptingObjectPtr self) { return ClipOf(self).GetSampleRate(); }),
    kAnimationClip.Call("set_frameRate",
                        [](ScriptingObjectPtr self, float rate) { ClipOf(self).SetSampleRate(rate); }),
    kAnimationClip.Call("SetCurve", &SetCurve),
    kAnimationClip.Call("INTERNAL_CALL_EnsureQuaternionContinuity",
                        [](ScriptingObjectPtr self) { ClipOf(self).EnsureQuaternionContinuity(); }),
    kAnimationClip.Call("INTERNAL_CALL_ClearCurves",
                        [](ScriptingObjectPtr self) { ClipOf(self).ClearCurves(); }),
    kAnimationClip.Call("get_wrapMode", [](ScriptingObjectPtr self) { return ClipOf(self).GetWrapMode(); }),
    kAnimationClip.Call("set_wrapMode",
                        [](ScriptingObjectPtr self, int32_t mode) { ClipOf(self).SetWrapMode(mode); }),
    kAnimationClip.Call("AddEvent", &AddEvent),
    kAnimationClip.Call("INTERNAL_get_localBounds",
                        [](ScriptingObjectPtr self, AABB* bounds) { *bounds = ClipOf(self).GetBounds(); }),
    kAnimationClip.Call("INTERNAL_set_localBounds",
                        [](ScriptingObjectPtr self, const AABB* bounds) { ClipOf(self).SetBounds(*bounds); }),
};
} // namespace

// Registers the whole table, so a new entry above needs no change here.
void AddAnimationClipInternalCalls()
{
    AddScriptingInternalCalls(kAnimationClipCalls);
}
