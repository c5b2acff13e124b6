#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Script curves bind the behaviour that runs the curve's script, at fields inside its
// (pinned) instance.
int32_t ScriptOf(const Object& behaviour)
{
    return static_cast<const MonoBehaviour&>(behaviour).GetScriptInstanceID();
}

bool InstanceBytes(const Object& behaviour, const uint8_t*& start, size_t& size)
{
    MonoObject* instance = static_cast<const MonoBehaviour&>(behaviour).GetInstance();
    if (instance == nullptr)
        return false;
    start = reinterpret_cast<const uint8_t*>(instance);
    size = ScriptingObjectInstanceSize(instance);
    return true;
}

constexpr CurveBindingScriptHooks kScriptCurveHooks{&ScriptOf, &InstanceBytes};
} // namespace

void AddAnimationScriptBindings()
{
    AddAnimationEventInternalCalls();
    AddAnimationStateInternalCalls();
    AddAnimationClipInternalCalls();
    AddAnimationComponentInternalCalls();
    AnimationClip::SetEventSender([](const AnimationEvent& event, AnimationState* state, Object* target)
                                  { SendAnimationEvent(event, state, target); });
    // The bindings may be added again when a runtime restarts in the same process.
    static bool s_CurveHooksInstalled = false;
    if (!s_CurveHooksInstalled)
        HookSlot<CurveBindingScriptHooks>::Install(kScriptCurveHooks);
    s_CurveHooksInstalled = true;
}
