// Threaded loads and their integration on the main thread. The loads that must overlap the
// main thread run on real engine threads.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Serialize/Tests/PersistentManager/PersistentManagerFixture.h"

namespace
{
using Strings = std::vector<std::string>;
using Events = std::vector<std::string>;

// A one-shot flag other threads wait for.
class Signal
{
public:
    // The flag changes under the mutex, so a waiter cannot miss the wake-up between testing the
    // flag and going to sleep.
    void Raise()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Raised = true;
        m_Condition.notify_all();
    }
    // Returns at once if the signal was raised earlier. The predicate also sends the thread back
    // to sleep after a wake-up without a raise.
    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Condition.wait(lock, [this] { return m_Raised; });
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Condition;
    bool m_Raised = false;
};

// Runs a function on an engine thread.
class Worker
{
public:
    // The thread starts in the constructor's body, when all members are built. It keeps a pointer
    // to this object, so the worker must stay in place until it is joined.
    explicit Worker(std::function<void()> function) : m_Function(std::move(function))
    {
        m_Thread.Run(&Worker::Entry, this);
    }
    // Joining here keeps the function's captured locals alive for as long as the thread uses them,
    // provided they are declared before the worker.
    ~Worker() { Join(); }
    void Join() { m_Thread.WaitForExit(false); }
    // True once the function has returned, which may be shortly before the thread itself ends.
    bool IsDone() const { return m_Done.load(); }

private:
    static int32_t Entry(void* userData)
    {
        Worker& worker = *static_cast<Worker*>(userData);
        worker.m_Function();
        worker.m_Done = true;
        return 0;
    }

    std::function<void()> m_Function;
    std::atomic<bool> m_Done{false};
    Thread m_Thread;
};

// Adds a file of five plain probes to the fixture's files. The value in a probe equals its path
// ID, which lets a test tell from m_A which record it is looking at.
class ThreadedLoadTest : public PersistentManagerTest
{
protected:
    // n probes at path IDs 1..n, probe i holding i.
    std::string WriteProbes(const char* name, int32_t count)
    {
        const std::string path = m_Folder.Child(name);
        WriterReferenceHooks hooks;
        SerializedFileWriter writer;
        for (int32_t i = 1; i <= count; ++i)
            AddProbe(writer, i, i, 0, 0);
        // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function
        // returning a string does not allow.
        EXPECT_TRUE(writer.WriteToFile(path.c_str()));
        return path;
    }

    void SetUp() override
    {
        PersistentManagerTest::SetUp();
        m_Probes = WriteProbes("probes.asset", 5);
    }

    std::string m_Probes;
};
} // namespace

TEST_F(ThreadedLoadTest, WholeFileWithPreallocatedIDsIntegratesOneObjectPerZeroBudgetCall)
{
    PersistentManager& manager = Manager();
    manager.RaiseInstanceIDFloors();
    // Taken after the floors are raised, since the load counts from the highest ID at that point.
    // Local ID n gets start + 2n, so the five probes take start + 2 to start + 10.
    const int32_t start = manager.GetRemapper().GetHighestInstanceID() + 2;
    const size_t mapped = manager.GetRemapper().GetMappedCount();
    std::atomic<float> progressValue{0.0f};
    LoadProbe::s_PostLoadCount = 0;

    // The hand-over blocks until the main thread has integrated the objects, so it has to run on
    // another thread than the loop below.
    Worker loader(
        [&]
        {
            LoadProgress progress;
            progress.progress = &progressValue;
            // False means the load did not give up.
            EXPECT_FALSE(
                manager.LoadFileCompletelyThreaded(m_Probes.c_str(), nullptr, nullptr, -1, true, &progress));
            manager.AllowIntegrationAndWait();
        });
    const double deadline = GetTimeSinceStartup() + 20.0;
    while (!loader.IsDone() && GetTimeSinceStartup() < deadline)
    {
        const int32_t before = LoadProbe::s_PostLoadCount;
        // With a budget of zero a call still integrates one object if one is ready, so loading
        // moves on, but not a second.
        manager.IntegrateThreadedObjects(0.0f);
        EXPECT_LE(LoadProbe::s_PostLoadCount - before, 1);
        Thread::Sleep(0.001);
    }
    loader.Join();
    EXPECT_EQ(5, LoadProbe::s_PostLoadCount);
    EXPECT_FLOAT_EQ(1.0f, progressValue);

    // IDs start + 2 x local ID, outside the Remapper's maps, not persistent.
    for (int32_t localID = 1; localID <= 5; ++localID)
    {
        LoadProbe* probe = dynamic_cast<LoadProbe*>(FindObjectInInstanceIDMap(start + 2 * localID));
        ASSERT_NE(nullptr, probe) << localID;
        EXPECT_EQ(localID, probe->m_A);
        EXPECT_EQ((Events{"check", "post-load 3"}), probe->events);
        EXPECT_EQ(1, probe->loadingThreadPostLoads);
        EXPECT_FALSE(probe->IsPersistent());
    }
    // Preallocated IDs raise the highest ID without adding entries to the Remapper's maps.
    EXPECT_EQ(mapped, manager.GetRemapper().GetMappedCount());
    EXPECT_EQ(start + 10, manager.GetRemapper().GetHighestInstanceID());
    EXPECT_FALSE(manager.GetRemapper().IsPreallocatedID(start + 2));
}

// Growing the map rebuilds its table, which would make one integration call much slower than the
// others. The test counts the builds to show that the growth is finished by the time the first
// object has been integrated.
TEST_F(ThreadedLoadTest, TheMapMakesRoomForAWholeFileBeforeItsObjectsAreIntegrated)
{
    const std::string many = WriteProbes("many.asset", 40);
    DestroyPersistentManager();
    CreatePathNamePersistentManager();
    PersistentManager& manager = Manager();
    // An erasure, then an insertion into the nearly empty map, shrink it to its least
    // size: the 40 objects need it to grow twice.
    DeleteObject(Load<LoadProbe>(m_Probes, 1));
    DeleteObject(Load<LoadProbe>(m_Probes, 2));
    ASSERT_EQ(32u, GetInstanceIDMapBucketCount());
    LoadProbe::s_PostLoadCount = 0;

    Worker loader(
        [&]
        {
            manager.LoadFileCompletelyThreaded(many.c_str(), nullptr, nullptr, -1, true, nullptr);
            manager.AllowIntegrationAndWait();
        });
    bool integrating = false;
    const double deadline = GetTimeSinceStartup() + 20.0;
    while (!loader.IsDone() && GetTimeSinceStartup() < deadline)
    {
        const int32_t before = LoadProbe::s_PostLoadCount;
        const uint32_t builds = GetInstanceIDMapTableBuilds();
        manager.IntegrateThreadedObjects(0.0f);
        EXPECT_LE(LoadProbe::s_PostLoadCount - before, 1);
        // The flag is set after this check, so the calls up to and including the one that
        // integrates the first object may still build tables; later ones may not.
        if (integrating)
        {
            EXPECT_EQ(builds, GetInstanceIDMapTableBuilds()) << "after " << before << " objects";
        }
        integrating = LoadProbe::s_PostLoadCount > 0;
        Thread::Sleep(0.001);
    }
    loader.Join();
    EXPECT_EQ(40, LoadProbe::s_PostLoadCount);
    // From 32 buckets, growing twice gives 64 and then 128.
    EXPECT_EQ(128u, GetInstanceIDMapBucketCount());
}

// Loaded objects wait in the manager's records until they are handed over. Until then they can be
// found there but not in the map of live objects.
TEST_F(ThreadedLoadTest, NothingIsIntegratedBeforeTheHandOver)
{
    PersistentManager& manager = Manager();
    int32_t instanceIDs[3] = {};
    const int32_t localIDs[3] = {1, 3, 5};
    EXPECT_FALSE(
        manager.LoadFileCompletelyThreaded(m_Probes.c_str(), localIDs, instanceIDs, 3, false, nullptr));
    EXPECT_EQ(ID(m_Probes, 3), instanceIDs[1]);
    EXPECT_TRUE(manager.HasObjectsToIntegrate());

    // The budget is ample, so what holds the objects back is the missing hand-over.
    manager.IntegrateThreadedObjects(10.0f);
    EXPECT_EQ(0, LoadProbe::s_PostLoadCount);
    EXPECT_NE(nullptr, manager.FindThreadLoadedObject(instanceIDs[0]));
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(instanceIDs[0]));

    // Integrates without a hand-over, which also lets a single thread load and integrate.
    manager.IntegrateAllThreadedObjects();
    EXPECT_FALSE(manager.HasObjectsToIntegrate());
    for (const int32_t instanceID : instanceIDs)
    {
        LoadProbe* probe = dynamic_cast<LoadProbe*>(FindObjectInInstanceIDMap(instanceID));
        ASSERT_NE(nullptr, probe);
        EXPECT_EQ((Events{"check", "post-load 3"}), probe->events);
        EXPECT_TRUE(probe->IsPersistent());
    }
    // A file that does not open gives up with true.
    EXPECT_TRUE(manager.LoadFileCompletelyThreaded(m_Folder.Child("none.asset").c_str(), nullptr, nullptr, -1,
                                                   false, nullptr));
}

// Three threads take part: the loader is held inside the post-load of probe 2, a second worker
// hands over, and the main thread integrates. Records are taken in order, so the unfinished second
// one also holds back those behind it.
TEST_F(ThreadedLoadTest, AnUnfinishedRecordStallsIntegration)
{
    PersistentManager& manager = Manager();
    Signal reached;
    Signal release;
    LoadProbe::s_OnLoadingThreadPostLoad = [&](LoadProbe& probe)
    {
        if (probe.m_A == 2)
        {
            reached.Raise();
            release.Wait();
        }
    };
    Worker loader(
        [&] { manager.LoadFileCompletelyThreaded(m_Probes.c_str(), nullptr, nullptr, -1, false, nullptr); });
    // From here on probe 1 is finished and probe 2 is held, whatever the timing of the threads.
    reached.Wait();
    // The loader is stuck and the hand-over blocks, so it needs a thread of its own.
    Worker handOver([&] { manager.AllowIntegrationAndWait(); });
    // Integration does nothing before it is allowed, so the checks below wait for that.
    while (!manager.IsIntegrationAllowed())
        Thread::Sleep(0.001);

    {
        LogCapture log;
        // The first record is taken; the second is still in its loading-thread post-load.
        while (LoadProbe::s_PostLoadCount == 0)
            manager.IntegrateThreadedObjects(10.0f);
        manager.IntegrateThreadedObjects(10.0f);
        EXPECT_EQ(1, LoadProbe::s_PostLoadCount);
        // At least one message, not exactly one, because the number of calls that meet the stalled
        // record depends on timing.
        EXPECT_LE(1, log.Count("Stalling Integration because ThreadAwake for object is not completed"));
    }
    // The stalled record stays first, still without its object.
    EXPECT_TRUE(manager.HasObjectsToIntegrate());

    release.Raise();
    loader.Join();
    // The hand-over returns once the records are integrated, so the main thread has to keep
    // integrating until then.
    while (!handOver.IsDone())
    {
        manager.IntegrateThreadedObjects(10.0f);
        Thread::Sleep(0.001);
    }
    handOver.Join();
    EXPECT_EQ(5, LoadProbe::s_PostLoadCount);
    LoadProbe::s_OnLoadingThreadPostLoad = nullptr;
}

// The hook asks for the same instance ID while its record is still in the loading-thread
// post-load. LoadObject has to log an error and return null, because reading the object again
// would leave two objects with one ID.
TEST_F(ThreadedLoadTest, LoadObjectNeverMakesASecondObjectForARecordBeingRead)
{
    PersistentManager& manager = Manager();
    const int32_t instanceID = ID(m_Probes, 2);
    bool asked = false;
    Object* seen = nullptr;
    LoadProbe::s_OnLoadingThreadPostLoad = [&](LoadProbe& probe)
    {
        asked = true;
        seen = manager.LoadObject(probe.GetInstanceID());
    };
    LogCapture log;
    const int32_t localID = 2;
    int32_t loadedID = 0;
    manager.LoadFileCompletelyThreaded(m_Probes.c_str(), &localID, &loadedID, 1, false, nullptr);
    // The hook refers to locals of this test, so it is cleared before they go away.
    LoadProbe::s_OnLoadingThreadPostLoad = nullptr;
    EXPECT_TRUE(asked);
    EXPECT_EQ(nullptr, seen);
    EXPECT_EQ(
        Strings{"Internal thread activation error. Activating object that has not been fully thread loaded."},
        log.Texts());

    manager.IntegrateAllThreadedObjects();
    dynamic_array<Object*> probes(kMemTempAlloc);
    EXPECT_EQ(1, FindAllDerivedObjects(ClassID::Material, &probes, false));
    EXPECT_EQ(instanceID, probes[0]->GetInstanceID());
}

// Of the six entries just one causes a load: 0 is no object, the first probe is already live,
// 999990 is unknown, the second probe appears twice, and the last entry's file does not exist.
TEST_F(ThreadedLoadTest, BatchLoadsSkipWhatNeedsNoLoad)
{
    PersistentManager& manager = Manager();
    ASSERT_NE(nullptr, Load<LoadProbe>(m_Probes, 1));
    const int32_t first = ID(m_Probes, 1);
    const int32_t second = ID(m_Probes, 2);
    const int32_t ids[] = {0, first, second, 999990, second, ID(m_Folder.Child("none.asset"), 1)};
    std::atomic<float> progressValue{0.0f};
    LoadProgress progress;
    progress.progress = &progressValue;
    // The total counts entries, not loads, so skipped ones must advance the progress too for it to
    // reach 1.
    progress.total = 6.0f;
    manager.LoadObjectsThreaded(ids, 6, &progress);
    EXPECT_FLOAT_EQ(1.0f, progressValue);
    EXPECT_EQ(nullptr, manager.FindThreadLoadedObject(first));
    ASSERT_NE(nullptr, manager.FindThreadLoadedObject(second));

    manager.IntegrateAllThreadedObjects();
    dynamic_array<Object*> probes(kMemTempAlloc);
    // The probe that was live before and the one loaded now; the repeated ID made no third.
    EXPECT_EQ(2, FindAllDerivedObjects(ClassID::Material, &probes, false));
}

// Dereferencing on a worker thread loads the object but leaves it in the manager's records. The
// next request on the main thread finishes that same object instead of reading it again.
TEST_F(ThreadedLoadTest, AReferenceDereferencedOnTheLoadingThreadIsTakenByLoadObject)
{
    PersistentManager& manager = Manager();
    const int32_t instanceID = ID(m_Probes, 4);
    Object* loaded = nullptr;
    Worker loader([&] { loaded = InstanceIDToObjectThreadSafe(instanceID); });
    // The join also makes the worker's write to loaded visible here.
    loader.Join();
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(loaded, manager.FindThreadLoadedObject(instanceID));
    EXPECT_TRUE(manager.IsObjectAvailable(instanceID));

    LoadProbe* probe = dynamic_cast<LoadProbe*>(InstanceIDToObject(instanceID));
    EXPECT_EQ(loaded, probe);
    ASSERT_NE(nullptr, probe);
    // Mode 3 is what integrated objects get, not the mode 1 of a load on demand, although a plain
    // request finished this one.
    EXPECT_EQ((Events{"check", "post-load 3"}), probe->events);
    // Taking the object also removed its record, so a later integration cannot process it twice.
    EXPECT_FALSE(manager.HasObjectsToIntegrate());
}
