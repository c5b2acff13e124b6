// Level loading on a data folder of three levels built by the data builder: finding a
// level's files, single loads with kept objects, additive loads and a streamed level
// loaded by name. Each case starts the engine in a child process of its own (start-up is
// one-way per process); the child reports the first failed check on stderr.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Scene/AddComponent.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

using Strings = std::vector<std::string>;

namespace
{
// Set by the build through the VEXEL_LEVELS_DATA macro. StartGame passes it to both parameters of
// the engine start and looks for the managed folder below it; the streamed-level cases also take
// the file level1 from it.
const std::string kLevelsFolder = VEXEL_LEVELS_DATA;

// What the game hears, in order.
Strings g_Heard;
// The test component is installed under this existing class ID, so an object created with
// "ParticleAnimator" in its component list gets a TestComponent that hears level messages.
constexpr int32_t kListenerClassID = ClassID::ParticleAnimator;

// The message carries the index of the loaded level as its integer value, so loading Castle, which
// is entry 1, records "OnLevelWasLoaded 1".
void HearLevelWasLoaded(Object*, int32_t, MessageData& data)
{
    g_Heard.push_back("OnLevelWasLoaded " + std::to_string(data.value.intValue));
}

// Handed over as the class's init function by InstallListenerClass. The parameter kind registered
// here has to match the intValue that the handler reads.
void RegisterListenerMessages()
{
    RegisterMessageCallback(kListenerClassID, kOnLevelWasLoaded, &HearLevelWasLoaded, kMessageParameterInt);
}

// Factory and size must both name TestComponent, because the size describes what the factory
// builds. StartGame installs the class before the engine starts, so it is in place before a case
// creates objects with it.
void InstallListenerClass()
{
    ClassImplementation implementation;
    implementation.factory = &scene_test_detail::CreateTestObject<TestComponent, kListenerClassID>;
    implementation.size = static_cast<int32_t>(sizeof(TestComponent));
    implementation.init = &RegisterListenerMessages;
    InstallClassImplementation(kListenerClassID, implementation);
}

// Walks the game objects found and returns the first whose name matches exactly, including case;
// null when there is none. The cases use null as proof that a level's object was destroyed, so
// they give their objects distinct names.
GameObject* FindGameObject(const char* name)
{
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    FindAllDerivedObjects(ClassID::GameObject, &gameObjects, false);
    for (Object* object : gameObjects)
    {
        if (std::string(object->GetName()) == name)
            return static_cast<GameObject*>(object);
    }
    return nullptr;
}

// Records that the audio module was told, and whether the old level was still there.
class RecordingAudio : public IAudio
{
public:
    // The overrides around VideoTexturesLevelLoaded do nothing or return null or false; that one
    // call is the only one that records.
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void ShutdownVideoTextures() override {}
    void UpdateVideoTextures() override {}
    AudioClip* CreateAudioClipFromWWW(WWW&, bool, bool, int) override { return nullptr; }
    AudioClip* CreateOggAudioClipFromWWW(WWW&) override { return nullptr; }
    bool IsSupportedStreamFormat(const char*) override { return false; }
    void AudioManagerAwake(int) override {}
    // Hero belongs to the first level, so finding it here shows that this call comes before the
    // old level's objects are destroyed. Were the call moved behind the unload, the recorded text
    // would be plain "audio" and the order check would fail.
    void VideoTexturesLevelLoaded() override
    {
        g_Heard.push_back(FindGameObject("Hero") != nullptr ? "audio (old level present)" : "audio");
    }
    AudioCustomFilter* CreateCustomFilter(MonoBehaviour&) override { return nullptr; }
    void DestroyCustomFilter(AudioCustomFilter*) override {}
    AudioDSP* GetOrCreateCustomFilterDSP(AudioCustomFilter&) override { return nullptr; }
    AudioDSP* GetCustomFilterDSP(AudioCustomFilter&) override { return nullptr; }
    void SetDSPBypass(AudioDSP&, bool) override {}
};

// Stands in for the physics manager: records its after-load steps while g_HearPhysics is set.
bool g_HearPhysics = false;
class RecordingPhysicsManager : public GlobalGameManager
{
public:
    explicit RecordingPhysicsManager(MemoryLabel label) : GlobalGameManager(label) {}
    int32_t GetClassID() const override { return ClassID::PhysicsManager; }
    void PostLoad(int32_t mode) override
    {
        if (g_HearPhysics)
            g_Heard.push_back("physics after load " + std::to_string(mode));
    }
};

// Has static storage because the engine keeps using the device after StartGame returns. The fog
// case reads the built-in shader values back from it.
NullGfxDevice g_Device;
RecordingAudio g_Audio;

// The lambda captures nothing, since g_Heard is a global, and so converts to the plain function
// pointer that the hook tables hold. Adding a capture would break that conversion.
#define RECORD(name) [] { g_Heard.push_back(name); }

// Runtime start, both engine starts on the levels folder, the first level loaded.
void StartGame()
{
    // The order matters: the runtime comes first, then the listener class, the module startups and
    // scripting, then the engine start without graphics. The device is set between the two engine
    // starts, so that the graphics start finds it. A failed step ends the child at once.
    RuntimeInitialize();
    InstallListenerClass();
    const core::string managed = AppendPathName(kLevelsFolder.c_str(), kManagedFolderName);
    InstallEngineModuleStartups();
    CHILD_CHECK(InitializeScriptingRuntime({managed}, managed));
    CHILD_CHECK(PlayerInitEngineNoGraphics(kLevelsFolder, kLevelsFolder));
    SetGfxDevice(&g_Device);
    CHILD_CHECK(PlayerInitEngineGraphics());
    LoadFirstLevel();
    // Later checks that Hero is gone prove something only because it is known to be present here.
    CHILD_CHECK(FindGameObject("Hero") != nullptr);
}

// Queues the load and waits for it on the main thread, as LoadFirstLevel does.
void LoadAndWait(const char* name, int32_t index, bool additive)
{
    // LoadLevelAsync returns null when the level can't be found, which ends the child here.
    // Otherwise the caller holds a reference to the operation, which keeps it valid during the
    // wait and must be given back with Release.
    PreloadLevelOperation* operation = LoadLevelAsync(name, index, additive, true);
    CHILD_CHECK(operation != nullptr);
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
}

// The engine starts once per process: each case runs in a child that exits with 0 when
// every check held.
void RunInChild(void (*body)())
{
    // std::_Exit ends the child without running static destructors or exit handlers, so a case
    // needs no engine shutdown and its exit code depends on the checks alone. The body is a plain
    // function pointer, so a case can't capture state from the parent.
    EXPECT_EXIT(
        {
            body();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The suite name ends in DeathTest, which makes googletest run it ahead of ordinary suites, so the
// child processes are started before other tests have left threads behind.
TEST(LevelLoadingDeathTest, FindLevelToLoadResolvesBuildSettingsLevelsAndStreams)
{
    RunInChild(
        []
        {
            StartGame();
            // One lookup and its expected result. A non-negative index selects the level and the
            // name is then ignored; with -1 the name decides.
            struct Case
            {
                const char* name;
                int32_t index;
                const char* path;
                const char* shared;
                // In the first table this is the index handed back. In the table of missing levels
                // it is the number printed in the error, which is the index that was asked for.
                int32_t foundIndex;
            };
            // Entry 0 lives in mainData and entry n above 0 in level(n-1), while the shared assets
            // file carries n itself. "CAVE" matches entry 2 without regard to case and so gives
            // level1 with sharedassets2.assets; "ignored" with index 0 gives mainData, because the
            // index wins.
            const Case found[] = {
                {"castle", -1, "level0", "sharedassets1.assets", 1},
                {"CAVE", -1, "level1", "sharedassets2.assets", 2},
                {"", 2, "level1", "sharedassets2.assets", 2},
                {"ignored", 0, "mainData", "sharedassets0.assets", 0},
            };
            for (const Case& c : found)
            {
                // The outputs start with leftover values, so the checks show that a successful
                // lookup overwrites all three.
                core::string path = "old", shared = "old";
                int32_t index = 7;
                LogCapture log;
                CHILD_CHECK(FindLevelToLoad(c.name, c.index, path, shared, index));
                CHILD_CHECK(path == c.path && shared == c.shared && index == c.foundIndex);
                CHILD_CHECK(log.Texts().empty());
            }

            // Folders, extensions, indices past the list, the unbuilt file, unknown names.
            const Case missing[] = {
                {"Levels/Castle", -1, "", "", -1},
                {"Castle.scene", -1, "", "", -1},
                {"", 4, "", "", 4},
                {"", 3, "", "", 3},
                {"Nowhere", -1, "", "", -1},
            };
            for (const Case& c : missing)
            {
                // Leftover values again: a failed lookup must clear both names and set the index
                // to -1, not leave what the caller had there.
                core::string path = "old", shared = "old";
                int32_t index = 7;
                LogCapture log;
                CHILD_CHECK(!FindLevelToLoad(c.name, c.index, path, shared, index));
                CHILD_CHECK(path.empty() && shared.empty() && index == -1);
                // The error shows the request and not the cleared outputs: index 4 with no name
                // prints "Level '' (4)", although the index handed back is -1.
                const std::string expected =
                    "Level '" + std::string(c.name) + "' (" + std::to_string(c.foundIndex) +
                    ") couldn't be loaded because it has not been added to the build "
                    "settings.\nTo add a level to the build settings use the menu "
                    "File->Build Settings...";
                // Comparing the whole list requires exactly one message for each failed lookup.
                CHILD_CHECK(log.Texts() == Strings{expected});
                // Nothing is queued.
                CHILD_CHECK(LoadLevelAsync(c.name, c.index, false, true) == nullptr);
                CHILD_CHECK(!IsLoadingLevel());
            }

            // A web archive's stream is found by name before the build settings.
            CHILD_CHECK(!CanStreamedLevelBeLoaded("Arena"));
            // Registers the built file level1 under the stream name that the lookup forms from
            // "BuildPlayer-" and the level name. Arena therefore has Cave's content but no entry
            // in the build settings.
            CHILD_CHECK(GetPersistentManager().LoadExternalFile(
                "BuildPlayer-Arena", AppendPathName(kLevelsFolder.c_str(), "level1"), 0, 0));
            CHILD_CHECK(CanStreamedLevelBeLoaded("Arena"));
            core::string path, shared;
            int32_t index = 7;
            // A streamed level also yields index -1, this time on success, so a caller must go by
            // the return value and not by the index.
            CHILD_CHECK(FindLevelToLoad("Arena", -1, path, shared, index));
            CHILD_CHECK(path == "BuildPlayer-Arena" && shared == "BuildPlayer-Arena.sharedAssets" &&
                        index == -1);
        });
}

TEST(LevelLoadingDeathTest, ASingleLoadKeepsWhatWasKeptAndTellsTheGame)
{
    RunInChild(
        []
        {
            StartGame();
            // The count is of build settings entries, not of built files: entry 3 counts although
            // its file is absent.
            CHILD_CHECK(GetLoadedLevelIndex() == 0 && GetLoadedLevelName() == "Main" && GetLevelCount() == 4);

            // Keeper carries the listening component. It has to survive the unload for
            // OnLevelWasLoaded to be recorded at all. The null pointer ends the list of component
            // names.
            GameObject& keeper = CreateGameObject("Keeper", "Transform", "ParticleAnimator", nullptr);
            GameObject& flagged = CreateGameObject("Flagged", "Transform", nullptr);
            flagged.SetHideFlags(4);
            GameObject& doomed = CreateGameObject("Doomed", "Transform", nullptr);
            GameObject& doomedToo = CreateGameObject("DoomedToo", "Transform", nullptr);
            CreateGameObject("Plain", "Transform", nullptr);
            // Only the game object is marked as kept, so finding its transform by this ID after
            // the load shows that dependencies are kept with it.
            const int32_t keeperTransform = keeper.GetTransform()->GetInstanceID();
            DontDestroyOnLoad(&doomed);
            DontDestroyOnLoad(&keeper);
            DontDestroyOnLoad(&doomedToo);
            DontDestroyOnLoad(&flagged);
            // A null object still adds an entry, which is why the list holds five: doomed, keeper,
            // doomedToo, flagged and the null one. The load later reduces it to two.
            DontDestroyOnLoad(nullptr);
            CHILD_CHECK(GetDontDestroyOnLoadIDs().size() == 5);
            DestroyObjectChecked(&doomed);
            DestroyObjectChecked(&doomedToo);

            TimeManager& time = GetTimeManager();
            // Lets the time since the level load rise above zero; without these frames the later
            // check for 0.0 could not tell a reset from a clock that never ran.
            for (int frame = 0; frame < 3; ++frame)
                CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(time.GetTimeSinceLevelLoad() > 0.0);
            // The recorders go in after the frames above, and no frame runs between here and the
            // load. Frames run with the hooks installed could add entries of their own, and
            // g_Heard is compared as a whole.
            SetIAudio(&g_Audio);
            PlayerLoopServices& services = GetPlayerLoopServices();
            services.beginParticleUpdate = RECORD("particles begin");
            services.updateLegacyParticles = RECORD("legacy particles");
            services.endParticleUpdate = RECORD("particles end");
            services.updateRendererScene = RECORD("renderer scene");
            GetGlobalCallbacks().events[kGlobalCallbackLevelWasLoaded].Register(
                RECORD("level loaded callback"));
            // Only this entry is set; the others keep their null defaults, which mean that nobody
            // is told.
            static constexpr ShellCallbackHooks kKeyboard{.hideOnScreenKeyboard = RECORD("keyboard hidden")};
            ScopedHookOverride<ShellCallbackHooks> keyboard(kKeyboard);
            // The engine's own physics manager makes way for the recording one.
            DestroyObjectChecked(GetManagerPtrFromContext(kPhysicsManagerIndex));
            Object* physics =
                CreateObjectWithLabel<RecordingPhysicsManager>(kMemBaseObject, kCreateObjectDefault);
            // An object made from code has no instance ID until this call. It is registered before
            // the manager context is pointed at it.
            physics->AllocateAndRegisterInstanceID();
            SetManagerPtrInContext(kPhysicsManagerIndex, physics);
            g_HearPhysics = true;

            LoadAndWait("Castle", -1, false);

            // The full order is fixed: the keyboard is hidden first, audio is told while the old
            // level still exists, particles and the renderer scene are updated, then physics gets
            // its after-load step with mode 0. The message to game objects precedes the global
            // callback, so listeners of the callback come last.
            CHILD_CHECK(
                (g_Heard == Strings{"keyboard hidden", "audio (old level present)", "particles begin",
                                    "legacy particles", "particles end", "renderer scene",
                                    "physics after load 0", "OnLevelWasLoaded 1", "level loaded callback"}));
            CHILD_CHECK(GetLoadedLevelIndex() == 1 && GetLoadedLevelName() == "Castle");
            CHILD_CHECK(FindGameObject("Gate") != nullptr);
            CHILD_CHECK(FindGameObject("Hero") == nullptr && FindGameObject("Plain") == nullptr);
            // The kept ones and their dependencies survive; the mark of the unload is gone,
            // an object's own flag is not.
            CHILD_CHECK(FindGameObject("Keeper") == &keeper &&
                        FindObjectInInstanceIDMap(keeperTransform) != nullptr);
            CHILD_CHECK(keeper.GetHideFlags() == 0 && keeper.GetTransform()->GetHideFlags() == 0);
            CHILD_CHECK(FindGameObject("Flagged") == &flagged && flagged.GetHideFlags() == 4);
            // The two destroyed entries are gone; the null entry names no object either.
            const dynamic_array<int32_t>& keep = GetDontDestroyOnLoadIDs();
            // Five entries less the two destroyed objects and the null one leave two. The next
            // check accepts them in either order, so code must not rely on the order of this list.
            CHILD_CHECK(keep.size() == 2);
            CHILD_CHECK((keep[0] == flagged.GetInstanceID() && keep[1] == keeper.GetInstanceID()) ||
                        (keep[0] == keeper.GetInstanceID() && keep[1] == flagged.GetInstanceID()));

            // Time since the level load starts over; the next frame skips, the one after
            // takes one fixed step.
            CHILD_CHECK(time.GetTimeSinceLevelLoad() == 0.0);
            CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(time.GetTimeSinceLevelLoad() == 0.0);
            CHILD_CHECK(PlayerLoop());
            CHILD_CHECK(std::fabs(time.GetTimeSinceLevelLoad() - 0.02) < 1e-6);
            SetIAudio(nullptr);
        });
}

TEST(LevelLoadingDeathTest, AnAdditiveLoadKeepsTheLevelAndTheQueueAnswersWhileItWaits)
{
    RunInChild(
        []
        {
            StartGame();
            CHILD_CHECK(!IsLoadingLevel());
            // The third argument makes the load additive. The fourth is what
            // MustCompleteBeforeNextFrame reports: true here, false for the single load further
            // down.
            PreloadLevelOperation* operation = LoadLevelAsync("Cave", -1, true, true);
            CHILD_CHECK(operation != nullptr);
            CHILD_CHECK(operation->GetLoadMode() == kLoadAdditiveLevel &&
                        operation->MustCompleteBeforeNextFrame());
            // Queuing alone makes this true; nothing has waited for the operation yet. It turns
            // false again once the queue has been worked off.
            CHILD_CHECK(IsLoadingLevel());
            GetPreloadManager().WaitForAllOperations();
            operation->Release();
            CHILD_CHECK(!IsLoadingLevel());

            CHILD_CHECK(FindGameObject("Bat") != nullptr && FindGameObject("Hero") != nullptr);
            // An additive load leaves the current level's index and name as they were, even though
            // Cave's objects are now present.
            CHILD_CHECK(GetLoadedLevelIndex() == 0 && GetLoadedLevelName() == "Main");

            // Loads entry 1 by index, without the demand to finish before the next frame; the
            // explicit wait completes it all the same. As a single load it also removes Bat, which
            // came with the additive level.
            PreloadLevelOperation* single = LoadLevelAsync("", 1, false, false);
            CHILD_CHECK(single->GetLoadMode() == kLoadSingleLevel && !single->MustCompleteBeforeNextFrame());
            GetPreloadManager().WaitForAllOperations();
            single->Release();
            CHILD_CHECK(FindGameObject("Bat") == nullptr && FindGameObject("Gate") != nullptr);
        });
}

// Objects as the loading thread hands them over: made outside the instance-ID map.
template <class T> T& MakeLoadedObject(int32_t classID, AwakeFromLoadQueue& queue)
{
    // The cast below trusts the caller to pair T with the matching class ID; nothing checks it.
    // The queue receives the object so that LoadLevelAdditive can finish it on the main thread.
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectFromNonMainThread);
    CHILD_CHECK(object != nullptr);
    queue.Add(*object);
    return *static_cast<T*>(object);
}

LightmapSettings::Lightmaps MakeLightmaps(int32_t count)
{
    // The entries are references with the IDs 100, 101 and so on; no textures are created for
    // them. Numbering restarts at 100 in each call, which lets a case recognise where an appended
    // entry came from.
    LightmapSettings::Lightmaps lightmaps(kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        LightmapSettings::LightmapData data;
        data.m_Lightmap = PPtr<Texture2D>(100 + i);
        lightmaps.push_back(data);
    }
    return lightmaps;
}

TEST(LevelLoadingDeathTest, AnAdditiveLevelsLightmapsJoinTheCurrentOnesAndItsSettingsGo)
{
    RunInChild(
        []
        {
            StartGame();
            LightmapSettings* current = TryGetLightmapSettings();
            CHILD_CHECK(current != nullptr);
            current->SetLightmaps(MakeLightmaps(2));
            current->SetLightmapsMode(LightmapSettings::kSingleLightmaps);
            // The cases run in order on the same current settings, so each starts with the
            // lightmaps that the ones before it added.
            struct Case
            {
                int32_t loadedLightmaps;
                int32_t loadedMode;
                const char* warning;
                int32_t shiftedIndex;
                size_t lightmapsAfter;
            };
            // A renderer's index moves up by the number of lightmaps present before the load.
            // First case: 2 present, so index 1 becomes 3 and 2 + 3 gives 5 lightmaps. Second: 5
            // present, so 1 becomes 6 and there are 6. Third: nothing is added, the index stays 1,
            // and even the different mode gives no warning.
            const Case cases[] = {
                {3, LightmapSettings::kDualLightmaps,
                 "The loaded level has a different lightmaps mode than the current one. Current: Single "
                 "Lightmaps. Loaded: Dual Lightmaps. Will use: Single Lightmaps.",
                 3, 5},
                {1, LightmapSettings::kSingleLightmaps, nullptr, 6, 6},
                // Without lightmaps nothing moves.
                {0, LightmapSettings::kRNM, nullptr, 1, 6},
            };
            for (const Case& c : cases)
            {
                AwakeFromLoadQueue queue(kMemTempAlloc);
                auto& loaded = MakeLoadedObject<LightmapSettings>(ClassID::LightmapSettings, queue);
                loaded.SetLightmaps(MakeLightmaps(c.loadedLightmaps));
                loaded.SetLightmapsMode(c.loadedMode);
                auto& lit = MakeLoadedObject<MeshRenderer>(ClassID::MeshRenderer, queue);
                lit.SetLightmapIndex(1);
                // Keeps its default index of -1, which means no lightmap. The shift must skip it,
                // or it would point at a lightmap of the current level.
                auto& unlit = MakeLoadedObject<MeshRenderer>(ClassID::MeshRenderer, queue);
                // Read before the load, because the load destroys the loaded settings and the
                // reference is dead afterwards.
                const int32_t loadedID = loaded.GetInstanceID();
                LogCapture log;

                // Called directly with a hand-made queue, so the merge is tested without reading a
                // level file.
                LoadLevelAdditive("additive level", queue);

                CHILD_CHECK(log.Texts() == (c.warning != nullptr ? Strings{c.warning} : Strings{}));
                CHILD_CHECK(lit.GetLightmapIndex() == c.shiftedIndex);
                CHILD_CHECK(unlit.GetLightmapIndex() == -1);
                CHILD_CHECK(current->GetLightmaps().size() == c.lightmapsAfter);
                CHILD_CHECK(current->GetLightmapsMode() == LightmapSettings::kSingleLightmaps);
                CHILD_CHECK(FindObjectInInstanceIDMap(loadedID) == nullptr);
                CHILD_CHECK(TryGetLightmapSettings() == current);
                CHILD_CHECK(GetLoadedLevelIndex() == 0);
            }
            // The list is now 100, 101, then 100, 101, 102, then 100. Position 5 is the single
            // lightmap of the second case, which shows that new entries are appended at the end.
            CHILD_CHECK(current->GetLightmaps()[5].m_Lightmap.GetInstanceID() == 100);
        });
}

TEST(LevelLoadingDeathTest, ALevelsRenderSettingsAreCheckedAfterReadingAndPushFogToTheDevice)
{
    RunInChild(
        []
        {
            StartGame();
            // The first level has none: the settings made from code keep fog off.
            CHILD_CHECK(GetRenderSettings() != nullptr && !GetRenderSettings()->GetUseFog());
            LoadAndWait("Cave", -1, false);
            const RenderSettings* settings = GetRenderSettings();
            CHILD_CHECK(settings != nullptr && settings->GetUseFog());
            CHILD_CHECK(settings->GetFogDensity() == 1.0f);
            CHILD_CHECK(GetSceneFogMode() == 2);
            // Turns the shader property's name into its place among the device's built-in vectors.
            // The density is then expected in x, with the same 1.0 that the settings hold, so the
            // value is followed from the level to the device.
            FastPropertyName density;
            density.Init("vexel_FogDensity");
            CHILD_CHECK(g_Device.GetBuiltinParamValues().vectors[density.GetBuiltinIndex()].x == 1.0f);
        });
}

TEST(LevelLoadingDeathTest, AStreamedLevelLoadedByNameHasANegativeIndexAndItsName)
{
    RunInChild(
        []
        {
            StartGame();
            // Must come before the load: without this registration the name Arena resolves to
            // nothing and LoadAndWait ends the child.
            CHILD_CHECK(GetPersistentManager().LoadExternalFile(
                "BuildPlayer-Arena", AppendPathName(kLevelsFolder.c_str(), "level1"), 0, 0));
            LoadAndWait("Arena", -1, false);
            // With no entry in the build settings there is no index to report, so the name is what
            // identifies the level. It is the name asked for, although the objects are those of
            // Cave.
            CHILD_CHECK(GetLoadedLevelIndex() < 0);
            CHILD_CHECK(GetLoadedLevelName() == "Arena");
            CHILD_CHECK(FindGameObject("Bat") != nullptr && FindGameObject("Hero") == nullptr);
        });
}
} // namespace
