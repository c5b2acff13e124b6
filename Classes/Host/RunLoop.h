#pragma once

// The main thread's run loop: tasks posted for the next pass, file descriptors watched for
// input, and the display refreshes of the host's clock. One pass runs the tasks posted before
// it (in order) and the timers that fell due on the clock, then waits for input: not at all
// when tasks are waiting, else until a watched descriptor is readable, the loop is woken or
// the next timer falls due, and calls the handler of each readable one. With a virtual clock
// nothing is waited for: a pass that found no task and no input counts the next refresh at
// once, so a timer falls due after its seconds' worth of refreshes. Main thread, except Wake.

#include <poll.h>

#include <cstdint>
#include <functional>

#include "Classes/Host/RefreshClock.h"
#include "Runtime/Core/Utilities/CoreString.h"

class RunLoop
{
public:
    using Task = std::function<void()>;

    explicit RunLoop(RefreshClock& clock);
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    RefreshClock& GetClock() { return m_Clock; }

    // Runs the task in the next pass, after the tasks posted before it.
    void Post(Task task);
    // The handler runs in each pass that finds the descriptor readable; it must read what
    // made it so. One handler per descriptor; sources are added and removed outside the
    // handlers.
    void AddFdSource(int fd, Task onReadable);
    void RemoveFdSource(int fd);
    // A one-shot timer: the task runs in the first pass at least the seconds after now on the
    // loop's clock (after that pass's posted tasks; timers due together in the order added).
    // Returns the timer's handle, never 0.
    uint64_t AddTimer(double seconds, Task task);
    // Drops a timer that has not run; a handle that ran, was cancelled or is 0 is ignored.
    void CancelTimer(uint64_t handle);
    size_t GetPendingTimerCount() const { return m_Timers.size(); }
    // Called for each display refresh, in the order added: from the host's refresh source in
    // real mode (Refresh), by the loop itself in virtual mode.
    void AddRefreshHandler(Task handler) { m_RefreshHandlers.push_back(std::move(handler)); }
    // Counts a refresh on the clock and calls the refresh handlers.
    void Refresh();

    // Passes until Stop; Stop inside a pass ends the loop after that pass.
    void Run();
    void RunOnePass();
    void Stop() { m_Stopped = true; }
    bool IsStopped() const { return m_Stopped; }
    // Ends a wait of the current or next pass; safe from any thread and signal handler.
    void Wake();

private:
    struct FdSource
    {
        int fd;
        Task onReadable;
    };

    struct Timer
    {
        uint64_t handle;
        double deadline;
        Task task;
    };

    void RunPostedTasks();
    void RunDueTimers();
    // Milliseconds until the next timer falls due, rounded up; -1 without timers.
    int MillisecondsToNextTimer() const;
    // True when a source was readable.
    bool WaitForInput(int timeoutMilliseconds);

    RefreshClock& m_Clock;
    const int m_WakeFd;
    core::vector<Task> m_RefreshHandlers;
    bool m_Stopped = false;
    // The tasks of the next pass; swapped with m_Running at a pass's start, so that tasks
    // posted while it runs wait for the pass after, and neither reallocates once grown.
    core::vector<Task> m_Posted;
    core::vector<Task> m_Running;
    core::vector<FdSource> m_Sources;
    // m_WakeFd first, then one entry per source, in the sources' order.
    core::vector<pollfd> m_PollFds;
    core::vector<Timer> m_Timers;
    // The timers of the running pass that fell due; a cancel meanwhile empties the task.
    core::vector<Timer> m_DueTimers;
    uint64_t m_NextTimerHandle = 1;
};
