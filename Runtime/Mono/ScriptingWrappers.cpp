/*
 * Ties engine objects to their managed counterparts and decides how scripts see them. Each side
 * refers to the other: the engine object caches its wrapper, and the wrapper carries the native
 * pointer and the instance ID. Liveness is judged from the pointer first and the ID second, and
 * equality builds on liveness. A separate walk up a managed class's base chain finds the engine
 * class it stands for.
 */
#include "Runtime/Mono/ScriptingWrappers.h"

#include <cstring>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
const ScriptingClassCalls kObject("VexelEngine.Object");

const ScriptingInternalCall kWrapperCalls[] = {
    kObject.Call("CompareBaseObjectsInternal",
                 [](ScriptingObjectPtr a, ScriptingObjectPtr b) { return CompareBaseObjects(a, b); }),
};
} // namespace

namespace Scripting
{
ScriptingObjectPtr GetManagedWrapper(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObject* wrapper = object->GetCachedScriptingObject())
        return reinterpret_cast<ScriptingObjectPtr>(wrapper);
    if (object->GetClassIDFromFlags() == ClassID::MonoBehaviour)
        return nullptr;
    ScriptingObjectPtr created = CreateObjectForClassID(object->GetClassIDFromFlags());
    if (created == nullptr)
        return nullptr;
    // The cache was read above without the lock, so binding checks it again; if a wrapper has been
    // bound since, that one is returned and the new object is simply dropped.
    return BindManagedWrapper(created, *object);
}

ScriptingObjectPtr BindManagedWrapper(ScriptingObjectPtr managed, Object& object)
{
    // Held over both the check and the writes, so two callers cannot each bind a wrapper to the
    // same object.
    InstanceIDMapLock lock;
    if (ScriptingObject* existing = object.GetCachedScriptingObject())
        return reinterpret_cast<ScriptingObjectPtr>(existing);
    // The managed object is filled in before the engine object caches it, so the cached wrapper
    // already has its pointer and ID.
    ScriptingObjectSetCachedPointer(managed, &object);
    ScriptingObjectSetInstanceID(managed, object.GetInstanceID());
    object.SetCachedScriptingObject(reinterpret_cast<ScriptingObject*>(managed));
    return managed;
}
} // namespace Scripting

bool ScriptingObjectIsAlive(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return false;
    if (ScriptingObjectGetCachedPtr(wrapper) != nullptr)
        return true;
    // This lookup may load the object, so even a plain comparison of two wrappers can cause a
    // load.
    Object* object = InstanceIDToObject(ScriptingObjectGetInstanceID(wrapper));
    return object != nullptr && object->GetClassIDFromFlags() != ClassID::MonoBehaviour;
}

bool CompareBaseObjects(ScriptingObjectPtr a, ScriptingObjectPtr b)
{
    const bool aAlive = ScriptingObjectIsAlive(a);
    const bool bAlive = ScriptingObjectIsAlive(b);
    // At least one is dead here: two dead ones give true, a dead and a live one give false.
    if (!aAlive || !bAlive)
        return aAlive == bAlive;
    return ScriptingObjectGetInstanceID(a) == ScriptingObjectGetInstanceID(b);
}

int32_t ScriptingClassToClassID(ScriptingClassPtr klass)
{
    MonoManager* manager = FindMonoManager();
    if (klass == nullptr || manager == nullptr)
        return -1;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (common.engineObject == nullptr || !ScriptingClassIsSubclassOf(klass, common.engineObject))
        return -1;
    const bool isBehaviourScript =
        common.monoBehaviour != nullptr && ScriptingClassIsSubclassOf(klass, common.monoBehaviour);
    for (ScriptingClassPtr current = klass; current != nullptr; current = ScriptingClassGetParent(current))
    {
        const char* name = ScriptingClassGetName(current);
        // Scriptable objects share the engine class of script behaviours, so the managed name is
        // swapped before the lookup.
        if (strcmp(name, "ScriptableObject") == 0 &&
            strcmp(ScriptingClassGetNamespace(current), "VexelEngine") == 0)
            name = "MonoBehaviour";
        const int32_t classID = StringToClassID(name);
        // A script's own class name is usually unknown to the engine; the walk then goes on to its
        // base.
        if (!IsValidClassID(classID))
            continue;
        // A script behaviour may bear the name of an unrelated engine class. One called "Camera"
        // must not get the camera's ID, so the walk continues until it reaches MonoBehaviour.
        if (isBehaviourScript && !IsDerivedFromClassID(classID, ClassID::MonoBehaviour))
            continue;
        return classID;
    }
    return -1;
}

void AddScriptingWrapperInternalCalls()
{
    AddScriptingInternalCalls(kWrapperCalls);
}
