/*
 * Converts text between native UTF-8 or UTF-16 and managed strings. The creating functions pass
 * through EmptyStringIfNull, so null input and failed conversions give an empty managed string;
 * UTF16StringToScriptingString instead answers null for empty text. Reading back tries a stack
 * buffer for short ASCII text before asking the runtime for an allocated copy.
 */
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUTF16String.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/UTF8.h"
#include "Runtime/Mono/ScriptingArrays.h"

namespace
{
ScriptingStringPtr EmptyStringIfNull(MonoString* string)
{
    return string != nullptr ? string : mono_string_empty(mono_domain_get());
}
} // namespace

ScriptingStringPtr NewScriptingString(const char* utf8)
{
    return EmptyStringIfNull(utf8 != nullptr ? mono_string_new_wrapper(utf8) : nullptr);
}

ScriptingStringPtr NewScriptingStringFromStd(const core::string& text)
{
    // Only the pointer is passed on, so a text with an embedded 0 ends there.
    return NewScriptingString(text.c_str());
}

ScriptingArrayPtr NewScriptingStringArray(std::span<const core::string> texts)
{
    ScriptingArrayPtr array = NewScriptingArray(mono_get_string_class(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i)
        SetScriptingArrayObjectElement(
            array, i, reinterpret_cast<ScriptingObjectPtr>(NewScriptingStringFromStd(texts[i])));
    return array;
}

ScriptingStringPtr NewScriptingStringCStr(const char* text)
{
    return NewScriptingString(text);
}

ScriptingStringPtr NewScriptingStringWithLength(const char* utf8, size_t byteCount)
{
    if (utf8 == nullptr || byteCount == 0)
        return EmptyStringIfNull(nullptr);
    // Converted here: the runtime's own conversion accepts some ill-formed sequences (a lead
    // byte without its continuation bytes) and makes characters of them.
    uint16_t stackUnits[kScriptingStringFastPathLength];
    dynamic_array<uint16_t> heapUnits(kMemTempAlloc);
    uint16_t* units = stackUnits;
    // One unit per byte is always room enough: UTF-8 sequences of one to three bytes become one
    // unit, and four bytes become two. heapUnits is declared outside this block because units
    // points into it until the string is made.
    if (byteCount > kScriptingStringFastPathLength)
    {
        heapUnits.resize_uninitialized(byteCount);
        units = heapUnits.data();
    }
    size_t unitCount = 0;
    // One ill-formed sequence empties the whole text; no converted part is kept.
    if (!ConvertUTF8ToUTF16(utf8, byteCount, units, unitCount))
        return EmptyStringIfNull(nullptr);
    return EmptyStringIfNull(
        mono_string_new_utf16(mono_domain_get(), units, static_cast<int32_t>(unitCount)));
}

ScriptingStringPtr NewScriptingStringUTF16(const uint16_t* utf16)
{
    return EmptyStringIfNull(utf16 != nullptr ? mono_string_from_utf16(const_cast<mono_unichar2*>(utf16))
                                              : nullptr);
}

bool IsUTF16Ascii(const uint16_t* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Surrogates start at 0xD800, so characters outside the basic plane fail this test too.
        if (units[i] >= 128)
            return false;
    }
    return true;
}

// Writes no terminator, and output needs room for count characters. On false it already holds the
// units before the first non-ASCII one: for a, b, 0xE9 the first two are written.
bool UTF16ToAscii(char* output, const uint16_t* units, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (units[i] >= 128)
            return false;
        output[i] = static_cast<char>(units[i]);
    }
    return true;
}

void ScriptingStringToStdOut(core::string& output, ScriptingStringPtr string)
{
    if (string == nullptr)
    {
        output.clear();
        return;
    }
    const int length = mono_string_length(string);
    const uint16_t* units = mono_string_chars(string);
    if (length <= kScriptingStringFastPathLength)
    {
        char buffer[kScriptingStringFastPathLength];
        if (UTF16ToAscii(buffer, units, static_cast<size_t>(length)))
        {
            output.assign(buffer, static_cast<size_t>(length));
            return;
        }
    }
    // The runtime allocates this copy, so mono_free has to take it back after the bytes are in
    // output.
    char* utf8 = mono_string_to_utf8(string);
    output.assign(utf8 != nullptr ? utf8 : "");
    mono_free(utf8);
}

core::string ScriptingStringToStd(ScriptingStringPtr string)
{
    core::string result;
    ScriptingStringToStdOut(result, string);
    return result;
}

void BorrowScriptingString(UTF16String& text, ScriptingStringPtr string)
{
    if (string == nullptr)
    {
        text.Borrow(nullptr, 0);
        return;
    }
    // Hands over the address of the string's own characters; nothing here keeps the string alive.
    text.Borrow(mono_string_chars(string), mono_string_length(string));
}

ScriptingStringPtr UTF16StringToScriptingString(const UTF16String& text)
{
    if (text.data() == nullptr || text.length() <= 0)
        return nullptr;
    // The units with a terminating 0 unit, made into a managed string.
    dynamic_array<uint16_t> units(kMemTempAlloc);
    units.assign(text.data(), text.data() + text.length());
    units.push_back(0);
    return NewScriptingStringUTF16(units.data());
}

const uint16_t* ScriptingStringChars(ScriptingStringPtr string)
{
    return reinterpret_cast<const uint16_t*>(mono_string_chars(string));
}

int32_t ScriptingStringLength(ScriptingStringPtr string)
{
    // Counts UTF-16 units: a character outside the basic plane counts as two.
    return mono_string_length(string);
}

core::string ScriptingObjectToText(ScriptingObjectPtr object)
{
    MonoObject* thrown = nullptr;
    // ToString may run script code that throws; the slot catches that, and the caller gets an
    // empty text.
    MonoString* text = mono_object_to_string(object, &thrown);
    return text != nullptr && thrown == nullptr ? ScriptingStringToStd(text) : core::string();
}
