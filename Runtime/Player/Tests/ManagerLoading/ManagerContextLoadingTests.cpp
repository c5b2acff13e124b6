// The manager context's class IDs, the global managers read from "mainData" files made by
// the project's writer, and the rebuild after a level load.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Player/ManagerContextLoading.h"
#include "Runtime/Player/Tests/ManagerLoading/StandInManagers.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

using Strings = std::vector<std::string>;

namespace
{
// The class IDs of indices 0-16 in this executable; NavMeshLayers (15) is not registered.
const int32_t kGlobalClassIDs[kGlobalManagerCount] = {129, 13,  78, 11,  94,  116, 30, 5, 98,
                                                      55,  141, 47, 147, 149, 155, -1, 19};

// Gives each test a new persistent manager and an empty event list on top of the object model,
// which stays up between tests. Objects that a test creates need no cleanup of their own, because
// the destructor deletes whatever is still alive.
class ManagerLoadingTest : public testing::Test
{
protected:
    ManagerLoadingTest()
    {
        CreatePathNamePersistentManager();
        StandInEvents().clear();
    }
    ~ManagerLoadingTest() override
    {
        // The flag is global to the program. Left set, it would make the next test's WriteMainData
        // get null for its ResourceManager and dereference it.
        SetResourceManagerFactoryFails(false);
        DestroyEverything();
    }

    // Every live object and the persistent manager go.
    static void DestroyEverything()
    {
        // The live objects are gathered before the first deletion, so the loop doesn't walk a
        // collection that it is changing. The persistent manager goes last, once the objects are
        // gone.
        dynamic_array<Object*> live(kMemTempAlloc);
        FindAllDerivedObjects(ClassID::Object, &live, false);
        for (Object* object : live)
            DeleteObject(object);
        DestroyPersistentManager();
    }

    // For tests that run several loads, since the fixture itself is built once per test. The
    // folder and the recorded events are kept, so the next WriteMainData writes to the same path
    // again.
    void StartOver()
    {
        DestroyEverything();
        CreatePathNamePersistentManager();
    }

    // A "mainData" with one object of each registered global manager class except those
    // left out, plus extra entries of the given classes.
    std::string WriteMainData(const std::set<int32_t>& leftOut = {}, const std::vector<int32_t>& extra = {})
    {
        // Path IDs count the objects written, not the context indices. The full file has IDs 1 to
        // 16, as index 15 has no class; with class 147 left out, class 149 moves from 14 to 13.
        SerializedFileWriter writer;
        int64_t pathID = 1;
        auto add = [&](int32_t classID)
        {
            // The object exists just long enough to be added to the writer. If it stayed alive, it
            // would count as a second instance of its class when the file is loaded.
            Object* manager = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
            writer.AddObject(pathID++, *manager);
            DeleteObject(manager);
        };
        for (const int32_t classID : kGlobalClassIDs)
        {
            if (classID != -1 && leftOut.count(classID) == 0)
                add(classID);
        }
        for (const int32_t classID : extra)
            add(classID);
        const std::string path = folder.Child("mainData");
        // EXPECT is used because ASSERT needs a function that returns void. After a failed write
        // the path is still returned and the test goes on.
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        return path;
    }

    TemporaryFolder folder;
};

TEST_F(ManagerLoadingTest, ClassIDsFollowTheRegistryAndTheNavigationModuleIsAbsent)
{
    const ManagerContext& context = GetManagerContext();
    for (int32_t index = 0; index < kGlobalManagerCount; ++index)
        EXPECT_EQ(kGlobalClassIDs[index], context.classIDs[index]) << index;
    // Level managers follow the global ones in the context, so index 17 is compared with entry 0
    // here. The last entry, -1, is the unregistered NavMeshSettings.
    const int32_t levelClassIDs[] = {29, 104, 127, 157, -1};
    for (int32_t index = kGlobalManagerCount; index < kManagerCount; ++index)
        EXPECT_EQ(levelClassIDs[index - kGlobalManagerCount], context.classIDs[index]) << index;
    // The names are there even for the two classes whose ID is -1.
    EXPECT_STREQ("NavMeshLayers", GetManagerContextClassName(kNavMeshLayersIndex));
    EXPECT_STREQ("NavMeshSettings", GetManagerContextClassName(kNavMeshSettingsIndex));
    EXPECT_TRUE(IsPlayerRunning());
}

TEST_F(ManagerLoadingTest, LoadsEveryGlobalManagerFromMainData)
{
    const std::string path = WriteMainData();
    LogCapture capture;
    // Filled beforehand to show that a successful load clears the text.
    core::string error("stale");
    EXPECT_TRUE(PlayerLoadGlobalManagers(path.c_str(), error));
    EXPECT_EQ("", error);
    EXPECT_TRUE(capture.Empty());
    for (int32_t index = 0; index < kGlobalManagerCount; ++index)
    {
        Object* manager = GetManagerPtrFromContext(index);
        if (kGlobalClassIDs[index] == -1)
        {
            EXPECT_EQ(nullptr, manager) << index;
            continue;
        }
        // Stops the test here, as the next checks dereference the pointer. A persistent object
        // with a positive ID shows that the manager came from the file; one made from code isn't
        // persistent.
        ASSERT_NE(nullptr, manager) << index;
        EXPECT_EQ(kGlobalClassIDs[index], manager->GetClassID());
        EXPECT_TRUE(manager->IsPersistent()) << index;
        EXPECT_GT(manager->GetInstanceID(), 0);
    }
    // Level managers are not in "mainData".
    for (int32_t index = kGlobalManagerCount; index < kManagerCount; ++index)
        EXPECT_EQ(nullptr, GetManagerPtrFromContext(index)) << index;

    // The run-time IDs now stay clear of the global managers' low IDs.
    Object* later = CreateObjectOfClass(ClassID::SceneSettings, 0, kMemBaseObject, kCreateObjectDefault);
    // IDs given at run time are negative and count downwards, so an ID such as -2 would fail here
    // while -10004 would pass.
    EXPECT_LE(later->GetInstanceID(), -10002);
}

TEST_F(ManagerLoadingTest, AMissingManagerIsCreatedFromCodeWithANotice)
{
    const std::string path = WriteMainData({ClassID::TimeManager});
    LogCapture capture;
    core::string error;
    EXPECT_TRUE(PlayerLoadGlobalManagers(path.c_str(), error));
    EXPECT_EQ("", error);
    // The number is the class ID: TimeManager has class ID 5 but context index 7. The notice alone
    // doesn't fail the load.
    EXPECT_EQ("Loading manager failed, creating from code 5\n", capture.Console());
    Object* time = GetManagerPtrFromContext(kTimeManagerIndex);
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(ClassID::TimeManager, time->GetClassID());
    EXPECT_FALSE(time->IsPersistent());
    EXPECT_STREQ("TimeManager", time->GetName());
}

TEST_F(ManagerLoadingTest, DuplicatesAndAbsencesFailTheLoadInIndexOrder)
{
    const std::string path = WriteMainData({ClassID::ResourceManager});
    // This TagManager and the one in the file make two, while the ResourceManager is neither in
    // the file nor creatable. Both faults end up in one message, index 2 before index 12. The load
    // doesn't stop at the first: the notice for class 147 is still logged and the TimeManager at
    // index 7 gets its slot. A duplicated class leaves its slot empty instead of picking one
    // instance.
    CreateObjectOfClass(ClassID::TagManager, 0, kMemBaseObject, kCreateObjectDefault);
    SetResourceManagerFactoryFails(true);
    LogCapture capture;
    core::string error;
    EXPECT_FALSE(PlayerLoadGlobalManagers(path.c_str(), error));
    EXPECT_EQ("PlayerLoadGlobalManagers:  Too many instances of TagManager Missing ResourceManager\n", error);
    EXPECT_EQ("Loading manager failed, creating from code 147\n", capture.Console());
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kTagManagerIndex));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kResourceManagerIndex));
    EXPECT_NE(nullptr, GetManagerPtrFromContext(kTimeManagerIndex));
}

TEST_F(ManagerLoadingTest, TwoTagManagersFailTheCheck)
{
    // The file is complete this time, so the duplicate alone is enough to fail the load. Writing
    // the file creates and deletes its own TagManager and leaves this one alive.
    CreateObjectOfClass(ClassID::TagManager, 0, kMemBaseObject, kCreateObjectDefault);
    const std::string path = WriteMainData();
    core::string error;
    EXPECT_FALSE(PlayerLoadGlobalManagers(path.c_str(), error));
    EXPECT_EQ("PlayerLoadGlobalManagers:  Too many instances of TagManager\n", error);
}

TEST_F(ManagerLoadingTest, PreloadReadsFiveManagersInItsOrder)
{
    const std::string path = WriteMainData();
    core::string error("stale");
    EXPECT_TRUE(PlayerPreloadGlobalManagers(path.c_str(), error));
    EXPECT_EQ("", error);
    for (const int32_t index : {kPlayerSettingsIndex, kInputManagerIndex, kBuildSettingsIndex,
                                kGraphicsSettingsIndex, kQualitySettingsIndex})
        EXPECT_NE(nullptr, GetManagerPtrFromContext(index)) << index;
    // The TimeManager is in the file too, so its empty slot shows that preloading doesn't fill the
    // whole context.
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kTimeManagerIndex));
}

TEST_F(ManagerLoadingTest, PreloadStopsAtTheFirstMissingManager)
{
    struct Case
    {
        int32_t leftOut;
        std::string error;
    };
    // The number after # is the context index and i is the position in the preload order.
    // BuildSettings has index 10 but is read third, hence #10 and i=2. Unlike the full load, a
    // missing manager is not replaced from code.
    const Case cases[] = {
        {ClassID::PlayerSettings, "Could..... not preload global game manager #0   i=0"},
        {ClassID::InputManager, "Could..... not preload global game manager #1   i=1"},
        {ClassID::BuildSettings, "Could..... not preload global game manager #10   i=2"},
        {ClassID::GraphicsSettings, "Could..... not preload global game manager #6   i=3"},
        {ClassID::QualitySettings, "Could..... not preload global game manager #11   i=4"},
    };
    for (const Case& c : cases)
    {
        // Managers read in the previous round would otherwise still be alive, along with a
        // persistent manager that has already read a file at this path.
        StartOver();
        const std::string path = WriteMainData({c.leftOut});
        core::string error;
        EXPECT_FALSE(PlayerPreloadGlobalManagers(path.c_str(), error));
        EXPECT_EQ(c.error, error.c_str());
    }
    StartOver();
    core::string error;
    // A file that doesn't exist gives the same message as one without PlayerSettings, the first
    // manager to be read.
    EXPECT_FALSE(PlayerPreloadGlobalManagers(folder.Child("absent").c_str(), error));
    EXPECT_EQ("Could..... not preload global game manager #0   i=0", error);
}

TEST_F(ManagerLoadingTest, RebuildAfterALevelLoadCreatesMissingManagersAndKeepsTheLowestAddress)
{
    const std::string path = WriteMainData();
    core::string error;
    // The global managers are loaded first so that the test can show that neither the rebuild nor
    // the level cleanup touches them.
    ASSERT_TRUE(PlayerLoadGlobalManagers(path.c_str(), error));

    // The level's managers, as its load queues them: no RenderSettings, two LightmapSettings.
    AwakeFromLoadQueue queue(kMemTempAlloc);
    Object* scene = CreateObjectOfClass(ClassID::SceneSettings, 0, kMemBaseObject, kCreateObjectDefault);
    Object* first = CreateObjectOfClass(ClassID::LightmapSettings, 0, kMemBaseObject, kCreateObjectDefault);
    Object* second = CreateObjectOfClass(ClassID::LightmapSettings, 0, kMemBaseObject, kCreateObjectDefault);
    for (Object* manager : {scene, first, second})
        queue.Add(*manager);
    // Drops events from the steps above, so that the comparison below sees the rebuild alone.
    // Run-time IDs fall with each creation, so waking by ID takes the three queued managers in
    // reverse: second, first, scene.
    StandInEvents().clear();

    LogCapture capture;
    RebuildManagerContextAfterLevelLoad(queue);
    EXPECT_EQ(Strings{"Multiple managers are loaded of type: LightmapSettings"}, capture.Texts());
    // The rebuild takes the managers out of the queue as well as waking them.
    EXPECT_EQ(0u, queue.GetGroup(AwakeFromLoadQueue::kManagersGroup).size());
    // The queued managers wake with mode 3 (by instance ID); the RenderSettings and the
    // HaloManager are made from code with mode 0, silently.
    EXPECT_EQ((Strings{"PostLoad LightmapSettings 3", "PostLoad LightmapSettings 3",
                       "PostLoad SceneSettings 3", "PostLoad RenderSettings 0", "PostLoad HaloManager 0"}),
              StandInEvents());
    EXPECT_EQ(std::string::npos, capture.Console().find("creating from code"));

    EXPECT_EQ(scene, GetManagerPtrFromContext(kSceneSettingsIndex));
    // The allocator decides which of the two has the lower address, so the test works it out.
    // std::less orders unrelated pointers, for which a plain < has no specified result.
    EXPECT_EQ(std::min(first, second, std::less<Object*>()),
              GetManagerPtrFromContext(kLightmapSettingsIndex));
    Object* render = GetManagerPtrFromContext(kRenderSettingsIndex);
    ASSERT_NE(nullptr, render);
    EXPECT_EQ(ClassID::RenderSettings, render->GetClassID());
    EXPECT_STREQ("RenderSettings", render->GetName());
    // Neither navigation class is registered, so nothing can be created for these slots and they
    // stay empty.
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kNavMeshSettingsIndex));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kNavMeshLayersIndex));
    EXPECT_NE(nullptr, GetManagerPtrFromContext(kTimeManagerIndex));

    dynamic_array<int32_t> levelIDs(kMemTempAlloc);
    CollectLevelGameManagerIDs(levelIDs);
    // The IDs are noted while the managers are alive, since the slots are empty after the cleanup
    // and the pointers can't be used. NavMeshSettings is not in the range, as its slot is empty.
    std::vector<int32_t> expected;
    for (int32_t index = kSceneSettingsIndex; index <= kLightmapSettingsIndex; ++index)
        expected.push_back(GetManagerPtrFromContext(index)->GetInstanceID());
    EXPECT_EQ(expected, std::vector<int32_t>(levelIDs.begin(), levelIDs.end()));

    DestroyLevelGameManagers();
    for (int32_t index = kSceneSettingsIndex; index < kManagerCount; ++index)
        EXPECT_EQ(nullptr, GetManagerPtrFromContext(index)) << index;
    for (const int32_t id : expected)
        EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(id));
    // The cleanup destroys what the slots hold. The LightmapSettings with the higher address lost
    // its place in the rebuild, so it survives and can be dereferenced here; the fixture deletes
    // it later.
    EXPECT_NE(nullptr,
              FindObjectInInstanceIDMap(std::max(first, second, std::less<Object*>())->GetInstanceID()));
    EXPECT_NE(nullptr, GetManagerPtrFromContext(kTimeManagerIndex));
}

TEST_F(ManagerLoadingTest, DestroyingAManagerClearsItsSlot)
{
    const std::string path = WriteMainData();
    core::string error;
    ASSERT_TRUE(PlayerLoadGlobalManagers(path.c_str(), error));
    // The deleted object must leave the context by itself, as nothing here resets the slot. The
    // neighbouring InputManager shows that the other slots are left alone.
    DeleteObject(GetManagerPtrFromContext(kTagManagerIndex));
    EXPECT_EQ(nullptr, GetManagerPtrFromContext(kTagManagerIndex));
    EXPECT_NE(nullptr, GetManagerPtrFromContext(kInputManagerIndex));
}
} // namespace
