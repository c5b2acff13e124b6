// VexelEngine.Animation: the legacy animation component's playing, queueing, clips, states
// and settings. Every call converts the component first (a null or destroyed component
// raises an empty NullReferenceException); clip arguments convert the same way.

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"

namespace
{
// Gives a reference because a failed conversion raises and does not return here. Some callers
// below use it only for that check.
Animation& AnimationOf(ScriptingObjectPtr self)
{
    return *ScriptingObjectToNativeOrRaise<Animation>(self);
}

// Converts a clip that must exist. The plain conversion yields null on failure, and the raise then
// gets the managed object itself, so the exception can be chosen from the wrapper the script
// passed.
AnimationClip& ClipArgument(ScriptingObjectPtr clip)
{
    AnimationClip* native = ScriptingObjectToNative<AnimationClip>(clip);
    if (native == nullptr)
        RaiseNullExceptionForObject(clip);
    return *native;
}

// The returned string is a temporary that lives until the end of the calling expression, long
// enough for the component call it is passed to.
core::string Name(ScriptingStringPtr name)
{
    return ScriptingStringToStd(name);
}

// Checks the index before asking the component for the state. With three states, 0 to 2 are
// accepted, while -1 and 3 raise.
ScriptingObjectPtr StateAtIndex(ScriptingObjectPtr self, int32_t index)
{
    Animation& animation = AnimationOf(self);
    // The count is read on each call, since clips can be added or removed between two calls of a
    // script's loop.
    const int32_t count = animation.GetStateCount();
    if (index < 0 || index >= count)
        RaiseVexelException("Animation State out of bounds!");
    return GetAnimationStateWrapper(animation.GetStateAtIndex(index));
}

// Accepts the assignment and discards the value, which is why the parameter has no name. The
// component keeps no bounds from it.
void SetLocalBounds(ScriptingObjectPtr self, const AABB*)
{
    // Called only for its check, so a null or destroyed component still raises.
    AnimationOf(self);
}

// Reports a zero box at the origin whatever was assigned before, after the same check of the
// component.
void GetLocalBounds(ScriptingObjectPtr self, AABB* bounds)
{
    AnimationOf(self);
    *bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

const ScriptingClassCalls kGameObject("VexelEngine.GameObject");

// The animation calls that scripts make on a game object instead of on the component.
const ScriptingInternalCall kGameObjectCalls[] = {
    kGameObject.Call("SampleAnimation",
                     [](ScriptingObjectPtr self, ScriptingObjectPtr clip, float time)
                     {
                         // The game object is converted before the clip, so when both are bad the
                         // exception is about the game object.
                         GameObject& gameObject = *ScriptingObjectToNativeOrRaise<GameObject>(self);
                         AnimationClip& sampled = ClipArgument(clip);
                         // No animation component takes part here, so the wrap mode comes from the
                         // clip itself.
                         SampleAnimationClip(gameObject, sampled, time, sampled.GetWrapMode());
                     }),
    kGameObject.Call("PlayAnimation",
                     [](ScriptingObjectPtr self, ScriptingObjectPtr)
                     {
                         // The result is dropped: the conversion is there to raise for a bad game
                         // object before the message is logged.
                         ScriptingObjectToNativeOrRaise<GameObject>(self);
                         // Nothing is played or stopped; the call survives only to log this
                         // message.
                         ErrorString(
                             "gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
                     }),
};

const ScriptingClassCalls kAnimation("VexelEngine.Animation");

// Most entries convert the component and forward one call. The visibility flag is a yes/no view of
// the culling type: it reads true for type 1 alone, and setting it writes 1 or 0. A component with
// culling type 2 therefore reads false, and writing that false back changes its type to 0.
const ScriptingInternalCall kAnimationCalls[] = {
    kAnimation.Call("get_clip",
                    [](ScriptingObjectPtr self)
                    { return Scripting::GetManagedWrapperForInstanceID(AnimationOf(self).GetClip()); }),
    kAnimation.Call("set_clip",
                    [](ScriptingObjectPtr self, ScriptingObjectPtr clip)
                    {
                        // The component is converted first, so a bad one raises before the clip is
                        // looked at.
                        Animation& animation = AnimationOf(self);
                        // The component takes an instance ID, not a pointer. A clip that is not
                        // alive is stored as ID 0 and does not raise, unlike in AddClip and
                        // RemoveClip, which go through ClipArgument. The getter turns the ID back
                        // into a wrapper.
                        animation.SetClip(ScriptingObjectIsAlive(clip) ? ScriptingObjectGetInstanceID(clip) : 0);
                    }),
    kAnimation.Call("get_playAutomatically",
                    [](ScriptingObjectPtr self) { return AnimationOf(self).GetPlayAutomatically(); }),
    kAnimation.Call("set_playAutomatically",
                    [](ScriptingObjectPtr self, bool value) { AnimationOf(self).SetPlayAutomatically(value); }),
    kAnimation.Call("get_wrapMode", [](ScriptingObjectPtr self) { return AnimationOf(self).GetWrapMode(); }),
    kAnimation.Call("set_wrapMode",
                    [](ScriptingObjectPtr self, int32_t mode) { AnimationOf(self).SetWrapMode(mode); }),
    kAnimation.Call("INTERNAL_CALL_Stop", [](ScriptingObjectPtr self) { AnimationOf(self).Stop(); }),
    kAnimation.Call("Internal_StopByName",
                    [](ScriptingObjectPtr self, ScriptingStringPtr name) { AnimationOf(self).Stop(Name(name)); }),
    kAnimation.Call("Internal_RewindByName", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                    { AnimationOf(self).Rewind(Name(name)); }),
    kAnimation.Call("INTERNAL_CALL_Rewind", [](ScriptingObjectPtr self) { AnimationOf(self).Rewind(); }),
    kAnimation.Call("INTERNAL_CALL_Sample", [](ScriptingObjectPtr self) { AnimationOf(self).Sample(); }),
    kAnimation.Call("get_isPlaying", [](ScriptingObjectPtr self) { return AnimationOf(self).IsPlaying(); }),
    kAnimation.Call("IsPlaying", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                    { return AnimationOf(self).IsPlaying(Name(name)); }),
    kAnimation.Call("GetState", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                    { return GetAnimationStateWrapper(AnimationOf(self).GetState(Name(name))); }),
    kAnimation.Call("PlayDefaultAnimation",
                    [](ScriptingObjectPtr self, int32_t mode) { return AnimationOf(self).PlayDefaultAnimation(mode); }),
    kAnimation.Call("Play", [](ScriptingObjectPtr self, ScriptingStringPtr name, int32_t mode)
                    { return AnimationOf(self).Play(Name(name), mode); }),
    kAnimation.Call("CrossFade", [](ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int32_t mode)
                    { AnimationOf(self).CrossFade(Name(name), fadeLength, mode); }),
    kAnimation.Call("Blend", [](ScriptingObjectPtr self, ScriptingStringPtr name, float weight, float fadeLength)
                    { AnimationOf(self).Blend(Name(name), weight, fadeLength); }),
    kAnimation.Call("CrossFadeQueued",
                    [](ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int32_t queue, int32_t mode)
                    {
                        // The script receives the wrapper of the state that was queued, so it can
                        // adjust that state before it starts.
                        return GetAnimationStateWrapper(
                            AnimationOf(self).QueueCrossFade(Name(name), fadeLength, queue, mode));
                    }),
    kAnimation.Call("PlayQueued",
                    [](ScriptingObjectPtr self, ScriptingStringPtr name, int32_t queue, int32_t mode) {
                        // Queued playing is a queued cross-fade with a fade length of zero, so
                        // both calls share one native path.
                        return GetAnimationStateWrapper(AnimationOf(self).QueueCrossFade(Name(name), 0.0f, queue, mode));
                    }),
    kAnimation.Call("AddClip",
                    [](ScriptingObjectPtr self, ScriptingObjectPtr clip, ScriptingStringPtr newName, int32_t first,
                       int32_t last, bool addLoopFrame)
                    {
                        // Converting the component in its own statement fixes the order: a bad
                        // component raises before a bad clip does.
                        Animation& animation = AnimationOf(self);
                        // ClipArgument has raised by now if the clip is null or destroyed, so the
                        // pointer handed over is not null. The first and last frames are forwarded
                        // as given, without a range check here.
                        animation.AddClip(&ClipArgument(clip), Name(newName), first, last, addLoopFrame);
                    }),
    kAnimation.Call("RemoveClip",
                    [](ScriptingObjectPtr self, ScriptingObjectPtr clip)
                    {
                        Animation& animation = AnimationOf(self);
                        // This overload names the clip by object and raises for a dead one;
                        // RemoveClip2 takes a name and needs no clip object.
                        animation.RemoveClip(&ClipArgument(clip));
                    }),
    kAnimation.Call("RemoveClip2", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                    { AnimationOf(self).RemoveClip(Name(name)); }),
    kAnimation.Call("GetClipCount", [](ScriptingObjectPtr self) { return AnimationOf(self).GetClipCount(); }),
    kAnimation.Call("INTERNAL_CALL_SyncLayer",
                    [](ScriptingObjectPtr self, int32_t layer) { AnimationOf(self).SyncLayer(layer); }),
    kAnimation.Call("GetStateAtIndex", &StateAtIndex),
    kAnimation.Call("GetStateCount", [](ScriptingObjectPtr self) { return AnimationOf(self).GetStateCount(); }),
    kAnimation.Call("get_animatePhysics",
                    [](ScriptingObjectPtr self) { return AnimationOf(self).GetAnimatePhysics(); }),
    kAnimation.Call("set_animatePhysics",
                    [](ScriptingObjectPtr self, bool value) { AnimationOf(self).SetAnimatePhysics(value); }),
    kAnimation.Call("get_animateOnlyIfVisible",
                    [](ScriptingObjectPtr self) { return AnimationOf(self).GetCullingType() == 1; }),
    kAnimation.Call("set_animateOnlyIfVisible",
                    [](ScriptingObjectPtr self, bool value) { AnimationOf(self).SetCullingType(value ? 1 : 0); }),
    kAnimation.Call("get_cullingType", [](ScriptingObjectPtr self) { return AnimationOf(self).GetCullingType(); }),
    kAnimation.Call("set_cullingType",
                    [](ScriptingObjectPtr self, int32_t type) { AnimationOf(self).SetCullingType(type); }),
    kAnimation.Call("INTERNAL_get_localBounds", &GetLocalBounds),
    kAnimation.Call("INTERNAL_set_localBounds", &SetLocalBounds),
};
} // namespace

// Registers both tables, the component's and the game object's, so a single call from the start-up
// code covers them.
void AddAnimationComponentInternalCalls()
{
    AddScriptingInternalCalls(kAnimationCalls);
    AddScriptingInternalCalls(kGameObjectCalls);
}
