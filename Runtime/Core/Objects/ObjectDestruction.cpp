/*
 * Destroys objects in layers, each adding a step before the next: DeleteObject detaches from the
 * file, DeleteObjectLocked takes the mutex, DeleteObjectUnlocked releases the ID, and
 * DestroyAndFreeObject ends the object. A caller enters at the layer that matches what it has
 * already done.
 */
#include "Runtime/Core/Objects/ObjectDestruction.h"

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"

namespace
{
// Main thread only.
bool g_DisallowDestroyImmediate = false;

void DetachFromFile(int32_t instanceID, bool destroyInFile)
{
    const PersistentManagerHooks& hooks = HookSlot<PersistentManagerHooks>::Get();
    if (hooks.detachObjectFromFile != nullptr)
        hooks.detachObjectFromFile(instanceID, destroyInFile);
}
} // namespace

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    // Has to come before the release, which sets the instance ID to 0.
    if (object->IsPersistent())
        DetachFromFile(object->GetInstanceID(), true);
    DeleteObjectLocked(object);
}

void DeleteObjectLocked(Object* object)
{
    if (object == nullptr)
        return;
    LockInstanceIDMap();
    DeleteObjectUnlocked(object);
    UnlockInstanceIDMap();
}

void DeleteObjectUnlocked(Object* object)
{
    if (object == nullptr)
        return;
    object->ReleaseInstanceID();
    DestroyAndFreeObject(object);
}

void DestroyAndFreeObject(Object* object)
{
    if (object == nullptr)
        return;
    const MemoryLabel label = object->GetMemoryLabel();
    // The destructor is virtual, so this runs the derived class's too; it is called explicitly
    // because the storage goes back through its label.
    object->~Object();
    FreeWithLabel(object, label);
}

void DeleteObjectWithInstanceID(int32_t instanceID)
{
    // Unlike DeleteObject, this does not mark the object destroyed in its file.
    DetachFromFile(instanceID, false);
    DeleteObjectLocked(FindObjectInInstanceIDMap(instanceID));
}

bool GetDisallowDestroyImmediate()
{
    return g_DisallowDestroyImmediate;
}

void SetDisallowDestroyImmediate(bool disallow)
{
    g_DisallowDestroyImmediate = disallow;
}
