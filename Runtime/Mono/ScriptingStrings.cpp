#include "Runtime/Mono/ScriptingStrings.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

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
    return NewScriptingString(text.c_str());
}

ScriptingStringPtr NewScriptingStringCStr(const char* text)
{
    return NewScriptingString(text);
}

ScriptingStringPtr NewScriptingStringWithLength(const char* utf8, size_t byteCount)
{
    if (utf8 == nullptr)
        return EmptyStringIfNull(nullptr);
    return EmptyStringIfNull(mono_string_new_len(mono_domain_get(), utf8, static_cast<unsigned>(byteCount)));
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
        if (units[i] >= 128)
            return false;
    }
    return true;
}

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
