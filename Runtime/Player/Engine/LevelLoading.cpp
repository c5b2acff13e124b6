#include "Runtime/Player/Engine/LevelLoading.h"

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/ManagerContextLoading.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
// Main thread.
struct LoadedLevelState
{
    int32_t levelIndex = -1;
    // Objects kept across single loads.
    dynamic_array<int32_t> keep{kMemDynamicArray};
    bool loadedByName = false;
    core::string levelName;
    core::string pendingLevelName;
};

LoadedLevelState& GetLoadedLevelState()
{
    static LoadedLevelState state;
    return state;
}

// Awakening the loaded objects with mode 3: from a file, not the first time for the class.
constexpr int32_t kAwakeFromLoadMode = 3;
// Apply the quality level's settings as they stand.
constexpr int32_t kCurrentQualityLevel = -1;
} // namespace

void ResetLoadedLevelState(int32_t levelIndex)
{
    LoadedLevelState& state = GetLoadedLevelState();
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

void LoadMainDataLevel(AwakeFromLoadQueue& queue)
{
    dynamic_array<int32_t> levelManagers(kMemTempAlloc);
    CollectLevelGameManagerIDs(levelManagers);
    for (const int32_t instanceID : levelManagers)
        DeleteObject(FindObjectInInstanceIDMap(instanceID));

    queue.RegisterInstanceIDs();
    RebuildManagerContextAfterLevelLoad(queue);
    const core::string mainData = AppendPathName(GetPlayerDataFolder(), "mainData");
    GetPersistentManager().UnloadStream(mainData);
    queue.PersistentManagerAwakeFromLoad(kAwakeFromLoadMode);

    GetDelayedCallManager().Update(DelayedCallManager::kAfterLoadingCompleted);
    if (QualitySettings* quality = TryGetQualitySettings())
        quality->ApplySettings(kCurrentQualityLevel, true);
}

void LoadFirstLevel()
{
    ResetLoadedLevelState(0);
    AwakeFromLoadQueue empty(kMemTempAlloc);
    RebuildManagerContextAfterLevelLoad(empty);

    const core::string& folder = GetPlayerDataFolder();
    PreloadLevelOperation* operation = PreloadLevelOperation::Create(
        AppendPathName(folder, "mainData"), AppendPathName(folder, "sharedassets0.assets"), 0,
        kLoadFirstLevelAfterStartUp, true);
    GetPreloadManager().WaitForAllOperations();
    operation->Release();
    GetTimeManager().ResetTime();
}

void InstallPlayerLevelLoader()
{
    static constexpr LevelLoaderHooks kHooks{.finishFirstLevelLoad = &LoadMainDataLevel};
    HookSlot<LevelLoaderHooks>::Install(kHooks);
}
