/*
 * Wraps the Mono embedding calls that create managed objects, run their constructors, reach their
 * fields and hold them by handle. Field access by holder goes through FieldAddress, which hides
 * whether the data has an object header; access by name asks the runtime for the field first.
 * References written here go through the collector's write barrier, directly or inside the
 * runtime's setters. Many functions pass their arguments on without a null check.
 */
#include "Runtime/Mono/ScriptingObjects.h"

#include <cstring>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
// Offsets reported by the runtime count from the start of an object; bare instance data has
// no header in front.
char* FieldAddress(ScriptingFieldPtr field, const ScriptingFieldHolder& holder)
{
    size_t offset = mono_field_get_offset(field);
    // With a 16-byte header, a field reported at offset 24 lies at byte 8 of bare data.
    if (!holder.hasHeader)
        offset -= g_ScriptingLayout.objectHeaderSize;
    return static_cast<char*>(holder.data) + offset;
}

MonoMethod* FindOwnParameterlessConstructor(MonoClass* klass)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
        {
            DebugStringToFile(Format("Error looking up signature for method %s.%s",
                                     mono_class_get_name(klass), mono_method_get_name(method)),
                              0, __FILE__, __LINE__, kLogError, 0, 0);
            continue;
        }
        // The static constructor takes no parameters either, but its name is .cctor, so the name
        // test keeps it out.
        if (mono_signature_get_param_count(signature) == 0 &&
            strcmp(mono_method_get_name(method), ".ctor") == 0)
            return method;
    }
    return nullptr;
}
} // namespace

ScriptingObjectPtr NewScriptingObject(ScriptingClassPtr klass)
{
    return mono_object_new(mono_domain_get(), klass);
}

void InvokeDefaultConstructor(ScriptingObjectPtr object, ScriptingExceptionPtr* exception)
{
    MonoMethod* constructor = FindOwnParameterlessConstructor(mono_object_get_class(object));
    if (constructor == nullptr)
    {
        *exception = nullptr;
        return;
    }
    if (!IsScriptingThreadAttached())
    {
        DebugStringToFile(kScriptingThreadNotAttached, 0, __FILE__, __LINE__, kLogScriptCallError, 0, 0);
        return;
    }
    mono_runtime_invoke(constructor, object, nullptr, exception);
}

void CallDefaultConstructor(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return;
    // Must start as null: InvokeDefaultConstructor leaves it unwritten on an unattached thread,
    // and the test below would read garbage.
    ScriptingExceptionPtr exception = nullptr;
    InvokeDefaultConstructor(object, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, 0, "");
}

ScriptingObjectPtr GetOrCreateFieldObject(ScriptingFieldPtr field, const ScriptingFieldHolder& holder,
                                          bool storeNewObject)
{
    if (holder.data == nullptr)
        return nullptr;
    ScriptingObjectPtr stored = *reinterpret_cast<ScriptingObjectPtr*>(FieldAddress(field, holder));
    if (stored != nullptr)
        return stored;

    MonoClass* fieldClass = mono_class_from_mono_type(mono_field_get_type(field));
    ScriptingObjectPtr created = NewScriptingObject(fieldClass);
    CallDefaultConstructor(created);
    // A constructor that throws is only logged, so the object is stored and returned all the same.
    // Without storing, the field stays empty and the next call makes another object.
    if (storeNewObject)
        SetScriptingFieldObject(field, holder, created);
    return created;
}

void SetScriptingFieldObject(ScriptingFieldPtr field, const ScriptingFieldHolder& holder,
                             ScriptingObjectPtr value)
{
    void* location = FieldAddress(field, holder);
    // With a header the owning object is known and named to the collector; bare data offers just
    // an address, which takes the generic barrier.
    if (holder.hasHeader)
        mono_gc_wbarrier_set_field(static_cast<MonoObject*>(holder.data), location, value);
    else
        mono_gc_wbarrier_generic_store(location, value);
}

void* ScriptingFieldValueAddress(ScriptingFieldPtr field, const ScriptingFieldHolder& holder)
{
    return FieldAddress(field, holder);
}

ScriptingFieldPtr ScriptingClassGetFieldByName(ScriptingClassPtr klass, const char* name)
{
    return klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
}

void StoreScriptingReference(ScriptingObjectPtr* slot, ScriptingObjectPtr value)
{
    mono_gc_wbarrier_generic_store(slot, value);
}

bool ScriptingBooleanObjectIsTrue(ScriptingObjectPtr object)
{
    if (object == nullptr)
        return false;
    MonoClass* klass = mono_object_get_class(object);
    // Tested before unboxing, so a boxed integer 1 gives false and a reference type is never
    // unboxed.
    if (mono_type_get_type(mono_class_get_type(klass)) != MONO_TYPE_BOOLEAN)
        return false;
    return *static_cast<const uint8_t*>(mono_object_unbox(object)) != 0;
}

ScriptingGCHandle NewScriptingGCHandlePinned(ScriptingObjectPtr object)
{
    return mono_gchandle_new(object, 1);
}

void FreeScriptingGCHandle(ScriptingGCHandle handle)
{
    mono_gchandle_free(handle);
}

ScriptingObjectPtr ScriptingGCHandleGetTarget(ScriptingGCHandle handle)
{
    return mono_gchandle_get_target(handle);
}

ScriptingGCHandle NewScriptingGCHandleWeak(ScriptingObjectPtr object)
{
    // The false means that resurrection is not tracked: the target reads null as soon as the
    // collector finds the object unreachable, even if its finalizer has yet to run.
    return mono_gchandle_new_weakref(object, false);
}

void* ScriptingObjectUnbox(ScriptingObjectPtr boxed)
{
    return mono_object_unbox(boxed);
}

size_t ScriptingObjectInstanceSize(ScriptingObjectPtr object)
{
    return static_cast<size_t>(mono_class_instance_size(mono_object_get_class(object)));
}

bool SetScriptingObjectFieldByName(ScriptingObjectPtr object, const char* name, ScriptingObjectPtr value)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(object), name);
    if (field == nullptr)
        return false;
    // For a reference field the runtime takes the object itself here, not the address of a
    // variable holding it.
    mono_field_set_value(object, field, value);
    return true;
}

bool GetScriptingFieldByName(ScriptingClassPtr klass, ScriptingObjectPtr object, const char* name,
                             void* value)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    if (field == nullptr)
        return false;
    // Copies the field out, so value needs room for the field's whole type, and object must be an
    // instance of klass or of a class derived from it.
    mono_field_get_value(object, field, value);
    return true;
}

namespace
{
// The class's static field of that name called with its value's vtable in the current domain;
// false without the field.
template <class Access> bool AccessStaticField(ScriptingClassPtr klass, const char* name, Access access)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    if (field == nullptr)
        return false;
    // Static fields live per domain and are reached through the vtable, so the current domain
    // decides which copy is used.
    access(mono_class_vtable(mono_domain_get(), klass), field);
    return true;
}
} // namespace

bool GetScriptingStaticFieldByName(ScriptingClassPtr klass, const char* name, void* value)
{
    return AccessStaticField(klass, name,
                             [value](MonoVTable* vtable, MonoClassField* field)
                             { mono_field_static_get_value(vtable, field, value); });
}

bool SetScriptingStaticFieldByName(ScriptingClassPtr klass, const char* name, void* value)
{
    // As with instance fields, the runtime takes a reference as the object itself and plain data
    // by address; the getter above instead writes through value in both cases.
    return AccessStaticField(klass, name,
                             [value](MonoVTable* vtable, MonoClassField* field)
                             { mono_field_static_set_value(vtable, field, value); });
}
