#pragma once

// The native record of one running coroutine: a script enumerator that the engine steps
// (MoveNext, then Current) and whose yielded value decides when it is stepped next. A
// record belongs to one script behaviour's list while it runs.
//
// Reference counting: every party that will later resume or end the coroutine holds one
// reference: a queued delayed call (its cleanup releases), the awaited coroutine's waiter
// link, an asynchronous operation's completion callback, and the engine while a step runs.
// The owner's list holds none. At 0 the record is done; it is deleted then unless a managed
// Coroutine object still refers to it, which deletes it when finalised.
//
// Main thread only, except the finalizer of the managed Coroutine (the runtime's finalizer
// thread), which only queues the record it held.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Mono/ScriptingTypes.h"

class AsyncOperation;
class MonoBehaviour;
class Object;

struct Coroutine
{
    // Creates a record of one reference for the enumerator, owned by the behaviour; null
    // (logged) when the enumerator's class has no MoveNext or Current.
    static Coroutine* Create(MonoBehaviour& owner, ScriptingObjectPtr enumerator, ScriptingMethodPtr method);

    // One step: MoveNext, then Current is processed; a finished coroutine resumes its
    // waiter within the same call.
    void Run();
    // Detaches the record from its owner and drops the reference of a coroutine or
    // operation wait (a queued call's reference goes with the call).
    void Stop();
    bool MatchesMethodName(const char* name) const;

    // The delayed-call and completion callback: one step when object is the owner.
    static void ResumeFromDelayedCall(Object* object, void* record);
    // Drops one reference; the cleanup of every call and completion callback queued here.
    static void Release(void* record);
    // The managed Coroutine object of this record let go of it.
    static void FreeRecord(Coroutine* record);

    ListNode<Coroutine> listNode{this};
    ScriptingObjectPtr enumerator = nullptr;
    // Keeps the enumerator alive and in place while the record exists.
    ScriptingGCHandle enumeratorHandle = 0;
    // The script method that made the enumerator; null when started from an enumerator.
    ScriptingMethodPtr method = nullptr;
    ScriptingMethodPtr moveNext = nullptr;
    ScriptingMethodPtr current = nullptr;
    // Null once stopped.
    MonoBehaviour* owner = nullptr;
    int32_t refCount = 1;
    // Set while a managed Coroutine object refers to the record.
    bool heldByScript = false;
    bool done = false;
    // The one coroutine waiting for this one to end.
    Coroutine* waiter = nullptr;
    Coroutine* waitingFor = nullptr;
    // Counted while held.
    AsyncOperation* asyncOperation = nullptr;

private:
    // False when MoveNext threw or returned false.
    bool InvokeMoveNext(bool& threw);
    void ProcessCurrent();
    void ProcessYieldValue(ScriptingObjectPtr yielded);
    void WaitForDelayedCall(float delay, int32_t mode);
    // The completion callback of a yielded operation: lets go of it, then resumes.
    static void ResumeFromOperation(Object* object, void* record);
    void DropAsyncOperation();
};

// The managed Coroutine object for a record (null for null); the record is then held by
// script.
ScriptingObjectPtr WrapCoroutine(Coroutine* record);

// The per-frame check of a yielded download: how a download resumes the coroutine that
// yields it. The download classes install it; an empty entry answers false.
struct CoroutineDownloadHooks
{
    // Makes the download resume the record through Coroutine::ResumeFromDelayedCall with
    // the owner once it is done and release it afterwards (the record's reference is
    // passed on). False when the download's native object is gone; the coroutine then ends.
    bool (*waitForDownload)(ScriptingObjectPtr download, Coroutine* record) = nullptr;
    // The callback of the per-frame check the wait queues as a delayed call on the owner,
    // so that stopping every coroutine cancels it too; may be null.
    void (*downloadCheckCallback)(Object* object, void* userData) = nullptr;
};

// Frees the records whose managed objects the finalizer let go of; the main thread runs
// it once per frame (a per-frame delayed call queued with the first wrapped record) and
// before the script classes stop.
void FreeCoroutinesReleasedByScript();

// The records of coroutines that have not ended (done records kept for a managed Coroutine
// object are not counted).
int32_t GetLiveCoroutineCount();

// The internal calls of VexelEngine.Coroutine.
void AddCoroutineInternalCalls();
