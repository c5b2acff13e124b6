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
