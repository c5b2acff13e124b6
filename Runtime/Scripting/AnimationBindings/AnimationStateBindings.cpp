// VexelEngine.AnimationState: a tracked reference. The managed wrapper keeps the native state's
// pointer in its first field and the state keeps a weak handle to its one wrapper, made again
// when the handle has died; a destroyed state sets the wrapper's pointer to 0, so every later
// call raises.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"

namespace
{
// Returns a reference to the pointer slot right behind the object header, so the same helper reads
// the state and overwrites or clears it. The wrapper must not be null; callers check that first.
AnimationState*& StateField(ScriptingObjectPtr wrapper)
{
    return *reinterpret_cast<AnimationState**>(reinterpret_cast<char*>(wrapper) +
                                               g_ScriptingLayout.objectHeaderSize);
}

// Two cases end in the same exception: a null self, and a wrapper whose field was cleared because
// its state is gone. Scripts see the text "GetRef" as the message, and the delivery tests compare
// it.
AnimationState& StateRef(ScriptingObjectPtr self)
{
    AnimationState* state = self != nullptr ? StateField(self) : nullptr;
    if (state == nullptr)
        RaiseNullReferenceException("GetRef");
    return *state;
}

// Runs as the release hook that AddAnimationStateInternalCalls installs. The field is cleared
// before the handle is freed, because the handle is the only way from the state to its wrapper. A
// wrapper that was already collected gives a null target, and then only the handle is given back.
void ReleaseWrapper(AnimationState& state)
{
    const uint32_t handle = state.GetScriptWrapperHandle();
    if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(handle))
        StateField(wrapper) = nullptr;
    FreeScriptingGCHandle(handle);
    state.SetScriptWrapperHandle(0);
}

// The member function is a template argument, so every property gets a plain function of its own
// that takes self first and can be put in the table. StateRef runs before the member call, so a
// dead state raises instead of being read.
template <class Value, Value (AnimationState::*Get)() const> Value Getter(ScriptingObjectPtr self)
{
    return (StateRef(self).*Get)();
}

template <class Value, void (AnimationState::*Set)(Value)> void Setter(ScriptingObjectPtr self, Value value)
{
    (StateRef(self).*Set)(value);
}

// Gives the mixing calls a reference, so a null transform raises here and does not reach the
// state.
Transform& TransformOrRaise(ScriptingObjectPtr transform)
{
    return *ScriptingObjectToNativeOrRaise<Transform>(transform);
}

// Holds the class name for the table's entries. Objects in one source file are initialised in the
// order they are defined, so this must stay above the table that calls it.
const ScriptingClassCalls kAnimationState("VexelEngine.AnimationState");

// Each entry ties a managed method name to the native function that answers it, so names and
// parameter lists must agree with the managed declarations. Wrap mode and blend mode cross as
// int32_t, not as enums.
const ScriptingInternalCall kAnimationStateCalls[] = {
    kAnimationState.Call("get_enabled", &Getter<bool, &AnimationState::GetEnabled>),
    kAnimationState.Call("set_enabled", &Setter<bool, &AnimationState::SetEnabled>),
    kAnimationState.Call("get_weight", &Getter<float, &AnimationState::GetWeight>),
    kAnimationState.Call("set_weight",
                         [](ScriptingObjectPtr self, float weight) { StateRef(self).SetWeight(weight); }),
    kAnimationState.Call("get_wrapMode", &Getter<int32_t, &AnimationState::GetWrapMode>),
    kAnimationState.Call("set_wrapMode", &Setter<int32_t, &AnimationState::SetWrapMode>),
    kAnimationState.Call("get_time", &Getter<float, &AnimationState::GetTime>),
    kAnimationState.Call("set_time", &Setter<float, &AnimationState::SetTime>),
    kAnimationState.Call("get_normalizedTime",
                         [](ScriptingObjectPtr self)
                         {
                             const AnimationState& state = StateRef(self);
                             // Divides in double and narrows only the result, so a long-running
                             // time loses no precision before the division. Time 1.5 on a clip of
                             // length 3 gives 0.5.
                             return static_cast<float>(state.GetTimeDouble() /
                                                       static_cast<double>(state.GetLength()));
                         }),
    kAnimationState.Call("set_normalizedTime",
                         [](ScriptingObjectPtr self, float value)
                         {
                             AnimationState& state = StateRef(self);
                             // The inverse of the getter: 0.5 on a length of 3 sets time 1.5.
                             state.SetTime(value * state.GetLength());
                         }),
    kAnimationState.Call("get_speed", &Getter<float, &AnimationState::GetSpeed>),
    kAnimationState.Call("set_speed", &Setter<float, &AnimationState::SetSpeed>),
    kAnimationState.Call("get_normalizedSpeed",
                         [](ScriptingObjectPtr self)
                         {
                             const AnimationState& state = StateRef(self);
                             // Speed 6 on a length of 3 reads as 2, that is, two clip lengths per
                             // second.
                             return state.GetSpeed() / state.GetLength();
                         }),
    kAnimationState.Call("set_normalizedSpeed",
                         [](ScriptingObjectPtr self, float value)
                         {
                             AnimationState& state = StateRef(self);
                             // For value 2 and length 3 the speed is 6. The state takes the
                             // normalized value first and the effective speed last, so the
                             // effective speed ends at exactly this product.
                             const float speed = value * state.GetLength();
                             state.SetNormalizedSpeed(value);
                             state.SetEffectiveSpeed(speed);
                         }),
    kAnimationState.Call("get_length", &Getter<float, &AnimationState::GetLength>),
    kAnimationState.Call("get_layer", &Getter<int32_t, &AnimationState::GetLayer>),
    kAnimationState.Call("set_layer", &Setter<int32_t, &AnimationState::SetLayer>),
    kAnimationState.Call("get_clip", [](ScriptingObjectPtr self)
                         { return Scripting::GetManagedWrapper(StateRef(self).GetClip()); }),
    kAnimationState.Call("AddMixingTransform",
                         [](ScriptingObjectPtr self, ScriptingObjectPtr transform, bool recursive)
                         {
                             // The state is resolved before the transform, so a call on a dead
                             // state reports the state even when the transform is null too.
                             AnimationState& state = StateRef(self);
                             state.AddMixingTransform(TransformOrRaise(transform), recursive);
                         }),
    kAnimationState.Call("RemoveMixingTransform",
                         [](ScriptingObjectPtr self, ScriptingObjectPtr transform)
                         {
                             AnimationState& state = StateRef(self);
                             state.RemoveMixingTransform(TransformOrRaise(transform));
                         }),
    kAnimationState.Call("get_name", [](ScriptingObjectPtr self)
                         { return NewScriptingStringFromStd(StateRef(self).GetName()); }),
    kAnimationState.Call("set_name", [](ScriptingObjectPtr self, ScriptingStringPtr name)
                         { StateRef(self).SetName(ScriptingStringToStd(name)); }),
    kAnimationState.Call("get_blendMode", &Getter<int32_t, &AnimationState::GetBlendMode>),
    kAnimationState.Call("set_blendMode", &Setter<int32_t, &AnimationState::SetBlendMode>),
};
} // namespace

// While a wrapper is alive, the same managed object comes back for the same state, so scripts can
// compare references. The handle is weak and does not keep the wrapper alive.
ScriptingObjectPtr GetAnimationStateWrapper(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    if (const uint32_t handle = state->GetScriptWrapperHandle(); handle != 0)
    {
        if (ScriptingObjectPtr live = ScriptingGCHandleGetTarget(handle))
            return live;
        FreeScriptingGCHandle(handle);
        // The freed handle is forgotten at once. The return for a null class below would otherwise
        // leave the state holding a handle that ReleaseWrapper frees a second time.
        state->SetScriptWrapperHandle(0);
    }
    ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().animationState;
    if (klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = NewScriptingObject(klass);
    // Both directions are linked before the wrapper is handed out. Without the handle,
    // ReleaseWrapper could not find this field, and it would go on pointing at a destroyed state.
    StateField(wrapper) = state;
    state->SetScriptWrapperHandle(NewScriptingGCHandleWeak(wrapper));
    return wrapper;
}

void AddAnimationStateInternalCalls()
{
    AddScriptingInternalCalls(kAnimationStateCalls);
    // The hook is static, so one installation serves all states. It has to be in place before a
    // state that has a wrapper is destroyed.
    AnimationState::SetWrapperReleaseHook(&ReleaseWrapper);
}
