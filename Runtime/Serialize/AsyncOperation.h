#pragma once

// The reference-counted handle of work that finishes later (level loads, asset preloads,
// unloading of unused assets, bundle creation, authorization requests), and the kind the
// loading thread runs, PreloadManagerOperation: a background step on the loading thread
// and an optional main-thread step.
//
// Ownership: the creator holds the first reference and hands it to whoever keeps the
// handle; the loading thread's queue holds a second one from queuing until the finished
// operation's completion callback has run on the main thread.

#include <atomic>
#include <cstddef>
#include <cstdint>

class Object;

class AsyncOperation
{
public:
    using CompletionCallback = void (*)(Object* object, void* userData);
    using CleanupFunction = void (*)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;
    virtual ~AsyncOperation() = default;

    // Operations live in engine memory, so the last Release can delete any kind.
    static void* operator new(size_t size);
    static void operator delete(void* block);

    virtual bool IsDone() const = 0;
    virtual float GetProgress() const = 0;
    virtual int32_t GetPriority() const { return 0; }
    virtual void SetPriority(int32_t priority) { (void)priority; }
    virtual bool GetAllowSceneActivation() const { return true; }
    virtual void SetAllowSceneActivation(bool allow) { (void)allow; }

    // Any thread; a full barrier.
    void AddRef();
    // Any thread; the release that brings the count to 0 deletes the operation.
    void Release();
    int32_t GetReferenceCount() const { return m_ReferenceCount.load(); }

    // Main thread. object may be null; it is kept by instance ID, so a callback whose object
    // is destroyed before completion is skipped.
    void SetCompletionCallback(CompletionCallback callback, Object* object, void* userData,
                               CleanupFunction cleanup);
    bool HasCompletionCallback() const { return m_CompletionCallback != nullptr; }
    // Main thread: calls the callback when its object is still live, then the clean-up
    // function, then forgets both; a second call does nothing.
    void InvokeCompletionCallback();
    // Main thread: runs only the clean-up function, then forgets both.
    void CancelCompletionCallback();

private:
    void ClearCompletionCallback();

    std::atomic<int32_t> m_ReferenceCount{1};
    // Main thread only.
    CompletionCallback m_CompletionCallback = nullptr;
    CleanupFunction m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int32_t m_CallbackObjectID = 0;
};

class PreloadManagerOperation : public AsyncOperation
{
public:
    // Read by the main thread while the loading thread or the main thread advances them;
    // IsDone's acquire pairs with the release in MarkDone, so whoever sees done also sees
    // the final progress.
    bool IsDone() const override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() const override { return m_Progress.load(std::memory_order_acquire); }
    // The main thread sets it while the loading thread picks by it.
    int32_t GetPriority() const override { return m_Priority.load(std::memory_order_relaxed); }
    void SetPriority(int32_t priority) override { m_Priority.store(priority, std::memory_order_relaxed); }

    // The background step, on the loading thread.
    virtual void Perform() = 0;
    // The main-thread step, run after Perform when NeedsMainThreadIntegration is true.
    virtual void IntegrateMainThread() {}
    virtual bool NeedsMainThreadIntegration() const { return false; }
    // True makes the next frame's UpdatePreloading block until all work has finished.
    virtual bool MustCompleteBeforeNextFrame() const { return false; }

    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_release); }
    std::atomic<float>& GetProgressTarget() { return m_Progress; }

protected:
    // The finishing step: progress 1.0, then a barrier, then done.
    void MarkDone();

private:
    std::atomic<int32_t> m_Priority{0};
    std::atomic<bool> m_Done{false};
    std::atomic<float> m_Progress{0.0f};
};
