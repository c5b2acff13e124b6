#pragma once

// Shader property names as scripts pass them: a managed string interned as a property ID.

#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Mono/ScriptingStrings.h"

// The ID of the string's UTF-8 text (a null string is the empty name).
inline FastPropertyName ScriptingStringToPropertyID(ScriptingStringPtr name)
{
    FastPropertyName id;
    id.Init(ScriptingStringToStd(name).c_str());
    return id;
}

inline FastPropertyName PropertyIDFromScript(int32_t nameID)
{
    FastPropertyName id;
    id.index = nameID;
    return id;
}
