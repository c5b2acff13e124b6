#pragma once

// The tables of the animation binding family, one per managed class family and file;
// AddAnimationScriptBindings adds them all.

class AnimationState;
class Object;
struct AnimationEvent;

void AddAnimationEventInternalCalls();

// Calls the event's function on every live script of the target's game object; false when
// the game object is not active. The installed event sender of every clip.
bool SendAnimationEvent(const AnimationEvent& event, AnimationState* state, Object* target);
