#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

// An engine thread over a POSIX thread. Every engine thread runs through a wrapper that
// gives it a temporary stack from the memory manager at its start and takes it back at
// its end.
class Thread
{
public:
    using EntryFunction = int32_t (*)(void* userData);
    using ThreadID = pthread_t;

    enum Priority
    {
        kLowPriority = 0,
        kBelowNormalPriority = 1,
        kNormalPriority = 2,
        kHighPriority = 4,
    };

    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // stackSize 0 asks for the OS default. processor is a hint (-1 for any); it is
    // recorded, not applied.
    void Run(EntryFunction entry, void* userData, uint32_t stackSize = 0, int32_t processor = -1);
    // Joins the thread; with signalQuit, a running thread is first asked to quit.
    void WaitForExit(bool signalQuit = true);
    void SetPriority(int32_t priority);

    bool IsRunning() const { return m_Running.load(); }
    bool IsQuitSignaled() const { return m_QuitRequested.load(); }
    void SignalQuit() { m_QuitRequested = true; }
    int32_t GetPriority() const { return m_Priority; }
    void SetName(const char* name) { m_Name = name; }
    const char* GetName() const { return m_Name; }

    // Sleeps the calling thread, on through interrupting signals; returns at once for 0
    // or less. See SplitSleepSeconds for how the duration is rounded.
    static void Sleep(double seconds);
    static ThreadID GetCurrentThreadID();
    // The thread that ran static initialisation; recorded before main.
    static ThreadID GetMainThreadID();
    static bool IsMainThread();
    // Runtime start-up records the thread that starts the engine as the main thread.
    static void RecordMainThread();

private:
    static void* RunThreadWrapper(void* thread);
    void ApplyPriority(int32_t priority);

    // Set before the OS thread starts, so the thread itself may read them.
    pthread_t m_Thread{};
    bool m_HasThread = false;
    // The OS scheduling priority the thread had right after creation.
    int m_NormalPriority = 0;
    int32_t m_Processor = -1;
    void* m_UserData = nullptr;
    EntryFunction m_Entry = nullptr;
    // Written by the owner and by the thread itself (at its end, before a full barrier).
    std::atomic<bool> m_Running{false};
    // Written by the owner, read by entry functions that loop.
    std::atomic<bool> m_QuitRequested{false};
    int32_t m_Priority = kNormalPriority;
    const char* m_Name = nullptr;
};
