#include "Runtime/Scripting/ScriptClasses/Coroutine.h"

#include <cstring>
#include <mutex>
#include <new>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"
#include "Runtime/Serialize/AsyncOperation.h"

namespace
{
constexpr int32_t kNextFrameUpdate =
    DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame;

// The first instance field of a managed object, right after its header: the record of a
// Coroutine, the seconds of a WaitForSeconds, the native operation of an AsyncOperation.
template <class T> T& FirstField(ScriptingObjectPtr object)
{
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + g_ScriptingLayout.objectHeaderSize);
}

bool IsInstanceOf(ScriptingObjectPtr object, ScriptingClassPtr klass)
{
    return klass != nullptr && ScriptingClassIsSubclassOf(ScriptingClassFromObject(object), klass);
}

void DeleteRecord(Coroutine* record);

// A plain log message with the object as context.
#define LogPlainObject(message, instanceID)                                                                  \
    DebugStringToFile(message, 0, __FILE__, __LINE__, kLogLog, (instanceID), 0)

// Records whose managed objects were finalised, waiting for the main thread. The finalizer
// thread only appends; everything else about a record stays on the main thread.
std::mutex g_ReleasedMutex;
dynamic_array<Coroutine*>* g_Released = nullptr; // guarded by g_ReleasedMutex
// Main thread: whether the per-frame call that frees them is queued.
bool g_ReleaseCallQueued = false;
// Main thread: records not done yet.
int32_t g_LiveRecordCount = 0;

// Main thread: the storage of finished records, linked through their first word, taken again
// by the next coroutines started (scripts start a few every frame). A record held by its
// managed Coroutine object comes back only when the collector finalises that object, so the
// spares must cover every record started between two collections: the limit is generous.
struct SpareRecord
{
    SpareRecord* next;
};
static_assert(sizeof(SpareRecord) <= sizeof(Coroutine) && alignof(SpareRecord) <= alignof(Coroutine));
constexpr int32_t kSpareRecordLimit = 4096;
SpareRecord* g_SpareRecords = nullptr;
int32_t g_SpareRecordCount = 0;

// Made at the first start (about 230 KB): the records a game's frames start before and between
// the first collections (the game's battle starts about 2,000 by then), so that steady frames
// take spares while the collections bring the records back.
constexpr int32_t kFirstSpareRecords = 2048;
bool g_FirstSparesMade = false;

Coroutine* NewRecord()
{
    if (!g_FirstSparesMade)
    {
        g_FirstSparesMade = true;
        for (int32_t i = 0; i < kFirstSpareRecords; ++i)
            DeleteRecord(VEXEL_NEW(Coroutine, kMemScriptManager));
    }
    SpareRecord* spare = g_SpareRecords;
    if (spare == nullptr)
        return VEXEL_NEW(Coroutine, kMemScriptManager);
    g_SpareRecords = spare->next;
    --g_SpareRecordCount;
    return new (static_cast<void*>(spare)) Coroutine();
}

void FreeReleasedCall(Object*, void*)
{
    FreeCoroutinesReleasedByScript();
}

void EnsureReleaseCallQueued()
{
    if (g_ReleaseCallQueued)
        return;
    DelayedCallManager* manager = FindDelayedCallManager();
    if (manager == nullptr)
        return;
    // Once per frame after input, for no object; its cleanup runs when the manager clears.
    g_ReleaseCallQueued = manager->CallDelayed(
        &FreeReleasedCall, 0, 0.0f, &g_ReleaseCallQueued, -1.0f,
        [](void* flag) { *static_cast<bool*>(flag) = false; },
        DelayedCallManager::kRunStartupFrame | DelayedCallManager::kWaitForNextFrame);
}
} // namespace

Coroutine* Coroutine::Create(MonoBehaviour& owner, ScriptingObjectPtr enumerator, ScriptingMethodPtr method)
{
    ScriptingManager& manager = GetScriptingManager();
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    ScriptingMethodRegistry& registry = manager.GetMethodRegistry();
    ScriptingMethodPtr moveNext =
        common.iEnumeratorMoveNext != nullptr
            ? ScriptingObjectGetVirtualMethod(enumerator, common.iEnumeratorMoveNext, registry)
            : nullptr;
    ScriptingMethodPtr current =
        common.iEnumeratorGetCurrent != nullptr
            ? ScriptingObjectGetVirtualMethod(enumerator, common.iEnumeratorGetCurrent, registry)
            : nullptr;
    if (moveNext == nullptr || current == nullptr)
    {
        if (method != nullptr)
            LogPlainObject(Format("Coroutine '%s' couldn't be started!", ScriptingMethodGetName(method)),
                           owner.GetInstanceID());
        else
            LogPlainObject("Coroutine couldn't be started!", owner.GetInstanceID());
        return nullptr;
    }
    Coroutine* record = NewRecord();
    record->enumerator = enumerator;
    record->enumeratorHandle = NewScriptingGCHandlePinned(enumerator);
    record->method = method;
    record->moveNext = moveNext;
    record->current = current;
    record->owner = &owner;
    ++g_LiveRecordCount;
    return record;
}

namespace
{
void DeleteRecord(Coroutine* record)
{
    if (g_SpareRecordCount == kSpareRecordLimit)
    {
        VEXEL_DELETE(record, kMemScriptManager);
        return;
    }
    record->~Coroutine();
    g_SpareRecords = new (static_cast<void*>(record)) SpareRecord{g_SpareRecords};
    ++g_SpareRecordCount;
}
} // namespace

bool Coroutine::InvokeMoveNext(bool& threw)
{
    ScriptingInvocationNoArgs invocation(moveNext);
    invocation.object = enumerator;
    invocation.logContextInstanceID = owner != nullptr ? owner->GetInstanceID() : 0;
    ScriptingExceptionPtr exception = nullptr;
    const bool result = invocation.InvokeReturningBool(&exception);
    threw = exception != nullptr;
    return result;
}

void Coroutine::Run()
{
    ++refCount;
    bool threw = false;
    const bool more = InvokeMoveNext(threw);
    const int32_t countDuringStep = refCount;
    Release(this);
    // The step's own reference was the last: the coroutine was stopped during the step and
    // the record is gone.
    if (countDuringStep == 1 || threw)
        return;
    if (more)
    {
        if (owner != nullptr)
            ProcessCurrent();
        return;
    }
    if (Coroutine* next = waiter)
    {
        next->waitingFor = nullptr;
        waiter = nullptr;
        if (next->owner != nullptr)
            next->Run();
        Release(next);
    }
}

void Coroutine::ProcessCurrent()
{
    ScriptingInvocationNoArgs invocation(current);
    invocation.object = enumerator;
    invocation.logContextInstanceID = owner->GetInstanceID();
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr yielded = invocation.Invoke(&exception);
    if (exception != nullptr)
        return;
    if (yielded == nullptr)
        WaitForDelayedCall(0.0f, kNextFrameUpdate);
    else
        ProcessYieldValue(yielded);
}

void Coroutine::WaitForDelayedCall(float delay, int32_t mode)
{
    DelayedCallManager* manager = FindDelayedCallManager();
    if (manager == nullptr)
        return;
    ++refCount;
    manager->CallDelayed(&ResumeFromDelayedCall, owner->GetInstanceID(), delay, this, 0.0f, &Release, mode);
}

void Coroutine::ProcessYieldValue(ScriptingObjectPtr yielded)
{
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    if (IsInstanceOf(yielded, common.waitForSeconds))
        return WaitForDelayedCall(FirstField<float>(yielded), kNextFrameUpdate);
    if (IsInstanceOf(yielded, common.waitForFixedUpdate))
        return WaitForDelayedCall(0.0f, DelayedCallManager::kRunFixedFrameRate);
    if (IsInstanceOf(yielded, common.waitForEndOfFrame))
        return WaitForDelayedCall(0.0f, DelayedCallManager::kEndOfFrame);
    if (IsInstanceOf(yielded, common.coroutine))
    {
        Coroutine* awaited = FirstField<Coroutine*>(yielded);
        if (awaited == nullptr || awaited->done)
            return ResumeFromDelayedCall(owner, this);
        if (awaited->waiter != nullptr)
        {
            LogPlainObject("Another coroutine is already waiting for this coroutine!\nCurrently only one "
                           "coroutine can wait for another coroutine!",
                           owner->GetInstanceID());
            return;
        }
        ++refCount;
        awaited->waiter = this;
        waitingFor = awaited;
        return;
    }
    if (IsInstanceOf(yielded, common.www))
    {
        const CoroutineDownloadHooks& hooks = HookSlot<CoroutineDownloadHooks>::Get();
        ++refCount;
        if (hooks.waitForDownload == nullptr || !hooks.waitForDownload(yielded, this))
            --refCount;
        return;
    }
    if (IsInstanceOf(yielded, common.asyncOperation))
    {
        AsyncOperation* operation = FirstField<AsyncOperation*>(yielded);
        if (operation != nullptr && !operation->IsDone() && !operation->HasCompletionCallback())
        {
            ++refCount;
            operation->SetCompletionCallback(&ResumeFromOperation, owner, this, &Release);
            operation->AddRef();
            asyncOperation = operation;
            return;
        }
        if (operation != nullptr && !operation->IsDone())
            ErrorString("This asynchronous operation is already being yielded from another coroutine. An "
                        "asynchronous operation can only be yielded once.");
    }
    WaitForDelayedCall(0.0f, kNextFrameUpdate);
}

void Coroutine::ResumeFromDelayedCall(Object* object, void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    if (object != nullptr && object == record->owner)
        record->Run();
    else
        ErrorString("Coroutine continue failure");
}

void Coroutine::ResumeFromOperation(Object* object, void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    record->DropAsyncOperation();
    ResumeFromDelayedCall(object, record);
}

void Coroutine::DropAsyncOperation()
{
    if (AsyncOperation* operation = asyncOperation)
    {
        asyncOperation = nullptr;
        operation->Release();
    }
}

void Coroutine::Release(void* userData)
{
    Coroutine* record = static_cast<Coroutine*>(userData);
    if (--record->refCount > 0)
        return;
    record->done = true;
    --g_LiveRecordCount;
    if (Coroutine* next = record->waiter)
    {
        record->waiter = nullptr;
        Release(next);
    }
    if (record->waitingFor != nullptr)
    {
        record->waitingFor->waiter = nullptr;
        record->waitingFor = nullptr;
    }
    record->listNode.RemoveFromList();
    // Still held only when the operation ended the wait without resuming (the owner was
    // gone): its callback is cleared already.
    record->DropAsyncOperation();
    FreeScriptingGCHandle(record->enumeratorHandle);
    record->enumeratorHandle = 0;
    record->enumerator = nullptr;
    if (!record->heldByScript)
        DeleteRecord(record);
}

void Coroutine::Stop()
{
    listNode.RemoveFromList();
    owner = nullptr;
    if (Coroutine* awaited = waitingFor)
    {
        awaited->waiter = nullptr;
        waitingFor = nullptr;
        Release(this);
    }
    else if (AsyncOperation* operation = asyncOperation)
    {
        // The completion callback's cleanup drops the callback's reference, which may free
        // this record.
        asyncOperation = nullptr;
        operation->CancelCompletionCallback();
        operation->Release();
    }
}

bool Coroutine::MatchesMethodName(const char* name) const
{
    return method != nullptr && strcmp(ScriptingMethodGetName(method), name) == 0;
}

void Coroutine::FreeRecord(Coroutine* record)
{
    if (record == nullptr || !record->heldByScript)
        return;
    if (record->refCount > 0)
    {
        record->heldByScript = false;
        return;
    }
    if (record->listNode.IsInList())
    {
        ErrorString("coroutine->IsInList()");
        record->listNode.RemoveFromList();
    }
    DeleteRecord(record);
}

ScriptingObjectPtr WrapCoroutine(Coroutine* record)
{
    ScriptingClassPtr klass = GetScriptingManager().GetCommonClasses().coroutine;
    if (record == nullptr || klass == nullptr)
        return nullptr;
    ScriptingObjectPtr wrapper = NewScriptingObject(klass);
    if (wrapper == nullptr)
        return nullptr;
    record->heldByScript = true;
    FirstField<Coroutine*>(wrapper) = record;
    EnsureReleaseCallQueued();
    return wrapper;
}

void FreeCoroutinesReleasedByScript()
{
    // The list's own label: the swap hands this array's label to the list the finalizer
    // thread goes on appending to, and the temporary allocator is the main thread's.
    dynamic_array<Coroutine*> released(kMemScriptManager);
    {
        std::lock_guard<std::mutex> lock(g_ReleasedMutex);
        if (g_Released == nullptr || g_Released->empty())
            return;
        released.swap(*g_Released);
    }
    for (Coroutine* record : released)
        Coroutine::FreeRecord(record);
}

int32_t GetLiveCoroutineCount()
{
    return g_LiveRecordCount;
}

namespace
{
// The finalizer of a managed Coroutine object, on the runtime's finalizer thread.
void QueueReleaseFromScript(ScriptingObjectPtr wrapper)
{
    Coroutine* record = FirstField<Coroutine*>(wrapper);
    if (record == nullptr)
        return;
    FirstField<Coroutine*>(wrapper) = nullptr;
    std::lock_guard<std::mutex> lock(g_ReleasedMutex);
    if (g_Released == nullptr)
        g_Released = VEXEL_NEW(dynamic_array<Coroutine*>, kMemScriptManager, kMemScriptManager);
    g_Released->push_back(record);
}

const ScriptingClassCalls kCoroutine("VexelEngine.Coroutine");

const ScriptingInternalCall kCoroutineCalls[] = {
    kCoroutine.Call("ReleaseCoroutine", &QueueReleaseFromScript),
};
} // namespace

void AddCoroutineInternalCalls()
{
    AddScriptingInternalCalls(kCoroutineCalls);
}
