#include "Runtime/Mono/ScriptingArrays.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

namespace
{
ScriptingArrayPtr NewMultiDimensionalArray(ScriptingClassPtr elementClass, uintptr_t* lengths, unsigned rank)
{
    MonoClass* arrayClass = mono_array_class_get(elementClass, rank);
    return mono_array_new_full(mono_domain_get(), arrayClass, lengths, nullptr);
}
} // namespace

void SetScriptingArrayObjectElement(ScriptingArrayPtr array, size_t index, ScriptingObjectPtr value)
{
    mono_gc_wbarrier_set_arrayref(array, ScriptingArrayElementAddress<ScriptingObjectPtr>(array, index),
                                  value);
}

ScriptingArrayPtr NewScriptingArray(ScriptingClassPtr elementClass, size_t length)
{
    return mono_array_new(mono_domain_get(), elementClass, length);
}

ScriptingArrayPtr NewScriptingByteArray(const uint8_t* bytes, size_t size)
{
    ScriptingArrayPtr array = NewScriptingArray(mono_get_byte_class(), size);
    if (array != nullptr && size != 0)
        std::memcpy(ScriptingArrayElementAddress<uint8_t>(array, 0), bytes, size);
    return array;
}

ScriptingArrayPtr NewScriptingArray2D(size_t length1, size_t length2, ScriptingClassPtr elementClass)
{
    uintptr_t lengths[] = {length1, length2};
    return NewMultiDimensionalArray(elementClass, lengths, 2);
}

ScriptingArrayPtr NewScriptingArray3D(size_t length1, size_t length2, size_t length3,
                                      ScriptingClassPtr elementClass)
{
    uintptr_t lengths[] = {length1, length2, length3};
    return NewMultiDimensionalArray(elementClass, lengths, 3);
}
