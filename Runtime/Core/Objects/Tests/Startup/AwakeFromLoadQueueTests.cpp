/*
 * Checks the queue that runs post-load on freshly loaded objects. Add sorts an object into a group
 * by its class, and AwakeFromLoad then wakes the groups in ascending order, managers first and
 * scripts last. Objects that aren't yet in the instance ID map are registered through
 * RegisterInstanceIDs before they are woken. AwakeBatch owns the test objects and records the
 * order in which they wake.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Objects/AwakeFromLoadQueue.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/ScriptBehaviourHooks.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
// Objects that record their post-load under a name.
class AwakeBatch
{
public:
    // Deletes by ID and not by pointer, because a test may have destroyed an object already. The
    // lookup then gives null, which DeleteObject ignores.
    ~AwakeBatch()
    {
        for (int32_t instanceID : m_IDs)
            DeleteObject(FindObjectInInstanceIDMap(instanceID));
    }

    TestObject* Add(const std::string& name, int32_t classID)
    {
        TestObject* object = TestObject::Create(classID);
        Track(name, object);
        return object;
    }

    // Reads the instance ID right away, so an object must have its final ID before it is tracked.
    // The callback keeps a pointer to this batch, which therefore has to outlive the wake-up.
    void Track(const std::string& name, TestObject* object)
    {
        object->onPostLoad = [this, name](TestObject&, int32_t mode)
        { awoken.push_back(name + ":" + std::to_string(mode)); };
        m_IDs.push_back(object->GetInstanceID());
    }

    // Entries are the name and the post-load mode, such as "material:4".
    std::vector<std::string> awoken;

private:
    std::vector<int32_t> m_IDs;
};

// The last three rows are IDs without a class of their own in the table, including a negative one
// and a very large one. They fall into group 1 together with the assets.
TEST(AwakeFromLoadQueue, GroupsFollowTheClassTests)
{
    struct Case
    {
        int32_t classID;
        int32_t group;
    };
    const Case cases[] = {
        {ClassID::Animator, 5},
        {ClassID::MonoBehaviour, 7},
        {ClassID::TerrainData, 6},
        {ClassID::Rigidbody2D, 2},
        {ClassID::Rigidbody, 2},
        {ClassID::GameObject, 4},
        {ClassID::Canvas, 3},
        {ClassID::Transform, 4},
        {ClassID::Camera, 4},
        {ClassID::BoxCollider2D, 4},
        {ClassID::TimeManager, 0},
        {ClassID::GameManager, 0},
        {ClassID::RenderSettings, 0},
        {ClassID::Material, 1},
        {ClassID::Object, 1},
        {7, 1},
        {-1, 1},
        {5000, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.group, AwakeFromLoadQueue::GroupOfClass(c.classID)) << c.classID;
}

// The objects are added out of order, one for each group from 0 to 7. The expected list is
// therefore the group order itself.
TEST(AwakeFromLoadQueue, ManagersFirstThenAssetsRigidBodiesComponentsAndScriptsLast)
{
    AwakeBatch batch;
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Reserve(8);
    queue.Add(*batch.Add("transform", ClassID::Transform));
    queue.Add(*batch.Add("script", ClassID::MonoBehaviour));
    queue.Add(*batch.Add("rigidbody", ClassID::Rigidbody));
    queue.Add(*batch.Add("material", ClassID::Material));
    queue.Add(*batch.Add("terrain data", ClassID::TerrainData));
    queue.Add(*batch.Add("animator", ClassID::Animator));
    queue.Add(*batch.Add("canvas", ClassID::Canvas));
    queue.Add(*batch.Add("time manager", ClassID::TimeManager));
    queue.AwakeFromLoad(kPostLoadCreatedAtRunTime);
    EXPECT_EQ((std::vector<std::string>{"time manager:4", "material:4", "rigidbody:4", "canvas:4",
                                        "transform:4", "animator:4", "terrain data:4", "script:4"}),
              batch.awoken);
}

TEST(AwakeFromLoadQueue, ScriptsWakeByExecutionOrderThenInCreationOrder)
{
    // Static because the hook is a lambda without captures. It is set before the object is added,
    // so the hook gives the right order whenever the queue asks for it.
    static TestObject* early = nullptr;
    ScopedHookOverride scripts(ScriptBehaviourHooks{.getScriptExecutionOrder = [](Object* behaviour)
                                                    { return behaviour == early ? -5 : 0; }});

    AwakeBatch batch;
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Add(*batch.Add("first", ClassID::MonoBehaviour));
    queue.Add(*batch.Add("second", ClassID::MonoBehaviour));
    early = batch.Add("early", ClassID::MonoBehaviour);
    queue.Add(*early);
    queue.Add(*batch.Add("third", ClassID::MonoBehaviour));
    queue.AwakeFromLoad(kPostLoadActivation);
    // The script with order -5 goes ahead of the two created before it. The others tie at 0 and
    // keep their creation order.
    EXPECT_EQ((std::vector<std::string>{"early:8", "first:8", "second:8", "third:8"}), batch.awoken);
}

// The destroyer is in group 1 and the victim in group 4, so the victim is gone before its group's
// turn. The queue has to notice this without touching the freed object and without logging
// anything.
TEST(AwakeFromLoadQueue, AnObjectDestroyedByAnEarlierPostLoadIsSkipped)
{
    AwakeBatch batch;
    AwakeFromLoadQueue queue(kMemTempAlloc);
    TestObject* destroyer = batch.Add("destroyer", ClassID::Material);
    TestObject* victim = batch.Add("victim", ClassID::Transform);
    TestObject* survivor = batch.Add("survivor", ClassID::Transform);
    queue.Add(*survivor);
    queue.Add(*victim);
    queue.Add(*destroyer);
    const int32_t victimID = victim->GetInstanceID();
    // Replaces the callback that Track installed, so it records its own entry. It captures the
    // victim's ID, which remains usable after the object is gone.
    destroyer->onPostLoad = [&batch, victimID](TestObject&, int32_t mode)
    {
        batch.awoken.push_back("destroyer:" + std::to_string(mode));
        DeleteObject(FindObjectInInstanceIDMap(victimID));
    };
    LogCapture capture;
    queue.AwakeFromLoad(kPostLoadFromQueue);
    EXPECT_EQ((std::vector<std::string>{"destroyer:3", "survivor:3"}), batch.awoken);
    EXPECT_TRUE(capture.Empty());
}

// Runs a probe when the queue asks for its class ID.
class ProbedObject : public TestObject
{
public:
    using TestObject::TestObject;
    // Lets a test run code in the middle of the registration, at the moment the queue asks for the
    // class.
    int32_t GetClassID() const override
    {
        if (onClassQuery)
            onClassQuery();
        return TestObject::GetClassID();
    }
    std::function<void()> onClassQuery;
};

TEST(AwakeFromLoadQueue, LoadedObjectsAreRegisteredInOneLockAndWokenByInstanceID)
{
    AwakeBatch batch;
    AwakeFromLoadQueue queue(kMemTempAlloc);
    std::vector<ProbedObject*> loaded;
    for (int32_t i = 0; i < 4; ++i)
    {
        // Built by hand because the test needs a derived type that isn't in the map yet. The block
        // and the object get the same label, and AwakeBatch later passes the object to
        // DeleteObject.
        void* block = AllocateWithLabel(sizeof(ProbedObject), kMemBaseObject, 16, __FILE__, __LINE__);
        auto* object = new (block) ProbedObject(kMemBaseObject, ClassID::Transform);
        // IDs run downwards, 40010, 40008, 40006, 40004, so waking in the order of adding would
        // give the reverse of the expected list.
        object->SetInstanceID(40010 - 2 * i);
        loaded.push_back(object);
        queue.Add(*object);
        batch.Track(std::to_string(object->GetInstanceID()), object);
    }
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(40010));

    // While the first object is registered, another thread looks for the last one. It has
    // to wait for the lock and then finds the whole batch registered.
    Object* seenByThread = reinterpret_cast<Object*>(1);
    std::thread looker;
    bool started = false;
    // Installed after the objects were added, so class queries made by Add don't trigger it.
    loaded[0]->onClassQuery = [&]
    {
        // The class may be asked for more than once. Assigning a new thread over one that hasn't
        // been joined would end the program.
        if (started)
            return;
        started = true;
        looker = std::thread([&] { seenByThread = FindObjectInInstanceIDMapLocked(40004); });
        // Gives the other thread time to reach the lock. If the lock weren't held across the
        // batch, it would look up 40004 too early and find nothing.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    };
    queue.RegisterInstanceIDs();
    // Joining also makes the thread's write to seenByThread visible here. The start value of 1
    // matches neither null nor an object.
    looker.join();
    EXPECT_EQ(loaded[3], seenByThread);
    for (ProbedObject* object : loaded)
    {
        EXPECT_EQ(object, FindObjectInInstanceIDMap(object->GetInstanceID()));
        EXPECT_EQ(ClassID::Transform, object->GetClassIDFromFlags());
    }

    queue.PersistentManagerAwakeFromLoad(kPostLoadFromQueue);
    EXPECT_EQ((std::vector<std::string>{"40004:3", "40006:3", "40008:3", "40010:3"}), batch.awoken);
}

TEST(AwakeFromLoadQueue, AwakeGroupWakesOneGroupAndClearGroupEmptiesIt)
{
    AwakeBatch batch;
    AwakeFromLoadQueue queue(kMemTempAlloc);
    queue.Add(*batch.Add("material", ClassID::Material));
    queue.Add(*batch.Add("scene settings", ClassID::SceneSettings));
    queue.AwakeGroup(AwakeFromLoadQueue::kManagersGroup, kPostLoadFromQueue);
    // AwakeFromLoad below would otherwise find the scene settings in the group again. The expected
    // list has them once.
    queue.ClearGroup(AwakeFromLoadQueue::kManagersGroup);
    EXPECT_TRUE(queue.GetGroup(AwakeFromLoadQueue::kManagersGroup).empty());
    queue.AwakeFromLoad(kPostLoadFromQueue);
    EXPECT_EQ((std::vector<std::string>{"scene settings:3", "material:3"}), batch.awoken);
    queue.Clear();
    EXPECT_TRUE(queue.GetGroup(AwakeFromLoadQueue::kAssetsGroup).empty());
}
} // namespace
