/*
 * Runs queued load operations one at a time on a loading thread and finishes them on the main
 * thread. An operation goes from m_Queue to m_CurrentOperation, is performed under m_BusyMutex
 * and, if it needs a main-thread step, is published in m_IntegratingOperation while the thread
 * waits on m_IntegrationSemaphore. It then lands in m_Finished, where the main thread calls its
 * callback and drops the reference taken on queueing. The thread depends on the main thread
 * stepping regularly, so each wait for it here keeps calling UpdatePreloadingSingleStep.
 * m_QueueMutex guards the queue, the current operation and the finished list.
 */
#include "Runtime/Serialize/PreloadManager.h"

#include <utility>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr uint32_t kLoadingThreadStackSize = 0x80000;
constexpr double kStepSleepSeconds = 0.001;
constexpr double kWaitForIntegrationSleepSeconds = 0.02;
constexpr double kWaitForIdleSleepSeconds = 0.004;
constexpr double kStopSleepSeconds = 0.01;

// Written by the main thread only; read by the loading thread (WakeMainThreadLoadingWait),
// which runs only between the manager's creation and its deletion.
std::atomic<PreloadManager*> g_PreloadManager{nullptr};

// A hook replaces the persistent manager entirely and gets milliseconds, while the manager takes
// seconds: 10 becomes 0.01. With neither present nothing is integrated.
void IntegrateThreadedObjects(int32_t budgetMilliseconds)
{
    const PreloadIntegrationHooks& hooks = HookSlot<PreloadIntegrationHooks>::Get();
    if (hooks.integrateThreadedObjects != nullptr)
        hooks.integrateThreadedObjects(budgetMilliseconds);
    else if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->IntegrateThreadedObjects(static_cast<float>(budgetMilliseconds) / 1000.0f);
}

bool HasObjectsToIntegrate()
{
    const PreloadIntegrationHooks& hooks = HookSlot<PreloadIntegrationHooks>::Get();
    if (hooks.hasObjectsToIntegrate != nullptr)
        return hooks.hasObjectsToIntegrate();
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr && manager->HasObjectsToIntegrate();
}
} // namespace

// The budget is checked between objects, so a single slow object can overrun it.
int32_t GetIntegrationBudgetMilliseconds(int32_t threadPriority)
{
    switch (threadPriority)
    {
    case Thread::kLowPriority:
        return 2;
    case Thread::kBelowNormalPriority:
        return 4;
    case Thread::kNormalPriority:
        return 10;
    case Thread::kHighPriority:
        return 50;
    default:
        return 4;
    }
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("VexelPreload");
}

PreloadManager::~PreloadManager()
{
    Stop();
}

// The reference taken here keeps the operation alive until ProcessFinished, or Stop for one never
// performed, releases it.
void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    Mutex::AutoLock lock(m_QueueMutex);
    operation->AddRef();
    m_Queue.push_back(operation);
    m_WorkSemaphore.Signal();
}

void PreloadManager::SignalWork()
{
    Mutex::AutoLock lock(m_QueueMutex);
    m_WorkSemaphore.Signal();
}

int32_t PreloadManager::ThreadMain(void* userData)
{
    static_cast<PreloadManager*>(userData)->RunThreadLoop();
    return 0;
}

// Needs m_QueueMutex held and a queue that is not empty. The strict comparison keeps the earliest
// of equals: priorities 1, 3, 3 give index 1, so equal operations run in queueing order.
int32_t PreloadManager::PickNextOperation() const
{
    int32_t best = 0;
    for (int32_t i = 1; i < static_cast<int32_t>(m_Queue.size()); ++i)
    {
        if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
            best = i;
    }
    return best;
}

void PreloadManager::RunThreadLoop()
{
    const PreloadThreadHooks& hooks = HookSlot<PreloadThreadHooks>::Get();
    // Taken out rather than copied, so a domain recorded for one run of the thread is not attached
    // again by the next.
    void* const domain = std::exchange(m_RuntimeDomain, nullptr);
    void* const attachment =
        domain != nullptr && hooks.attachThread != nullptr ? hooks.attachThread(domain) : nullptr;
    RunOperations();
    if (attachment != nullptr && hooks.detachThread != nullptr)
        hooks.detachThread(attachment);
}

void PreloadManager::RunOperations()
{
    // Quit is noticed only between operations; one already picked is performed and integrated
    // first.
    while (!m_Thread.IsQuitSignaled())
    {
        PreloadManagerOperation* operation = nullptr;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            if (m_Queue.empty())
            {
                // Signals left from earlier work are dropped here rather than by recreating
                // the semaphore: every signal is given under this mutex, so none can arrive
                // while it is drained, and one given after the unlock wakes the wait below.
                while (m_WorkSemaphore.TryWaitForSignal())
                {
                }
            }
            else
            {
                const int32_t index = PickNextOperation();
                operation = m_Queue[index];
                // Set under the same lock that removes it from the queue, so IsLoadingOrQueued
                // never finds the operation in neither place.
                m_CurrentOperation = operation;
                m_Queue.erase(m_Queue.begin() + index);
            }
        }
        if (operation == nullptr)
        {
            m_WorkSemaphore.WaitForSignal();
            continue;
        }

        // Blocks while the main thread holds the mutex between WaitForThreadIdle and
        // ReleaseThreadIdle, so an operation may be picked by then but not performed.
        m_BusyMutex.Lock();
        operation->Perform();
        if (operation->NeedsMainThreadIntegration())
        {
            m_IntegratingOperation.store(operation, std::memory_order_release);
            // Released for the wait, so WaitForThreadIdle can succeed while an operation is parked
            // here. m_CurrentOperation stays set, so it still counts as loading.
            m_BusyMutex.Unlock();
            m_ProgressSemaphore.Signal();
            m_IntegrationSemaphore.WaitForSignal();
            m_BusyMutex.Lock();
        }
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Finished.push_back(operation);
            m_CurrentOperation = nullptr;
        }
        m_BusyMutex.Unlock();
        m_ProgressSemaphore.Signal();
    }
}

// One operation that must complete, queued or current, makes the frame wait for all of them. The
// mutex is let go first, because the loading thread needs it to pick and finish operations.
void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteBeforeNextFrame();
        if (m_CurrentOperation != nullptr)
            mustComplete = mustComplete || m_CurrentOperation->MustCompleteBeforeNextFrame();
    }
    if (mustComplete)
        WaitForAllOperations();
    else
        UpdatePreloadingSingleStep(false);
}

void RunPendingTextureUploads()
{
    if (const auto upload = HookSlot<PendingTextureUploadHooks>::Get().uploadPendingTextures)
        upload();
}

void PreloadManager::UpdatePreloadingSingleStep(bool stopping)
{
    RunPendingTextureUploads();
    const ProceduralLoadingHooks& procedural = HookSlot<ProceduralLoadingHooks>::Get();
    if (procedural.update != nullptr && procedural.isProcessingDone != nullptr &&
        !procedural.isProcessingDone())
        procedural.update(stopping);
    // The sleep hands the processor to the loading thread once a frame.
    Thread::Sleep(kStepSleepSeconds);

    bool hasWork = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        hasWork = !m_Queue.empty();
    }
    // A stopped thread starts again for work queued after the stop (a script reload stops
    // it), but not while the stop itself is stepping.
    if (!m_Thread.IsRunning() && hasWork && !stopping)
    {
        const PreloadThreadHooks& hooks = HookSlot<PreloadThreadHooks>::Get();
        m_RuntimeDomain = hooks.recordRuntimeDomain != nullptr ? hooks.recordRuntimeDomain() : nullptr;
        m_Thread.Run(&ThreadMain, this, kLoadingThreadStackSize);
    }

    IntegrateThreadedObjects(GetIntegrationBudgetMilliseconds(m_Thread.GetPriority()));

    PreloadManagerOperation* const published = m_IntegratingOperation.load(std::memory_order_acquire);
    // Stopping overrides a held scene activation; otherwise the thread would stay in its
    // integration wait and Stop would never see it exit.
    if (published != nullptr && (published->GetAllowSceneActivation() || stopping))
    {
        // Cleared before the semaphore is signalled, since the woken thread may publish its next
        // operation, which a later store would wipe out.
        m_IntegratingOperation.store(nullptr, std::memory_order_relaxed);
        // The semaphore orders the main-thread step's writes before the thread's wake-up.
        published->IntegrateMainThread();
        m_IntegrationSemaphore.Signal();
    }

    ProcessFinished();
}

// The list is swapped out so callbacks run without the mutex and may queue new operations.
// Anything finished meanwhile waits for the next call.
void PreloadManager::ProcessFinished()
{
    core::vector<PreloadManagerOperation*> finished;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        finished.swap(m_Finished);
    }
    for (PreloadManagerOperation* operation : finished)
    {
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

bool PreloadManager::IsHeldBySceneActivation() const
{
    const PreloadManagerOperation* const published = m_IntegratingOperation.load(std::memory_order_acquire);
    return published != nullptr && !published->GetAllowSceneActivation();
}

// Can return with work left when an operation is held by scene activation; operations queued
// behind it stay too.
void PreloadManager::WaitForAllOperations()
{
    // Signals of operations handled before this wait would only end its first waits early.
    while (m_ProgressSemaphore.TryWaitForSignal())
    {
    }
    while (IsLoadingOrQueued())
    {
        UpdatePreloadingSingleStep(false);
        const bool objectsWaiting = HasObjectsToIntegrate();
        // The thread waits for the held operation's main-thread step and performs nothing
        // else meanwhile; only a later frame that allows activation can end the wait.
        if (IsHeldBySceneActivation() && !objectsWaiting)
            return;
        // With objects still waiting, the next step follows at once instead of sleeping.
        if (!objectsWaiting)
            m_ProgressSemaphore.WaitForSignal(kWaitForIntegrationSleepSeconds);
    }
}

// An operation in m_Finished no longer counts, even if its callback is still due.
bool PreloadManager::IsLoadingOrQueued()
{
    if (m_BusyMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    return m_CurrentOperation != nullptr || !m_Queue.empty();
}

// On return the caller owns m_BusyMutex and must call ReleaseThreadIdle. Stepping inside the loop
// is needed because an operation being performed may itself wait for the main thread to integrate
// its objects.
void PreloadManager::WaitForThreadIdle()
{
    while (!m_BusyMutex.TryLock())
    {
        UpdatePreloadingSingleStep(false);
        Thread::Sleep(kWaitForIdleSleepSeconds);
    }
}

void PreloadManager::ReleaseThreadIdle()
{
    m_BusyMutex.Unlock();
}

void PreloadManager::Stop()
{
    m_Thread.SignalQuit();
    while (m_Thread.IsRunning())
    {
        UpdatePreloadingSingleStep(true);
        // Repeated on each pass: the thread may have checked for quit just before it was signalled
        // and then drained this signal with the empty queue, so a single one could be lost.
        SignalWork();
        Thread::Sleep(kStopSleepSeconds);
    }
    m_Thread.WaitForExit(false);
    // Handles operations that finished after the last step but before the thread exited.
    ProcessFinished();

    core::vector<PreloadManagerOperation*> queued;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        queued.swap(m_Queue);
        m_Finished.clear();
    }
    // Outside the mutex, like every other callback of the manager.
    for (PreloadManagerOperation* operation : queued)
    {
        // These were never performed, so their callbacks are cancelled and only the queue's
        // reference is dropped.
        operation->CancelCompletionCallback();
        operation->Release();
    }
}

// Creates the manager on first use. Main thread only, as two threads could otherwise each create
// one.
PreloadManager& GetPreloadManager()
{
    PreloadManager* manager = g_PreloadManager.load(std::memory_order_acquire);
    if (manager == nullptr)
    {
        manager = VEXEL_NEW(PreloadManager, kMemManager);
        g_PreloadManager.store(manager, std::memory_order_release);
    }
    return *manager;
}

void WakeMainThreadLoadingWait()
{
    if (PreloadManager* manager = g_PreloadManager.load(std::memory_order_acquire))
        manager->WakeLoadingWait();
}

// The manager stays usable: work queued later starts the thread again at the next step.
void StopPreloadManager()
{
    if (PreloadManager* manager = g_PreloadManager.load(std::memory_order_acquire))
        manager->Stop();
}

void DestroyPreloadManager()
{
    // The pointer is cleared before deletion because the destructor's Stop may still have the
    // loading thread running; a WakeMainThreadLoadingWait from it then finds null and does
    // nothing.
    PreloadManager* manager = g_PreloadManager.exchange(nullptr, std::memory_order_acq_rel);
    if (manager == nullptr)
        return;
    VEXEL_DELETE(manager, kMemManager);
}
