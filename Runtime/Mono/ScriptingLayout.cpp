#include "Runtime/Mono/ScriptingLayout.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

ScriptingRuntimeLayout g_ScriptingLayout;

bool MeasureScriptingRuntimeLayout(MonoDomain* domain)
{
    int32_t zero = 0;
    MonoObject* boxed = mono_value_box(domain, mono_get_int32_class(), &zero);
    const char* boxedBase = reinterpret_cast<const char*>(boxed);
    g_ScriptingLayout.objectHeaderSize =
        static_cast<size_t>(static_cast<char*>(mono_object_unbox(boxed)) - boxedBase);

    const uintptr_t probeLength = 3;
    MonoArray* array = mono_array_new(domain, mono_get_byte_class(), probeLength);
    const char* arrayBase = reinterpret_cast<const char*>(array);
    g_ScriptingLayout.arrayElementsOffset =
        static_cast<size_t>(mono_array_addr_with_size(array, 1, 0) - arrayBase);
    // The element count is the word right before the elements.
    g_ScriptingLayout.arrayLengthOffset = g_ScriptingLayout.arrayElementsOffset - sizeof(uintptr_t);
    uintptr_t storedLength = 0;
    memcpy(&storedLength, arrayBase + g_ScriptingLayout.arrayLengthOffset, sizeof(storedLength));
    if (storedLength != mono_array_length(array) || storedLength != probeLength)
    {
        ErrorString(Format("The managed runtime's array layout is not the expected one (header %zu bytes)",
                           g_ScriptingLayout.arrayElementsOffset));
        return false;
    }
    return true;
}
