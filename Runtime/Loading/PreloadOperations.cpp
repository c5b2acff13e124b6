#include "Runtime/Loading/PreloadOperations.h"

#include <utility>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Loading/UnusedAssetCollection.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"

namespace
{
// The shared-asset file keeps its preload list at this local ID.
constexpr int32_t kPreloadDataLocalID = 1;
constexpr float kLoadedLevelProgress = 0.9f;

bool IsAdditiveLoad(int32_t loadMode)
{
    return (loadMode & ~4) == kLoadAdditiveLevel;
}
} // namespace

PreloadLevelOperation* PreloadLevelOperation::Create(core::string_view levelPath, core::string_view assetPath,
                                                     int32_t levelIndex, int32_t loadMode,
                                                     bool mustCompleteNextFrame)
{
    auto* operation = new PreloadLevelOperation();
    operation->m_LevelPath = levelPath;
    operation->m_AssetPath = assetPath;
    operation->m_LevelIndex = levelIndex;
    operation->m_LoadMode = loadMode;
    operation->m_MustCompleteNextFrame = mustCompleteNextFrame;
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* PreloadLevelOperation::CreatePreload(dynamic_array<int32_t> preloadInstanceIDs,
                                                            int32_t loadMode)
{
    auto* operation = new PreloadLevelOperation();
    operation->m_PreloadInstanceIDs = std::move(preloadInstanceIDs);
    operation->m_LoadMode = loadMode;
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadManagerOperation* CreateCompletedOperation()
{
    auto* operation = new PreloadLevelOperation();
    operation->MarkDone();
    return operation;
}

void PreloadLevelOperation::SelectLevelObjects(dynamic_array<int32_t>& localIDs) const
{
    SerializedFile* file = GetPersistentManager().GetSerializedFileAtPath(m_LevelPath);
    if (file == nullptr)
        return;
    dynamic_array<int32_t> loadable(kMemDynamicArray);
    file->CollectObjectsOfLoadableClasses(loadable);
    const bool additive = IsAdditiveLoad(m_LoadMode);
    for (int32_t localID : loadable)
    {
        const int32_t classID = file->GetClassID(localID);
        if (IsDerivedFromClassID(classID, ClassID::GlobalGameManager))
            continue;
        if (additive && IsDerivedFromClassID(classID, ClassID::LevelGameManager) &&
            classID != ClassID::LightmapSettings)
            continue;
        localIDs.push_back(localID);
    }
}

void PreloadLevelOperation::Perform()
{
    const ProceduralLoadingHooks& procedural = HookSlot<ProceduralLoadingHooks>::Get();
    if (procedural.beginLoad != nullptr)
        procedural.beginLoad();
    PersistentManager& manager = GetPersistentManager();
    if (!m_AssetPath.empty())
    {
        const int32_t preloadID = manager.PathAndLocalIDToInstanceID(m_AssetPath, kPreloadDataLocalID);
        Object* object = FindObjectInInstanceIDMapLocked(preloadID);
        if (object == nullptr)
            object = manager.LoadObjectOnLoadingThread(preloadID);
        if (object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::PreloadData))
        {
            const auto& assets = static_cast<PreloadData*>(object)->m_Assets;
            m_PreloadInstanceIDs.clear();
            for (const PPtr<Object>& asset : assets)
                m_PreloadInstanceIDs.push_back(asset.GetInstanceID());
        }
    }

    dynamic_array<int32_t> levelLocalIDs(kMemDynamicArray);
    if (!m_LevelPath.empty())
    {
        PersistentManager::AutoLock lock(manager);
        SelectLevelObjects(levelLocalIDs);
    }

    LoadProgress progress;
    progress.progress = &GetProgressTarget();
    progress.scale = kLoadedLevelProgress;
    progress.total = static_cast<float>(m_PreloadInstanceIDs.size() + levelLocalIDs.size());
    manager.LoadObjectsThreaded(m_PreloadInstanceIDs.data(),
                                static_cast<int32_t>(m_PreloadInstanceIDs.size()), &progress);

    if (m_LevelPath.empty())
    {
        manager.AllowIntegrationAndWait();
        if (procedural.waitForLoad != nullptr)
            procedural.waitForLoad(&progress);
        MarkDone();
        return;
    }

    if (!m_AssetPath.empty())
        manager.LoadFileCompletelyThreaded(m_AssetPath, nullptr, nullptr, -1, false, &progress);
    manager.AllowIntegrationAndWait();
    {
        PersistentManager::AutoLock lock(manager);
        dynamic_array<int32_t> instanceIDs(levelLocalIDs.size(), kMemDynamicArray);
        manager.LoadFileCompletelyThreaded(m_LevelPath, levelLocalIDs.data(), instanceIDs.data(),
                                           static_cast<int32_t>(levelLocalIDs.size()), true, &progress);
        manager.ExtractThreadLoadedObjects(m_AwakeQueue);
    }
    if (procedural.waitForLoad != nullptr)
        procedural.waitForLoad(&progress);
    SetProgress(kLoadedLevelProgress);
}

void PreloadLevelOperation::IntegrateMainThread()
{
    RunPendingTextureUploads();
    if (m_LevelPath.empty())
    {
        GetPersistentManager().IntegrateAllThreadedObjects();
    }
    else
    {
        const LevelLoaderHooks& loader = HookSlot<LevelLoaderHooks>::Get();
        switch (m_LoadMode)
        {
        case kLoadSingleLevel:
            if (loader.loadSingleLevelFromQueue != nullptr)
                loader.loadSingleLevelFromQueue(m_LevelIndex, m_LevelPath, m_AwakeQueue);
            break;
        case kLoadAdditiveLevel:
        case kLoadAdditiveLevelAlternative:
            if (loader.mergeAdditiveLevelFromQueue != nullptr)
                loader.mergeAdditiveLevelFromQueue(m_LevelPath, m_AwakeQueue);
            break;
        case kLoadFirstLevelAfterStartUp:
            if (loader.finishFirstLevelLoad != nullptr)
                loader.finishFirstLevelLoad(m_AwakeQueue);
            break;
        default:
            break;
        }
    }
    m_PreloadInstanceIDs.clear();
    m_AwakeQueue.Clear();
    MarkDone();
}

UnloadUnusedAssetsOperation* UnloadUnusedAssetsOperation::Create()
{
    auto* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    CollectUnusedAssets(true);
    MarkDone();
}

PreloadManagerOperation* PreloadResourcesAsync(core::string_view path)
{
    const ResourceManager* resources = GetResourceManager();
    if (resources == nullptr)
        return CreateCompletedOperation();
    const ResourceManager::Range range = path.empty() ? resources->GetAll() : resources->GetPathRange(path);
    if (range.first == range.second)
        return CreateCompletedOperation();
    core::set<int32_t> collected;
    for (auto it = range.first; it != range.second; ++it)
        resources->CollectDependencies(it->second.GetInstanceID(), collected);
    dynamic_array<int32_t> preloadIDs(kMemDynamicArray);
    preloadIDs.reserve(collected.size());
    for (int32_t instanceID : collected)
        preloadIDs.push_back(instanceID);
    return PreloadLevelOperation::CreatePreload(std::move(preloadIDs), kPreloadResources);
}
