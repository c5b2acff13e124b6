#pragma once

// The global manager that runs callbacks bound to an object later: after a delay in
// seconds of game time, repeatedly at a rate, only at chosen points of the frame, and not
// before the next frame. Script invocations with a delay, coroutine waits, the start call
// of script behaviours, delayed destruction and the polling of web requests are built on
// it. The player loop calls Update at its fixed points with the mode bit of that point.
//
// A call names its object by instance ID: when the object is gone by the time the call is
// due, only the call's cleanup runs. Calls are kept in due-time order (equal times first
// in, first out); queue nodes come from one fixed-block pool, so queuing, running and
// removing calls never touch the general heap once the pool has its chunks.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "Runtime/Core/Objects/Managers/GameManager.h"

namespace delayedcalls
{
// The fixed-block pool of the queue nodes, created on first use (block size: the first
// request's) and destroyed at runtime shutdown.
void* AllocateNode(size_t size);
void FreeNode(void* node);

// Hands the queue's nodes out of the pool. Node-based containers ask for one node at a
// time, of one type.
template <class T> struct NodeAllocator
{
    using value_type = T;

    NodeAllocator() = default;
    template <class U> NodeAllocator(const NodeAllocator<U>&) {}

    T* allocate(size_t count) { return static_cast<T*>(AllocateNode(sizeof(T) * count)); }
    void deallocate(T* node, size_t) { FreeNode(node); }

    template <class U> bool operator==(const NodeAllocator<U>&) const { return true; }
};
} // namespace delayedcalls

class DelayedCallManager : public GlobalGameManager
{
public:
    // The points of the frame at which a call may run (its mode is a set of them).
    enum Mode : int32_t
    {
        // After each fixed time step.
        kRunFixedFrameRate = 1,
        // After the behaviours' Update and again after LateUpdate.
        kRunDynamicFrameRate = 2,
        // At the start of the frame, before the fixed steps.
        kRunStartupFrame = 4,
        // Not an update point: the call may not run before the next frame, renewed on every
        // repeat.
        kWaitForNextFrame = 8,
        // After a level or the global managers finished loading.
        kAfterLoadingCompleted = 16,
        // At the end of the frame, after rendering.
        kEndOfFrame = 32,
    };

    using DelayedCall = void (*)(Object* object, void* userData);
    using CleanupUserData = void (*)(void* userData);
    // Whether a queued call's user data matches the data a caller asks about.
    using MatchUserData = bool (*)(void* callUserData, void* userData);

    explicit DelayedCallManager(MemoryLabel label);
    // ClearAll.
    ~DelayedCallManager() override;

    int32_t GetClassID() const override { return ClassID::DelayedCallManager; }

    // Queues callback (object, user data) for the object with this instance ID (0: none, the
    // callback then receives null), due delay seconds from the time manager's current time;
    // a delay of exactly 0 counts as -1, so the call is due at once and runs at the next
    // matching update. A repeat rate other than 0 makes the call repeat every repeatRate
    // seconds; a rate below 0 is only allowed with kWaitForNextFrame, which makes the call
    // run once per frame. The cleanup runs once with the user data when the call ends
    // without running again (when both are non-null).
    //
    // Refused with an error, running the cleanup at once: no callback, a delay or rate that
    // is not a finite number, or a rate below 0 without kWaitForNextFrame (such a call would
    // never stop running within one update). From this call on the manager owns the user
    // data's end, refused or not. Returns whether the call was queued.
    bool CallDelayed(DelayedCall callback, int32_t objectInstanceID, float delay, void* userData,
                     float repeatRate, CleanupUserData cleanup, int32_t mode);
    // Removes every call of the object with this callback whose user data matches (every one
    // without a match function) and runs each removed call's cleanup.
    void CancelCallDelayed(int32_t objectInstanceID, DelayedCall callback, MatchUserData match,
                           void* userData);
    // Removes every call of the object whose callback is either of the two, running cleanups.
    void CancelCallDelayed2(int32_t objectInstanceID, DelayedCall callback, DelayedCall otherCallback);
    bool HasDelayedCall(int32_t objectInstanceID, DelayedCall callback, MatchUserData match,
                        void* userData) const;
    // Runs the cleanup of every queued call in queue order, then frees them all.
    void ClearAll();

    // Runs the calls that are due on the time manager's clock and share a bit with modeMask,
    // in due-time order. A call queued during this update waits for the next one. A
    // repeating call that is still due after its repeat runs again in the same update, so
    // a rate shorter than a frame catches up with every missed run.
    virtual void Update(int32_t modeMask);

    size_t GetQueuedCallCount() const { return m_Queue.size(); }

private:
    struct Call
    {
        // -1, or the first frame count at which the call may run.
        int32_t earliestFrame;
        float repeatRate;
        bool repeating;
        void* userData;
        DelayedCall callback;
        CleanupUserData cleanup;
        int32_t objectInstanceID;
        int32_t mode;
        // The update counter when the call was queued.
        uint32_t stamp;
    };

    // Keyed by due time in seconds. Insertion goes after equal keys, which keeps equal due
    // times in queue order.
    using Queue = std::multimap<float, Call, std::less<float>,
                                delayedcalls::NodeAllocator<std::pair<const float, Call>>>;

    // Removes the call; the cursor steps past it first.
    Queue::node_type Remove(Queue::iterator call);
    template <class Predicate> void CancelMatching(int32_t objectInstanceID, Predicate matches);
    static void RunCleanup(const Call& call);

    Queue m_Queue;
    // The call the running update looks at next.
    Queue::iterator m_Cursor;
    uint32_t m_UpdateCounter = 0;
};

// The manager at manager-context index 8; it must exist.
DelayedCallManager& GetDelayedCallManager();
// The same manager, or null while the manager context has none (before start-up, after
// clean-up).
DelayedCallManager* FindDelayedCallManager();
