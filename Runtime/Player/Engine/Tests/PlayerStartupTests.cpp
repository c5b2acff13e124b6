// The engine's start-up, pause, quit and shutdown on data folders built by the data builder,
// with the managed runtime started first as the platform layer starts it. Each case runs in
// a child process of its own, because start-up is one-way per process; the child reports
// the first failed check on stderr and exits with status 1.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

using Strings = std::vector<std::string>;

namespace
{
const std::string kGameFolder = std::string(VEXEL_STARTUP_DATA) + "/Game";
const std::string kNoGraphicsFolder = std::string(VEXEL_STARTUP_DATA) + "/NoGraphicsSettings";
const std::string kScriptedFolder = std::string(VEXEL_STARTUP_DATA) + "/Scripted";

Strings ConsoleTexts(const LogCapture& log)
{
    Strings texts;
    for (const CapturedConsoleText& text : log.ConsoleTexts())
        texts.push_back(text.text);
    return texts;
}

int CountOf(const Strings& texts, const std::string& text)
{
    int count = 0;
    for (const std::string& t : texts)
        count += t == text;
    return count;
}

// A component that hears the application messages: "pause 1", "pause 0", "quit".
Strings g_Heard;
bool g_CancelQuit = false;
constexpr int32_t kListenerClassID = ClassID::OcclusionArea;

void HearPause(Object*, int32_t, MessageData& data)
{
    g_Heard.push_back(data.value.boolValue ? "pause 1" : "pause 0");
}

void HearQuit(Object*, int32_t, MessageData&)
{
    g_Heard.push_back("quit");
    if (g_CancelQuit)
        GetInputManager().SetShouldQuit(false);
}

void RegisterListenerMessages()
{
    RegisterMessageCallback(kListenerClassID, kOnApplicationPause, &HearPause, kMessageParameterBool);
    RegisterMessageCallback(kListenerClassID, kOnApplicationQuit, &HearQuit, 0);
}

void InstallListenerClass()
{
    InstallTestComponentClass<kListenerClassID>(false);
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<TestComponent, kListenerClassID>;
    implementation.size = static_cast<int32_t>(sizeof(TestComponent));
    implementation.init = &RegisterListenerMessages;
    InstallClassImplementation(kListenerClassID, implementation);
}

NullGfxDevice g_Device;

// What the fixture behaviour tells the test: the engine's calls on it, in order.
void RecordScriptCall(ScriptingStringPtr what)
{
    g_Heard.push_back(ScriptingStringToStd(what).c_str());
}

const ScriptingClassCalls kNative("StartupTests.Native");

const ScriptingInternalCall kFixtureCalls[] = {
    kNative.Call("Record", &RecordScriptCall),
};

// The platform layer's launch: the managed runtime with the data folder's script folder.
void StartScriptingRuntime(const std::string& dataFolder)
{
    AddScriptingInternalCalls(kFixtureCalls);
    const core::string managed = AppendPathName(dataFolder.c_str(), kManagedFolderName);
    CHILD_CHECK(InitializeScriptingRuntime({managed}, managed));
}

// Runtime start, both engine starts on the game folder with a listening game object.
void StartGame()
{
    RuntimeInitialize();
    InstallListenerClass();
    StartScriptingRuntime(kGameFolder);
    CHILD_CHECK(PlayerInitEngineNoGraphics(kGameFolder, kGameFolder));
    SetGfxDevice(&g_Device);
    CHILD_CHECK(PlayerInitEngineGraphics());
    CreateGameObject("Listener", "Transform", "OcclusionArea", nullptr);
}

TEST(PlayerStartupDeathTest, NoMainDataStopsBeforeAnyClassIsRegistered)
{
    EXPECT_EXIT(
        {
            TemporaryFolder folder;
            RuntimeInitialize();
            LogCapture log;
            CHILD_CHECK(!PlayerInitEngineNoGraphics(folder.Path(), folder.Path()));
            CHILD_CHECK(ConsoleTexts(log) == Strings{"No mainData file was found, quitting player!\n"});
            CHILD_CHECK(GetPersistentManagerPtr() == nullptr);
            CHILD_CHECK(!AreClassTablesInitialized());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlayerStartupDeathTest, MainDataWithoutGraphicsSettingsFailsThePreload)
{
    EXPECT_EXIT(
        {
            RuntimeInitialize();
            LogCapture log;
            CHILD_CHECK(!PlayerInitEngineNoGraphics(kNoGraphicsFolder, kNoGraphicsFolder));
            CHILD_CHECK(CountOf(ConsoleTexts(log),
                                "PlayerInitEngineNoGraphics settings: Could..... not preload "
                                "global game manager #6   i=3\n") == 1);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlayerStartupDeathTest, StartsWithGraphicsOnTheNullDeviceAndCreatesTheMissingTimeManager)
{
    EXPECT_EXIT(
        {
            RuntimeInitialize();
            LogCapture log;
            // Before the global managers exist a pause changes nothing.
            SetPlayerPause(kPlayerPaused);
            CHILD_CHECK(GetPlayerPause() == kPlayerRunning);
            StartScriptingRuntime(kGameFolder);
            CHILD_CHECK(PlayerInitEngineNoGraphics(kGameFolder, kGameFolder));
            CHILD_CHECK(GetPlayerDataFolder().c_str() == kGameFolder);
            // The build settings exist, the time manager does not yet: the pause is kept
            // and the time step is skipped.
            CHILD_CHECK(GetManagerFromContext(kTimeManagerIndex) == nullptr);
            SetPlayerPause(kPlayerPaused);
            CHILD_CHECK(GetPlayerPause() == kPlayerPaused);
            SetPlayerPause(kPlayerRunning);

            SetGfxDevice(&g_Device);
            CHILD_CHECK(PlayerInitEngineGraphics());
            CHILD_CHECK(InitializeEngineGraphics());
            const Strings texts = ConsoleTexts(log);
            CHILD_CHECK(
                CountOf(texts, std::string("Initialize engine version: ") + GetEngineVersion() + "\n") == 1);
            CHILD_CHECK(CountOf(texts, "Loading manager failed, creating from code 5\n") == 1);
            CHILD_CHECK(GetManagerFromContext(kTimeManagerIndex) != nullptr);
            // The built-in table is filled; the error shader and the GUI's default font are
            // its entries, kept by reference until first use.
            const BuiltinResourceTable& builtins = GetBuiltinResourceTable();
            CHILD_CHECK(builtins.IsFilled());
            CHILD_CHECK(GetErrorShaderInstanceID() != 0);
            CHILD_CHECK(GetErrorShaderInstanceID() ==
                        builtins.GetResourceInstanceID(ClassID::Shader, "Internal-ErrorShader.shader"));
            CHILD_CHECK(GetIMGUIManager()->GetDefaultFont() ==
                        builtins.GetResourceInstanceID(ClassID::Font, "Arial.ttf"));
            CHILD_CHECK(GetIMGUIManager()->GetDefaultFont() != 0);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlayerStartupDeathTest, PausingTwiceTellsTheGameOnceAndResumingTakesOneFixedStep)
{
    EXPECT_EXIT(
        {
            StartGame();
            TimeManager& time = GetTimeManager();
            time.SetTimeScale(0.5f);
            for (int frame = 0; frame < 3; ++frame)
                CHILD_CHECK(PlayerLoop());
            GetScreenManager().SetLockCursor(true);
            SetPlayerPause(kPlayerPaused);
            // A paused player's cursor counts as outside and may not stay locked.
            CHILD_CHECK(!GetScreenManager().GetCursorInsideScreen());
            CHILD_CHECK(!GetScreenManager().GetLockCursor());
            SetPlayerPause(kPlayerPaused);
            SetPlayerPause(kPlayerRunning);
            CHILD_CHECK((g_Heard == Strings{"pause 1", "pause 0"}));
            // The frame after the resume advances by one fixed step of 0.02 s times the scale,
            // however much real time went by.
            const double before = time.GetCurTime();
            CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(std::fabs(time.GetCurTime() - before - 0.01) < 1e-6);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlayerStartupDeathTest, ScriptCancelsAQuitThatIsNotForced)
{
    EXPECT_EXIT(
        {
            StartGame();
            g_CancelQuit = true;
            CHILD_CHECK(!PlayerCleanup(true, false));
            CHILD_CHECK(GetPlayerPause() == kPlayerRunning);
            CHILD_CHECK((g_Heard == Strings{"quit"}));
            CHILD_CHECK(GetPersistentManagerPtr() != nullptr);
            // A forced quit goes ahead whatever the game does.
            CHILD_CHECK(PlayerCleanup(true, true));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlayerStartupDeathTest, FirstLevelLoadsFromMainDataThroughTheLoadingThread)
{
    EXPECT_EXIT(
        {
            StartGame();
            CHILD_CHECK(GetLoadedLevelIndex() == -1);
            LoadFirstLevel();
            CHILD_CHECK(GetLoadedLevelIndex() == 0);
            Strings names;
            dynamic_array<Object*> gameObjects(kMemTempAlloc);
            FindAllDerivedObjects(ClassID::GameObject, &gameObjects, true);
            for (Object* object : gameObjects)
                names.push_back(static_cast<GameObject*>(object)->GetName());
            CHILD_CHECK((names == Strings{"Hero", "Listener"} || names == Strings{"Listener", "Hero"}));
            CHILD_CHECK(!GetPreloadManager().IsLoadingOrQueued());
            for (int frame = 0; frame < 3; ++frame)
                CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(PlayerCleanup(true, true));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlayerStartupDeathTest, CleanupDestroysEveryObjectAndClearsTheManagers)
{
    EXPECT_EXIT(
        {
            StartGame();
            // The job workers outlive every object.
            dynamic_array<Object*> listeners(kMemTempAlloc);
            CHILD_CHECK(FindAllDerivedObjects(kListenerClassID, &listeners, false) == 1);
            static bool schedulerAtDestruction = false;
            static_cast<TestComponent*>(listeners[0])->onWillDestroy = [](TestComponent&)
            { schedulerAtDestruction = GetJobScheduler() != nullptr; };
            CHILD_CHECK(PlayerCleanup(true, true));
            CHILD_CHECK(schedulerAtDestruction);
            CHILD_CHECK(GetJobScheduler() == nullptr);
            CHILD_CHECK(GetPlayerPause() == kPlayerPaused);
            dynamic_array<Object*> live(kMemTempAlloc);
            CHILD_CHECK(FindAllDerivedObjects(ClassID::Object, &live, false) == 0);
            for (int32_t index = 0; index < kManagerCount; ++index)
                CHILD_CHECK(GetManagerFromContext(index) == nullptr);
            CHILD_CHECK(GetPersistentManagerPtr() == nullptr);
            CHILD_CHECK(!IsScriptingRuntimeRunning());
            CHILD_CHECK(TryGetScreenManager() == nullptr);
            CHILD_CHECK(GetRenderTexturePool() == nullptr);
            CHILD_CHECK(GetIMGUIManager() == nullptr);
            RuntimeCleanup();
            CHILD_CHECK(GetPlayerDataFolder().empty());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}
TEST(PlayerStartupDeathTest, AScriptBehaviourOfTheFirstLevelRunsAndTheRuntimeStopsAfterTheEngine)
{
    EXPECT_EXIT(
        {
            RuntimeInitialize();
            StartScriptingRuntime(kScriptedFolder);
            CHILD_CHECK(PlayerInitEngineNoGraphics(kScriptedFolder, kScriptedFolder));
            SetGfxDevice(&g_Device);
            CHILD_CHECK(PlayerInitEngineGraphics());
            // The scripting host came from "mainData" and loaded the game's assemblies.
            CHILD_CHECK(FindMonoManager() != nullptr && FindMonoManager()->GetImage(2) != nullptr);
            LoadFirstLevel();
            CHILD_CHECK((g_Heard == Strings{"Awake"}));
            for (int frame = 0; frame < 2; ++frame)
                CHILD_CHECK(PlayerLoop());
            CHILD_CHECK((g_Heard == Strings{"Awake", "Start", "Update", "Update"}));
            g_Heard.clear();
            // The behaviour hears the quit and is destroyed while the runtime still runs;
            // the runtime stops after the engine.
            CHILD_CHECK(PlayerCleanup(true, true));
            CHILD_CHECK((g_Heard == Strings{"OnApplicationQuit", "OnDestroy"}));
            CHILD_CHECK(!IsScriptingRuntimeRunning());
            CHILD_CHECK(FindMonoManager() == nullptr);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace
