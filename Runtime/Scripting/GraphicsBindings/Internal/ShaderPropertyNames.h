#pragma once

// Shader property names as scripts pass them: a managed string interned as a property ID.

#include <cstdint>

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Mono/ScriptingTypes.h"

// The ID of the string's text; not initialised (-1) for a null string. A name of fewer than
// 256 units, all ASCII, is copied through a stack buffer; any other is converted to a heap
// UTF-8 copy first. Main thread.
FastPropertyName ScriptingStringToPropertyID(ScriptingStringPtr name);

// How many names took the heap path, for tests.
uint64_t ScriptingStringPropertyIDHeapConversions();

inline FastPropertyName PropertyIDFromScript(int32_t nameID)
{
    FastPropertyName id;
    id.index = nameID;
    return id;
}
