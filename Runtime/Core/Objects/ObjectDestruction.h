#pragma once

// The only ways an object is destroyed. The order is fixed: detach a persistent object
// from its file (outside the map's mutex), then under the mutex: event callbacks with
// kEventWillDestroyObject, erase from the map, instance ID 0, destructor, and last the
// storage freed under the memory label read before the destructor ran (the destructor may
// overwrite the object).

#include <cstdint>

class Object;

// Null is ignored. Detaches a persistent object from its file first.
void DeleteObject(Object* object);
// DeleteObjectUnlocked under the mutex; no detaching. Null is ignored.
void DeleteObjectLocked(Object* object);
// Releases the instance ID, destroys and frees; the caller holds the mutex. Null is ignored.
void DeleteObjectUnlocked(Object* object);
// Destructor and free only, for objects whose instance ID the caller already released.
void DestroyAndFreeObject(Object* object);
// Detaches the ID from its file, then deletes the object when it is in memory (unloading
// of an asset bundle).
void DeleteObjectWithInstanceID(int32_t instanceID);

// Set by the physics and animation systems around their callbacks, during which objects
// must not be destroyed at once. Main thread.
bool GetDisallowDestroyImmediate();
void SetDisallowDestroyImmediate(bool disallow);
