#include "Runtime/Mono/ScriptingClasses.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"

namespace
{
// The custom attribute info is freed before answering: nothing the caller keeps.
bool AttributeInfoHas(MonoCustomAttrInfo* info, ScriptingClassPtr attributeClass)
{
    if (info == nullptr)
        return false;
    const bool has = mono_custom_attrs_has_attr(info, attributeClass) != 0;
    mono_custom_attrs_free(info);
    return has;
}

// The System.Type object's first field is the runtime type it describes.
MonoType* SystemTypeGetType(ScriptingSystemTypeObjectPtr systemType)
{
    return mono_reflection_type_get_type(systemType);
}
} // namespace

ScriptingClassPtr ScriptingClassFromObject(ScriptingObjectPtr object)
{
    return mono_object_get_class(object);
}

const char* ScriptingClassGetName(ScriptingClassPtr klass)
{
    return mono_class_get_name(klass);
}

const char* ScriptingClassGetNamespace(ScriptingClassPtr klass)
{
    return mono_class_get_namespace(klass);
}

const char* ScriptingClassGetAssemblyName(ScriptingClassPtr klass)
{
    return mono_image_get_name(mono_class_get_image(klass));
}

ScriptingClassPtr ScriptingClassGetParent(ScriptingClassPtr klass)
{
    return mono_class_get_parent(klass);
}

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr baseClass)
{
    return mono_class_is_subclass_of(klass, baseClass, 1) != 0;
}

bool ScriptingClassIsEnum(ScriptingClassPtr klass)
{
    return mono_class_is_enum(klass) != 0;
}

ScriptingClassPtr ScriptingTypeGetClass(ScriptingTypePtr type)
{
    return mono_type_get_class(type);
}

ScriptingClassPtr ScriptingTypeToClass(ScriptingTypePtr type)
{
    return mono_class_from_mono_type(type);
}

ScriptingClassPtr ScriptingClassGetElementClass(ScriptingClassPtr arrayClass)
{
    return mono_class_get_element_class(arrayClass);
}

ScriptingClassPtr ScriptingFieldGetClass(ScriptingFieldPtr field)
{
    return mono_class_from_mono_type(mono_field_get_type(field));
}

ScriptingSystemTypeObjectPtr ScriptingClassToSystemType(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    return mono_type_get_object(mono_domain_get(), mono_class_get_type(klass));
}

ScriptingClassPtr ScriptingTypeFromSystemType(ScriptingSystemTypeObjectPtr systemType,
                                              ScriptingTypeRegistry& registry)
{
    if (systemType == nullptr)
        return nullptr;
    return registry.GetClassForType(SystemTypeGetType(systemType));
}

bool ScriptingClassHasAttribute(ScriptingClassPtr klass, ScriptingClassPtr attributeClass)
{
    return AttributeInfoHas(mono_custom_attrs_from_class(klass), attributeClass);
}

bool ScriptingFieldHasAttribute(ScriptingClassPtr klass, ScriptingFieldPtr field,
                                ScriptingClassPtr attributeClass)
{
    return AttributeInfoHas(mono_custom_attrs_from_field(klass, field), attributeClass);
}

bool ScriptingMethodHasAttribute(ScriptingMethodPtr method, ScriptingClassPtr attributeClass)
{
    return AttributeInfoHas(mono_custom_attrs_from_method(method->monoMethod), attributeClass);
}

bool IsGenericListClass(ScriptingClassPtr klass)
{
    return klass != nullptr && strcmp(mono_class_get_name(klass), "List`1") == 0 &&
           mono_class_get_image(klass) == mono_get_corlib();
}

ScriptingFieldPtr GetGenericListItemsField(ScriptingClassPtr klass)
{
    if (!IsGenericListClass(klass))
        return nullptr;
    // By name: the order of the core library's private fields differs between its versions.
    return mono_class_get_field_from_name(klass, "_items");
}

bool FieldAttrsArePublic(int fieldAttributes)
{
    return (fieldAttributes & MONO_FIELD_ATTR_FIELD_ACCESS_MASK) == MONO_FIELD_ATTR_PUBLIC;
}

const char* ScriptingMethodGetName(ScriptingMethodPtr method)
{
    return mono_method_get_name(method->monoMethod);
}

int ScriptingMethodGetArgumentCount(ScriptingMethodPtr method)
{
    return static_cast<int>(mono_signature_get_param_count(mono_method_signature(method->monoMethod)));
}

ScriptingTypePtr ScriptingMethodGetParameterType(ScriptingMethodPtr method, int index)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    if (signature == nullptr)
        return nullptr;
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(signature, &iterator);
    for (int i = 0; i < index && type != nullptr; ++i)
        type = mono_signature_get_params(signature, &iterator);
    return type;
}

ScriptingClassPtr ScriptingSystemObjectClass()
{
    return mono_get_object_class();
}

int ScriptingTypeGetCode(ScriptingTypePtr type)
{
    return mono_type_get_type(type);
}

int ScriptingClassGetTypeCode(ScriptingClassPtr klass)
{
    return mono_type_get_type(mono_class_get_type(klass));
}

MonoMethod* FindScriptingClassMethod(ScriptingClassPtr klass, const char* name, int parameterCount)
{
    return mono_class_get_method_from_name(klass, name, parameterCount);
}

ScriptingClassPtr ScriptingMethodGetReturnClass(ScriptingMethodPtr method)
{
    MonoType* returnType = mono_signature_get_return_type(mono_method_signature(method->monoMethod));
    if (returnType == nullptr)
        return nullptr;
    return mono_class_from_mono_type(returnType);
}

ScriptingClassPtr ScriptingMethodGetFirstArgumentType(ScriptingMethodPtr method,
                                                      ScriptingTypeRegistry& registry)
{
    void* iterator = nullptr;
    MonoType* first = mono_signature_get_params(mono_method_signature(method->monoMethod), &iterator);
    if (first == nullptr)
        return nullptr;
    return registry.GetClassForType(first);
}

void ScriptingClassGetMethods(ScriptingClassPtr klass, ScriptingMethodRegistry& registry,
                              dynamic_array<ScriptingMethodPtr>& methods)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (ScriptingMethodPtr handle = registry.GetMethodHandle(method))
            methods.push_back(handle);
    }
}

ScriptingMethodPtr ScriptingObjectGetVirtualMethod(ScriptingObjectPtr object, ScriptingMethodPtr method,
                                                   ScriptingMethodRegistry& registry)
{
    return registry.GetMethodHandle(mono_object_get_virtual_method(object, method->monoMethod));
}
