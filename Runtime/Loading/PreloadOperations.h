#pragma once

// The loading thread's operations for levels, resource preloads and the unloading of
// unused assets, and the hand-over of a loaded level to the player's level loader.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/AsyncOperation.h"

// How a level operation's objects are handed over.
enum LevelLoadMode : int32_t
{
    kLoadSingleLevel = 0,
    kLoadAdditiveLevel = 1,
    kLoadFirstLevelAfterStartUp = 2,
    kPreloadBundleAsset = 3,
    // Handled like an additive load; no creator makes it.
    kLoadAdditiveLevelAlternative = 5,
    kPreloadResources = 6,
};

// What a level operation's main-thread step asks of the player's level loader, which sits
// above this library. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner: the player's
// level loading (Runtime/Player/Engine/LevelLoading.cpp, InstallPlayerLevelLoader). An
// empty entry: the level's loaded objects are left as they are, not awoken.
struct LevelLoaderHooks
{
    void (*loadSingleLevelFromQueue)(int32_t levelIndex, const core::string& levelPath,
                                     AwakeFromLoadQueue& queue) = nullptr;
    void (*mergeAdditiveLevelFromQueue)(const core::string& levelPath, AwakeFromLoadQueue& queue) = nullptr;
    void (*finishFirstLevelLoad)(AwakeFromLoadQueue& queue) = nullptr;
};

// A level load (modes 0, 1, 2), or a preload of assets (modes 3, 6, no level path). The
// background step loads the preload list, the shared-asset file and the level's objects
// (with preallocated instance IDs) up to progress 0.9; the main-thread step hands the
// level's objects to the level loader and finishes at 1.0.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    // Queued; the result holds the creator's reference.
    static PreloadLevelOperation* Create(core::string_view levelPath, core::string_view assetPath,
                                         int32_t levelIndex, int32_t loadMode, bool mustCompleteNextFrame);
    // Queued with these preload instance IDs and no level.
    static PreloadLevelOperation* CreatePreload(dynamic_array<int32_t> preloadInstanceIDs, int32_t loadMode);

    void Perform() override;
    void IntegrateMainThread() override;
    bool NeedsMainThreadIntegration() const override { return !m_LevelPath.empty(); }
    bool MustCompleteBeforeNextFrame() const override { return m_MustCompleteNextFrame; }
    // Main thread only.
    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }

    int32_t GetLoadMode() const { return m_LoadMode; }
    const dynamic_array<int32_t>& GetPreloadInstanceIDs() const { return m_PreloadInstanceIDs; }

private:
    friend PreloadManagerOperation* CreateCompletedOperation();

    PreloadLevelOperation() = default;
    // Loading thread, under the persistent manager's mutex: the level file's local IDs to
    // load, in file order, without global managers and (additive loads) level managers.
    void SelectLevelObjects(dynamic_array<int32_t>& localIDs) const;

    bool m_AllowSceneActivation = true;
    dynamic_array<int32_t> m_PreloadInstanceIDs{kMemDynamicArray};
    int32_t m_LevelIndex = -1;
    core::string m_LevelPath;
    core::string m_AssetPath;
    int32_t m_LoadMode = kLoadSingleLevel;
    bool m_MustCompleteNextFrame = false;
    AwakeFromLoadQueue m_AwakeQueue{kMemSerialization};
};

// Already finished (progress 1.0, done) and not queued: the answer to a request that finds
// nothing to load. The result holds the creator's reference.
PreloadManagerOperation* CreateCompletedOperation();

// Runs the unused-asset collection, scripts included, as its main-thread step.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // Queued; the result holds the creator's reference.
    static UnloadUnusedAssetsOperation* Create();

    void Perform() override {}
    void IntegrateMainThread() override;
    bool NeedsMainThreadIntegration() const override { return true; }

private:
    UnloadUnusedAssetsOperation() = default;
};

// The asynchronous resource load: the resource list's entries for the lower-case path (all
// entries without a path) and everything they depend on, in ascending instance-ID order;
// a finished operation when nothing matches.
PreloadManagerOperation* PreloadResourcesAsync(core::string_view path);
