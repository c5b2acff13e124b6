#pragma once

// The binding glue of the internal calls: converting managed wrappers to engine objects and
// instance IDs, managed class arrays to native vectors and back, and tagged references.
// Instantiated per engine class next to the bindings that use them. The conversions try the
// wrapper's cached native pointer first and touch the instance-ID map only without one;
// neither path calls into the managed runtime.
//
// The raising forms end the internal call at once (see ScriptingExceptions.h): call them
// before the binding makes any C++ object that owns memory.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"

template <int32_t ID> struct ScriptingNativeClassIDValue
{
    static constexpr int32_t value = ID;
};

// The engine class ID of a native class used in bindings: the class's own kClassID, which
// every class that bindings convert to declares (a base's, inherited, would let the base's
// other classes through the class tests). A class without one (the object base, test
// classes) declares its ID next to its bindings:
//   template <> struct ScriptingNativeClassID<Object> : ScriptingNativeClassIDValue<ClassID::Object>
//   {};
template <class T> struct ScriptingNativeClassID : ScriptingNativeClassIDValue<T::kClassID>
{
};

template <> struct ScriptingNativeClassID<Object> : ScriptingNativeClassIDValue<ClassID::Object>
{
};

// The object of a persistent reference (loaded on demand), or null. The reference's class
// is trusted; no class test is made.
template <class T> T* DereferencePPtr(int32_t instanceID)
{
    return static_cast<T*>(InstanceIDToObject(instanceID));
}

// The wrapper's instance ID, 0 for a null wrapper; nothing is loaded.
template <class T> void ScriptingObjectToPPtr(int32_t& instanceID, ScriptingObjectPtr wrapper)
{
    instanceID = ScriptingObjectGetInstanceID(wrapper);
}

namespace scripting_detail
{
template <class T> T* DereferenceWithClassTest(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    if (object == nullptr ||
        !IsDerivedFromClassID(object->GetClassIDFromFlags(), ScriptingNativeClassID<T>::value))
        return nullptr;
    return static_cast<T*>(object);
}

template <class T> T* CachedObject(void* cachedPtr)
{
    return static_cast<T*>(static_cast<Object*>(cachedPtr));
}
} // namespace scripting_detail

// The engine object behind the wrapper when it is of class T or derived from it; null for
// a null wrapper or instance ID 0. An object reached through the cached pointer is not
// class-tested.
template <class T> T* ScriptingObjectToNative(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    const ScriptingWrapperFields& fields = *GetScriptingWrapperFields(wrapper);
    if (fields.instanceID == 0)
        return nullptr;
    if (fields.cachedPtr != nullptr)
        return scripting_detail::CachedObject<T>(fields.cachedPtr);
    return scripting_detail::DereferenceWithClassTest<T>(fields.instanceID);
}

// The same, except that a set cached pointer is the answer even with instance ID 0.
template <class T> T* ScriptingObjectToNativeCachedFirst(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    const ScriptingWrapperFields& fields = *GetScriptingWrapperFields(wrapper);
    if (fields.cachedPtr != nullptr)
        return scripting_detail::CachedObject<T>(fields.cachedPtr);
    return scripting_detail::DereferenceWithClassTest<T>(fields.instanceID);
}

// The engine object; when there is none, raises a NullReferenceException with an empty
// message into the calling script.
template <class T> T* ScriptingObjectToNativeOrRaise(ScriptingObjectPtr wrapper)
{
    T* native = ScriptingObjectToNative<T>(wrapper);
    if (native == nullptr)
        RaiseNullExceptionForObject(wrapper);
    return native;
}

template <class T> T* ScriptingObjectToNativeCachedFirstOrRaise(ScriptingObjectPtr wrapper)
{
    T* native = ScriptingObjectToNativeCachedFirst<T>(wrapper);
    if (native == nullptr)
        RaiseNullExceptionForObject(wrapper);
    return native;
}

// Fills the vector from a managed array of a managed class: each element's fields (the
// instance data after the object header) go through the converter into the native element
// of the same index, default-constructed first. A null array gives an empty vector. A null
// element raises a NullReferenceException "(null)"; the array is checked before anything
// is converted or allocated, so nothing is pending when it raises.
template <class T, class Converter>
void ScriptingClassArrayToVector(ScriptingArrayPtr array, dynamic_array<T>& vector, Converter convert)
{
    vector.clear();
    const size_t count = GetScriptingArrayLength(array);
    for (size_t i = 0; i < count; ++i)
        RequireNonNull(ScriptingArrayGetObjectElement(array, i));
    vector.resize_initialized(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i)
    {
        ScriptingObjectPtr element = ScriptingArrayGetObjectElement(array, i);
        const void* fields = reinterpret_cast<const char*>(element) + g_ScriptingLayout.objectHeaderSize;
        convert(fields, vector[i]);
    }
}

// A new managed array of the class, one new object per native element (no constructor
// runs), each filled by the converter from the element. An empty vector gives an empty
// array.
template <class T, class Converter>
ScriptingArrayPtr VectorToScriptingClassArray(const dynamic_array<T>& vector, ScriptingClassPtr klass,
                                              Converter convert)
{
    ScriptingArrayPtr array = NewScriptingArray(klass, vector.size());
    for (size_t i = 0; i < vector.size(); ++i)
    {
        ScriptingObjectPtr element = NewScriptingObject(klass);
        SetScriptingArrayObjectElement(array, i, element);
        convert(vector[i], reinterpret_cast<char*>(element) + g_ScriptingLayout.objectHeaderSize);
    }
    return array;
}

// A reference field that holds either the object's address (bit 0 clear, null allowed) or
// its instance ID with bit 0 set. The first read resolves the ID and stores the address
// back; an object that cannot be found becomes null.
template <class T> T* ResolveTaggedReference(uintptr_t& word)
{
    if (word & 1u)
    {
        const int32_t instanceID = static_cast<int32_t>(static_cast<uint32_t>(word & ~uintptr_t(1)));
        word = reinterpret_cast<uintptr_t>(DereferencePPtr<T>(instanceID));
    }
    return reinterpret_cast<T*>(word);
}

inline uintptr_t MakeTaggedReference(int32_t instanceID)
{
    return static_cast<uintptr_t>(static_cast<uint32_t>(instanceID)) | 1u;
}
