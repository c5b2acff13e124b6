/*
 * Follows objects through event callbacks, deletion, detaching from a file and unbinding from a
 * script wrapper. Callbacks and hooks append to static logs, and the tests compare the exact order
 * of the entries. Deletion tells the file first, then runs the callbacks, then takes the object
 * out of the instance ID map, and finally runs the destructor. The two probe structs replace
 * engine hooks while they are alive, so a test creates its probe before it touches an object.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/PersistentManagerHooks.h"
#include "Runtime/Core/Objects/ScriptingObjectHooks.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"

namespace
{
// Not cleared between tests. Deleting an object with tracing callbacks also writes here, so a test
// that reads the log clears it first.
std::vector<std::string> g_Trace;

void Trace(const std::string& text)
{
    g_Trace.push_back(text);
}

// Records its user data (a name) and whether the object was still in the map.
void TracingCallback(void* userData, Object* object, int32_t eventCode)
{
    // Compares pointers, so another object registered under the same ID would not count.
    const bool inMap = FindObjectInInstanceIDMap(object->GetInstanceID()) == object;
    Trace(std::string(static_cast<const char*>(userData)) + ":" + std::to_string(eventCode) +
          (inMap ? ":in map" : ":gone"));
}

// Removes its own entry while the callbacks are still being walked. InvokeEventCallbacks must
// therefore not depend on the current entry once the callback has returned.
void SelfRemovingCallback(void* userData, Object* object, int32_t eventCode)
{
    TracingCallback(userData, object, eventCode);
    object->RemoveEventCallback(&SelfRemovingCallback, userData);
}

// Callbacks are matched by function and user data pointer, so these arrays serve as identities as
// well as text. They are writable arrays because user data is a plain void pointer, and being
// global they outlive the objects that refer to them.
char kFirst[] = "first";
char kSecond[] = "second";
char kThird[] = "third";

// Callbacks added as first, second, third run as third, second, first. The second removes itself
// in the first round, yet the older one after it still runs. The next round shows just the other
// two.
TEST(ObjectEvents, NewestCallbackRunsFirstAndASelfRemovingOneDoesNotBreakTheWalk)
{
    g_Trace.clear();
    TestObject* object = TestObject::Create();
    object->AddEventCallback(&TracingCallback, kFirst);
    object->AddEventCallback(&SelfRemovingCallback, kSecond);
    object->AddEventCallback(&TracingCallback, kThird);

    object->InvokeEventCallbacks(kEventRendererBecameVisible);
    EXPECT_EQ((std::vector<std::string>{"third:0:in map", "second:0:in map", "first:0:in map"}), g_Trace);
    EXPECT_FALSE(object->HasEventCallback(&SelfRemovingCallback, kSecond));
    EXPECT_TRUE(object->HasEventCallback(&TracingCallback, kFirst));
    EXPECT_TRUE(object->HasEventCallback(&TracingCallback, kThird));

    g_Trace.clear();
    object->InvokeEventCallbacks(kEventAnimator);
    EXPECT_EQ((std::vector<std::string>{"third:3:in map", "first:3:in map"}), g_Trace);
    DeleteObject(object);
}

// The two mismatched calls each share one half of the pair and remove nothing. The same pair was
// added twice, so it takes two matching calls until HasEventCallback returns false.
TEST(ObjectEvents, RemoveTakesTheFirstExactPairOnly)
{
    TestObject* object = TestObject::Create();
    object->AddEventCallback(&TracingCallback, kFirst);
    object->AddEventCallback(&TracingCallback, kFirst);
    object->RemoveEventCallback(&TracingCallback, kSecond);
    object->RemoveEventCallback(&SelfRemovingCallback, kFirst);
    object->RemoveEventCallback(&TracingCallback, kFirst);
    EXPECT_TRUE(object->HasEventCallback(&TracingCallback, kFirst));
    object->RemoveEventCallback(&TracingCallback, kFirst);
    EXPECT_FALSE(object->HasEventCallback(&TracingCallback, kFirst));
    DeleteObject(object);
}

TEST(ObjectDeletion, CallbacksRunBeforeTheObjectLeavesTheMapAndTheDestructorAfter)
{
    g_Trace.clear();
    TestObject* object = TestObject::Create();
    const int32_t instanceID = object->GetInstanceID();
    object->AddEventCallback(&TracingCallback, kFirst);
    object->AddEventCallback(&TracingCallback, kSecond);
    // The ID is captured by value because the object no longer has it at this point: GetInstanceID
    // returns 0 in the destructor.
    object->onDestroy = [instanceID](TestObject& destroyed)
    {
        Trace("destructor: id " + std::to_string(destroyed.GetInstanceID()) +
              (FindObjectInInstanceIDMap(instanceID) == nullptr ? ", gone" : ", in map"));
    };

    DeleteObject(object);
    // Event 2 is what deletion sends. Callbacks can still find the object by its ID, while code
    // running in the destructor can't.
    EXPECT_EQ((std::vector<std::string>{"second:2:in map", "first:2:in map", "destructor: id 0, gone"}),
              g_Trace);
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(instanceID));
}

// There is nothing to compare. The test passes when the four calls return.
TEST(ObjectDeletion, NullIsIgnoredEverywhere)
{
    DeleteObject(nullptr);
    DeleteObjectLocked(nullptr);
    DeleteObjectUnlocked(nullptr);
    DestroyAndFreeObject(nullptr);
}

// Replaces the detach hook and records its arguments and the state of the map during the call. The
// results are static because the hook is a lambda without captures and can't reach the probe
// instance.
struct DetachProbe
{
    static inline std::vector<std::pair<int32_t, bool>> calls;
    static inline bool mapWasFree = false;
    static inline bool objectStillInMap = false;

    DetachProbe()
    {
        // The list outlives the probe, so calls from an earlier test are dropped here.
        calls.clear();
        PersistentManagerHooks& hooks = persistentManager.Entries();
        hooks.detachObjectFromFile = [](int32_t instanceID, bool destroyInFile)
        {
            calls.emplace_back(instanceID, destroyInFile);
            objectStillInMap = FindObjectInInstanceIDMap(instanceID) != nullptr;
            // Another thread can take the map's mutex: it is not held while detaching.
            auto locked = std::async(std::launch::async,
                                     []
                                     {
                                         LockInstanceIDMap();
                                         UnlockInstanceIDMap();
                                     });
            // The helper thread can finish while the hook is running only if the deleting thread
            // doesn't hold the mutex.
            mapWasFree = locked.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        };
    }

    ScopedHookOverride<PersistentManagerHooks> persistentManager;
};

TEST(ObjectDeletion, APersistentObjectIsDetachedFromItsFileOutsideTheLockFirst)
{
    DetachProbe probe;
    // Not marked persistent, so DeleteObject has no file to tell and the hook stays silent.
    TestObject* runtimeObject = TestObject::Create();
    DeleteObject(runtimeObject);
    EXPECT_TRUE(DetachProbe::calls.empty());

    TestObject* loaded = TestObject::MakeUnregistered();
    // The ID is set before the object is added, since the map finds objects by it.
    loaded->SetInstanceID(20002);
    loaded->SetIsPersistent(true);
    AddToInstanceIDMapLocked(loaded);
    DeleteObject(loaded);
    ASSERT_EQ(1u, DetachProbe::calls.size());
    // DeleteObject passes true, so the object's data in the file is destroyed along with it.
    EXPECT_EQ(std::make_pair(20002, true), DetachProbe::calls[0]);
    // Detaching comes before the removal from the map, so the hook can still look the object up.
    EXPECT_TRUE(DetachProbe::objectStillInMap);
    EXPECT_TRUE(DetachProbe::mapWasFree);
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(20002));
}

// The file is told for both IDs, although the first object isn't marked persistent and no object
// exists under 20006. The flag is false, unlike with DeleteObject on a persistent object.
TEST(ObjectDeletion, DeleteObjectWithInstanceIDDetachesWithoutDestroyingInTheFile)
{
    DetachProbe probe;
    TestObject* loaded = TestObject::MakeUnregistered();
    loaded->SetInstanceID(20004);
    AddToInstanceIDMapLocked(loaded);
    DeleteObjectWithInstanceID(20004);
    DeleteObjectWithInstanceID(20006);
    EXPECT_EQ((std::vector<std::pair<int32_t, bool>>{{20004, false}, {20006, false}}), DetachProbe::calls);
    EXPECT_EQ(nullptr, FindObjectInInstanceIDMap(20004));
}

TEST(ObjectDeletion, DestroyImmediateFlagDefaultsToAllowed)
{
    EXPECT_FALSE(GetDisallowDestroyImmediate());
    SetDisallowDestroyImmediate(true);
    EXPECT_TRUE(GetDisallowDestroyImmediate());
    // The flag is global, so the default is put back for the tests that follow.
    SetDisallowDestroyImmediate(false);
}

// Records the calls made to the scripting side when a wrapper is bound or unbound. The list is
// static for the same reason as in DetachProbe.
struct ScriptingProbe
{
    static inline std::vector<std::string> calls;

    ScriptingProbe()
    {
        calls.clear();
        ScriptingObjectHooks& hooks = scripting.Entries();
        hooks.newPinnedGCHandle = [](ScriptingObject*) -> uint32_t
        {
            calls.push_back("pin");
            // Any recognisable value other than 0 would do, as an object without a handle reports
            // 0.
            return 77;
        };
        hooks.freeGCHandle = [](uint32_t handle) { calls.push_back("free " + std::to_string(handle)); };
        hooks.setWrapperNativeObject = [](ScriptingObject*, Object* native)
        { calls.push_back(native == nullptr ? "detach" : "attach"); };
    }

    ScopedHookOverride<ScriptingObjectHooks> scripting;
};

TEST(ObjectScriptingLink, BindingPinsAndUnbindingDetachesThenFrees)
{
    ScriptingProbe probe;
    // Not a real object. The hooks ignore their wrapper argument, and the test just compares the
    // pointer.
    auto* wrapper = reinterpret_cast<ScriptingObject*>(0x1000);
    TestObject* object = TestObject::Create();
    // Unbinding an object that has no wrapper calls no hook.
    object->SetCachedScriptingObject(nullptr);
    EXPECT_TRUE(ScriptingProbe::calls.empty());

    object->SetCachedScriptingObject(wrapper);
    EXPECT_EQ(wrapper, object->GetCachedScriptingObject());
    EXPECT_EQ(77u, object->GetScriptingGCHandle());
    object->SetCachedScriptingObject(nullptr);
    EXPECT_EQ(nullptr, object->GetCachedScriptingObject());
    EXPECT_EQ(0u, object->GetScriptingGCHandle());
    // Binding pins the wrapper but doesn't set its native object, so there is no "attach" entry.
    // Unbinding clears the wrapper's link first and frees the handle last, so the wrapper is still
    // pinned while it is changed.
    EXPECT_EQ((std::vector<std::string>{"pin", "detach", "free 77"}), ScriptingProbe::calls);

    // The destructor unbinds a wrapper that is still bound.
    ScriptingProbe::calls.clear();
    object->SetCachedScriptingObject(wrapper);
    DeleteObject(object);
    EXPECT_EQ((std::vector<std::string>{"pin", "detach", "free 77"}), ScriptingProbe::calls);
}
} // namespace
