#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Internal/InstanceIDMapInternal.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
// Records what the object model asked of the persistent manager.
struct PersistentManagerProbe
{
    // Static, because the hooks are plain function pointers and their lambdas capture nothing.
    static inline int loads = 0;
    static inline int threadedLoads = 0;
    static inline int32_t lastID = 0;
    static inline Object* answer = nullptr;

    PersistentManagerProbe()
    {
        // Statics outlive a probe, so each new one clears what an earlier test left.
        loads = threadedLoads = 0;
        lastID = 0;
        answer = nullptr;
        PersistentManagerHooks& hooks = persistentManager.Entries();
        hooks.loadObject = [](int32_t id)
        {
            ++loads;
            lastID = id;
            return answer;
        };
        hooks.loadObjectOnLoadingThread = [](int32_t id)
        {
            ++threadedLoads;
            lastID = id;
            return answer;
        };
        hooks.isObjectAvailable = [](int32_t id) { return id == 4242; };
        // Simple, distinct arithmetic makes each direction recognisable: ID 12 gives path 120, and
        // path 41 gives ID 42.
        hooks.instanceIDToLocalFileID = [](int32_t id) { return FileIDAndPathID{1, id * 10}; };
        hooks.localFileIDToInstanceID = [](const FileIDAndPathID& reference) { return reference.pathID + 1; };
    }

    // A member, so it is constructed before the constructor body fills its entries and lives as
    // long as the probe.
    ScopedHookOverride<PersistentManagerHooks> persistentManager;
};

TEST(InstanceIDs, RunTimeIDsCountDownByTwoFromMinusTwelve)
{
    const int32_t saved = GetRuntimeInstanceIDCounter();
    // The counter holds the last ID given out, and each allocation steps down by 2 first: -10
    // gives -12, then -14.
    SetRuntimeInstanceIDCounter(-10);
    TestObject* first = TestObject::Create();
    TestObject* second = TestObject::Create();
    EXPECT_EQ(-12, first->GetInstanceID());
    EXPECT_EQ(-14, second->GetInstanceID());
    DeleteObject(first);
    DeleteObject(second);
    SetRuntimeInstanceIDCounter(saved);
}

TEST(InstanceIDs, ReserveLowInstanceIDsMovesOnlyAFreshCounter)
{
    const int32_t saved = GetRuntimeInstanceIDCounter();
    struct Case
    {
        int32_t counter;
        int32_t nextID;
    };
    // A counter above -10000 is moved there, so -10 and -9998 both give -10002 next. One at or
    // below it stays: -20000 gives -20002.
    for (const Case& c : {Case{-10, -10002}, Case{-9998, -10002}, Case{-10000, -10002}, Case{-20000, -20002}})
    {
        SetRuntimeInstanceIDCounter(c.counter);
        ReserveLowInstanceIDs();
        // The unlocked allocator leaves locking to its caller, so the lock is held around it.
        LockInstanceIDMap();
        EXPECT_EQ(c.nextID, AllocateRuntimeInstanceIDUnlocked()) << c.counter;
        UnlockInstanceIDMap();
    }
    SetRuntimeInstanceIDCounter(saved);
}

TEST(InstanceIDs, RegistrationStoresClassIDInTheTopTwelveBits)
{
    TestObject* object = TestObject::Create(ClassID::WheelJoint2D, kMemBaseObject);
    EXPECT_EQ(ClassID::WheelJoint2D, object->GetClassIDFromFlags());
    // Shifting a 32-bit word right by 20 leaves the top twelve bits. The memory label, checked
    // next, must survive storing the class ID.
    EXPECT_EQ(static_cast<uint32_t>(ClassID::WheelJoint2D), object->GetFlags() >> 20);
    EXPECT_EQ(kMemBaseObject, object->GetMemoryLabel());
    EXPECT_EQ(object, FindObjectInInstanceIDMap(object->GetInstanceID()));
    DeleteObject(object);
}

TEST(InstanceIDs, HideFlagsKeepTheirFourBitsOnly)
{
    TestObject* object = TestObject::Create(ClassID::Camera, kMemBaseObject);
    // Sets a flag outside the hide flags, so that the comparison of the other bits has something
    // to lose.
    object->SetIsPersistent(true);
    const uint32_t others = object->GetFlags() & ~Object::kHideFlagsMask;
    // Five bits are passed and the highest is dropped: 0x1f becomes 0xf, stored from bit 15 up.
    object->SetHideFlags(0x1f);
    EXPECT_EQ(0xfu, object->GetHideFlags());
    EXPECT_EQ(0xfu << 15, object->GetFlags() & Object::kHideFlagsMask);
    EXPECT_EQ(others, object->GetFlags() & ~Object::kHideFlagsMask);
    object->SetHideFlags(4);
    EXPECT_EQ(4u, object->GetHideFlags());
    object->SetIsPersistent(false);
    DeleteObject(object);
}

TEST(InstanceIDs, LookupGoesToThePersistentManagerOnlyForAbsentPositiveIDs)
{
    PersistentManagerProbe probe;
    TestObject* live = TestObject::Create();
    // Never registered, so a lookup can return it only through the load hook.
    TestObject loaded(kMemBaseObject);
    PersistentManagerProbe::answer = &loaded;

    struct Case
    {
        int32_t instanceID;
        Object* expected;
        int loads;
    };
    // In turn: the null ID, a live object, an absent negative ID and an absent positive ID. Only
    // the last may reach the hook, and exactly once.
    for (const Case& c : {Case{0, nullptr, 0}, Case{live->GetInstanceID(), live, 0},
                          Case{-123456, nullptr, 0}, Case{5000, &loaded, 1}})
    {
        PersistentManagerProbe::loads = 0;
        EXPECT_EQ(c.expected, InstanceIDToObject(c.instanceID)) << c.instanceID;
        EXPECT_EQ(c.loads, PersistentManagerProbe::loads) << c.instanceID;
    }
    EXPECT_EQ(5000, PersistentManagerProbe::lastID);
    // The probe's answer is still the loaded object, so null shows that a negative ID does not get
    // it.
    EXPECT_EQ(nullptr, LoadObjectForInstanceID(-4));
    DeleteObject(live);
}

TEST(InstanceIDs, WithoutAPersistentManagerAbsentIDsGiveNull)
{
    EXPECT_EQ(nullptr, InstanceIDToObject(5000));
    EXPECT_FALSE(IsObjectAvailable(4242));
    // Starts non-zero, as does the instance ID below, so the zeros checked afterwards must have
    // been written by the calls.
    FileIDAndPathID reference{7, 7};
    InstanceIDToFileIDAndPathID(-12, reference);
    EXPECT_EQ(0, reference.fileID);
    EXPECT_EQ(0, reference.pathID);
    int32_t instanceID = 99;
    FileIDAndPathIDToInstanceID(FileIDAndPathID{1, 2}, instanceID);
    EXPECT_EQ(0, instanceID);
}

TEST(InstanceIDs, ReferenceConversionsAndAvailabilityForwardToThePersistentManager)
{
    PersistentManagerProbe probe;
    TestObject* live = TestObject::Create();
    // The hook knows only 4242, so a live object counts as available through the map.
    EXPECT_TRUE(IsObjectAvailable(live->GetInstanceID()));
    EXPECT_TRUE(IsObjectAvailable(4242));
    EXPECT_FALSE(IsObjectAvailable(4244));

    FileIDAndPathID reference;
    InstanceIDToFileIDAndPathID(12, reference);
    EXPECT_EQ(1, reference.fileID);
    EXPECT_EQ(120, reference.pathID);
    int32_t instanceID = 0;
    FileIDAndPathIDToInstanceID(FileIDAndPathID{0, 41}, instanceID);
    EXPECT_EQ(42, instanceID);
    DeleteObject(live);
}

TEST(InstanceIDs, OffTheMainThreadLookupsLockAndUseTheLoadingThreadLoad)
{
    PersistentManagerProbe probe;
    TestObject* live = TestObject::Create();
    const int32_t liveID = live->GetInstanceID();
    Object* foundLive = nullptr;
    // A non-null marker that is never dereferenced: null afterwards proves that the thread stored
    // its result.
    Object* foundAbsent = reinterpret_cast<Object*>(1);
    std::thread(
        [&]
        {
            foundLive = InstanceIDToObjectThreadSafe(liveID);
            foundAbsent = InstanceIDToObjectThreadSafe(6000);
        })
        .join();
    // The join orders the thread's writes before these reads, so the plain locals and counters
    // need no atomics.
    EXPECT_EQ(live, foundLive);
    EXPECT_EQ(nullptr, foundAbsent);
    EXPECT_EQ(1, PersistentManagerProbe::threadedLoads);
    EXPECT_EQ(0, PersistentManagerProbe::loads);
    EXPECT_EQ(6000, PersistentManagerProbe::lastID);
    DeleteObject(live);
}

TEST(InstanceIDs, ClearLoadedInstanceIDsZeroesOnlyIDsInMemory)
{
    TestObject* live = TestObject::Create();
    int32_t ids[] = {live->GetInstanceID(), 8000, -8000, 0};
    // ClearLoadedInstanceIDs is called with the map lock held. Of these IDs only the live object's
    // is in memory, so 8000 and -8000 must come back unchanged.
    LockInstanceIDMap();
    ClearLoadedInstanceIDs(ids, 4);
    UnlockInstanceIDMap();
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(8000, ids[1]);
    EXPECT_EQ(-8000, ids[2]);
    DeleteObject(live);
}

TEST(InstanceIDs, ADuplicateInsertKeepsTheFirstObjectAndItsEntry)
{
    LogCapture capture;
    TestObject* first = TestObject::Create();
    TestObject* duplicate = TestObject::MakeUnregistered();
    // Made unregistered and then given the taken ID, so the clash arises only in the insertion
    // that follows.
    duplicate->SetInstanceID(first->GetInstanceID());
    AddToInstanceIDMapLocked(duplicate);

    EXPECT_EQ(std::vector<std::string>{"Instance ID " + std::to_string(first->GetInstanceID()) +
                                       " is already in use by another object; the new object is not "
                                       "registered."},
              capture.Texts());
    EXPECT_EQ(first, FindObjectInInstanceIDMap(first->GetInstanceID()));
    // Destroying the refused duplicate must not take the first object's entry with it.
    DeleteObject(duplicate);
    EXPECT_EQ(first, FindObjectInInstanceIDMap(first->GetInstanceID()));
    // Inserting the same object again is no duplicate.
    AddToInstanceIDMapLocked(first);
    // Still the one message from the refused duplicate.
    EXPECT_EQ(1u, capture.Texts().size());
    DeleteObject(first);
}
} // namespace
