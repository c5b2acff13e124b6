#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/CurveBinding.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Script curves bind the behaviour that runs the curve's script.
constexpr CurveBindingScriptHooks kScriptCurveHooks{[](const Object& behaviour) {
    return static_cast<const MonoBehaviour&>(behaviour).GetScriptInstanceID();
}};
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
    if (HookSlot<CurveBindingScriptHooks>::Get().scriptInstanceID == nullptr)
        HookSlot<CurveBindingScriptHooks>::Install(kScriptCurveHooks);
}
