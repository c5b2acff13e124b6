#pragma once

// The tables of the animation binding family, one per managed class family and file;
// AddAnimationScriptBindings adds them all.

#include "Runtime/Mono/ScriptingTypes.h"

class AnimationState;
class Object;
struct AnimationEvent;

void AddAnimationEventInternalCalls();
void AddAnimationStateInternalCalls();
void AddAnimationClipInternalCalls();
void AddAnimationComponentInternalCalls();

// The record of a managed event; null for a null event or one without a record.
const AnimationEvent* ScriptEventRecord(ScriptingObjectPtr event);

// The one managed wrapper of the state (made when it has none or its old one was collected);
// null for null.
ScriptingObjectPtr GetAnimationStateWrapper(AnimationState* state);

// Calls the event's function on every live script of the target's game object; false when
// the game object is not active. The installed event sender of every clip.
bool SendAnimationEvent(const AnimationEvent& event, AnimationState* state, Object* target);
