// The engine's start-up, pause, quit and shutdown on data folders built by the data builder,
// with the managed runtime started first as the platform layer starts it. Each case runs in
// a child process of its own, because start-up is one-way per process; the child reports
// the first failed check on stderr and exits with status 1.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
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
#include "Runtime/Graphics/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerLoopModuleCalls.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptClasses/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Terrain/TerrainInstance.h"

using Strings = std::vector<std::string>;

namespace
{
// A complete game without scripts of its own in play: its data lacks the time manager and the
// physics settings, so start-up has to make both from code.
const std::string kGameFolder = std::string(VEXEL_STARTUP_DATA) + "/Game";
// Has a "mainData" file, but one from which not all global managers can be preloaded.
const std::string kNoGraphicsFolder = std::string(VEXEL_STARTUP_DATA) + "/NoGraphicsSettings";
// Its first level carries a behaviour from GameScripts.dll that reports its calls through
// StartupTests.Native.
const std::string kScriptedFolder = std::string(VEXEL_STARTUP_DATA) + "/Scripted";
// Its script holds a text asset of "sharedassets0.assets" in a field until it is told to let go.
const std::string kCollectedFolder = std::string(VEXEL_STARTUP_DATA) + "/Collected";
// Here the script asset lies in a different file from the data that refers to it.
const std::string kScriptsElsewhereFolder = std::string(VEXEL_STARTUP_DATA) + "/ScriptsElsewhere";

// Drops everything but the text of each entry, in the order of logging, so tests can compare whole
// lists or count one line.
Strings ConsoleTexts(const LogCapture& log)
{
    Strings texts;
    for (const CapturedConsoleText& text : log.ConsoleTexts())
        texts.push_back(text.text);
    return texts;
}

// Only an exact match counts, so the text passed in must include the line break that ends a
// console line.
int CountOf(const Strings& texts, const std::string& text)
{
    int count = 0;
    for (const std::string& t : texts)
        count += t == text;
    return count;
}

// A component that hears the application messages: "pause 1", "pause 0", "quit".
Strings g_Heard;
// Read by HearQuit while the quit message is being delivered; set it before calling PlayerCleanup.
bool g_CancelQuit = false;
// The test component takes over the class ID of ParticleAnimator, so a game object can be given it
// under that class name.
constexpr int32_t kListenerClassID = ClassID::ParticleAnimator;

void HearPause(Object*, int32_t, MessageData& data)
{
    // The engine passes the new state as the message's bool, which the registration below has to
    // declare.
    g_Heard.push_back(data.value.boolValue ? "pause 1" : "pause 0");
}

void HearQuit(Object*, int32_t, MessageData&)
{
    g_Heard.push_back("quit");
    // The answer travels through the input manager: PlayerCleanup sends the message and, unless
    // the quit is forced, gives up when the flag has been taken back.
    if (g_CancelQuit)
        GetInputManager().SetShouldQuit(false);
}

void RegisterListenerMessages()
{
    // The pause message carries a bool, the quit message no parameter; the declared type has to
    // fit what the callback reads from its data.
    RegisterMessageCallback(kListenerClassID, kOnApplicationPause, &HearPause, kMessageParameterBool);
    RegisterMessageCallback(kListenerClassID, kOnApplicationQuit, &HearQuit, 0);
}

void InstallListenerClass()
{
    // Installs the usual test class first, then replaces its implementation with one whose init
    // function adds the message callbacks. This has to happen before PlayerInitEngineNoGraphics,
    // which sets up the class tables.
    InstallTestComponentClass<kListenerClassID>(false);
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<TestComponent, kListenerClassID>;
    // Size and factory describe the same type, TestComponent, and have to change together.
    implementation.size = static_cast<int32_t>(sizeof(TestComponent));
    implementation.init = &RegisterListenerMessages;
    InstallClassImplementation(kListenerClassID, implementation);
}

// A global, so it is there for as long as the child process runs. No test takes it off the engine
// again, because the child ends without returning.
NullGfxDevice g_Device;

// What the fixture behaviour tells the test: the engine's calls on it, in order.
void RecordScriptCall(ScriptingStringPtr what)
{
    // Script calls and application messages share g_Heard, so a single list shows their order.
    g_Heard.push_back(ScriptingStringToStd(what).c_str());
}

// Defined before the table below because the table's initializer uses it, and globals of one file
// are initialized from top to bottom.
const ScriptingClassCalls kNative("StartupTests.Native");

// The name and the function behind it: a script's call of StartupTests.Native.Record ends up in
// RecordScriptCall.
const ScriptingInternalCall kFixtureCalls[] = {
    kNative.Call("Record", &RecordScriptCall),
};

// The platform layer's launch: the managed runtime with the data folder's script folder.
void StartScriptingRuntime(const std::string& dataFolder)
{
    // The calls are added before the runtime starts, so they are known when the first script code
    // runs.
    AddScriptingInternalCalls(kFixtureCalls);
    const core::string managed = AppendPathName(dataFolder.c_str(), kManagedFolderName);
    // Also ahead of the runtime and of both engine starts, which then find the modules' start-up
    // functions in place.
    InstallEngineModuleStartups();
    // The folder inside the data folder is passed twice, as the one entry of the list and as the
    // second argument. A failure ends the child here, before the engine is touched.
    CHILD_CHECK(InitializeScriptingRuntime({managed}, managed));
}

// Runtime start, both engine starts on the game folder with a listening game object.
void StartGame()
{
    // The order matters: the runtime first, then the listener class, the scripting runtime, the
    // start without graphics, the device, and last the start that needs this device.
    RuntimeInitialize();
    // Comes before the engine start, because that is where the class tables are set up.
    InstallListenerClass();
    StartScriptingRuntime(kGameFolder);
    CHILD_CHECK(PlayerInitEngineNoGraphics(kGameFolder, kGameFolder));
    // Set between the two starts: the first one runs without a device, the second one uses it.
    SetGfxDevice(&g_Device);
    CHILD_CHECK(PlayerInitEngineGraphics());
    // The names after the first are the components to add, ended by the null pointer.
    // "ParticleAnimator" brings in the listener, so application messages reach g_Heard from here
    // on.
    CreateGameObject("Listener", "Transform", "ParticleAnimator", nullptr);
}

// Runtime start and both engine starts on the game folder with a script behaviour.
void StartScriptedGame()
{
    // The same order as in StartGame but without the listener, so everything in g_Heard comes from
    // the scripts unless a test adds more.
    RuntimeInitialize();
    StartScriptingRuntime(kScriptedFolder);
    CHILD_CHECK(PlayerInitEngineNoGraphics(kScriptedFolder, kScriptedFolder));
    SetGfxDevice(&g_Device);
    CHILD_CHECK(PlayerInitEngineGraphics());
}

void RecordDelayedCall(Object*, void*)
{
    // Serves as the callback of a delayed call; neither the object nor the user data is used.
    g_Heard.push_back("delayed call");
}

// The folder is new and empty, so the start has to fail. It must do so before it creates the
// persistent manager or the class tables, and the one console line has to be the only one.
TEST(PlayerStartupDeathTest, NoMainDataStopsBeforeAnyClassIsRegistered)
{
    // EXPECT_EXIT runs the block in a child process, so globals changed there stay as they were in
    // the parent. The block has to reach its own exit with status 0; a failed check leaves with
    // status 1 and its message. std::_Exit ends the child without running the destructors of
    // globals, so an engine that is still running is not torn down by them.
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

// Finding "mainData" is not enough: when a global manager cannot be preloaded, the start returns
// false and names it. The line is counted instead of comparing the whole list, since other lines
// may be logged before the failure.
TEST(PlayerStartupDeathTest, MainDataWithoutGraphicsSettingsFailsThePreload)
{
    // The expected text is matched character by character, including the dots and the spaces, so
    // changing the engine's message means changing it here.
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

// Follows one start-up through its stages, so the order of the checks is part of the test. A pause
// is ignored before the first engine start, kept after it although the time manager is still
// missing, and taken back before graphics start. The time manager appears only with the graphics
// start, which logs that it was created from code.
TEST(PlayerStartupDeathTest, StartsWithGraphicsOnTheNullDeviceAndCreatesTheMissingTimeManager)
{
    // The resolution part works on a live reference, so the second set of checks reads the new
    // request. With nothing pending, the current 640 x 960 in a window at 60 is asked for again.
    // After a request of -1 x 480, full screen at 30, the width of -1 stands for the current one,
    // and the result is 640 x 480, full screen at 30.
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
            CHILD_CHECK(GetManagerPtrFromContext(kTimeManagerIndex) == nullptr);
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
            CHILD_CHECK(GetManagerPtrFromContext(kTimeManagerIndex) != nullptr);
            // The built-in table is filled; the error shader and the GUI's default font are
            // its entries, kept by reference until first use.
            const BuiltinResourceTable& builtins = GetBuiltinResourceTable();
            CHILD_CHECK(builtins.IsFilled());
            CHILD_CHECK(builtins.GetResourceInstanceID(ClassID::Shader, "Internal-ErrorShader.shader") != 0);
            CHILD_CHECK(GetIMGUIManager()->GetDefaultFont() ==
                        builtins.GetResourceInstanceID(ClassID::Font, "Arial.ttf"));
            CHILD_CHECK(GetIMGUIManager()->GetDefaultFont() != 0);
            // The settings managers reach the device and the LOD group manager.
            const GraphicsStateHooks& state = HookSlot<GraphicsStateHooks>::Get();
            CHILD_CHECK(state.hasGraphicsDevice != nullptr && state.hasGraphicsDevice());
            CHILD_CHECK(state.supportsLinearRendering != nullptr && !state.supportsLinearRendering());
            state.setLODBias(1.5f);
            state.setMaximumLODLevel(2);
            CHILD_CHECK(GetLODGroupManager()->GetLODBias() == 1.5f);
            CHILD_CHECK(GetLODGroupManager()->GetMaximumLODLevel() == 2);
            // The quality settings request the screen's resolution again: what is pending, the
            // current values where nothing is.
            ScreenManager& screen = *GetScreenManager();
            SetRenderedSize(640, 960);
            state.reapplyScreenResolution();
            const ScreenManager::PendingRequest& request = screen.GetPendingRequest();
            CHILD_CHECK(request.width == 640 && request.height == 960);
            CHILD_CHECK(request.fullScreen == 0 && request.refreshRate == 60);
            screen.RequestResolution(-1, 480, true, 30);
            state.reapplyScreenResolution();
            CHILD_CHECK(request.width == 640 && request.height == 480);
            CHILD_CHECK(request.fullScreen == 1 && request.refreshRate == 30);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Checks both halves of joining the engine: the manager with its scene and interfaces exists, and
// the player loop's hooks lead to the physics functions.
TEST(PlayerStartupDeathTest, TheThreeDPhysicsJoinsTheManagersAndTheFrame)
{
    // The log is captured before StartGame because the line about the manager is written during
    // start-up. The hooks are compared by address, so an empty slot fails as well as one filled
    // with another function.
    EXPECT_EXIT(
        {
            LogCapture log;
            StartGame();
            // The data holds no physics settings: the manager is made from code, over the
            // Bullet kit's scenes.
            CHILD_CHECK(CountOf(ConsoleTexts(log), "Loading manager failed, creating from code 55\n") == 1);
            CHILD_CHECK(GetPhysicsManager() != nullptr);
            CHILD_CHECK(GetPhysicsSDK() != nullptr && GetMainScene() != nullptr);
            CHILD_CHECK(GetIRaycast() != nullptr && GetIPhysics() != nullptr);
            const PlayerLoopModuleCalls& hooks = GetPlayerLoopModuleCalls();
            CHILD_CHECK(hooks.PhysicsZeroTimeStep == &PhysicsStepZeroTime);
            CHILD_CHECK(hooks.PhysicsBeforeFirstFixedStep == &PhysicsRestoreInterpolatedPoses);
            CHILD_CHECK(hooks.PhysicsFixedUpdate == &PhysicsFixedUpdate);
            CHILD_CHECK(hooks.PhysicsInterpolate == &PhysicsUpdateInterpolation);
            CHILD_CHECK(hooks.ClothUpdate == &PhysicsStepCloth);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The manager context and GetNavMeshLayers must give the same object; otherwise a change made
// through one would not be seen through the other.
TEST(PlayerStartupDeathTest, TheNavigationLayerTableIsTheNavigationModulesOwn)
{
    // The name and the cost are read from the table that start-up left behind: "Jump" is layer 2,
    // and layer 2 costs 2.
    EXPECT_EXIT(
        {
            StartGame();
            Object* table = GetManagerPtrFromContext(kNavMeshLayersIndex);
            CHILD_CHECK(table != nullptr && table->GetClassID() == ClassID::NavMeshLayers);
            CHILD_CHECK(GetNavMeshLayers() == table);
            CHILD_CHECK(GetNavMeshLayers()->GetLayerIndex("Jump") == 2);
            CHILD_CHECK(GetNavMeshLayers()->GetLayerCost(2) == 2.0f);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Follows the error shader from its row in the built-in table to the form used for failed shaders.
// The equal instance IDs show that it is the object of that row, and being persistent shows that
// it belongs to a file and was not made in memory.
TEST(PlayerStartupDeathTest, TheErrorShaderComesFromTheBuiltinResourcesFile)
{
    EXPECT_EXIT(
        {
            LogCapture log;
            StartGame();
            // Graphics start loaded the shader of the reserved row from the application's
            // Data folder and made its form the one that stands in for failed shaders.
            Shader* error = Shader::GetDefault();
            CHILD_CHECK(error != nullptr);
            CHILD_CHECK(error->GetInstanceID() == GetBuiltinResourceTable().GetResourceInstanceID(
                                                      ClassID::Shader, "Internal-ErrorShader.shader"));
            CHILD_CHECK(error->IsPersistent());
            CHILD_CHECK(std::string(error->GetName()) == "Hidden/InternalErrorShader");
            CHILD_CHECK(error->GetParsedForm() != nullptr);
            CHILD_CHECK(Shader::GetErrorForm() == error->GetParsedForm());
            CHILD_CHECK(CountOf(ConsoleTexts(log), "WARNING: Shader ") == 0);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// FindObjectInInstanceIDMap looks an object up without loading it, which is what lets the test
// tell a reference from a loaded shader. The checks that something is not loaded therefore have to
// come before the search for its name: finding "Hidden/BlitCopy" must leave the lighting shader
// unloaded until it is asked for itself.
TEST(PlayerStartupDeathTest, TheScriptMapperFindsTheBuiltInShadersByNameLoadingEachOnFirstUse)
{
    // Two shaders claim the name "Hidden/Internal-Flare", one in the game's "shaders.assets" and
    // one built in; the game's wins, and the built-in one stays unloaded even after the search.
    // The log is captured after start-up and has to be empty at the end, so neither loading nor
    // parsing any of these shaders may write a line.
    EXPECT_EXIT(
        {
            StartGame();
            LogCapture log;
            const ScriptMapper* mapper = GetScriptMapper();
            CHILD_CHECK(mapper != nullptr);
            const BuiltinResourceTable& builtins = GetBuiltinResourceTable();
            const int32_t blitID =
                builtins.GetResourceInstanceID(ClassID::Shader, "Internal-BlitCopy.shader");
            const int32_t lightingID =
                builtins.GetResourceInstanceID(ClassID::Shader, "Internal-PrePassLighting.shader");
            const int32_t flareID = builtins.GetResourceInstanceID(ClassID::Shader, "Internal-Flare.shader");
            // The mapper of "mainData" holds the built-in shaders as references: start-up loaded
            // none of them.
            for (const int32_t id : {blitID, lightingID, flareID})
                CHILD_CHECK(id != 0 && FindObjectInInstanceIDMap(id) == nullptr);

            // Each is loaded from the built-in resources file when first asked for by name.
            const Shader* blit = mapper->FindShader("Hidden/BlitCopy");
            CHILD_CHECK(blit != nullptr && blit->GetInstanceID() == blitID && blit->IsPersistent());
            CHILD_CHECK(FindObjectInInstanceIDMap(lightingID) == nullptr);
            const Shader* lighting = mapper->FindShader("Hidden/Internal-PrePassLighting");
            CHILD_CHECK(lighting != nullptr && lighting->GetInstanceID() == lightingID);

            // The game's own flare shader keeps the name it gave it; the built-in one stays
            // unloaded.
            const Shader* flare = mapper->FindShader("Hidden/Internal-Flare");
            CHILD_CHECK(flare != nullptr &&
                        flare->GetInstanceID() ==
                            GetPersistentManager().PathAndLocalIDToInstanceID("shaders.assets", 1));
            CHILD_CHECK(FindObjectInInstanceIDMap(flareID) == nullptr);

            // Every other shader of the file is found under the name its text declares.
            for (const BuiltinShader& builtin : GetBuiltinShaders())
            {
                // This name leads to the game's shader, so comparing it with the built-in row
                // would fail.
                if (std::string(builtin.shaderName) == "Hidden/Internal-Flare")
                    continue;
                // The blit and the lighting shader come up again here and are simply found loaded;
                // the others are loaded by this call.
                Shader* shader = mapper->FindShader(builtin.shaderName);
                // The ID is looked up by file name and the shader by its declared name, so the two
                // columns of the list are checked against each other.
                CHILD_CHECK(shader != nullptr &&
                            shader->GetInstanceID() ==
                                builtins.GetResourceInstanceID(ClassID::Shader, builtin.fileName));
                // Done before the name is read, so that the name compared below is that of the
                // parsed shader text. It also makes a shader whose text cannot be parsed show up
                // in the log.
                ShaderKit::EnsureShaderParsed(*shader);
                CHILD_CHECK(std::string(shader->GetName()) == builtin.shaderName);
            }
            CHILD_CHECK(log.Empty());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The second pause finds the player paused already and sends nothing, so the listener hears one
// "pause 1" and one "pause 0" from three calls. The lock on the cursor is set before the pause to
// show that the pause releases it.
TEST(PlayerStartupDeathTest, PausingTwiceTellsTheGameOnceAndResumingTakesOneFixedStep)
{
    // The time scale is 0.5 so that the expected advance, 0.02 * 0.5 = 0.01, differs from the
    // unscaled step. The difference is compared within 1e-6 because the time is a floating-point
    // sum. Three frames run first, so the pause falls into a game that is already under way.
    EXPECT_EXIT(
        {
            StartGame();
            TimeManager& time = GetTimeManager();
            time.SetTimeScale(0.5f);
            for (int frame = 0; frame < 3; ++frame)
                CHILD_CHECK(PlayerLoop());
            GetScreenManager()->SetLockCursor(true);
            SetPlayerPause(kPlayerPaused);
            // A paused player's cursor counts as outside and may not stay locked.
            CHILD_CHECK(!GetScreenManager()->GetCursorInsideWindow());
            CHILD_CHECK(!GetScreenManager()->GetLockCursor());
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

// The second argument of PlayerCleanup forces the quit. Without it the listener's refusal makes
// the call return false, and the engine has to be left usable: the player is running and the
// persistent manager is still there.
TEST(PlayerStartupDeathTest, ScriptCancelsAQuitThatIsNotForced)
{
    // g_CancelQuit stays set for the second call, so the listener would refuse that one as well;
    // being forced is what makes it succeed. The heard messages are compared before it, while the
    // list holds the one quit.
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

// LoadFirstLevel has to be finished when it returns: the level index goes from -1 to 0, the
// level's "Hero" exists and nothing is left in the loading queue, all before the first frame runs.
// The listener was created before the load and has to survive it.
TEST(PlayerStartupDeathTest, FirstLevelLoadsFromMainDataThroughTheLoadingThread)
{
    // The search promises no order, so both orders of the two names are accepted. The frames and
    // the forced quit afterwards show that a loaded level can also be run and shut down.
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

// Checks the end of the engine from three sides: no live object, no entry in the manager context,
// and none of the separately held services. The data folder's path lasts longer than these and is
// cleared by RuntimeCleanup, so it is checked after that call.
TEST(PlayerStartupDeathTest, CleanupDestroysEveryObjectAndClearsTheManagers)
{
    // The flag is static because the callback has no captures. It starts as false, so the check
    // also fails when the listener is destroyed without its callback being called. When it is
    // called, the scheduler must still exist; after PlayerCleanup it must be gone.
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
                CHILD_CHECK(GetManagerPtrFromContext(index) == nullptr);
            CHILD_CHECK(GetPersistentManagerPtr() == nullptr);
            CHILD_CHECK(!IsScriptingRuntimeRunning());
            CHILD_CHECK(GetScreenManager() == nullptr);
            CHILD_CHECK(GetRenderTexturePool() == nullptr);
            CHILD_CHECK(GetIMGUIManager() == nullptr);
            RuntimeCleanup();
            CHILD_CHECK(GetPlayerDataFolder().empty());
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}
// A released texture stays in the pool for reuse: after 15 frames it is still there, and the 16th
// destroys it. The ID is taken before the release, because the pointer must not be used once the
// texture may be gone.
TEST(PlayerStartupDeathTest, AReleasedTemporaryTextureGoesAfterSixteenFramesOrWithTheUnusedAssets)
{
    // In the second half both textures are requested before one is released, since otherwise the
    // pool could hand out the same texture twice. Collecting then destroys the released one at
    // once, without waiting for frames, and spares the one still in use, although nothing but the
    // pool refers to it.
    EXPECT_EXIT(
        {
            StartGame();
            RenderTexturePool& pool = *GetRenderTexturePool();
            RenderTexture* texture = pool.GetTemporary(16, 16, 0, 0, 0, 0, 1);
            CHILD_CHECK(texture != nullptr);
            const int32_t id = texture->GetInstanceID();
            pool.ReleaseTemporary(texture);
            for (int frame = 0; frame < 15; ++frame)
                CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(FindObjectInInstanceIDMap(id) != nullptr);
            CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(FindObjectInInstanceIDMap(id) == nullptr);

            // Collecting the unused assets destroys the free ones; the pool's others are roots.
            RenderTexture* free = pool.GetTemporary(16, 16, 0, 0, 0, 0, 1);
            RenderTexture* kept = pool.GetTemporary(16, 16, 0, 0, 0, 0, 1);
            const int32_t freeID = free->GetInstanceID();
            pool.ReleaseTemporary(free);
            CollectUnusedAssets(false);
            CHILD_CHECK(FindObjectInInstanceIDMap(freeID) == nullptr);
            CHILD_CHECK(FindObjectInInstanceIDMap(kept->GetInstanceID()) == kept);
            CHILD_CHECK(PlayerCleanup(true, true));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Fixes when the behaviour's calls come: Awake during the load, Start and the first Update in the
// first frame, and the second Update alone in the next. With three entries from two frames, Start
// is seen to run once and ahead of Update.
TEST(PlayerStartupDeathTest, AScriptBehaviourOfTheFirstLevelRunsAndTheRuntimeStopsAfterTheEngine)
{
    // The list is cleared before the shutdown so that it holds the calls of the shutdown alone.
    // OnDestroy is script code, so hearing it proves that the runtime was still running when the
    // object went; only after PlayerCleanup may the runtime and its manager be gone.
    EXPECT_EXIT(
        {
            StartScriptedGame();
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

// Loading the scripting host needs the script asset, and here that means reading a second file
// during start-up. The test is passed when start-up returns and the script then runs as usual.
TEST(PlayerStartupDeathTest, AScriptAssetStoredInAnotherFileStartsTheHostWithoutHanging)
{
    // The signal of alarm ends the process by default, and a child ended by a signal has not
    // exited with code 0. A start-up that hangs therefore becomes a failed test after 60 seconds
    // and does not block the whole run. The start is written out because StartScriptedGame is tied
    // to another folder.
    EXPECT_EXIT(
        {
            // A start-up that waits on itself would never end: the alarm ends the child.
            alarm(60);
            RuntimeInitialize();
            StartScriptingRuntime(kScriptsElsewhereFolder);
            CHILD_CHECK(PlayerInitEngineNoGraphics(kScriptsElsewhereFolder, kScriptsElsewhereFolder));
            SetGfxDevice(&g_Device);
            CHILD_CHECK(PlayerInitEngineGraphics());
            CHILD_CHECK(FindMonoManager() != nullptr && FindMonoManager()->GetImage(2) != nullptr);
            LoadFirstLevel();
            CHILD_CHECK(PlayerLoop());
            CHILD_CHECK((g_Heard == Strings{"Awake", "Start", "Update"}));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Calls the default services one by one and without PlayerLoop, so each effect can be put down to
// a single slot. Slots whose work is not observed here are checked for being filled; the others
// have to show a result. The list is cleared after the load to drop the behaviour's Awake.
TEST(PlayerStartupDeathTest, TheDefaultFrameServicesReachTheirSubsystems)
{
    // Some steps build on each other. Key 97 is both held and newly pressed: clearing the frame
    // state drops the press, and the reset drops the hold. The requested full-screen state is the
    // opposite of the current one, so there is a change to apply, once. Against a screen of 320 x
    // 240 the cursor at (-1, 5) is outside and at (5, 5) inside. The mouse events are sent twice,
    // but the second time the build settings turn them off, which leaves one entry.
    EXPECT_EXIT(
        {
            StartScriptedGame();
            LoadFirstLevel();
            g_Heard.clear();
            const PlayerLoopServices services = DefaultPlayerLoopServices();
            for (const void* filled : std::initializer_list<const void*>{
                     reinterpret_cast<const void*>(services.updateProceduralMaterials),
                     reinterpret_cast<const void*>(services.stepFixedTime),
                     reinterpret_cast<const void*>(services.updateWebStreams),
                     reinterpret_cast<const void*>(services.deliverPluginMessages),
                     reinterpret_cast<const void*>(services.deliverGameCenterCallback),
                     reinterpret_cast<const void*>(services.updatePreloading),
                     reinterpret_cast<const void*>(services.notifyInvisibleRenderers),
                     reinterpret_cast<const void*>(services.collectRenderTextures),
                     reinterpret_cast<const void*>(services.cleanupTextGenerators),
                     reinterpret_cast<const void*>(services.processInput),
                     reinterpret_cast<const void*>(services.audioFixedUpdate),
                     reinterpret_cast<const void*>(services.fixedBehaviourUpdate),
                     reinterpret_cast<const void*>(services.processGUIEvents),
                     reinterpret_cast<const void*>(services.deliverPlatformEvents),
                     reinterpret_cast<const void*>(services.networkUpdate),
                     reinterpret_cast<const void*>(services.beginParticleUpdate),
                     reinterpret_cast<const void*>(services.lateBehaviourUpdate),
                     reinterpret_cast<const void*>(services.audioUpdate),
                     reinterpret_cast<const void*>(services.updateLegacyParticles),
                     reinterpret_cast<const void*>(services.endParticleUpdate),
                     reinterpret_cast<const void*>(services.updateRendererScene),
                     reinterpret_cast<const void*>(services.skinMeshes),
                     reinterpret_cast<const void*>(services.updateManagerUpdate),
                     reinterpret_cast<const void*>(services.audioUpdateVideoTextures),
                     reinterpret_cast<const void*>(services.renderOffscreenCameras),
                     reinterpret_cast<const void*>(services.renderScreenCameras),
                     reinterpret_cast<const void*>(services.repaintGUI),
                     reinterpret_cast<const void*>(services.removeIntermediateRenderers),
                     reinterpret_cast<const void*>(services.clearInputEvents),
                     reinterpret_cast<const void*>(services.releaseUnloadedShaders),
                     reinterpret_cast<const void*>(services.replaceFailedShaders),
                     reinterpret_cast<const void*>(services.memoryFrameEnd)})
                CHILD_CHECK(filled != nullptr);

            // Time.
            TimeManager& time = GetTimeManager();
            const int32_t frame = time.GetFrameCount();
            services.updateTime();
            CHILD_CHECK(time.GetFrameCount() == frame + 1);
            time.SetTimeScale(0.25f);
            CHILD_CHECK(services.timeScale() == 0.25f);

            // The screen applies a requested change once; the cursor is inside it or not. The
            // device's screen manager takes its size from the shell's report.
            InputManager& input = GetInputManager();
            ScreenManager& screen = *GetScreenManager();
            screen.RequestResolution(320, 240, !screen.IsFullscreen(), 60);
            CHILD_CHECK(services.applyRequestedResolution());
            CHILD_CHECK(!services.applyRequestedResolution());
            SetRenderedSize(320, 240);
            input.SetMousePosition(Vector2f(-1.0f, 5.0f));
            services.updateCursorInsideScreen();
            CHILD_CHECK(!screen.GetCursorInsideWindow());
            input.SetMousePosition(Vector2f(5.0f, 5.0f));
            services.updateCursorInsideScreen();
            CHILD_CHECK(screen.GetCursorInsideWindow());

            // Input.
            input.SetTextFieldInput(true);
            CHILD_CHECK(services.textFieldInput());
            input.SetKeyState(97, 1);
            CHILD_CHECK(input.GetKeyDown(97));
            services.clearInputFrameState();
            CHILD_CHECK(!input.GetKeyDown(97) && input.GetKey(97));
            services.resetInputAxes();
            CHILD_CHECK(!input.GetKey(97));

            // The delayed calls of the start-up frame (the behaviour's Start among them, queued
            // first), then the scripts' Update.
            GetDelayedCallManager().CallDelayed(&RecordDelayedCall, 0, 0.0f, nullptr, 0.0f, nullptr,
                                                DelayedCallManager::kRunStartupFrame);
            services.delayedCallUpdate(DelayedCallManager::kRunStartupFrame);
            services.behaviourUpdate();
            CHILD_CHECK((g_Heard == Strings{"Start", "delayed call", "Update"}));

            // The scripts' mouse events, through a stand-in for the engine assembly's dispatch,
            // only while the build settings say that scripts use them.
            g_Heard.clear();
            MonoManager& scripting = GetMonoManager();
            ScriptingClassPtr standIn =
                scripting.FindScriptClass("MouseEvents", "StartupTests", "GameScripts.dll");
            CHILD_CHECK(standIn != nullptr);
            scripting.GetCommonClasses().doSendMouseEvents =
                scripting.GetMethodRegistry().GetMethod(standIn, "Send");
            CHILD_CHECK(scripting.GetCommonClasses().doSendMouseEvents != nullptr);
            services.sendMouseEvents();
            GetBuildSettings().usesOnMouseEvents = false;
            services.sendMouseEvents();
            CHILD_CHECK((g_Heard == Strings{"mouse events 0 1"}));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// What the keeper script asks of the test: the shared text asset, and when to let go.
int32_t g_NotesID = 0;
// The script asks for this through ShouldDrop, so a change takes effect in the next frame that
// runs the script.
bool g_DropNotes = false;

// Called from the script: loads the asset if needed and returns its managed wrapper, which the
// script keeps in its field.
ScriptingObjectPtr SharedNotes()
{
    const core::string shared = AppendPathName(kCollectedFolder.c_str(), "sharedassets0.assets");
    // The ID is kept for the test, which can then ask whether the asset is loaded without holding
    // a reference to it.
    g_NotesID = GetPersistentManager().PathAndLocalIDToInstanceID(shared, 1);
    return Scripting::GetManagedWrapper(GetPersistentManager().LoadObject(g_NotesID));
}

const ScriptingClassCalls kSharedAssets("StartupTests.SharedAssets");

// A separate table, because one test alone needs these calls. The plus sign turns the lambda into
// a plain function pointer, the form in which the table takes its functions.
const ScriptingInternalCall kSharedAssetCalls[] = {
    kSharedAssets.Call("Notes", &SharedNotes),
    kSharedAssets.Call(
        "ShouldDrop", +[]() -> MonoBoolean { return g_DropNotes; }),
};

bool NotesLoaded()
{
    // The ID is 0 until the script has asked for the asset. The lookup loads nothing, so asking
    // does not bring an unloaded asset back.
    return g_NotesID != 0 && FindObjectInInstanceIDMap(g_NotesID) != nullptr;
}

// What scripts call UnloadUnusedAssets: the operation, run to its end by the loading
// thread's main-thread step.
void UnloadUnusedAssets()
{
    // Takes in whatever the unloading logs until the function returns.
    LogCapture quiet;
    UnloadUnusedAssetsOperation* operation = UnloadUnusedAssetsOperation::Create();
    // Returns when the operation has run, so the caller can check right away what was unloaded.
    GetPreloadManager().WaitForAllOperations();
    CHILD_CHECK(operation->IsDone());
    // Gives back the caller's hold on the operation; it may not be used after this, so IsDone is
    // asked first.
    operation->Release();
}

// Nothing but a field of a managed object refers to the asset, so it survives if collecting also
// follows the references held by scripts. The first unload has to keep it and the second, after
// the script has let go, has to remove it.
TEST(PlayerStartupDeathTest, AnAssetAScriptFieldHoldsSurvivesUnloadingUntilTheScriptDropsIt)
{
    // The additional calls are registered before the scripting runtime starts, like the fixture's
    // own. A frame has to run between setting g_DropNotes and the second unload, because the
    // script learns of the flag and clears its field during that frame.
    EXPECT_EXIT(
        {
            RuntimeInitialize();
            AddScriptingInternalCalls(kSharedAssetCalls);
            StartScriptingRuntime(kCollectedFolder);
            CHILD_CHECK(PlayerInitEngineNoGraphics(kCollectedFolder, kCollectedFolder));
            SetGfxDevice(&g_Device);
            CHILD_CHECK(PlayerInitEngineGraphics());
            LoadFirstLevel();
            CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(NotesLoaded());
            CHILD_CHECK(FindObjectInInstanceIDMap(g_NotesID)->GetClassIDFromFlags() == ClassID::TextAsset);

            UnloadUnusedAssets();
            CHILD_CHECK(NotesLoaded());
            g_DropNotes = true;
            CHILD_CHECK(PlayerLoop());
            UnloadUnusedAssets();
            CHILD_CHECK(!NotesLoaded());
            CHILD_CHECK(PlayerCleanup(true, true));
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// An additive level's lightmaps follow the current ones: the terrain components it brings (the
// built-in "Terrain" script) hear the shift by message and move their lightmap index past them.
TEST(PlayerStartupDeathTest, AnAdditiveLoadShiftsTheLightmapIndexOfTheTerrainsItBrings)
{
    // The current settings hold three lightmaps and the added level brings one, so the merged list
    // has 3 + 1 = 4. The script asset has to exist under the built-in ID before SetScript names
    // that ID, or the behaviour would have no class. Both settings are given the same lightmaps
    // mode, so the two differ in their lightmaps alone. The components are attached without
    // notification, as nothing in the queue is awake yet; LoadLevelAdditive does the waking.
    EXPECT_EXIT(
        {
            StartScriptedGame();
            LoadFirstLevel();
            const int32_t scriptID =
                GetBuiltinResourceTable().GetResourceInstanceID(ClassID::MonoScript, "Terrain");
            CHILD_CHECK(scriptID != 0 && GetMonoManager().GetCommonClasses().terrain != nullptr);
            // The built-in script asset, as the built-in resources file would give it.
            auto* script = static_cast<MonoScript*>(
                CreateObjectOfClass(ClassID::MonoScript, scriptID, kMemScriptManager, kCreateObjectDefault));
            CHILD_CHECK(script != nullptr);
            script->Reset();
            script->InitFromClass(GetMonoManager().GetCommonClasses().terrain);
            script->PostLoad(kPostLoadCreatedAtRunTime);
            LightmapSettings* current = TryGetLightmapSettings();
            CHILD_CHECK(current != nullptr);
            LightmapSettings::Lightmaps lightmaps(kMemTempAlloc);
            lightmaps.resize_initialized(3);
            current->SetLightmaps(lightmaps);

            // The level as the loading thread hands it over: its lightmap settings with one
            // lightmap, and a game object with a terrain.
            AwakeFromLoadQueue queue(kMemTempAlloc);
            const auto MakeLoaded = [&queue](int32_t classID)
            {
                // Created with the flag for objects made off the main thread, as objects from the
                // loading thread are; waking them is left to the queue.
                Object* object =
                    CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectFromNonMainThread);
                // Stops the child here, ahead of the first use of the pointer.
                CHILD_CHECK(object != nullptr);
                // Gives the object its default values, since no file data is read into it.
                object->Reset();
                // LoadLevelAdditive gets the level through this queue, so an object that is not
                // added would not be part of it.
                queue.Add(*object);
                // Returned as the base type; the caller casts it to the class whose ID it passed
                // in.
                return object;
            };
            auto& loaded = *static_cast<LightmapSettings*>(MakeLoaded(ClassID::LightmapSettings));
            loaded.SetLightmapsMode(current->GetLightmapsMode());
            lightmaps.resize_initialized(1);
            loaded.SetLightmaps(lightmaps);
            auto& land = *static_cast<GameObject*>(MakeLoaded(ClassID::GameObject));
            auto& transform = *static_cast<Component*>(MakeLoaded(ClassID::Transform));
            auto& terrain = *static_cast<MonoBehaviour*>(MakeLoaded(ClassID::MonoBehaviour));
            land.AddComponentInternalNoNotify(transform);
            land.AddComponentInternalNoNotify(terrain);
            land.SetActiveFlagRecursively(true);
            terrain.SetScript(scriptID);

            LoadLevelAdditive("terrain level", queue);
            TerrainInstance* instance = GetITerrainManager()->GetActiveTerrain();
            CHILD_CHECK(instance != nullptr && instance->GetGameObject() == &land);
            CHILD_CHECK(instance->GetLightmapIndex() == 2);
            CHILD_CHECK(current->GetLightmaps().size() == 4);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}
} // namespace
