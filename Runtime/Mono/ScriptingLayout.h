#pragma once

// Where the runtime keeps the fields the engine reads directly. The sizes are measured from
// the runtime when it starts (they follow its word size), never assumed.

#include <cstddef>
#include <cstdint>

#include "Runtime/Mono/ScriptingTypes.h"

struct ScriptingRuntimeLayout
{
    // Bytes of the object header (type word and synchronisation word) before the fields.
    size_t objectHeaderSize = 0;
    // Offset of a one-dimensional array's element count (a pointer-sized word).
    size_t arrayLengthOffset = 0;
    // Offset of a one-dimensional array's first element.
    size_t arrayElementsOffset = 0;
};

// Written once by the runtime start, read everywhere afterwards.
extern ScriptingRuntimeLayout g_ScriptingLayout;

// Measures the layout from objects the runtime makes; false (logged) when the runtime's
// answers do not agree with each other.
bool MeasureScriptingRuntimeLayout(MonoDomain* domain);

// A value type the engine reads and writes as raw memory: the managed struct's size and each
// field's offset must be the native struct's. Offsets count from the value's first byte
// (as an unboxed value or an array element is laid out), not from an object header.
struct ScriptingValueField
{
    const char* name;
    size_t offset;
};

struct ScriptingValueLayout
{
    // "Namespace", "Class" (a nested type as "Outer/Inner").
    const char* nameSpace;
    const char* name;
    size_t size;
    const ScriptingValueField* fields;
    size_t fieldCount;
};

// Binding families add their tables before the engine assembly loads (static arrays that
// outlive the runtime).
void AddScriptingValueLayouts(const ScriptingValueLayout* layouts, size_t count);

template <size_t N> void AddScriptingValueLayouts(const ScriptingValueLayout (&layouts)[N])
{
    AddScriptingValueLayouts(layouts, N);
}

// Compares the layout with the image's type; false, with an error naming the type and the
// field, at the first difference (a type or field the image lacks is one).
bool CheckScriptingValueLayout(MonoImage* image, const ScriptingValueLayout& layout);
// Checks every added layout; false at the first that differs.
bool CheckScriptingValueLayouts(MonoImage* image);

// The engine fields of a managed engine-object wrapper, right after the object header, in
// the order the managed class declares them.
struct ScriptingWrapperFields
{
    int32_t instanceID;
    void* cachedPtr;
};

inline ScriptingWrapperFields* GetScriptingWrapperFields(ScriptingObjectPtr object)
{
    return reinterpret_cast<ScriptingWrapperFields*>(reinterpret_cast<char*>(object) +
                                                     g_ScriptingLayout.objectHeaderSize);
}
