#include "Runtime/Mono/ScriptingMethodFactory.h"

#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/exception.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"

namespace
{
// The unmanaged entry point of a method that takes nothing and gives nothing back, on a
// reference class (whose receiver is passed as is).
void* UnmanagedEntryPoint(MonoMethod* method, MonoMethodSignature* signature)
{
    if (!AreScriptModulesRegistered() || !mono_signature_is_instance(signature) ||
        mono_signature_get_param_count(signature) != 0)
        return nullptr;
    if (mono_type_get_type(mono_signature_get_return_type(signature)) != MONO_TYPE_VOID)
        return nullptr;
    if (mono_class_is_valuetype(mono_method_get_class(method)))
        return nullptr;
    return mono_method_get_unmanaged_thunk(method);
}

// The runtime keeps no last loader error to hand out; the failure is described by a
// type-load exception of the method instead.
void LogUnloadableSignature(MonoMethod* method)
{
    MonoClass* klass = mono_method_get_class(method);
    const core::string message =
        Format("Could not load the signature of %s.%s::%s", mono_class_get_namespace(klass),
               mono_class_get_name(klass), mono_method_get_name(method));
    MonoException* exception =
        mono_exception_from_name_msg(mono_get_corlib(), "System", "TypeLoadException", message.c_str());
    LogScriptingException(reinterpret_cast<ScriptingExceptionPtr>(exception), 0, "");
}
} // namespace

bool ScriptingMethodPassesSearchFlags(bool isInstance, int parameterCount, int searchFlags)
{
    if ((searchFlags & kScriptingMethodStaticOnly) && isInstance)
        return false;
    if ((searchFlags & kScriptingMethodInstanceOnly) && !isInstance)
        return false;
    if ((searchFlags & kScriptingMethodNoArguments) && parameterCount != 0)
        return false;
    return true;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::FindMethod(ScriptingClassPtr klass, const char* name,
                                                           int searchFlags)
{
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(klass, &iterator))
    {
        if (strcmp(mono_method_get_name(method), name) != 0)
            continue;
        MonoMethodSignature* signature = mono_method_signature(method);
        if (signature == nullptr)
            continue;
        const bool isInstance = mono_signature_is_instance(signature) != 0;
        if (ScriptingMethodPassesSearchFlags(
                isInstance, static_cast<int>(mono_signature_get_param_count(signature)), searchFlags))
            return Produce(method);
    }
    return nullptr;
}

ScriptingMethodPtr ScriptingMethodFactory_Mono::Produce(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    if (signature == nullptr)
    {
        LogUnloadableSignature(method);
        return nullptr;
    }
    ScriptingMethod* handle = VEXEL_NEW(ScriptingMethod, kMemMono);
    handle->monoMethod = method;
    handle->isInstance = mono_signature_is_instance(signature) != 0;
    handle->compiledCode = UnmanagedEntryPoint(method, signature);
    return handle;
}

void ScriptingMethodFactory_Mono::Release(ScriptingMethodPtr method)
{
    VEXEL_DELETE(method, kMemMono);
}
