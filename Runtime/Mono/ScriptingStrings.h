#pragma once

// Managed strings and the engine's UTF-8 strings. The string makers never give null: a null
// or invalid UTF-8 text gives the empty managed string.

#include <cstddef>
#include <cstdint>
#include <span>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Mono/ScriptingTypes.h"

ScriptingStringPtr NewScriptingString(const char* utf8);
// Text after an embedded NUL is not taken.
ScriptingStringPtr NewScriptingStringFromStd(const core::string& text);
ScriptingStringPtr NewScriptingStringCStr(const char* text);
// Exactly byteCount bytes of UTF-8, embedded NULs included.
ScriptingStringPtr NewScriptingStringWithLength(const char* utf8, size_t byteCount);
// UTF-16 text ended by a 0 unit.
ScriptingStringPtr NewScriptingStringUTF16(const uint16_t* utf16);
// A managed string array of the texts, in their order.
ScriptingArrayPtr NewScriptingStringArray(std::span<const core::string> texts);

// Short ASCII strings (up to kScriptingStringFastPathLength characters) are copied through
// a stack buffer, embedded NULs kept; others go through the runtime's UTF-8 conversion and
// end at their first NUL. A null string gives the empty text.
constexpr int kScriptingStringFastPathLength = 256;
void ScriptingStringToStdOut(core::string& output, ScriptingStringPtr string);
core::string ScriptingStringToStd(ScriptingStringPtr string);
// The object's ToString() in UTF-8; empty when it throws or answers null.
core::string ScriptingObjectToText(ScriptingObjectPtr object);
// The string's UTF-16 units in place (valid while the string lives) and their count.
const uint16_t* ScriptingStringChars(ScriptingStringPtr string);
int32_t ScriptingStringLength(ScriptingStringPtr string);

bool IsUTF16Ascii(const uint16_t* units, size_t count);
// Copies units below 128 as bytes; stops at the first other unit and answers false (the
// bytes before it are written). Writes no terminator.
bool UTF16ToAscii(char* output, const uint16_t* units, size_t count);
