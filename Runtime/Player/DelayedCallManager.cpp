#include "Runtime/Player/DelayedCallManager.h"

#include <cmath>
#include <limits>
#include <mutex>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr int32_t kNodePoolChunkSize = 32768;

// Written once under the one-time initialisation; the pool itself is used on the main
// thread only.
BlockAllocator* g_NodePool = nullptr;
std::once_flag g_NodePoolOnce;

BlockAllocator& NodePool(size_t blockSize)
{
    std::call_once(g_NodePoolOnce,
                   [blockSize]
                   {
                       g_NodePool = VEXEL_NEW(BlockAllocator, kMemPoolAlloc, static_cast<int32_t>(blockSize),
                                              kNodePoolChunkSize, kMemPoolAlloc);
                       BlockAllocator::RegisterForCleanup(g_NodePool);
                   });
    return *g_NodePool;
}
} // namespace

void* delayedcalls::AllocateNode(size_t size)
{
    BlockAllocator& pool = NodePool(size);
    VexelAssert(size <= static_cast<size_t>(pool.GetBlockSize()));
    return pool.Allocate(size);
}

void delayedcalls::FreeNode(void* node)
{
    g_NodePool->Deallocate(node);
}

DelayedCallManager::DelayedCallManager(MemoryLabel label) : GlobalGameManager(label), m_Cursor(m_Queue.end())
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

bool DelayedCallManager::CallDelayed(DelayedCall callback, int32_t objectInstanceID, float delay,
                                     void* userData, float repeatRate, CleanupUserData cleanup, int32_t mode)
{
    const char* refusal = nullptr;
    if (callback == nullptr)
        refusal = "DelayedCallManager::CallDelayed: the call has no callback.";
    else if (!std::isfinite(delay) || !std::isfinite(repeatRate))
        refusal = "DelayedCallManager::CallDelayed: the delay and the repeat rate must be finite numbers.";
    else if (repeatRate < 0.0f && (mode & kWaitForNextFrame) == 0)
        refusal = "DelayedCallManager::CallDelayed: a repeat rate below 0 needs the next-frame mode (8).";
    if (refusal != nullptr)
    {
        ErrorStringObject(refusal, objectInstanceID);
        if (cleanup != nullptr && userData != nullptr)
            cleanup(userData);
        return false;
    }

    const TimeManager& time = GetTimeManager();
    const double offset = delay == 0.0f ? -1.0 : static_cast<double>(delay);
    const float dueTime = static_cast<float>(offset + time.GetCurTime());

    Call call;
    call.earliestFrame = (mode & kWaitForNextFrame) != 0 ? time.GetFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeating = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectInstanceID = objectInstanceID;
    call.mode = mode;
    call.stamp = m_UpdateCounter;
    m_Queue.emplace(dueTime, call);
    return true;
}

DelayedCallManager::Queue::node_type DelayedCallManager::Remove(Queue::iterator call)
{
    if (m_Cursor == call)
        ++m_Cursor;
    return m_Queue.extract(call);
}

void DelayedCallManager::RunCleanup(const Call& call)
{
    if (call.cleanup != nullptr && call.userData != nullptr)
        call.cleanup(call.userData);
}

template <class Predicate>
void DelayedCallManager::CancelMatching(int32_t objectInstanceID, Predicate matches)
{
    // The removed calls move to a queue of their own before any cleanup runs, so a cleanup
    // that changes the queue cannot invalidate this walk.
    Queue removed;
    for (Queue::iterator it = m_Queue.begin(); it != m_Queue.end();)
    {
        Queue::iterator call = it++;
        if (call->second.objectInstanceID == objectInstanceID && matches(call->second))
            removed.insert(removed.end(), Remove(call));
    }
    for (const auto& entry : removed)
        RunCleanup(entry.second);
}

void DelayedCallManager::CancelCallDelayed(int32_t objectInstanceID, DelayedCall callback,
                                           MatchUserData match, void* userData)
{
    CancelMatching(
        objectInstanceID, [&](const Call& call)
        { return call.callback == callback && (match == nullptr || match(call.userData, userData)); });
}

void DelayedCallManager::CancelCallDelayed2(int32_t objectInstanceID, DelayedCall callback,
                                            DelayedCall otherCallback)
{
    CancelMatching(objectInstanceID, [&](const Call& call)
                   { return call.callback == callback || call.callback == otherCallback; });
}

bool DelayedCallManager::HasDelayedCall(int32_t objectInstanceID, DelayedCall callback, MatchUserData match,
                                        void* userData) const
{
    for (const auto& entry : m_Queue)
    {
        const Call& call = entry.second;
        if (call.objectInstanceID == objectInstanceID && call.callback == callback &&
            (match == nullptr || match(call.userData, userData)))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    // Calls that a cleanup queues stay queued.
    Queue cleared;
    cleared.swap(m_Queue);
    m_Cursor = m_Queue.end();
    for (const auto& entry : cleared)
        RunCleanup(entry.second);
}

void DelayedCallManager::Update(int32_t modeMask)
{
    const TimeManager& time = GetTimeManager();
    const float now = static_cast<float>(time.GetCurTime());
    const int32_t frame = time.GetFrameCount();
    const uint32_t stamp = ++m_UpdateCounter;

    m_Cursor = m_Queue.begin();
    while (m_Cursor != m_Queue.end() && m_Cursor->first <= now)
    {
        const Queue::iterator current = m_Cursor++;
        const Call& call = current->second;
        if ((call.mode & modeMask) == 0 || call.stamp == stamp || call.earliestFrame > frame)
            continue;

        // Nothing is loaded: a call of an object that is no longer in memory only ends.
        Object* object =
            call.objectInstanceID != 0 ? FindObjectInInstanceIDMap(call.objectInstanceID) : nullptr;
        if (object == nullptr && call.objectInstanceID != 0)
        {
            const Queue::node_type gone = Remove(current);
            RunCleanup(gone.mapped());
            continue;
        }

        if (!call.repeating)
        {
            // Out of the queue before the callback runs, so the callback cancelling its own
            // call has no effect.
            const Queue::node_type done = Remove(current);
            done.mapped().callback(object, done.mapped().userData);
            RunCleanup(done.mapped());
            continue;
        }

        Queue::node_type repeat = Remove(current);
        const float dueTime = repeat.key();
        float nextDueTime = dueTime + repeat.mapped().repeatRate;
        // A rate below the float spacing of the due time would leave the call due forever
        // within this update; it then waits until after now.
        if (repeat.mapped().repeatRate > 0.0f && !(nextDueTime > dueTime))
            nextDueTime = std::nextafter(std::max(dueTime, now), std::numeric_limits<float>::infinity());
        repeat.key() = nextDueTime;
        if ((repeat.mapped().mode & kWaitForNextFrame) != 0)
            repeat.mapped().earliestFrame = time.GetFrameCount() + 1;
        const DelayedCall callback = repeat.mapped().callback;
        void* const userData = repeat.mapped().userData;
        const Queue::iterator requeued = m_Queue.insert(std::move(repeat));
        // A call that is due again and now sorts before the cursor would be passed over: it
        // becomes the cursor. The stamp and next-frame tests still end the loop.
        if (m_Cursor == m_Queue.end() || requeued->first < m_Cursor->first)
            m_Cursor = requeued;
        callback(object, userData);
    }
}

DelayedCallManager* FindDelayedCallManager()
{
    return static_cast<DelayedCallManager*>(GetManagerPtrFromContext(kDelayedCallManagerIndex));
}

DelayedCallManager& GetDelayedCallManager()
{
    Object* manager = GetManagerPtrFromContext(kDelayedCallManagerIndex);
    VexelAssert(manager != nullptr);
    return *static_cast<DelayedCallManager*>(manager);
}
