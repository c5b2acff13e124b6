#pragma once

// UTF-16 strings of the GUI and the text layout to and from managed strings.

#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/Mono/ScriptingTypes.h"

// The managed string's characters used in place: the text is valid only while the managed
// string lives (one internal call). Null or empty gives the empty text.
void BorrowScriptingString(UTF16String& text, ScriptingStringPtr string);
// Null for an empty text; otherwise a managed copy of the units.
ScriptingStringPtr UTF16StringToScriptingString(const UTF16String& text);
