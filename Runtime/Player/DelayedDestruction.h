#pragma once

// Destroying an object after a delay through the delayed-call manager: the script API's
// destruction with a time argument and engine callers that must not destroy at once. The
// object is held only by its instance ID while the call waits. Main thread.

class Object;

// Queues one call (modes 1 and 2, after fixed steps and after the frame's update passes)
// that destroys the object after delay seconds; a delay of 0 makes it due at the next run.
// A null object queues a harmless call for no object.
void DestroyObjectDelayed(Object* object, float delay);
// DestroyObjectChecked at the moment the call runs, with all its refusals; null is ignored.
void DestroyObjectDelayedCallback(Object* object, void* userData);
