/*
 * Starts the managed runtime on a data folder with a MonoManager as its scripting host, and
 * invokes static managed methods so that their failures become test failures. The calls need
 * classes from a runtime already started.
 */
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingRuntime.h"

bool StartRuntimeWithScriptHost(const char* dataFolder, const char* scriptsAssembly)
{
    SetBasePath(dataFolder);
    const core::string managed = core::string(dataFolder) + "/Managed";
    if (!InitializeScriptingRuntime({managed}, managed))
        return false;
    Object* object = CreateObjectOfClass(ClassID::MonoManager, 0, kMemManager, kCreateObjectDefault);
    if (object == nullptr)
        return false;
    MonoManager& manager = static_cast<MonoManager&>(*object);
    // The names go in before PostLoad, which loads them. A name's position is its image index, so
    // the scripts assembly gets index 3.
    manager.SetAssemblyNames(
        {kEngineAssemblyName, kEditorAssemblyName, kGamePluginsAssemblyName, scriptsAssembly});
    manager.PostLoad(0);
    return true;
}

ScriptingObjectPtr CallStaticMethod(ScriptingClassPtr klass, const char* className, const char* methodName,
                                    void** arguments)
{
    // A count of -1 matches any number of parameters, so an overloaded name does not select a
    // particular overload.
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, methodName, -1) : nullptr;
    EXPECT_NE(method, nullptr) << className << "." << methodName;
    // EXPECT_NE records the failure but goes on, so the null method needs its own return.
    if (method == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &exception);
    if (exception != nullptr)
    {
        ScriptingExceptionText text;
        ExtractScriptingExceptionText(reinterpret_cast<ScriptingExceptionPtr>(exception), text);
        ADD_FAILURE() << className << "." << methodName << " threw " << text.message.c_str() << "\n"
                      << text.stackTrace.c_str();
    }
    // A void method also yields null, so null alone does not mean failure.
    return result;
}
