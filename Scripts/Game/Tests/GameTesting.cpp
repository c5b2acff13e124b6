#include "Scripts/Game/Tests/GameTesting.h"

#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Core/Testing/OneTestPerProcess.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/Testing/ScriptFramePump.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Platform/PreferenceStore.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

namespace
{
constexpr const char* kFixtureNamespace = "GameTests";

// The preferences live in a temporary folder, or in the one kGameHomeVariable names (a
// second process on the same store).
std::string PreferencesFolder(const TemporaryFolder& temporary)
{
    // An empty variable counts as unset, so VEXEL_GAME_HOME='' still gives the temporary folder.
    const char* home = std::getenv(kGameHomeVariable);
    return home != nullptr && *home != '\0' ? std::string(home) : temporary.Path();
}

// Member order matters: folder is worked out from temporary and store is built on folder, so each
// follows what it needs. Destruction runs backwards, after the destructor body has detached the
// store.
struct GameEnvironment
{
    TemporaryFolder temporary{"vexel-game-preferences"};
    std::string folder = PreferencesFolder(temporary);
    FilePreferenceStore store{folder};

    // The engine is given a bare pointer to a member, so this object must not move while it is
    // installed, and the destructor passes null before the member dies.
    GameEnvironment() { SetPreferenceStore(&store); }
    ~GameEnvironment() { SetPreferenceStore(nullptr); }
};

// Made at the start, kept until the process ends (one test per process), when its folder goes.
std::unique_ptr<GameEnvironment> g_Environment;

// Nothing here empties the list, so a test sees the calls made since the process began.
void Record(std::string call)
{
    GetGameStandIns().adCalls.push_back(std::move(call));
}

// Both class objects must stand above kStandInCalls, whose initialiser uses them: namespace-scope
// objects of one source file are initialised in the order written.
const ScriptingClassCalls kApplication("VexelEngine.Application");
const ScriptingClassCalls kNative("GameTests.Native");

// Added after the core bindings, so that these bodies are the ones registered.
const ScriptingInternalCall kStandInCalls[] = {
    kApplication.Call("get_platform", [] { return GetGameStandIns().platform; }),
    kApplication.Call("get_isEditor", []() -> MonoBoolean { return GetGameStandIns().isEditor; }),
    kNative.Call("StepFrame", [] { StepGameFrame(); }),
    kNative.Call("ShippedTablesFolder", [] { return NewScriptingString(VEXEL_GAME_TABLES_DIR); }),
    kNative.Call("SendApplicationPause",
                 [](MonoBoolean paused)
                 {
                     // The type says which kind of parameter the message carries, so it is set
                     // together with boolValue.
                     MessageData data;
                     data.type = kMessageParameterBool;
                     data.value.boolValue = paused != 0;
                     SendMessageToEveryActiveGameObject(kOnApplicationPause, data);
                 }),
};

constexpr const EngineSubsystem* kGameRows[] = {&kNamedObjectsSubsystem, &kPlayerManagersSubsystem,
                                                &kScriptingRuntimeSubsystem, &kScriptClassesSubsystem};
void (*const kGameBindings[])() = {&AddCoreScriptBindings};
} // namespace

// The recording ad plug-in: the runtime resolves the script's imports in the executable.
extern "C"
{
    // C linkage keeps the name unmangled and default visibility exports it, so the import can be
    // found by name. A null string is recorded as "(null)", since appending a null char pointer to
    // a std::string is undefined.
    __attribute__((visibility("default"))) void installAdMobIOS_(const char* adUnitID, int32_t position)
    {
        Record(std::string("installAdMobIOS_ ") + (adUnitID != nullptr ? adUnitID : "(null)") + " " +
               std::to_string(position));
    }

    __attribute__((visibility("default"))) void addTestDeviceIDIOS_(const char* deviceID)
    {
        Record(std::string("addTestDeviceIDIOS_ ") + (deviceID != nullptr ? deviceID : "(null)"));
    }

    __attribute__((visibility("default"))) void hideAdIOS_()
    {
        Record("hideAdIOS_");
    }

    __attribute__((visibility("default"))) void showAdIOS_()
    {
        Record("showAdIOS_");
    }

    __attribute__((visibility("default"))) void refreshAdIOS_()
    {
        Record("refreshAdIOS_");
    }

    __attribute__((visibility("default"))) void releaseAdMobIOS_()
    {
        Record("releaseAdMobIOS_");
    }

    __attribute__((visibility("default"))) bool isIpadAdMob_()
    {
        // The question is recorded too, so a script that asks it adds an entry to adCalls before
        // it gets the answer.
        Record("isIpadAdMob_");
        return GetGameStandIns().tablet;
    }
}

// The local static is built on first use, so callers share one object whatever the order of
// initialisation elsewhere.
GameStandIns& GetGameStandIns()
{
    static GameStandIns standIns;
    return standIns;
}

void StartGameRuntime()
{
    // The environment comes first, so that the preference store is in place before a script can
    // run.
    g_Environment = std::make_unique<GameEnvironment>();
    // A failed assertion returns from this function only; callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(StartScriptHost({.rows = kGameRows,
                                 .bindings = kGameBindings,
                                 .standIns = kStandInCalls,
                                 .dataFolder = VEXEL_GAME_TEST_DATA}));
    PumpScriptFrame();
}

// Needs StartGameRuntime to have run, because g_Environment is null until then.
std::string GamePreferencesFolder()
{
    return g_Environment->folder;
}

ScriptingObjectPtr CallGameFixture(const char* className, const char* methodName, void** arguments)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass(kFixtureNamespace, className);
    // ASSERT_NE can't be used in a function that returns a value, so the failure is recorded here
    // and the null check below does the early return.
    EXPECT_NE(klass, nullptr) << className;
    if (klass == nullptr)
        return nullptr;
    return CallStaticMethod(klass, className, methodName, arguments);
}

void ExpectGameFixtureCases(const char* className, const char* methodName, std::span<const FixtureCase> cases)
{
    ASSERT_NO_FATAL_FAILURE(StartGameRuntime());
    ExpectFixtureCases(cases, reinterpret_cast<ScriptingArrayPtr>(CallGameFixture(className, methodName)));
}

void StepGameFrame()
{
    PumpScriptFrame();
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // GoogleTest takes ownership of the environment and deletes it, so it is allocated with new
    // and not freed here.
    testing::AddGlobalTestEnvironment(new OneTestPerProcess);
    return RUN_ALL_TESTS();
}
