/*
 * Turns a level whose objects were read into an awake queue into the live level, and answers
 * lookups of levels by name and index. A lookup yields the paths a preload operation is created
 * with; the filled queue comes back through the hooks installed at the bottom, by the single, the
 * additive or the first-level path. Each path registers the queue's instance IDs before it awakes
 * the objects, and the two that replace the managers rebuild the manager context in between. One
 * static state carries the level's index, its name and the keep list from load to load.
 */
#include "Runtime/Player/Engine/LevelLoading.h"

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectQueries.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Loading/UnloadLevelObjects.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Player/ManagerContextLoading.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Scripting/CoreBindings/LevelKeepHooks.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
// Main thread.
struct LoadedLevelState
{
    // Negative both before any load and for a level loaded by name; loadedByName tells the two
    // apart.
    int32_t levelIndex = -1;
    // Objects kept across single loads.
    dynamic_array<int32_t> keep{kMemDynamicArray};
    bool loadedByName = false;
    core::string levelName;
    // Written by FindLevelToLoad and moved to levelName only when a single load goes live, so
    // GetLoadedLevelName goes on naming the old level while the new one is still being read.
    core::string pendingLevelName;
};

LoadedLevelState& GetLoadedLevelState()
{
    // Built on the first call, so the list's memory label is not used during static
    // initialization.
    static LoadedLevelState state;
    return state;
}

// Awakening the loaded objects with mode 3: from a file, not the first time for the class.
constexpr int32_t kAwakeFromLoadMode = 3;
// Apply the quality level's settings as they stand.
constexpr int32_t kCurrentQualityLevel = -1;
// Marks the objects a single load must not destroy.
constexpr uint32_t kKeepHideFlag = 4;

// Entries of the services table may be null; such a step is skipped.
void Call(void (*step)())
{
    if (step != nullptr)
        step();
}

core::string StreamedLevelPath(core::string_view name)
{
    // A string_view need not end in a null character, so its length is passed along. "Arena" gives
    // "BuildPlayer-Arena".
    return Format("BuildPlayer-%.*s", static_cast<int>(name.size()), name.data());
}

// Steps 3 and 4 of making a loaded level live: a level file that is not a streamed one has
// been read completely and is closed; then the queue is awoken group by group.
void CloseLevelFileAndAwake(const core::string& levelPath, AwakeFromLoadQueue& queue)
{
    PersistentManager& persistent = GetPersistentManager();
    // An externally registered stream stays loaded: CanStreamedLevelBeLoaded asks the same
    // question, and the level can be found by name again as long as the answer is yes.
    if (!persistent.IsStreamLoadedExternally(levelPath))
        persistent.UnloadStream(levelPath);
    queue.PersistentManagerAwakeFromLoad(kAwakeFromLoadMode);
}

// The steps every load that replaces the managers ends with.
void FinishLevelLoad()
{
    if (Object* physics = GetManagerPtrFromContext(kPhysicsManagerIndex))
        physics->PostLoad(kPostLoadCreatedFromCode);
    // Calls that were put off until loading completed run here, after the queue's objects have
    // been awoken.
    GetDelayedCallManager().Update(DelayedCallManager::kAfterLoadingCompleted);
    if (QualitySettings* quality = TryGetQualitySettings())
        quality->ApplySettings(kCurrentQualityLevel, true);
}

// After a single load: what the old level left behind is released (the collection takes
// the free temporary render textures along) and the new level's particles are put in place.
void AfterLevelLoad()
{
    // Runs once the new level's objects are live, so the collection sees what they use as well as
    // what the old level no longer does.
    CollectUnusedAssets(true);
    ClearTextMeshGenerators();
    if (GfxDevice* device = GetGfxDevice())
        device->InvalidateState();
    CollectManagedHeap();
    const PlayerLoopServices& services = GetPlayerLoopServices();
    // The same four steps in the same order as in the player loop's frame, so the renderer scene
    // is updated after the particles have ended their update.
    Call(services.beginParticleUpdate);
    Call(services.updateLegacyParticles);
    Call(services.endParticleUpdate);
    Call(services.updateRendererScene);
    FinishLevelLoad();
}

// Terrains keep their lightmap indices in a script of their own (the built-in "Terrain"
// script), which is told of the shift by message.
void ShiftTerrainLightmapIndices(AwakeFromLoadQueue& queue, int32_t base)
{
    const int32_t terrainScript =
        GetBuiltinResourceTable().GetResourceInstanceID(ClassID::MonoScript, "Terrain");
    // With ID 0 there is no script to compare with, and a behaviour that reports 0 for its own
    // script would pass the test below.
    if (terrainScript == 0)
        return;
    for (const AwakeFromLoadQueue::Item& item :
         queue.GetGroup(AwakeFromLoadQueue::GroupOfClass(ClassID::MonoBehaviour)))
    {
        // The static cast below needs this check first, as the group is walked by item and each
        // item carries its own class.
        if (!IsDerivedFromClassID(item.classID, ClassID::MonoBehaviour))
            continue;
        auto* behaviour = static_cast<MonoBehaviour*>(FindObjectInInstanceIDMap(item.instanceID));
        if (behaviour == nullptr || behaviour->GetScriptInstanceID() != terrainScript)
            continue;
        MessageData data;
        data.type = kMessageParameterInt;
        data.value.intValue = base;
        SendMessageToObject(*behaviour, kShiftLightmapIndex, data);
    }
}

// The additive level's lightmaps join the current ones and its renderers' indices move past
// them; the level's own lightmap settings go either way.
void MergeLoadedLightmaps(AwakeFromLoadQueue& queue)
{
    LightmapSettings* loaded = nullptr;
    // The first lightmap settings in the managers group are taken; a level without any has nothing
    // to merge and nothing to destroy.
    for (const AwakeFromLoadQueue::Item& item : queue.GetGroup(AwakeFromLoadQueue::kManagersGroup))
    {
        if (IsDerivedFromClassID(item.classID, ClassID::LightmapSettings))
        {
            loaded = static_cast<LightmapSettings*>(FindObjectInInstanceIDMap(item.instanceID));
            break;
        }
    }
    if (loaded == nullptr)
        return;

    LightmapSettings* current = TryGetLightmapSettings();
    if (current != nullptr && current != loaded && !loaded->GetLightmaps().empty())
    {
        // Differing modes only warn: the maps are still appended and the current level's mode
        // stays in force.
        if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
        {
            const char* currentMode = LightmapsModeName(current->GetLightmapsMode());
            WarningString(
                Format("The loaded level has a different lightmaps mode than the current one. Current: %s. "
                       "Loaded: %s. Will use: %s.",
                       currentMode, LightmapsModeName(loaded->GetLightmapsMode()), currentMode));
        }
        // Taken before the append, so it is the slot of the first added lightmap. With 3 current
        // maps and 2 loaded ones, the loaded indices 0 and 1 become 3 and 4, where the two maps
        // then land.
        const auto base = static_cast<int32_t>(current->GetLightmaps().size());
        for (const AwakeFromLoadQueue::Item& item :
             queue.GetGroup(AwakeFromLoadQueue::GroupOfClass(ClassID::Renderer)))
        {
            if (!IsDerivedFromClassID(item.classID, ClassID::Renderer))
                continue;
            auto* renderer = static_cast<Renderer*>(FindObjectInInstanceIDMap(item.instanceID));
            // A renderer that uses no lightmap keeps its index as it is; only real slots are
            // moved.
            if (renderer != nullptr && renderer->IsLightmapped())
                renderer->SetLightmapIndex(renderer->GetLightmapIndex() + base);
        }
        ShiftTerrainLightmapIndices(queue, base);
        current->AppendLightmaps(loaded->GetLightmaps());
    }
    // Last, because the lightmap list appended above is read from this object. The current
    // settings remain the only ones in use.
    DestroyObjectChecked(loaded);
}

// Drops the keep list's destroyed objects (the last entry fills the hole) and collects the
// kept objects with everything they strongly depend on.
void CollectKeptObjects(dynamic_array<int32_t>& keep, core::set<int32_t>& kept)
{
    // The index moves on only past a live object, so the entry moved into a hole is looked up too.
    // With IDs 5, 9, 7 and 9 destroyed, 7 moves to slot 1, the size drops to 2 and slot 1 is
    // examined again. An object listed twice adds nothing more, since the result is a set.
    for (size_t i = 0; i < keep.size();)
    {
        Object* object = FindObjectInInstanceIDMap(keep[i]);
        if (object == nullptr)
        {
            keep[i] = keep.back();
            keep.pop_back();
            continue;
        }
        CollectStrongDependencies(*object, kept);
        ++i;
    }
}
} // namespace

void ResetLoadedLevelState(int32_t levelIndex)
{
    LoadedLevelState& state = GetLoadedLevelState();
    // The swap hands the old buffer to the temporary, which frees it at the end of the statement;
    // clearing alone could keep the capacity.
    dynamic_array<int32_t>(kMemDynamicArray).swap(state.keep);
    state.levelIndex = levelIndex;
    state.loadedByName = false;
    state.levelName.clear();
    state.pendingLevelName.clear();
}

int32_t GetLoadedLevelIndex()
{
    return GetLoadedLevelState().levelIndex;
}

core::string GetLoadedLevelName()
{
    const LoadedLevelState& state = GetLoadedLevelState();
    if (state.levelIndex >= 0)
    {
        const BuildSettings* build = TryGetBuildSettings();
        return build != nullptr ? build->GetLevelName(state.levelIndex) : core::string();
    }
    return state.loadedByName ? state.levelName : core::string();
}

int32_t GetLevelCount()
{
    const BuildSettings* build = TryGetBuildSettings();
    return build != nullptr ? build->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
    return GetPreloadManager().IsLoadingOrQueued();
}

const dynamic_array<int32_t>& GetDontDestroyOnLoadIDs()
{
    return GetLoadedLevelState().keep;
}

// Stores the ID and not the pointer, so an object destroyed before the next load leaves a stale
// number that the lookup in CollectKeptObjects can sort out.
void DontDestroyOnLoad(Object* object)
{
    GetLoadedLevelState().keep.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

bool CanStreamedLevelBeLoaded(core::string_view name)
{
    // May be asked before the persistent manager exists; the answer is then false.
    PersistentManager* persistent = GetPersistentManagerPtr();
    return persistent != nullptr && persistent->IsStreamLoadedExternally(StreamedLevelPath(name));
}

bool FindLevelToLoad(core::string_view name, int32_t index, core::string& levelPath,
                     core::string& sharedAssetsPath, int32_t& levelIndex)
{
    // The outputs are reset first, so a failed lookup leaves empty paths and index -1.
    levelPath.clear();
    sharedAssetsPath.clear();
    levelIndex = -1;
    const BuildSettings* build = TryGetBuildSettings();
    // Only -1 selects the lookup by name; with another index the name serves for the error text
    // alone.
    if (index == -1)
    {
        if (CanStreamedLevelBeLoaded(name))
        {
            // "Arena" gives "BuildPlayer-Arena" and "BuildPlayer-Arena.sharedAssets". The index
            // stays -1, which later makes PlayerLoadLevel take over the pending name.
            levelPath = StreamedLevelPath(name);
            sharedAssetsPath = levelPath + ".sharedAssets";
            GetLoadedLevelState().pendingLevelName = core::string(name);
            return true;
        }
        index = build != nullptr ? build->GetLevelIndex(name) : -1;
    }

    const core::string candidate = build != nullptr ? build->GetLevelPathName(index) : core::string();
    // The file is tested inside the data folder, but the caller receives the build settings' own
    // path without the folder. Index 2 pairs it with "sharedassets2.assets".
    if (!candidate.empty() && IsFileCreated(AppendPathName(GetPlayerDataFolder(), candidate)))
    {
        levelPath = candidate;
        levelIndex = index;
        sharedAssetsPath = Format("sharedassets%d.assets", index);
        return true;
    }
    ErrorString(Format("Level '%.*s' (%d) couldn't be loaded because it has not been added to the build "
                       "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                       static_cast<int>(name.size()), name.data(), index));
    return false;
}

PreloadLevelOperation* LoadLevelAsync(core::string_view name, int32_t index, bool additive,
                                      bool mustCompleteNextFrame)
{
    core::string levelPath;
    core::string sharedAssetsPath;
    int32_t levelIndex = -1;
    // The lookup comes before any operation is created, so an unknown level queues nothing and
    // leaves the running one alone; the lookup has logged the error.
    if (!FindLevelToLoad(name, index, levelPath, sharedAssetsPath, levelIndex))
        return nullptr;
    return PreloadLevelOperation::Create(levelPath, sharedAssetsPath, levelIndex,
                                         additive ? kLoadAdditiveLevel : kLoadSingleLevel,
                                         mustCompleteNextFrame);
}

// The order matters: the kept objects are collected and marked before the unload, the state is
// updated before the awake, and the game is told only after the clean-up.
void PlayerLoadLevel(int32_t levelIndex, const core::string& levelPath, AwakeFromLoadQueue& queue)
{
    if (const auto hideKeyboard = HookSlot<ShellCallbackHooks>::Get().hideOnScreenKeyboard)
        hideKeyboard();
    LoadedLevelState& state = GetLoadedLevelState();
    core::set<int32_t> kept;
    CollectKeptObjects(state.keep, kept);
    // Marked only for the unload; objects that carried the flag themselves keep it.
    dynamic_array<int32_t> marked(kMemTempAlloc);
    for (const int32_t instanceID : kept)
    {
        Object* object = FindObjectInInstanceIDMap(instanceID);
        if (object == nullptr || (object->GetHideFlags() & kKeepHideFlag) != 0)
            continue;
        marked.push_back(instanceID);
        object->SetHideFlags(object->GetHideFlags() | kKeepHideFlag);
    }

    if (IAudio* audio = GetIAudio())
        audio->VideoTexturesLevelLoaded();
    UnloadLevelObjects();

    // Looked up again by ID, since an object may have gone during the unload and a stored pointer
    // would then dangle. Only flags set above are cleared.
    for (const int32_t instanceID : marked)
    {
        if (Object* object = FindObjectInInstanceIDMap(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kKeepHideFlag);
    }

    // Set before the awake, so code that runs while the objects awake already reads the new
    // level's index and name.
    state.levelIndex = levelIndex;
    state.loadedByName = levelIndex < 0;
    // For a level with an index the old levelName stays behind unread, because GetLoadedLevelName
    // then asks the build settings.
    if (levelIndex < 0)
    {
        state.levelName = state.pendingLevelName;
        state.pendingLevelName.clear();
    }

    queue.RegisterInstanceIDs();
    // The context is rebuilt before the awake, so the awakening objects meet the new level's
    // managers and not the old ones.
    RebuildManagerContextAfterLevelLoad(queue);
    CloseLevelFileAndAwake(levelPath, queue);
    AfterLevelLoad();

    MessageData data;
    data.type = kMessageParameterInt;
    // A level loaded by name reports its negative index here.
    data.value.intValue = levelIndex;
    SendMessageToEveryActiveGameObject(kOnLevelWasLoaded, data);
    GetGlobalCallbacks().events[kGlobalCallbackLevelWasLoaded].Invoke();
    GetTimeManager().DidLoadLevel();
}

void LoadLevelAdditive(const core::string& levelPath, AwakeFromLoadQueue& queue)
{
    // MergeLoadedLightmaps finds the loaded objects through the instance ID map, so they must be
    // registered before it runs. Nothing is unloaded on this path and no level-loaded message is
    // sent.
    queue.RegisterInstanceIDs();
    CloseLevelFileAndAwake(levelPath, queue);
    MergeLoadedLightmaps(queue);
}

void LoadMainDataLevel(AwakeFromLoadQueue& queue)
{
    // The IDs are gathered first and the objects deleted afterwards, so the deletion does not
    // disturb the walk. The old level managers are gone before the queue's objects are registered.
    dynamic_array<int32_t> levelManagers(kMemTempAlloc);
    CollectLevelGameManagerIDs(levelManagers);
    for (const int32_t instanceID : levelManagers)
        DeleteObject(FindObjectInInstanceIDMap(instanceID));

    queue.RegisterInstanceIDs();
    RebuildManagerContextAfterLevelLoad(queue);
    // Must be the same path LoadFirstLevel gave the operation, since the stream to close is
    // identified by it.
    CloseLevelFileAndAwake(AppendPathName(GetPlayerDataFolder(), "mainData"), queue);
    // AfterLevelLoad is left out: there is no earlier level whose remains need collecting.
    FinishLevelLoad();
}

void LoadFirstLevel()
{
    ResetLoadedLevelState(0);
    // An empty queue rebuilds the manager context without any loaded object, before the operation
    // is queued.
    AwakeFromLoadQueue empty(kMemTempAlloc);
    RebuildManagerContextAfterLevelLoad(empty);

    const core::string& folder = GetPlayerDataFolder();
    PreloadLevelOperation* operation = PreloadLevelOperation::Create(
        AppendPathName(folder, "mainData"), AppendPathName(folder, "sharedassets0.assets"), 0,
        kLoadFirstLevelAfterStartUp, true);
    // Blocks until the level has been finished through the finishFirstLevelLoad hook, so
    // InstallPlayerLevelLoader must have run before.
    GetPreloadManager().WaitForAllOperations();
    // Gives back the reference received from Create, once the operation is done.
    operation->Release();
    // Comes after the wait, so the time spent loading lies before the new start.
    GetTimeManager().ResetTime();
}

void InstallPlayerLevelLoader()
{
    // Static storage keeps the table valid after this function returns.
    static constexpr LevelLoaderHooks kHooks{.loadSingleLevelFromQueue = &PlayerLoadLevel,
                                             .mergeAdditiveLevelFromQueue = &LoadLevelAdditive,
                                             .finishFirstLevelLoad = &LoadMainDataLevel};
    HookSlot<LevelLoaderHooks>::Install(kHooks);
    static constexpr LevelKeepHooks kKeepHooks{.dontDestroyOnLoad = &DontDestroyOnLoad};
    HookSlot<LevelKeepHooks>::Install(kKeepHooks);
}
