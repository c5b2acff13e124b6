/*
 * Drives level loads, resource preloads and the unused-asset unload through the real preload and
 * persistent managers, using two small files written to a temporary folder for each test. The last
 * step of a level load is faked: the loader hooks record the queue they are handed in
 * g_LoaderCalls, then integrate it so that the objects come to life. A test creates an operation,
 * hands it to Keep, runs frames until it is done and then reads the record. The record is global,
 * so it is cleared in SetUp and again between loads that share a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Loading/PreloadData.h"
#include "Runtime/Loading/PreloadOperations.h"
#include "Runtime/Loading/ResourceManager.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"
#include "Runtime/Loading/Testing/PreloadFrames.h"
#include "Runtime/Loading/Testing/TestBundles.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/PreloadManager.h"
#include "Runtime/Serialize/Testing/WriterReferenceHooks.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// What the fake level loader was handed: the call, then the queued objects' (class ID,
// instance ID) pairs in group order.
struct LoaderCall
{
    // Reads "single 0 " or "additive " followed by the level's path, or just "first", since that
    // hook is given no path.
    std::string call;
    std::vector<std::pair<int32_t, int32_t>> objects;
};
std::vector<LoaderCall> g_LoaderCalls;

void RecordQueue(const std::string& call, AwakeFromLoadQueue& queue)
{
    // The items are copied before the queue is integrated, so the record shows what the loader was
    // handed and not what integration left.
    LoaderCall record{call, {}};
    for (int32_t group = 0; group < AwakeFromLoadQueue::kGroupCount; ++group)
    {
        for (const AwakeFromLoadQueue::Item& item : queue.GetGroup(group))
            record.objects.emplace_back(item.classID, item.instanceID);
    }
    g_LoaderCalls.push_back(record);
    // Brings the level's objects to life as the player's loader does.
    queue.RegisterInstanceIDs();
    GetPersistentManager().IntegrateQueue(queue);
}

LevelLoaderHooks FakeLevelLoader()
{
    LevelLoaderHooks hooks;
    hooks.loadSingleLevelFromQueue = [](int32_t index, const core::string& path, AwakeFromLoadQueue& queue)
    { RecordQueue("single " + std::to_string(index) + " " + path.c_str(), queue); };
    hooks.mergeAdditiveLevelFromQueue = [](const core::string& path, AwakeFromLoadQueue& queue)
    { RecordQueue(std::string("additive ") + path.c_str(), queue); };
    // The first-level hook receives neither index nor path, so its record cannot tell which level
    // was loaded.
    hooks.finishFirstLevelLoad = [](AwakeFromLoadQueue& queue) { RecordQueue("first", queue); };
    return hooks;
}

// A data folder with a level and its shared-asset file:
//   sharedassets0.assets  1: preload data listing 2 and 3
//                         2: texture   3: material referencing 2   4: material
//   level0                1: material  2: RenderSettings  3: LightmapSettings
//                         4: a global manager  5: texture
class LevelLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Shared = m_Folder.Child("sharedassets0.assets");
        m_Level = m_Folder.Child("level0");
        {
            // Needed only while the files are written, when PPtr<Object>(2) means local ID 2 of
            // the same file. The block ends these hooks before the persistent manager is created.
            WriterReferenceHooks hooks;
            SerializedFileWriter shared;
            PreloadData preload(kMemBaseObject);
            preload.m_Assets = {PPtr<Object>(2), PPtr<Object>(3)};
            shared.AddObject(1, preload);
            AddTestAsset(shared, 2, ClassID::Texture2D);
            AddTestAsset(shared, 3, ClassID::Material, {2});
            AddTestAsset(shared, 4, ClassID::Material);
            ASSERT_TRUE(shared.WriteToFile(m_Shared.c_str()));

            SerializedFileWriter level;
            AddTestAsset(level, 1, ClassID::Material);
            TestLevelManager render(kMemBaseObject, ClassID::RenderSettings);
            level.AddObject(2, render);
            TestLevelManager lightmaps(kMemBaseObject, ClassID::LightmapSettings);
            level.AddObject(3, lightmaps);
            TestGlobalManager global(kMemBaseObject, kTestGlobalManagerClassID);
            level.AddObject(4, global);
            AddTestAsset(level, 5, ClassID::Texture2D);
            ASSERT_TRUE(level.WriteToFile(m_Level.c_str()));
        }
        // Comes after both files are on disk and the writer's hooks are gone, so that loading
        // resolves references through this manager.
        CreatePathNamePersistentManager();
        g_LoaderCalls.clear();
    }

    void TearDown() override
    {
        // Gives back the references that Keep held, before the preload manager itself goes.
        for (PreloadManagerOperation* operation : m_Operations)
            operation->Release();
        DestroyPreloadManager();
        // The context must stop pointing at the resource manager before the loop below deletes it.
        SetManagerPtrInContext(kResourceManagerIndex, nullptr);
        dynamic_array<Object*> live(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::Object, &live, false);
        // Level objects get preallocated, non-persistent IDs; every object read from a file
        // (positive ID) goes, so the next test's manager can hand the same IDs out again.
        for (Object* object : live)
        {
            // m_Resources is named separately because the test creates it instead of reading it
            // from a file, so the other two conditions need not cover it.
            if (object->IsPersistent() || object->GetInstanceID() > 0 || object == m_Resources)
                DeleteObject(object);
        }
        DestroyPersistentManager();
    }

    // Keeps the creator's reference until tear-down.
    template <class T> T& Keep(T* operation)
    {
        // The returned reference stays valid after the operation is done, so tests can still ask
        // for its progress and state.
        m_Operations.push_back(operation);
        return *operation;
    }
    int32_t ID(const std::string& path, int32_t localID)
    {
        return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
    }
    static bool IsLive(int32_t instanceID) { return FindObjectInInstanceIDMap(instanceID) != nullptr; }
    static std::vector<int32_t> Classes(const LoaderCall& call)
    {
        // Sorted, so a comparison does not depend on the group each object was queued in.
        std::vector<int32_t> classes;
        for (const auto& [classID, instanceID] : call.objects)
            classes.push_back(classID);
        std::sort(classes.begin(), classes.end());
        return classes;
    }

    // As a member it is in force from before SetUp until after TearDown, so no load in a test
    // reaches another loader.
    ScopedHookOverride<LevelLoaderHooks> m_LevelLoader{FakeLevelLoader()};
    TemporaryFolder m_Folder;
    std::string m_Shared;
    std::string m_Level;
    std::vector<PreloadManagerOperation*> m_Operations;
    // Stays null unless a test creates a resource manager; tear-down then deletes it.
    ResourceManager* m_Resources = nullptr;
};

TEST_F(LevelLoadTest, ProgressWaitsAtNineTenthsWhileActivationIsDisallowed)
{
    auto& operation = Keep(PreloadLevelOperation::Create(m_Level, m_Shared, 0, kLoadSingleLevel, false));
    // Has to come before the first update, because a quick load can finish within one frame and
    // would then never be seen waiting.
    operation.SetAllowSceneActivation(false);
    std::vector<float> progress;
    // The condition notes the progress each time it is asked, which leaves a history that must
    // never fall.
    ASSERT_TRUE(FramesUntil(
        [&]
        {
            progress.push_back(operation.GetProgress());
            return operation.GetProgress() >= 0.9f;
        }));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // Twenty further updates show that the operation is really held back and not merely slow.
    for (int frame = 0; frame < 20; ++frame)
        GetPreloadManager().UpdatePreloading();
    EXPECT_EQ(operation.GetProgress(), 0.9f);
    EXPECT_FALSE(operation.IsDone());
    EXPECT_TRUE(g_LoaderCalls.empty());
    // The preload list and the shared-asset file are integrated while the level waits.
    EXPECT_TRUE(IsLive(ID(m_Shared, 2)));
    EXPECT_TRUE(IsLive(ID(m_Shared, 3)));
    EXPECT_TRUE(IsLive(ID(m_Shared, 4)));

    operation.SetAllowSceneActivation(true);
    // A single update is enough now, since only the activation was still outstanding.
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.GetProgress(), 1.0f);
    ASSERT_EQ(g_LoaderCalls.size(), 1u);
    EXPECT_EQ(g_LoaderCalls[0].call, "single 0 " + m_Level);
}

struct LoadModeCase
{
    // The mode handed to Create. The call is only the start of the expected text; the level's path
    // is added in the loop for the modes that receive one.
    int32_t mode;
    const char* call;
    std::vector<int32_t> classes;
};

TEST_F(LevelLoadTest, EachLoadModeReachesItsLoaderWithItsObjects)
{
    // Global managers never come from a level; additive loads keep only LightmapSettings of
    // the level managers.
    const LoadModeCase cases[] = {
        {kLoadSingleLevel,
         "single 3 ",
         {ClassID::Texture2D, ClassID::Material, ClassID::RenderSettings, ClassID::LightmapSettings}},
        {kLoadAdditiveLevel, "additive ", {ClassID::Texture2D, ClassID::Material, ClassID::LightmapSettings}},
        {kLoadAdditiveLevelAlternative,
         "additive ",
         {ClassID::Texture2D, ClassID::Material, ClassID::LightmapSettings}},
        {kLoadFirstLevelAfterStartUp,
         "first",
         {ClassID::Texture2D, ClassID::Material, ClassID::RenderSettings, ClassID::LightmapSettings}},
    };
    for (const LoadModeCase& c : cases)
    {
        SCOPED_TRACE(c.mode);
        g_LoaderCalls.clear();
        // Index 3 shows up only in the text of the single-level call; the other loaders are not
        // given it.
        auto& operation = Keep(PreloadLevelOperation::Create(m_Level, m_Shared, 3, c.mode, false));
        ASSERT_TRUE(FramesUntil([&] { return operation.IsDone(); }));
        ASSERT_EQ(g_LoaderCalls.size(), 1u);
        // For the single mode this gives "single 3 " plus the level's path, while for the
        // first-level mode it stays "first".
        const std::string expectedCall =
            std::string(c.call) + (c.mode == kLoadFirstLevelAfterStartUp ? "" : m_Level);
        EXPECT_EQ(g_LoaderCalls[0].call, expectedCall);
        std::vector<int32_t> expected = c.classes;
        std::sort(expected.begin(), expected.end());
        // Each class occurs once. The shared file's texture and materials are integrated
        // separately and must not appear in the loader's queue.
        EXPECT_EQ(Classes(g_LoaderCalls[0]), expected);
        // Local ID 4 is the global manager, which must be neither queued nor brought to life.
        EXPECT_FALSE(IsLive(ID(m_Level, 4)));
        // Unload the level's objects so the next mode reads them again.
        for (const auto& [classID, instanceID] : g_LoaderCalls[0].objects)
            DeleteObject(FindObjectInInstanceIDMap(instanceID));
    }
}

TEST_F(LevelLoadTest, LevelObjectsGetPreallocatedInstanceIDs)
{
    auto& operation = Keep(PreloadLevelOperation::Create(m_Level, m_Shared, 0, kLoadSingleLevel, false));
    ASSERT_TRUE(FramesUntil([&] { return operation.IsDone(); }));
    ASSERT_EQ(g_LoaderCalls.size(), 1u);
    // Every level object's ID is start + 2 x local ID for one start above the IDs the
    // shared-asset file was given.
    std::map<int32_t, int32_t> idOfClass;
    // A map by class is enough because each class occurs only once among the level's queued
    // objects.
    for (const auto& [classID, instanceID] : g_LoaderCalls[0].objects)
        idOfClass[classID] = instanceID;
    // The material has local ID 1, so its ID is start + 2. With an ID of 102, start is 100 and the
    // others are 104, 106 and 110; 108 belongs to the global manager and goes unused. A missing
    // material would read as 0 and make start -2, which fails the next check.
    const int32_t start = idOfClass[ClassID::Material] - 2;
    EXPECT_GT(start, ID(m_Shared, 4));
    EXPECT_EQ(idOfClass[ClassID::RenderSettings], start + 4);
    EXPECT_EQ(idOfClass[ClassID::LightmapSettings], start + 6);
    EXPECT_EQ(idOfClass[ClassID::Texture2D], start + 10);
    for (const auto& [classID, instanceID] : idOfClass)
        EXPECT_TRUE(IsLive(instanceID)) << classID;
}

// What the procedural-texture system was asked during a load: one record per call, and the
// progress total seen by the wait.
struct ProceduralCalls
{
    // Guards the call list and the total, as the hooks may run on the loading thread while the
    // test runs frames. The step count is atomic because it is used outside the lock.
    std::mutex mutex;
    std::vector<std::string> calls;
    // -1 means that no wait was seen and -2 that a wait came without progress, so neither can be
    // mistaken for a real total.
    float waitTotal = -1.0f;
    std::atomic<int> pendingSteps{0};
} g_Procedural;

ProceduralLoadingHooks RecordingProceduralHooks()
{
    ProceduralLoadingHooks hooks;
    hooks.beginLoad = []
    {
        std::lock_guard<std::mutex> lock(g_Procedural.mutex);
        g_Procedural.calls.push_back("begin");
    };
    hooks.waitForLoad = [](LoadProgress* progress)
    {
        std::lock_guard<std::mutex> lock(g_Procedural.mutex);
        g_Procedural.calls.push_back("wait");
        g_Procedural.waitTotal = progress != nullptr ? progress->total : -2.0f;
    };
    // Done means exactly 0. One update too many would take the count to -1, and processing would
    // look unfinished from then on.
    hooks.isProcessingDone = [] { return g_Procedural.pendingSteps.load() == 0; };
    hooks.update = [](bool stopping)
    {
        --g_Procedural.pendingSteps;
        std::lock_guard<std::mutex> lock(g_Procedural.mutex);
        g_Procedural.calls.push_back(stopping ? "update stopping" : "update");
    };
    return hooks;
}

TEST_F(LevelLoadTest, ALevelLoadRaisesTheProceduralLoadCounterFirstAndWaitsWithItsProgress)
{
    g_Procedural.calls.clear();
    // Two steps are still open, so the load must call update exactly twice.
    g_Procedural.pendingSteps = 2;
    ScopedHookOverride<ProceduralLoadingHooks> procedural{RecordingProceduralHooks()};
    auto& operation = Keep(PreloadLevelOperation::Create(m_Level, m_Shared, 0, kLoadSingleLevel, false));
    // A quick load can be done within the first frame: the steps go on until generation
    // is done, and none follows once it is.
    ASSERT_TRUE(FramesUntil([&] { return operation.IsDone() && g_Procedural.pendingSteps.load() == 0; }));
    // These frames give a surplus update the chance to show up in the counts below.
    for (int frame = 0; frame < 3; ++frame)
        GetPreloadManager().UpdatePreloading();
    // Taken only after the last update, because the hooks lock the same mutex and would block if
    // the test held it while running frames.
    std::lock_guard<std::mutex> lock(g_Procedural.mutex);
    // Two steps while generation was under way, then none; begin before the wait.
    std::vector<std::string> order;
    // Plain updates are left out because their place between begin and wait depends on timing. An
    // "update stopping" would stay in the list and fail the comparison.
    for (const std::string& call : g_Procedural.calls)
        if (call != "update")
            order.push_back(call);
    EXPECT_EQ(order, (std::vector<std::string>{"begin", "wait"}));
    EXPECT_EQ(std::count(g_Procedural.calls.begin(), g_Procedural.calls.end(), "update"), 2);
    // The wait sees the whole load's total: preloads 2 and 3, the shared file's 4 objects and
    // the level's 4 selected ones (never its global manager).
    EXPECT_EQ(g_Procedural.waitTotal, 10.0f);
}

TEST_F(LevelLoadTest, AMustCompleteLoadFinishesWithinTheNextUpdate)
{
    // The last argument, false in the other level loads, demands completion; hence one update
    // without FramesUntil.
    auto& operation =
        Keep(PreloadLevelOperation::Create(m_Level, m_Shared, 0, kLoadFirstLevelAfterStartUp, true));
    GetPreloadManager().UpdatePreloading();
    EXPECT_TRUE(operation.IsDone());
    ASSERT_EQ(g_LoaderCalls.size(), 1u);
    EXPECT_EQ(g_LoaderCalls[0].call, "first");
}

TEST_F(LevelLoadTest, ResourcePreloadsQueueTheMatchesAndTheirDependencies)
{
    // textures/a -> texture (shared 2); materials/b -> material (shared 3), which needs the
    // texture and the other material (shared 4), which needs the material again.
    const int32_t texture = ID(m_Shared, 2);
    const int32_t material = ID(m_Shared, 3);
    const int32_t other = ID(m_Shared, 4);
    // Material and other need each other, so gathering the dependencies has to cope with a cycle.
    m_Resources = &CreateResourceManager({{"textures/a", texture}, {"materials/b", material}},
                                         {{material, {other, texture}}, {other, {material}}});
    // PreloadResourcesAsync is given only a path and takes the resource manager from the context,
    // so this must come before the calls below.
    SetManagerPtrInContext(kResourceManagerIndex, m_Resources);

    // A path without a match gives an operation that is done from the start, and nothing enters
    // the queue.
    auto& nothing = Keep(PreloadResourcesAsync("missing/path"));
    EXPECT_TRUE(nothing.IsDone());
    EXPECT_EQ(nothing.GetProgress(), 1.0f);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());

    // The query's capitals still match "materials/b". The cast relies on that match, since it is a
    // preload with something to load that is a PreloadLevelOperation.
    auto& preload = static_cast<PreloadLevelOperation&>(Keep(PreloadResourcesAsync("Materials/B")));
    EXPECT_EQ(preload.GetLoadMode(), kPreloadResources);
    const std::vector<int32_t> ids(preload.GetPreloadInstanceIDs().begin(),
                                   preload.GetPreloadInstanceIDs().end());
    std::vector<int32_t> expected = {texture, material, other};
    std::sort(expected.begin(), expected.end());
    // The IDs come sorted and without repeats: the cycle back to the material adds no second
    // entry.
    EXPECT_EQ(ids, expected);
    ASSERT_TRUE(FramesUntil([&] { return preload.IsDone(); }));
    EXPECT_EQ(preload.GetProgress(), 1.0f);
    for (int32_t id : expected)
        EXPECT_TRUE(IsLive(id)) << id;
    // A resource preload has no level to hand over, so no loader hook may run.
    EXPECT_TRUE(g_LoaderCalls.empty());

    // An empty path selects every resource: the texture and the material by path, and the other
    // material as a dependency.
    auto& all = static_cast<PreloadLevelOperation&>(Keep(PreloadResourcesAsync("")));
    EXPECT_EQ(all.GetPreloadInstanceIDs().size(), 3u);
    ASSERT_TRUE(FramesUntil([&] { return all.IsDone(); }));
}

TEST_F(LevelLoadTest, TheUnloadOperationCollectsUnusedAssetsInItsMainThreadStep)
{
    const int32_t unused = TestAsset::Create(ClassID::Material).GetInstanceID();
    TestAsset& kept = TestAsset::Create(ClassID::Material);
    // The hide flags are the only difference between the two materials, so they must be what keeps
    // this one alive.
    kept.SetHideFlags(4);
    auto& operation = Keep(UnloadUnusedAssetsOperation::Create());
    // Creating the operation must not collect anything yet; that happens while frames run.
    EXPECT_TRUE(IsLive(unused));
    {
        // Holds back whatever the unload logs; the messages are not checked.
        LogCapture quiet;
        ASSERT_TRUE(FramesUntil([&] { return operation.IsDone(); }));
    }
    EXPECT_EQ(operation.GetProgress(), 1.0f);
    EXPECT_FALSE(IsLive(unused));
    EXPECT_TRUE(IsLive(kept.GetInstanceID()));
    // Tear-down passes over non-persistent objects without a positive ID, so the test removes this
    // one itself.
    DeleteObject(&kept);
}

TEST_F(LevelLoadTest, ACompletedOperationIsFinishedAndNotQueued)
{
    auto& operation = Keep(CreateCompletedOperation());
    EXPECT_TRUE(operation.IsDone());
    EXPECT_EQ(operation.GetProgress(), 1.0f);
    // The one reference is the creator's, which shows that no queue holds the operation.
    EXPECT_EQ(operation.GetReferenceCount(), 1);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}
} // namespace
