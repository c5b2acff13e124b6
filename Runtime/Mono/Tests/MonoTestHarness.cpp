/*
 * Brings up the parts of the engine that a test of the managed runtime needs, and offers shortcuts
 * for making managers, finding fixture classes and calling into them. StartRuntime comes first: it
 * sets up the object model, the base path and the runtime, and creating a manager depends on that.
 * The class helpers go through the current manager, so they work only after its assemblies are
 * loaded.
 */
#include "Runtime/Mono/Tests/MonoTestHarness.h"

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/EngineSubsystem.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

namespace
{
// Set only by StartRuntimeAndLoadAssemblies and cleared by DestroyManager. A manager obtained from
// CreateManager directly is not recorded here, and its test deletes it itself.
MonoManager* g_Manager = nullptr;

constexpr const EngineSubsystem* kScriptingRows[] = {&kScriptingRuntimeSubsystem};

// What engine start-up does before the global managers are read: the start-up callbacks
// (the instance-ID map) and the class tables, with the scripting host's row installed.
void StartObjectModel()
{
    RunInitCallbacks();
    RunEngineSubsystemStep(ResolveEngineSubsystems(kScriptingRows), &EngineSubsystem::install);
    RegisterCoreClasses();
    InitializeClassTables();
}
} // namespace

namespace monotest
{
std::string DataFolder()
{
    return VEXEL_MONO_TEST_DATA;
}

std::string DataFolderWithoutEngine()
{
    return VEXEL_MONO_TEST_DATA_NO_ENGINE;
}

void StartRuntime(const std::string& dataFolder)
{
    StartObjectModel();
    SetBasePath(dataFolder.c_str());
    const core::string managed = (dataFolder + "/Managed").c_str();
    // A failed ASSERT returns from this function only, which is also why it returns void. The
    // calling test carries on with the failure recorded.
    ASSERT_TRUE(InitializeScriptingRuntime({managed}, managed));
}

core::vector<core::string> PlayerAssemblyNames()
{
    return {kEngineAssemblyName, kEditorAssemblyName, kGameScriptsAssemblyName};
}

MonoManager& StartRuntimeAndLoadAssemblies(const std::string& dataFolder)
{
    StartRuntime(dataFolder);
    g_Manager = CreateManager();
    g_Manager->SetAssemblyNames(PlayerAssemblyNames());
    g_Manager->PostLoad(0);
    return *g_Manager;
}

MonoManager* CreateManager()
{
    Object* manager = CreateObjectOfClass(ClassID::MonoManager, 0, kMemManager, kCreateObjectDefault);
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failure
    // the cast passes the null on to the caller.
    EXPECT_NE(manager, nullptr);
    return static_cast<MonoManager*>(manager);
}

void DestroyManager()
{
    DeleteObject(g_Manager);
    g_Manager = nullptr;
}

// A class that is not found fails the test but is still returned as null, so the caller continues
// with it.
ScriptingClassPtr TestClass(const char* name)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexelTests", name);
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

ScriptingClassPtr EngineClass(const char* name)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass("VexelEngine", name);
    EXPECT_NE(klass, nullptr) << name;
    return klass;
}

ScriptingObjectPtr CallStatic(const char* className, const char* methodName, void** arguments)
{
    return CallStaticMethod(TestClass(className), className, methodName, arguments);
}

int UnboxInt(ScriptingObjectPtr boxed)
{
    // Unboxing gives a pointer into the managed object, and the value is copied out at once. The
    // object must be a boxed int and not null, as nothing is checked here.
    return *static_cast<int*>(mono_object_unbox(boxed));
}

std::string ToStd(ScriptingObjectPtr managedString)
{
    // Building the result from c_str() ends it at the first null character, so text after an
    // embedded one is lost.
    return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(managedString)).c_str();
}
} // namespace monotest

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it, and it has to be registered
    // before the tests run.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
