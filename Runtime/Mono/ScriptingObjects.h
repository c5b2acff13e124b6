#pragma once

// Managed objects: the engine fields of wrappers, object creation, the parameterless
// constructor, field objects, boxed booleans and the runtime handles that keep objects
// alive and in place.

#include <cstring>

#include "Runtime/Mono/ScriptingLayout.h"

inline int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? GetScriptingWrapperFields(wrapper)->instanceID : 0;
}

inline void* ScriptingObjectGetCachedPtr(ScriptingObjectPtr wrapper)
{
    return wrapper != nullptr ? GetScriptingWrapperFields(wrapper)->cachedPtr : nullptr;
}

inline void ScriptingObjectSetInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID)
{
    GetScriptingWrapperFields(wrapper)->instanceID = instanceID;
}

inline void ScriptingObjectSetCachedPointer(ScriptingObjectPtr wrapper, void* cachedPtr)
{
    GetScriptingWrapperFields(wrapper)->cachedPtr = cachedPtr;
}

// The native record that a managed AnimationCurve, Gradient, RectOffset or GUIStyle owns
// through its first field; null when there is no object or it holds none. A plain read, so
// it may also be done with the world stopped.
inline void* ScriptingObjectGetNativeRecord(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return nullptr;
    void* record;
    memcpy(&record, reinterpret_cast<const char*>(object) + g_ScriptingLayout.objectHeaderSize,
           sizeof(record));
    return record;
}

// The same field to read or set: the native record (or handle) a managed object owns through
// its first field. The object must not be null.
template <class Record> Record*& NativeRecordField(ScriptingObjectPtr object)
{
    return *reinterpret_cast<Record**>(reinterpret_cast<char*>(object) + g_ScriptingLayout.objectHeaderSize);
}

inline ScriptingObjectPtr ReturnNullScriptingObject()
{
    return nullptr;
}

// A new object of the class in the current domain; no constructor runs.
ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass);

// Runs the parameterless constructor that the object's class itself declares (base classes
// are not searched). Without one nothing runs and the exception slot is null. On a thread
// not attached to the runtime it logs and leaves the slot untouched.
void InvokeDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception);
// The same; a thrown exception is logged. Null does nothing.
void CallDefaultConstructor(ScriptingObjectPtr object);

// Where a field lives: inside a managed object (with its header) or in the bare instance
// data of a value (no header).
struct ScriptingFieldHolder
{
    bool hasHeader;
    void* data;
};

// The object stored in the field; when empty a new one of the field's class is made and
// constructed, and stored when storeNewObject is set.
ScriptingObjectPtr GetOrCreateFieldObject(ScriptingFieldPtr field, const ScriptingFieldHolder& holder,
                                          bool storeNewObject);
// Stores a reference into a field of the holder through the collector's write barrier.
void SetScriptingFieldObject(ScriptingFieldPtr field, const ScriptingFieldHolder& holder,
                             ScriptingObjectPtr value);
// Where a field of plain data (no references: numbers, vectors) lives in the holder, for
// reading and writing it in place.
void* ScriptingFieldValueAddress(ScriptingFieldPtr field, const ScriptingFieldHolder& holder);
// The class's own instance field of that name; null when it has none.
ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr klass, const char* name);

// Stores a reference into managed memory that a script handed over (a field of a value
// passed by reference, a field of an array element) through the collector's write barrier.
void StoreScriptingReference(ScriptingObjectPtr* slot, ScriptingObjectPtr value);

// True only for a non-null boxed boolean holding true.
bool ScriptingBooleanObjectIsTrue(ScriptingObjectPtr object);

ScriptingGCHandle NewScriptingGCHandlePinned(ScriptingObjectPtr object);
void FreeScriptingGCHandle(ScriptingGCHandle handle);
ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle);
// A weak handle: its target reads null once the collector has freed the object.
ScriptingGCHandle NewScriptingGCHandleWeak(ScriptingObjectPtr object);

// The value inside a boxed value type, in place.
void* ScriptingObjectUnbox(ScriptingObjectPtr boxed);
// The size of the object's managed instance, its header included.
size_t ScriptingObjectInstanceSize(ScriptingObjectPtr object);
// Stores a reference into the object's field of that name (of its class or a base); false
// when there is no such field.
bool SetScriptingObjectFieldByName(ScriptingObjectPtr object, const char* name, ScriptingObjectPtr value);
// The object's field of that name of the class, read into *value (a reference, or the
// value's bytes); false when the class has no such field.
bool GetScriptingFieldByName(ScriptingClassPtr klass, ScriptingObjectPtr object, const char* name,
                             void* value);
// The class's static field of that name, read into or written from *value; false without one.
bool GetScriptingStaticFieldByName(ScriptingClassPtr klass, const char* name, void* value);
bool SetScriptingStaticFieldByName(ScriptingClassPtr klass, const char* name, void* value);
