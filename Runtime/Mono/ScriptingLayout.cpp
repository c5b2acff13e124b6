#include "Runtime/Mono/ScriptingLayout.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/Format.h"

ScriptingRuntimeLayout g_ScriptingLayout;

namespace
{
struct ValueLayoutTable
{
    const ScriptingValueLayout* layouts;
    size_t count;
};

// Main thread only, like the internal-call tables.
dynamic_array<ValueLayoutTable>& ValueLayoutTables()
{
    static dynamic_array<ValueLayoutTable> tables(kMemMono);
    return tables;
}

} // namespace

bool CheckScriptingValueLayout(MonoImage* image, const ScriptingValueLayout& layout)
{
    MonoClass* klass = mono_class_from_name(image, layout.nameSpace, layout.name);
    if (klass == nullptr || !mono_class_is_valuetype(klass))
    {
        ErrorString(Format("The engine assembly lacks the value type %s.%s", layout.nameSpace, layout.name));
        return false;
    }
    uint32_t alignment = 0;
    const size_t size = static_cast<size_t>(mono_class_value_size(klass, &alignment));
    if (size != layout.size)
    {
        ErrorString(Format("The engine assembly's %s.%s is %zu bytes; the engine reads %zu", layout.nameSpace,
                           layout.name, size, layout.size));
        return false;
    }
    for (size_t i = 0; i < layout.fieldCount; ++i)
    {
        const ScriptingValueField& field = layout.fields[i];
        MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
        // A value type's field offsets count the object header of its boxed form.
        const size_t offset =
            managed != nullptr ? mono_field_get_offset(managed) - g_ScriptingLayout.objectHeaderSize : 0;
        if (managed == nullptr || offset != field.offset)
        {
            ErrorString(Format("The engine assembly's %s.%s field %s is not at offset %zu", layout.nameSpace,
                               layout.name, field.name, field.offset));
            return false;
        }
    }
    return true;
}
void AddScriptingValueLayouts(const ScriptingValueLayout* layouts, size_t count)
{
    ValueLayoutTables().push_back(ValueLayoutTable{layouts, count});
}

bool CheckScriptingValueLayouts(MonoImage* image)
{
    for (const ValueLayoutTable& table : ValueLayoutTables())
    {
        for (size_t i = 0; i < table.count; ++i)
        {
            if (!CheckScriptingValueLayout(image, table.layouts[i]))
                return false;
        }
    }
    return true;
}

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
