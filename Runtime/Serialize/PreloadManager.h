#pragma once

// The loading thread "VexelPreload" and its manager. Every queued PreloadManagerOperation
// is performed on the thread, highest priority first and, among equal priorities, in the
// order queued; operations that want a main-thread step publish themselves and wait until
// the main thread's per-frame step has run it. Objects the thread reads reach the main
// thread through the persistent manager's integration, which the per-frame step runs in
// a time budget set by the thread priority.
//
// Threads: the manager's calls are main-thread calls; the loading thread runs ThreadMain.
// Lock order: the busy mutex before the queue mutex.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Serialize/AsyncOperation.h"

// Where the per-frame step integrates thread-loaded objects. A hook table
// (Runtime/Core/Interfaces/HookSlot.h) with no owner in the engine: only tests put their own
// source here. An empty entry: the persistent manager's integration (nothing while there is
// no persistent manager).
struct PreloadIntegrationHooks
{
    // Main thread: integrates thread-loaded objects for about budgetMilliseconds, at least
    // one object when any is waiting.
    void (*integrateThreadedObjects)(int32_t budgetMilliseconds) = nullptr;
    bool (*hasObjectsToIntegrate)() = nullptr;
};

// The uploads of textures read on the loading thread, which the main thread runs at the
// start of each loading step and first in a level's main-thread step. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the texture classes (InstallTextureClasses,
// Runtime/Graphics/Textures/). An empty entry: nothing is uploaded. Main thread.
struct PendingTextureUploadHooks
{
    void (*uploadPendingTextures)() = nullptr;
};

// Runs the pending texture uploads when their entry is filled.
void RunPendingTextureUploads();

// The procedural-texture system's part in loading: each level operation raises its load
// counter first and waits for the materials it loaded to be generated, and every loading
// step advances the system while that generation is under way. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the procedural textures
// (Runtime/Graphics/Textures/Substance/), installed while the system exists. Empty entries
// do nothing. beginLoad and waitForLoad run on the loading thread, the others on the main
// thread.
struct LoadProgress;
struct ProceduralLoadingHooks
{
    void (*beginLoad)() = nullptr;
    void (*waitForLoad)(LoadProgress* progress) = nullptr;
    bool (*isProcessingDone)() = nullptr;
    void (*update)(bool stopping) = nullptr;
};

// How the loading thread joins the managed runtime: script assets and script behaviours are
// read on it, so it attaches itself for its whole loop. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the scripting runtime (Runtime/Mono/
// ScriptingRuntime.cpp), installed while the runtime runs; it changes only while no loading
// thread runs. An empty entry: the thread attaches to nothing.
struct PreloadThreadHooks
{
    // Main thread, when the thread is started: what it attaches to (the runtime's current
    // domain), or null for nothing.
    void* (*recordRuntimeDomain)() = nullptr;
    // Loading thread: at its start with the recorded domain; answers what detach takes.
    void* (*attachThread)(void* domain) = nullptr;
    // Loading thread, as it leaves its loop.
    void (*detachThread)(void* attachment) = nullptr;
};

// The main thread's integration budget per frame for a thread priority: low 2 ms, below
// normal 4 ms, normal 10 ms, high 50 ms, any other value 4 ms.
int32_t GetIntegrationBudgetMilliseconds(int32_t threadPriority);

class PreloadManager
{
public:
    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference and wakes the thread. Any thread.
    void AddToQueue(PreloadManagerOperation* operation);
    // The per-frame entry: blocks until all work is finished when a queued or running
    // operation must complete before the next frame, else one single step.
    void UpdatePreloading();
    // Sleeps 1 ms to give the thread the processor (only while there is loading work),
    // starts the thread when work is waiting, integrates thread-loaded objects in the
    // budget, runs a published operation's main-thread step (when its scene activation is
    // allowed or stopping is set) and runs the finished operations' callbacks.
    void UpdatePreloadingSingleStep(bool stopping);
    // Steps until nothing is queued or running, or until the only thing left is an
    // operation held for its main-thread step by disallowed scene activation: the thread
    // cannot go on until a later frame allows it, so waiting longer would never end.
    void WaitForAllOperations();
    bool IsLoadingOrQueued();
    // Returns holding the busy mutex, so the thread performs nothing until ReleaseThreadIdle.
    void WaitForThreadIdle();
    void ReleaseThreadIdle();
    // Acts only while the thread runs.
    void SetThreadPriority(int32_t priority) { m_Thread.SetPriority(priority); }
    int32_t GetThreadPriority() const { return m_Thread.GetPriority(); }

    // Asks the thread to quit, integrates a published operation even with activation
    // disallowed, joins the thread, runs the finished callbacks, and cancels the callbacks
    // of the operations still queued and releases them. Work queued later starts the
    // thread again.
    void Stop();

    bool IsThreadRunning() const { return m_Thread.IsRunning(); }
    // Any thread: see WakeMainThreadLoadingWait.
    void WakeLoadingWait() { m_ProgressSemaphore.Signal(); }

private:
    static int32_t ThreadMain(void* userData);
    // Attached to the runtime (when one is hooked in) around RunOperations.
    void RunThreadLoop();
    void RunOperations();
    // Under the queue mutex: the first operation of the highest priority.
    int32_t PickNextOperation() const;
    void ProcessFinished();
    // Under the queue mutex, like every signal of the work semaphore: the thread drains it
    // under the same mutex before it sleeps, so a signal is never lost or left over.
    void SignalWork();
    bool IsHeldBySceneActivation() const;

    Thread m_Thread;
    // Written by the main thread before the thread starts, taken (and cleared) by the
    // thread as it attaches itself; the thread's start orders the two.
    void* m_RuntimeDomain = nullptr;
    // Signalled by the main thread after a published operation's main-thread step.
    Semaphore m_IntegrationSemaphore;
    // Signalled under m_QueueMutex for new work and for stopping.
    Semaphore m_WorkSemaphore;
    // Signalled by the thread when it publishes an operation for its main-thread step and
    // when it finishes one, and by WakeMainThreadLoadingWait: WaitForAllOperations waits on
    // it, at most as long as its sleep between rounds, so that it does not sleep past the
    // moment there is work for it.
    Semaphore m_ProgressSemaphore;
    // Guards m_Queue, m_Finished and m_CurrentOperation.
    Mutex m_QueueMutex;
    // Held by the thread while it performs an operation, except while it waits for the
    // operation's main-thread step.
    Mutex m_BusyMutex;
    core::vector<PreloadManagerOperation*> m_Queue;
    core::vector<PreloadManagerOperation*> m_Finished;
    PreloadManagerOperation* m_CurrentOperation = nullptr;
    // Written by the thread (publish) and the main thread (take); its release and acquire
    // order the operation's state between them.
    std::atomic<PreloadManagerOperation*> m_IntegratingOperation{nullptr};
};

// Creates the manager on first use. Main thread.
PreloadManager& GetPreloadManager();
// Any thread: ends the main thread's current wait between loading steps (or its next one)
// at once, when the manager exists. The loading thread calls it when it has made work for
// the main thread other than a published operation, such as allowing integration.
void WakeMainThreadLoadingWait();
// Stops the thread when the manager exists.
void StopPreloadManager();
// Stops the thread and deletes the manager; the next GetPreloadManager makes a new one.
void DestroyPreloadManager();
