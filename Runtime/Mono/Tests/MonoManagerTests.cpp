/*
 * Checks how a manager turns a list of assembly names into loaded images, class lookups and class
 * ID tables, and what it logs when something is absent or damaged. A test starts the managed
 * runtime, creates a manager, sets the names and then calls PostLoad; the names have to be in
 * place before that call because it works from them. A name's position in the list is also its
 * index for GetImage, GetAssemblyIndex, GetAssemblyPath and the availability mask. Log output is
 * compared as exact text in many places, so a change to a message's wording or to the order of
 * messages shows up here.
 */
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Tests/MonoTestHarness.h"
#include "Runtime/Serialize/AsyncOperation.h"
#include "Runtime/Serialize/PreloadManager.h"

using namespace monotest;

namespace
{
// Searching backwards from position 0 allows a match only at index 0, so the rest of the text is
// not scanned. An empty prefix matches every text.
bool HasPrefix(const std::string& text, const std::string& prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The console lines that are not the timing line (its figure varies).
std::vector<std::string> ConsoleLines(const LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const CapturedConsoleText& text : capture.ConsoleTexts())
    {
        if (!HasPrefix(text.text, "- Completed reload, in "))
            lines.push_back(text.text);
    }
    return lines;
}

// Starts the runtime itself, so a test calls this in place of StartRuntime. Tests that check load
// messages create their LogCapture before calling it. DestroyManager does not cover the manager
// made here, because the harness remembers only the one from StartRuntimeAndLoadAssemblies.
MonoManager& LoadWithNames(const core::vector<core::string>& names, const std::string& data = DataFolder())
{
    StartRuntime(data);
    MonoManager* manager = CreateManager();
    manager->SetAssemblyNames(names);
    manager->PostLoad(0);
    return *manager;
}

// Reads the managed static field s_Registered straight from the class's vtable. Static fields
// belong to a domain, so the value comes from the domain that is current at the time of the call.
// The FindClass result is used unchecked: the engine assembly must be loaded first.
bool UECatcherRegistered(MonoManager& manager)
{
    MonoClass* handler = manager.FindClass("VexelEngine", "UnhandledExceptionHandler");
    // Starts at zero because the runtime copies only as many bytes as the managed field has; if
    // the field is narrower than mono_bool, the remaining bytes must already be clear.
    mono_bool registered = 0;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), handler),
                                mono_class_get_field_from_name(handler, "s_Registered"), &registered);
    return registered != 0;
}
} // namespace

TEST(MonoManager, LoadsTheEngineAndTheGameAssemblies)
{
    StartRuntime();
    MonoManager* manager = CreateManager();
    // Creating the manager is enough to make it the one that both lookups return; this holds
    // before any assembly is loaded.
    EXPECT_EQ(FindMonoManager(), manager);
    EXPECT_EQ(GetManagerPtrFromContext(kMonoManagerIndex), manager);
    manager->SetAssemblyNames(PlayerAssemblyNames());
    // The capture begins after the runtime has started, so the exact comparison below sees only
    // what PostLoad prints.
    LogCapture capture;
    manager->PostLoad(0);
    const std::string managed = DataFolder() + "/Managed/";
    // The list has three names but only two loading lines are expected: the editor assembly at
    // index 1 is passed over without a console line or a message.
    EXPECT_EQ(ConsoleLines(capture),
              (std::vector<std::string>{"Begin MonoManager ReloadAssembly\n",
                                        "Loading " + managed + "VexelEngine.dll into Vexel Child Domain\n",
                                        "Loading " + managed + "GameScripts.dll into Vexel Child Domain\n"}));
    // The streamed operand is evaluated only when the expectation fails, so element 0 is read only
    // if there is one.
    EXPECT_TRUE(capture.Texts().empty()) << capture.Texts()[0];
    EXPECT_NE(manager->GetImage(0), nullptr);
    // The skipped editor assembly keeps its slot with a null image. The game scripts therefore
    // stay at index 2, their position in the list, and do not move up to 1.
    EXPECT_EQ(manager->GetImage(1), nullptr);
    EXPECT_NE(manager->GetImage(2), nullptr);
    EXPECT_EQ(manager->GetAssemblyIndexFromImage(manager->GetImage(2)), 2);
    // A null image yields 1, the slot the editor assembly left empty, and not -1. A non-negative
    // answer is therefore no proof that a real image was passed in.
    EXPECT_EQ(manager->GetAssemblyIndexFromImage(nullptr), 1);
    EXPECT_EQ(manager->GetAssemblyIndex("GameScripts.dll"), 2);
    // The name comparison is case-sensitive, and an unknown name gives -1.
    EXPECT_EQ(manager->GetAssemblyIndex("gamescripts.dll"), -1);
    EXPECT_TRUE(UECatcherRegistered(*manager));

    DeleteObject(manager);
    // Deleting the manager also clears the global lookup, so no stale pointer is returned
    // afterwards.
    EXPECT_EQ(FindMonoManager(), nullptr);
}

// A listed game assembly without a file is no error. Its slot stays null, and the name after it
// still loads at its own index, 3.
TEST(MonoManager, AbsentGameAssembliesAreSkippedSilently)
{
    LogCapture capture;
    MonoManager& manager =
        LoadWithNames({kEngineAssemblyName, kEditorAssemblyName, "Absent.dll", kGameScriptsAssemblyName});
    EXPECT_TRUE(capture.Texts().empty());
    EXPECT_EQ(manager.GetImage(2), nullptr);
    EXPECT_NE(manager.GetImage(3), nullptr);
}

// Covers a file that is there but is not a valid assembly. Unlike an absent one it is reported, on
// the console and as two errors: first the reason, then the failure as a whole. The game scripts
// listed after it load normally.
TEST(MonoManager, AJunkGameAssemblyFailsAlone)
{
    LogCapture capture;
    MonoManager& manager =
        LoadWithNames({kEngineAssemblyName, kEditorAssemblyName, "Junk.dll", kGameScriptsAssemblyName});
    const std::vector<std::string> lines = ConsoleLines(capture);
    // A search is enough here because the capture also holds the ordinary loading lines around
    // this one.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed loading assembly Managed/Junk.dll\n"),
              lines.end());
    EXPECT_EQ(
        capture.Texts(),
        (std::vector<std::string>{
            "The script assembly \"Managed/Junk.dll\" is damaged (the DOS header is missing) and is not "
            "loaded.",
            "Loading script assembly \"Managed/Junk.dll\" failed!"}));
    for (const CapturedMessage& message : capture.Messages())
        EXPECT_EQ(message.logType, LogType_Error);
    EXPECT_EQ(manager.GetImage(2), nullptr);
    EXPECT_NE(manager.GetImage(3), nullptr);
}

// The engine assembly is the one whose failure stops the load: the game scripts' slot stays null
// as well, and neither the class ID table nor the common classes are filled. The exact list of two
// messages also shows that no "Unable to find type" line is logged here, in contrast to an empty
// assembly list. The catcher is still asked for, and its absence is the second message.
TEST(MonoManager, WithoutTheEngineAssemblyNothingElseLoads)
{
    LogCapture capture;
    MonoManager& manager = LoadWithNames(PlayerAssemblyNames(), DataFolderWithoutEngine());
    EXPECT_EQ(capture.Texts(),
              (std::vector<std::string>{
                  "Loading script assembly \"Managed/VexelEngine.dll\" failed!",
                  "Couldn't call method RegisterUECatcher because the class UnhandledExceptionHandler "
                  "or method couldn't be found."}));
    EXPECT_EQ(manager.GetImage(0), nullptr);
    EXPECT_EQ(manager.GetImage(2), nullptr);
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID::Object), nullptr);
    EXPECT_EQ(manager.GetCommonClasses().monoBehaviour, nullptr);
}

// With no names there is no engine assembly that could fail, so the load goes on to fill the
// common classes and reports the ones it cannot find. Index 0 is already past the end of the list,
// and GetImage answers null for it.
TEST(MonoManager, AnEmptyAssemblyListLoadsNothing)
{
    LogCapture capture;
    MonoManager& manager = LoadWithNames({});
    EXPECT_EQ(manager.GetImage(0), nullptr);
    // The fill reports every required class outside the core library, the engine's first.
    const std::vector<std::string> texts = capture.Texts();
    // Has to be an ASSERT: the next line reads element 0, which an empty vector does not have.
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Unable to find type [VexelEngine.dll]VexelEngine.MonoBehaviour");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Unable to find type [mscorlib.dll]System.Object"), 0);
    // The core library comes with the runtime and not from the name list, so its classes are found
    // even now.
    EXPECT_NE(manager.GetCommonClasses().systemObject, nullptr);
    // No engine assembly was processed, so the catcher was not asked for.
    EXPECT_EQ(
        std::count(texts.begin(), texts.end(),
                   "Couldn't call method RegisterUECatcher because the class UnhandledExceptionHandler or "
                   "method couldn't be found."),
        0);
}

// The second PostLoad logs an error but still does the whole reload: images and common classes are
// there afterwards. The capture starts after the first load, so the single expected message
// belongs to the second.
TEST(MonoManager, ASecondLoadIsReportedAndReloads)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    LogCapture capture;
    manager.PostLoad(0);
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{"Reload Assembly may not be called multiple times in the player"});
    EXPECT_NE(manager.GetImage(0), nullptr);
    EXPECT_NE(manager.GetImage(2), nullptr);
    EXPECT_NE(manager.GetCommonClasses().monoBehaviour, nullptr);
}

// A load the loading thread performs; it only records that it ran.
class RecordedLoad : public PreloadManagerOperation
{
public:
    // The flag is set before MarkDone, so whoever sees this load as done also finds performed
    // true.
    void Perform() override
    {
        performed = true;
        MarkDone();
    }
    // Atomic because the loading thread may write it while the test's thread holds the same
    // object.
    std::atomic<bool> performed{false};
};

// Reloading must not pull the assemblies away under loads that are still pending. PostLoad
// therefore has to carry out both the started and the waiting load and leave the thread stopped
// before it returns.
TEST(MonoManager, AReloadFinishesTheQueuedLoadsAndStopsTheLoadingThread)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    PreloadManager& preload = GetPreloadManager();
    // One load started on the loading thread, one queued behind it.
    RecordedLoad* running = new RecordedLoad;
    RecordedLoad* queued = new RecordedLoad;
    preload.AddToQueue(running);
    preload.UpdatePreloadingSingleStep(false);
    preload.AddToQueue(queued);
    // If the thread were not running here, the check after the reload that it has stopped would
    // prove nothing.
    ASSERT_TRUE(preload.IsThreadRunning());

    manager.PostLoad(0);

    EXPECT_TRUE(running->performed);
    EXPECT_TRUE(queued->performed);
    EXPECT_FALSE(preload.IsLoadingOrQueued());
    EXPECT_FALSE(preload.IsThreadRunning());
    // The test gives up its own references last, because the performed flags above are read from
    // these objects.
    running->Release();
    queued->Release();
    DestroyManager();
}

// The mask follows the names currently set and needs no load: the loop changes the names on one
// manager and asks again without calling PostLoad.
TEST(MonoManager, AssemblyMasks)
{
    MonoManager& manager = LoadWithNames({});
    struct Case
    {
        core::vector<core::string> names;
        std::vector<bool> mask;
    };
    // Index 0 counts as available even without a file: "Absent.dll" alone gives true, yet the same
    // name at index 2 of the last case gives false. The editor assembly gives false at index 1.
    // "Junk.dll" gives true, since the mask does not judge a file's contents.
    const Case cases[] = {
        {{}, {}},
        {{"Absent.dll"}, {true}},
        {PlayerAssemblyNames(), {true, false, true}},
        {{kEngineAssemblyName, kEditorAssemblyName, "Absent.dll", "Junk.dll"}, {true, false, false, true}},
    };
    for (const Case& c : cases)
    {
        manager.SetAssemblyNames(c.names);
        const MonoManager::AssemblyMask mask = manager.GetAvailableAssemblyMask();
        EXPECT_EQ(std::vector<bool>(mask.begin(), mask.end()), c.mask);
    }
    manager.SetAssemblyNames(PlayerAssemblyNames());
    EXPECT_EQ(std::string(manager.GetAssemblyPath(2).c_str()), "Managed/GameScripts.dll");
}

TEST(MonoManager, ClassLookups)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    ScriptingClassPtr target = manager.FindClass("VexelTests", "Target");
    ASSERT_NE(target, nullptr);
    // The search without an assembly name also reaches the core library and returns the runtime's
    // own class pointer, so classes can be compared by address.
    EXPECT_EQ(manager.FindClass("System", "String"), mono_get_string_class());
    EXPECT_EQ(manager.FindClass("VexelTests", "Nope"), nullptr);
    // FindType finds the class although no such assembly is listed: its first argument does not
    // narrow the search. FindScriptClass below does respect the assembly.
    EXPECT_EQ(manager.FindType("ignored.dll", "VexelTests", "Target"), target);

    struct Case
    {
        const char* className;
        const char* nameSpace;
        const char* assembly;
        bool found;
    };
    // The first two rows differ only in the assembly, which decides the result. A nested class is
    // named with a slash between the outer and the inner name.
    const Case cases[] = {
        {"Target", "VexelTests", "GameScripts.dll", true},
        {"Target", "VexelTests", "VexelEngine.dll", false},
        {"Outer/Inner", "VexelTests", "GameScripts.dll", true},
        {"Object", "VexelEngine", "VexelEngine.dll", true},
        // Not in the list: an already loaded assembly of that name, without ".dll".
        {"String", "System", "mscorlib.dll", true},
        {"String", "System", "mscorlib", true},
        {"Target", "VexelTests", "NotLoaded.dll", false},
        {"Target", "VexelTests", "VexelEditor.dll", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager.FindScriptClass(c.className, c.nameSpace, c.assembly) != nullptr, c.found)
            << c.className << " in " << c.assembly;

    LogCapture capture;
    EXPECT_NE(manager.GetEngineScriptingClass("GameObject", false), nullptr);
    EXPECT_EQ(manager.GetEngineScriptingClass("Target", true), nullptr);
    EXPECT_EQ(GetEngineScriptingClass("Target"), nullptr);
    // Two lookups of "Target" return null above, but only one message is expected, so one of the
    // two fails silently.
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{
                  "Mono Class Target couldn't be found! This might lead to random crashes later on!"});
    EXPECT_NE(FindMethodByClassName("StackTraceUtility", "SetProjectFolder"), nullptr);
    EXPECT_EQ(FindMethodByClassName("Target", "Tick"), nullptr);
}

// Checks the table from class ID to managed class and the one back. They are not mirror images:
// several IDs can share one managed class, while the way back gives the ID that owns it.
// MonoManager's ID leads to the managed Object class, for example, but that class leads back to
// ClassID::Object.
TEST(MonoManager, ClassIDTablesFallBackToTheNearestAncestor)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    ScriptingClassPtr behaviour = EngineClass("MonoBehaviour");
    ScriptingClassPtr component = EngineClass("Component");
    ScriptingClassPtr object = EngineClass("Object");
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID::MonoBehaviour), behaviour);
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID::GameObject), EngineClass("GameObject"));
    // Classes without a managed class of their own: their nearest ancestor's stands in.
    EXPECT_EQ(manager.ClassIDToScriptingClass(StringToClassID("ParticleRenderer")), EngineClass("Renderer"));
    EXPECT_EQ(manager.ClassIDToScriptingClass(StringToClassID("WorldParticleCollider")), component);
    EXPECT_EQ(manager.ClassIDToScriptingClass(ClassID::MonoManager), object);
    // IDs below and beyond the table give null, so callers need no range check of their own.
    EXPECT_EQ(manager.ClassIDToScriptingClass(-1), nullptr);
    EXPECT_EQ(manager.ClassIDToScriptingClass(100000), nullptr);

    EXPECT_EQ(manager.ClassIDForScriptingClass(behaviour), ClassID::MonoBehaviour);
    EXPECT_EQ(manager.ClassIDForScriptingClass(component), ClassID::Component);
    EXPECT_EQ(manager.ClassIDForScriptingClass(object), ClassID::Object);
    // A game class has no class ID of its own and gets -1, not the ID of an ancestor.
    EXPECT_EQ(manager.ClassIDForScriptingClass(TestClass("Target")), -1);
    EXPECT_EQ(manager.ClassIDForScriptingClass(EngineClass("Camera")), ClassID::Camera);

    ScriptingObjectPtr made = manager.CreateObjectForClassID(ClassID::GameObject);
    // The next line reads the class out of the object, so a null result must end the test here.
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(mono_object_get_class(made), EngineClass("GameObject"));
    EXPECT_EQ(CreateObjectForClassID(ClassID::Transform) != nullptr, true);
    EXPECT_EQ(manager.CreateObjectForClassID(100000), nullptr);
    EXPECT_EQ(manager.InstantiateClass(nullptr), nullptr);
    EXPECT_NE(manager.InstantiateClass(TestClass("Target")), nullptr);
}

TEST(MonoManager, TheProjectFolderReachesTheStackTraceUtility)
{
    MonoManager& manager = StartRuntimeAndLoadAssemblies();
    MonoClass* utility = manager.FindClass("VexelEngine", "StackTraceUtility");
    MonoString* folder = nullptr;
    mono_field_static_get_value(mono_class_vtable(mono_domain_get(), utility),
                                mono_class_get_field_from_name(utility, "projectFolder"), &folder);
    // The folder is stored with a trailing slash, which DataFolder() does not have. The cast only
    // fits ToStd's parameter type; ToStd casts back to a string.
    EXPECT_EQ(ToStd(reinterpret_cast<ScriptingObjectPtr>(folder)), DataFolder() + "/");
}
