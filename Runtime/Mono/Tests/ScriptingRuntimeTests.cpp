/*
 * Drives the start, stop, native call registration and thread attachment of the embedded Mono
 * runtime, then compares the results with what Mono, the environment and the log report. Native
 * code reaches scripts through one table, kTestCalls, which tests add before or after the start
 * and check by a managed call or by a lookup in Mono. A module hook has no return value, so it
 * leaves its findings in two globals that its test reads once StartRuntime is done. Where log
 * output is compared, a LogCapture is created ahead of the step that writes it.
 */
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/EngineModules.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"

using namespace monotest;

// C linkage keeps the name unmangled and default visibility keeps the symbol exported under
// hidden-visibility builds; without either, a lookup by this name in the executable would fail.
extern "C" __attribute__((visibility("default"))) int vexel_test_exported_triple(int value)
{
    return value * 3;
}

namespace
{
// Mono calls this body directly, so its signature has to match the managed declaration: two 32-bit
// integers in, one out.
int NativeAdd(int a, int b)
{
    return a + b;
}

const ScriptingClassCalls kCalls("VexelTests.Calls");

// kCalls has to stay above this table: objects in one source file are initialised in the order of
// their definitions, and the entries are built from it.
const ScriptingInternalCall kTestCalls[] = {
    kCalls.Call("NativeAdd", &NativeAdd),
};

// What a module's script-binding hook finds: whether the root domain exists and the body
// the runtime has for the fixture's internal call.
bool g_DomainAtModuleBindings = false;
void* g_NativeAddAtModuleBindings = nullptr;

// Runs inside StartRuntime, before any test code could load assemblies, so it opens the script
// assembly itself. The 2 passed with the method name is the parameter count Mono matches on.
void LookUpNativeAddFromAModule()
{
    MonoDomain* domain = mono_get_root_domain();
    g_DomainAtModuleBindings = domain != nullptr;
    const std::string path = DataFolder() + "/Managed/GameScripts.dll";
    MonoAssembly* assembly = mono_domain_assembly_open(domain, path.c_str());
    MonoClass* klass = mono_class_from_name(mono_assembly_get_image(assembly), "VexelTests", "Calls");
    g_NativeAddAtModuleBindings =
        mono_lookup_internal_call(mono_class_get_method_from_name(klass, "NativeAdd", 2));
}
} // namespace

TEST(ScriptingRuntime, StartLogsTheSearchPathsAndKeepsTheRequestedDomainName)
{
    LogCapture capture;
    AddScriptingInternalCalls(kTestCalls);
    // The runtime's own notices go straight to the console; its note that it runs another
    // version than the one asked for is kept off it.
    testing::internal::CaptureStdout();
    StartRuntime();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const std::string managed = DataFolder() + "/Managed";
    // The whole console text is compared, so one additional line fails the test. A single folder
    // gives only index 0, and the same folder serves as the config path.
    EXPECT_EQ(capture.Console(), "Mono path[0] = '" + managed + "'\nMono config path = '" + managed + "'\n");
    EXPECT_TRUE(IsScriptingRuntimeRunning());
    MonoDomain* domain = mono_get_root_domain();
    ASSERT_NE(domain, nullptr);
    EXPECT_STREQ(mono_domain_get_friendly_name(domain), kScriptingRootDomainName);
    // Holds only if the variable was not set earlier in the process, because a value already
    // present is kept, as AThreadEnvironmentPolicyIsKept checks.
    EXPECT_STREQ(getenv("MONO_THREADS_SUSPEND"), "preemptive");
}

TEST(ScriptingRuntime, InternalCallsAddedBeforeTheStartAreCallableFromScripts)
{
    AddScriptingInternalCalls(kTestCalls);
    StartRuntimeAndLoadAssemblies();
    int a = 20, b = 22;
    // Mono takes value-type arguments as pointers to their storage, so a and b have to outlive the
    // call. 20 and 22 go through the managed CallNativeAdd to NativeAdd and come back as 42.
    void* arguments[] = {&a, &b};
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "CallNativeAdd", arguments)), 42);
}

TEST(ScriptingRuntime, InternalCallsAreRegisteredInTheRootDomainBeforeTheModulesBindTheirs)
{
    AddScriptingInternalCalls(kTestCalls);
    ModuleRecord module;
    module.scriptBindingHook = &LookUpNativeAddFromAModule;
    AddModuleRecord(module);
    StartRuntime();
    // The globals start as false and null, so these checks also prove that the hook ran during
    // StartRuntime.
    EXPECT_TRUE(g_DomainAtModuleBindings);
    EXPECT_EQ(g_NativeAddAtModuleBindings, reinterpret_cast<void*>(&NativeAdd));
}

TEST(ScriptingRuntime, InternalCallsAddedWhileRunningAreRegisteredAtOnce)
{
    StartRuntimeAndLoadAssemblies();
    // No later start will pick this table up, so the call has to reach Mono immediately for the
    // script below to find its body.
    AddScriptingInternalCalls(kTestCalls);
    int a = 1, b = 2;
    void* arguments[] = {&a, &b};
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "CallNativeAdd", arguments)), 3);
}

TEST(ScriptingRuntime, TablesAreAddedOnTheMainThreadOnly)
{
    LogCapture capture;
    std::thread([] { AddScriptingInternalCalls(kTestCalls); }).join();
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Assertion failed on expression: 'Thread::IsMainThread()'"});
    // The refused call must leave nothing behind. This also requires that no earlier test in the
    // process has added a table.
    EXPECT_TRUE(GetAddedScriptingInternalCalls().empty());

    AddScriptingInternalCalls(kTestCalls);
    const dynamic_array<ScriptingInternalCall> added = GetAddedScriptingInternalCalls();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_STREQ(added[0].className, "VexelTests.Calls");
    EXPECT_STREQ(added[0].methodName, "NativeAdd");
}

TEST(ScriptingRuntime, ScriptsFindTheExecutablesExportedFunctions)
{
    StartRuntimeAndLoadAssemblies();
    int value = 14;
    void* arguments[] = {&value};
    EXPECT_EQ(UnboxInt(CallStatic("Calls", "CallExported", arguments)), 42);
}

TEST(ScriptingRuntime, FloatExpressionsKeepDoubleIntermediates)
{
    StartRuntimeAndLoadAssemblies();
    // The square of 1e20 is 1e40, beyond the float maximum of about 3.4e38 but well within double.
    // An intermediate rounded to float would become infinity, and dividing that by 1e20 would stay
    // infinite instead of giving 1e20 back.
    float x = 1e20f;
    void* arguments[] = {&x};
    ScriptingObjectPtr result = CallStatic("Calls", "SquareOverSelf", arguments);
    EXPECT_EQ(*static_cast<float*>(mono_object_unbox(result)), 1e20f);
}

TEST(ScriptingRuntime, AThreadEnvironmentPolicyIsKept)
{
    // Has to come before the start, since the policy must be in place when the runtime
    // initialises.
    setenv("MONO_THREADS_SUSPEND", "hybrid", 1);
    StartRuntime();
    EXPECT_STREQ(getenv("MONO_THREADS_SUSPEND"), "hybrid");
}

TEST(ScriptingRuntime, AssembliesAreFoundByNameInEveryFolder)
{
    LogCapture capture;
    SetBasePath(DataFolder().c_str());
    const core::string managed = (DataFolder() + "/Managed").c_str();
    const core::string other = (DataFolderWithoutEngine() + "/Managed").c_str();
    // The folder without the engine comes first, so a search that stopped at the first folder
    // would fail the load below.
    ASSERT_TRUE(InitializeScriptingRuntime({other, managed}, managed));
    EXPECT_EQ(capture.Console(), std::string("Mono path[0] = '") + other.c_str() + "'\nMono path[1] = '" +
                                     managed.c_str() + "'\nMono config path = '" + managed.c_str() + "'\n");
    // The engine assembly is found through the second folder.
    MonoAssemblyName* name = mono_assembly_name_new("VexelEngine");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    EXPECT_NE(mono_assembly_load(name, nullptr, &status), nullptr);
    // This call releases only the strings inside the name; the structure itself needs the
    // mono_free that follows.
    mono_assembly_name_free(name);
    mono_free(name);
}

TEST(ScriptingRuntime, PlatformAssembliesAreThoseDirectlyInAnAssemblyFolder)
{
    StartRuntime();
    const std::string managed = DataFolder() + "/Managed";
    struct Case
    {
        std::string file;
        bool platform;
    };
    std::string backslashed = managed + "/Game.dll";
    for (char& c : backslashed)
        c = c == '/' ? '\\' : c;
    // Either separator is accepted, but a subfolder, a bare file name and a sibling folder whose
    // name merely begins with the managed path are not. The last case would pass a plain prefix
    // comparison.
    const Case cases[] = {
        {managed + "/Game.dll", true},      {backslashed, true},
        {managed + "/Sub/Game.dll", false}, {"Game.dll", false},
        {managed + "x/Game.dll", false},
    };
    for (const Case& c : cases)
    {
        LogCapture capture;
        EXPECT_EQ(IsPlatformAssembly(c.file.c_str()), c.platform) << c.file;
        EXPECT_EQ(capture.Console(), std::string(c.platform ? "Platform" : "Non platform") +
                                         " assembly: " + c.file + " (this message is harmless)\n");
    }
}

TEST(ScriptingRuntime, ScriptModuleRegistrationOnlyLogs)
{
    LogCapture capture;
    EXPECT_FALSE(AreScriptModulesRegistered());
    RegisterScriptModules();
    EXPECT_TRUE(AreScriptModulesRegistered());
    ASSERT_EQ(capture.ConsoleTexts().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the message open.
    EXPECT_EQ(capture.Console().rfind("-> registered mono modules ", 0), 0u);
}

TEST(ScriptingRuntime, StopsAfterTheAssembliesWereLoaded)
{
    StartRuntimeAndLoadAssemblies();
    // The manager goes first, while the runtime it works with is still running.
    DestroyManager();
    CleanupScriptingRuntime();
    EXPECT_FALSE(IsScriptingRuntimeRunning());
}

TEST(ScriptingThreads, AnUnattachedThreadIsToldApartWithoutAborting)
{
    StartRuntime();
    EXPECT_TRUE(IsScriptingThreadAttached());
    // Starts as true so that false can only come from the thread.
    bool attachedElsewhere = true;
    std::thread([&] { attachedElsewhere = IsScriptingThreadAttached(); }).join();
    EXPECT_FALSE(attachedElsewhere);
}

TEST(ScriptingThreads, FourForeignThreadsAttachAndAFifthIsRefused)
{
    StartRuntime();
    MonoDomain* domain = mono_get_root_domain();
    // Guards attached and release. The results need no lock: each thread writes its own element,
    // and the test reads them after the joins.
    std::mutex mutex;
    std::condition_variable changed;
    int attached = 0;
    bool release = false;
    std::vector<std::thread> threads;
    // One byte per thread: std::vector<bool> packs neighbouring results into one word, which
    // the threads would then write at once.
    std::vector<char> results(kMaxAttachedScriptingThreads, false);
    for (int i = 0; i < kMaxAttachedScriptingThreads; ++i)
    {
        threads.emplace_back(
            [&, i]
            {
                MonoThread* first = AttachScriptingThreadRef(domain);
                // A second attach returns the same thread and adds a reference, so it takes two
                // detaches before the thread counts as unattached.
                MonoThread* second = AttachScriptingThreadRef(domain);
                results[i] = first != nullptr && first == second && IsScriptingThreadAttached();
                std::unique_lock<std::mutex> lock(mutex);
                ++attached;
                // The test and the workers wait on one condition variable, so waking a single
                // waiter could pick a worker and leave the test asleep.
                changed.notify_all();
                changed.wait(lock, [&] { return release; });
                lock.unlock();
                DetachScriptingThreadRef();
                results[i] = results[i] && IsScriptingThreadAttached();
                DetachScriptingThreadRef();
                results[i] = results[i] && !IsScriptingThreadAttached();
            });
    }
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Until every slot is taken, the additional thread could still find room and the refusal
        // would not be tested.
        changed.wait(lock, [&] { return attached == kMaxAttachedScriptingThreads; });
    }
    MonoThread* fifth = reinterpret_cast<MonoThread*>(1);
    bool fifthAttached = true;
    std::thread(
        [&]
        {
            fifth = AttachScriptingThreadRef(domain);
            fifthAttached = IsScriptingThreadAttached();
        })
        .join();
    EXPECT_EQ(fifth, nullptr);
    EXPECT_FALSE(fifthAttached);
    {
        // Changing the flag under the mutex keeps it from falling between a worker's check and its
        // sleep, where the notification would be missed.
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
    }
    changed.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    for (bool result : results)
        EXPECT_TRUE(result);
    // The table has room again.
    bool again = false;
    std::thread(
        [&]
        {
            again = AttachScriptingThreadRef(domain) != nullptr;
            // One attach allows one successful detach; the second finds no reference to give up
            // and returns false.
            EXPECT_TRUE(DetachScriptingThreadRef());
            EXPECT_FALSE(DetachScriptingThreadRef());
        })
        .join();
    EXPECT_TRUE(again);
}
