#pragma once

// Managed arrays. Counts and element addresses are read directly from the runtime's layout
// (ScriptingLayout.h). The element functions do no bounds or null tests: callers check the
// index against GetScriptingArrayLength and reject null arrays first. Every reference stored
// into an array goes through the collector's write barrier, because the collector moves
// objects and tracks references from old objects to young ones.

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/ScriptingLayout.h"

inline size_t GetScriptingArrayLengthUnchecked(ScriptingArrayPtr array)
{
    return *reinterpret_cast<const uintptr_t*>(reinterpret_cast<const char*>(array) +
                                               g_ScriptingLayout.arrayLengthOffset);
}

inline size_t GetScriptingArrayLength(ScriptingArrayPtr array)
{
    return array != nullptr ? GetScriptingArrayLengthUnchecked(array) : 0;
}

inline void* ScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index, size_t elementSize)
{
    return reinterpret_cast<char*>(array) + g_ScriptingLayout.arrayElementsOffset + index * elementSize;
}

template <typename T> T* ScriptingArrayElementAddress(ScriptingArrayPtr array, size_t index)
{
    return static_cast<T*>(ScriptingArrayElementAddress(array, index, sizeof(T)));
}

// Pointer-sized values that are not references (native pointers in an IntPtr array).
inline void SetScriptingArrayElement(ScriptingArrayPtr array, size_t index, void* value)
{
    *ScriptingArrayElementAddress<void*>(array, index) = value;
}

inline void* ScriptingArrayGetPtrElement(ScriptingArrayPtr array, size_t index)
{
    return *ScriptingArrayElementAddress<void*>(array, index);
}

inline ScriptingObjectPtr ScriptingArrayGetObjectElement(ScriptingArrayPtr array, size_t index)
{
    return *ScriptingArrayElementAddress<ScriptingObjectPtr>(array, index);
}

// Stores a reference through the write barrier.
void SetScriptingArrayObjectElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr value);

ScriptingArrayPtr NewScriptingArray(ScriptingClassPtr elementClass, size_t length);
// A new byte[] with a copy of the bytes (null with a size of 0 is allowed); null, copying
// nothing, when the runtime refuses an array of that size (past its largest, or no memory).
ScriptingArrayPtr NewScriptingByteArray(const uint8_t* bytes, size_t size);
ScriptingArrayPtr NewScriptingArray2D(size_t length1, size_t length2, ScriptingClassPtr elementClass);
ScriptingArrayPtr NewScriptingArray3D(size_t length1, size_t length2, size_t length3,
                                      ScriptingClassPtr elementClass);
