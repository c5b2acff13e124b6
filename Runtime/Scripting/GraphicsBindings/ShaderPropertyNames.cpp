#include "Runtime/Scripting/GraphicsBindings/Internal/ShaderPropertyNames.h"

#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingUTF16String.h"

namespace
{
// Names shorter than this, all ASCII, need no heap copy: most property names are.
constexpr int kStackNameLength = 256;

// Main thread.
uint64_t g_HeapConversions = 0;
} // namespace

FastPropertyName ScriptingStringToPropertyID(ScriptingStringPtr name)
{
    FastPropertyName id;
    if (name == nullptr)
        return id;
    UTF16String text;
    BorrowScriptingString(text, name);
    const int length = text.length();
    if (length < kStackNameLength)
    {
        char buffer[kStackNameLength];
        if (UTF16ToAscii(buffer, text.data(), static_cast<size_t>(length)))
        {
            buffer[length] = '\0';
            id.Init(buffer);
            return id;
        }
    }
    ++g_HeapConversions;
    id.Init(ScriptingStringToStd(name).c_str());
    return id;
}

uint64_t ScriptingStringPropertyIDHeapConversions()
{
    return g_HeapConversions;
}
