#include "Runtime/Mono/ScriptingInvocation.h"

#include <cstring>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"

namespace
{
// Log type exception, printed with its stack trace.
constexpr int kScriptingExceptionLogMode = 0x20104;

// Only parameterless methods have an unmanaged entry point, so it never needs the arguments.
ScriptingObjectPtr CallMethod(ScriptingMethodPtr method, ScriptingObjectPtr target, void** arguments,
                              ScriptingExceptionPtr* exception)
{
    if (method->compiledCode != nullptr)
    {
        reinterpret_cast<ScriptingCompiledCode>(method->compiledCode)(
            target, reinterpret_cast<MonoException**>(exception));
        return nullptr;
    }
    return mono_runtime_invoke(method->monoMethod, target, arguments, exception);
}

void LogNotAttached(int32_t contextInstanceID)
{
    DebugStringToFile(kScriptingThreadNotAttached, 0, __FILE__, __LINE__, kLogScriptCallError,
                      contextInstanceID, 0);
}
} // namespace

void ScriptingArguments::AddBool(bool value)
{
    values[count] = value ? 1 : 0;
    arguments[count] = &values[count];
    kinds[count++] = kBoolean;
}

void ScriptingArguments::AddInt(int32_t value)
{
    values[count] = value;
    arguments[count] = &values[count];
    kinds[count++] = kInt;
}

void ScriptingArguments::AddFloat(float value)
{
    memcpy(&values[count], &value, sizeof(value));
    arguments[count] = &values[count];
    kinds[count++] = kFloat;
}

void ScriptingArguments::AddString(const char* utf8)
{
    arguments[count] = NewScriptingString(utf8);
    kinds[count++] = kString;
}

void ScriptingArguments::AddObject(ScriptingObjectPtr object)
{
    arguments[count] = object;
    kinds[count++] = kObject;
}

void ScriptingArguments::AddArray(ScriptingArrayPtr array)
{
    arguments[count] = array;
    kinds[count++] = kArray;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::Invoke(ScriptingExceptionPtr* exceptionSlot)
{
    return InvokeWith(nullptr, exceptionSlot);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeWith(void** arguments,
                                                         ScriptingExceptionPtr* exceptionSlot)
{
    *exceptionSlot = nullptr;
    if (!IsScriptingThreadAttached())
    {
        LogNotAttached(logContextInstanceID);
        return nullptr;
    }
    ScriptingObjectPtr result = CallMethod(method, object, arguments, exceptionSlot);
    if (*exceptionSlot != nullptr)
    {
        exception = *exceptionSlot;
        if (logException)
            LogScriptingException(exception, logContextInstanceID, "");
        return nullptr;
    }
    return result;
}

bool ScriptingInvocationNoArgs::Check()
{
    if (method == nullptr)
    {
        ErrorStringObject("Failed to call function because it was null", logContextInstanceID);
        return false;
    }
    if (method->isInstance && object == nullptr)
    {
        ErrorStringObject(Format("Failed to call instance function %s because the no object was provided",
                                 ScriptingMethodGetName(method)),
                          logContextInstanceID);
        return false;
    }
    if (!method->isInstance && object != nullptr)
    {
        ErrorStringObject(Format("Failed to call static function %s because an object was provided",
                                 ScriptingMethodGetName(method)),
                          logContextInstanceID);
        return false;
    }
    return true;
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeDiscardingException()
{
    ScriptingExceptionPtr thrown = nullptr;
    return Invoke(&thrown);
}

ScriptingObjectPtr ScriptingInvocationNoArgs::InvokeIfValid()
{
    if (!Check())
        return nullptr;
    return InvokeDiscardingException();
}

bool ScriptingInvocationNoArgs::InvokeReturningBool(ScriptingExceptionPtr* exceptionSlot)
{
    ScriptingObjectPtr result = Invoke(exceptionSlot);
    return *exceptionSlot == nullptr && ScriptingBooleanObjectIsTrue(result);
}

ScriptingInvocation::ScriptingInvocation() = default;

ScriptingInvocation::ScriptingInvocation(ScriptingMethodPtr invokedMethod)
    : ScriptingInvocationNoArgs(invokedMethod)
{
}

ScriptingInvocation::ScriptingInvocation(ScriptingClassPtr klass, const char* methodName)
{
    classContext = klass;
    if (ScriptingManager* manager = FindMonoManager())
        method = manager->GetMethodRegistry().GetMethod(klass, methodName, kScriptingMethodAny);
}

ScriptingObjectPtr ScriptingInvocation::Invoke(ScriptingExceptionPtr* exceptionSlot)
{
    return InvokeWith(m_Arguments.InArgs(), exceptionSlot);
}

bool ScriptingInvocation::Check()
{
    if (!ScriptingInvocationNoArgs::Check())
        return false;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    if (static_cast<int>(mono_signature_get_param_count(signature)) != m_Arguments.count)
        return false;
    void* iterator = nullptr;
    for (int i = 0; i < m_Arguments.count; ++i)
    {
        MonoType* parameter = mono_signature_get_params(signature, &iterator);
        if (m_Arguments.kinds[i] != ScriptingArguments::kObject || m_Arguments.arguments[i] == nullptr)
            continue;
        MonoClass* argumentClass = mono_object_get_class(static_cast<MonoObject*>(m_Arguments.arguments[i]));
        if (!ScriptingClassIsSubclassOf(argumentClass, mono_class_from_mono_type(parameter)))
            return false;
    }
    return true;
}

void ScriptingInvocation::AdjustArgumentCount()
{
    const int parameterCount = ScriptingMethodGetArgumentCount(method);
    if (m_Arguments.count > parameterCount)
        m_Arguments.count = parameterCount;
}

ScriptingObjectPtr CallScriptingMethodLogged(MonoMethod* method, void** arguments,
                                             ScriptingExceptionPtr* exception)
{
    if (!IsScriptingThreadAttached())
    {
        LogNotAttached(0);
        return nullptr;
    }
    ScriptingObjectPtr result = mono_runtime_invoke(method, nullptr, arguments, exception);
    if (*exception != nullptr)
    {
        LogScriptingException(*exception, 0, "");
        return nullptr;
    }
    return result;
}

ScriptingObjectPtr CallScriptingMethodByName(ScriptingClassPtr klass, const char* methodName,
                                             void** arguments, ScriptingExceptionPtr* exception)
{
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    if (method == nullptr)
    {
        ErrorString(Format("Couldn't call method %s in class %s because it wasn't found.", methodName,
                           klass != nullptr ? mono_class_get_name(klass) : ""));
        return nullptr;
    }
    return CallScriptingMethodLogged(method, arguments, exception);
}

ScriptingObjectPtr CallScriptingMethodByClassName(const char* className, const char* methodName,
                                                  void** arguments, ScriptingExceptionPtr* exception)
{
    MonoMethod* method = FindMethodByClassName(className, methodName);
    if (method == nullptr)
    {
        ErrorString(Format("Couldn't call method %s because the class %s or method couldn't be found.",
                           methodName, className));
        return nullptr;
    }
    return CallScriptingMethodLogged(method, arguments, exception);
}

void LogScriptingException(ScriptingExceptionPtr exception, int32_t contextInstanceID, const char* prefix)
{
    ScriptingExceptionText text;
    ExtractScriptingExceptionText(exception, text);
    if (prefix != nullptr && prefix[0] != '\0')
        text.message.insert(0, prefix);
    FormatAndOutputLog(text.message.c_str(), text.strippedStackTrace.c_str(), text.stackTrace.c_str(),
                       text.errorNum, text.file.c_str(), text.line, kScriptingExceptionLogMode,
                       contextInstanceID, 0);
}

ScriptingObjectPtr InvokeScriptingMethod(MonoMethod* method, void* target, void** arguments,
                                         ScriptingExceptionPtr* exception)
{
    return mono_runtime_invoke(method, target, arguments, exception);
}

ScriptingObjectPtr InvokeScriptingMethodWithArray(MonoMethod* method, ScriptingObjectPtr target,
                                                  ScriptingArrayPtr arguments,
                                                  ScriptingExceptionPtr* exception)
{
    return mono_runtime_invoke_array(method, target, arguments, exception);
}
