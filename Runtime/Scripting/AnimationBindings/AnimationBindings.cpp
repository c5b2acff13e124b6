#include "Runtime/Scripting/AnimationBindings/AnimationBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Scripting/AnimationBindings/Internal/BindingTables.h"

void AddAnimationScriptBindings()
{
    AddAnimationEventInternalCalls();
    AddAnimationStateInternalCalls();
    AddAnimationClipInternalCalls();
    AddAnimationComponentInternalCalls();
    AnimationClip::SetEventSender([](const AnimationEvent& event, AnimationState* state, Object* target)
                                  { SendAnimationEvent(event, state, target); });
}
