// Coroutines of script behaviours: where each yielded value resumes in the frame, chains of
// coroutines, stopping, and the records' lifetime. The probes log their steps; FrameMarks
// logs the frame's update passes (F, U, L) around them.

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Scripting/ScriptClasses/Coroutine.h"
#include "Runtime/Scripting/ScriptClasses/Testing/ScriptTestHarness.h"
#include "Runtime/Serialize/AsyncOperation.h"

using namespace scripttest;

namespace
{
struct CoroutineScene
{
    CoroutineScene()
    {
        StartScriptRuntime();
        gameObject = &scene.CreateGameObject("A");
        AddScript(scene, *gameObject, CreateScript("FrameMarks"));
        probe = &AddScript(scene, *gameObject, CreateScript("CoroutineProbe"));
        ClearEvents();
    }

    // The log of the next frame.
    std::string Frame()
    {
        ClearEvents();
        RunFrame();
        return Events();
    }

    std::string Call(const char* method)
    {
        ClearEvents();
        EXPECT_TRUE(probe->CallMethodByName(method)) << method;
        return Events();
    }

    SceneBuilder scene;
    GameObject* gameObject = nullptr;
    MonoBehaviour* probe = nullptr;
};

bool StaticBool(const char* className, const char* method)
{
    return ScriptingBooleanObjectIsTrue(CallStatic(className, method));
}

class FakeOperation : public AsyncOperation
{
public:
    bool IsDone() const override { return done; }
    float GetProgress() const override { return done ? 1.0f : 0.0f; }
    bool done = false;
};
} // namespace

TEST(Coroutines, EachYieldResumesAtItsPointOfTheFrame)
{
    CoroutineScene test;
    EXPECT_EQ(test.Call("StartWaits"), "w0");
    EXPECT_EQ(GetLiveCoroutineCount(), 1);
    // At 10 frames per second: null at the next frame's update point, the fixed update after
    // the next fixed step, the end of frame after rendering, 0.25 s after 0.2 s at 0.5 s.
    EXPECT_EQ(test.Frame(), "F|U|null|L");
    EXPECT_EQ(test.Frame(), "F|fixed|U|L|end");
    EXPECT_EQ(test.Frame(), "F|U|L");
    EXPECT_EQ(test.Frame(), "F|U|L");
    EXPECT_EQ(test.Frame(), "F|U|seconds|L");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST(Coroutines, AFinishedCoroutineResumesItsYielderInTheSameFrame)
{
    CoroutineScene test;
    EXPECT_EQ(test.Call("StartParent"), "parent0|child0");
    EXPECT_EQ(test.Frame(), "F|U|child1|parent1|L");
    EXPECT_EQ(test.Call("StartYieldsFinished"), "");
    EXPECT_EQ(test.Frame(), "F|U|before|after|L");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST(Coroutines, ASecondWaiterIsRefusedAndNeverResumed)
{
    CoroutineScene test;
    LogCapture log;
    EXPECT_EQ(test.Call("StartTwoWaiters"), "t0|x0|y0");
    EXPECT_EQ(
        log.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                  "can wait for another coroutine!"),
        1);
    EXPECT_EQ(test.Frame(), "F|U|t1|L");
    EXPECT_EQ(test.Frame(), "F|U|t2|x1|L");
    EXPECT_EQ(test.Frame(), "F|U|L");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST(Coroutines, AnOperationYieldedTwiceIsRefusedAndTheSecondResumesNextFrame)
{
    CoroutineScene test;
    FakeOperation* operation = new FakeOperation;
    ScriptingObjectPtr managed = NewScriptingObject(GetScriptingManager().GetCommonClasses().asyncOperation);
    *reinterpret_cast<AsyncOperation**>(reinterpret_cast<char*>(managed) +
                                        g_ScriptingLayout.objectHeaderSize) = operation;
    LogCapture log;
    ClearEvents();
    test.probe->CallMethodOrCoroutine(test.probe->FindMethodByName("StartTwoOperations"), managed);
    EXPECT_EQ(Events(), "p0|q0");
    EXPECT_TRUE(log.Has("This asynchronous operation is already being yielded from another coroutine. An "
                        "asynchronous operation can only be yielded once."));
    EXPECT_EQ(operation->GetReferenceCount(), 2);
    EXPECT_EQ(test.Frame(), "F|U|q1|L");
    EXPECT_EQ(test.Frame(), "F|U|L");
    operation->done = true;
    ClearEvents();
    operation->InvokeCompletionCallback();
    EXPECT_EQ(Events(), "p1");
    EXPECT_EQ(operation->GetReferenceCount(), 1);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    operation->Release();
}

TEST(Coroutines, StoppingEndsCoroutinesAndFreesTheirRecords)
{
    CoroutineScene test;
    // Ended in its first step: no handle, no record.
    EXPECT_EQ(test.Call("StartEndsAtOnce"), "once");
    EXPECT_TRUE(StaticBool("CoroutineProbe", "HandleIsNull"));
    // Stopped inside its own step: Current is not looked at.
    EXPECT_EQ(test.Call("StartStopsItself"), "stopping");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    // By name: every coroutine of that name waiting on a resumption ends.
    EXPECT_EQ(test.Call("StartNamedTwice"), "a0|b0");
    EXPECT_EQ(GetLiveCoroutineCount(), 2);
    test.Call("StopNamed");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    // By enumerator.
    EXPECT_EQ(test.Call("StartByEnumeratorAndStop"), "e0");
    EXPECT_EQ(test.Frame(), "F|U|L");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);

    test.Call("StartWaits");
    test.Call("StartParent");
    test.probe->StopAllCoroutines();
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    test.Call("StartTwoWaiters");
    test.Call("StartWaits");
    DestroyGameObjectImmediate(*test.gameObject);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    EXPECT_EQ(test.Frame(), "");
}

TEST(Coroutines, RefusedStartsLogWhy)
{
    CoroutineScene test;
    LogCapture log;
    test.Call("StartMissing");
    EXPECT_TRUE(log.Has("Coroutine 'NoSuchMethod' couldn't be started!"));
    EXPECT_TRUE(StaticBool("CoroutineProbe", "HandleIsNull"));
    test.Call("StartNullRoutine");
    EXPECT_EQ(ToStd(CallStatic("CoroutineProbe", "Error")), "(null)");

    test.gameObject->Deactivate();
    EXPECT_EQ(test.Call("StartNamedTwice"), "");
    EXPECT_EQ(log.Count("Coroutine 'Named' couldn't be started because the the game object 'A' is inactive!"),
              2);
    EXPECT_EQ(test.Call("StartWaits"), "");
    EXPECT_TRUE(log.Has("Coroutine couldn't be started because the the game object 'A' is inactive!"));
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

TEST(Coroutines, AHandleFinalisedEarlyLeavesTheCoroutineRunning)
{
    CoroutineScene test;
    EXPECT_EQ(test.Call("StartKeptHandle"), "k0");
    test.Call("DropHandle");
    // The finalizer thread only queues the record; the frame lets go of it.
    CallStatic("CoroutineProbe", "Collect");
    EXPECT_EQ(test.Frame(), "F|U|k1|L");
    EXPECT_EQ(GetLiveCoroutineCount(), 1);
    EXPECT_EQ(test.Frame(), "F|U|k2|L");
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    CallStatic("CoroutineProbe", "Collect");
    FreeCoroutinesReleasedByScript();
}

// The first start makes the spares of the starts between the first collections: the next four
// hundred starts, none collected yet, make no record (the delayed calls they wait in may grow).
TEST(Coroutines, TheFirstStartsBeforeAnyCollectionTakeSpareRecords)
{
    CoroutineScene test;
    EXPECT_TRUE(test.probe->CallMethodByName("StartLingerers"));
    struct RecordCount final : LabelledAllocationObserver
    {
        int records = 0;
        void OnAllocated(void*, size_t, MemoryLabel label) override { records += label == kMemScriptManager; }
    } count;
    SetLabelledAllocationObserver(&count);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(test.probe->CallMethodByName("StartLingerers"));
    SetLabelledAllocationObserver(nullptr);
    EXPECT_EQ(count.records, 0);
    EXPECT_EQ(GetLiveCoroutineCount(), 500);
    RunFrame();
    RunFrame();
    CallStatic("CoroutineProbe", "Collect");
    FreeCoroutinesReleasedByScript();
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}

// Every started coroutine's record is held by its Coroutine object until the collector
// finalises that; the records then come back, however many started between two collections,
// and serve the next starts without asking for memory.
TEST(Coroutines, RecordsLetGoByTheCollectorServeTheNextStarts)
{
    CoroutineScene test;
    const auto startAndCollect = [&](int hundreds)
    {
        for (int i = 0; i < hundreds; ++i)
            EXPECT_TRUE(test.probe->CallMethodByName("StartLingerers"));
        RunFrame();
        RunFrame();
        CallStatic("CoroutineProbe", "Collect");
        FreeCoroutinesReleasedByScript();
    };
    startAndCollect(3);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
    const uint64_t before = GetLabelledAllocationCount();
    EXPECT_TRUE(test.probe->CallMethodByName("StartLingerers"));
    EXPECT_EQ(GetLabelledAllocationCount(), before);
    EXPECT_EQ(GetLiveCoroutineCount(), 100);
    startAndCollect(0);
    EXPECT_EQ(GetLiveCoroutineCount(), 0);
}
