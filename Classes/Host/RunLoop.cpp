/*
 * Runs posted tasks, due timers and readable descriptors in that order, pass after pass, until
 * stopped. With a virtual clock and a refresh handler, a pass that found no input and left no
 * tasks posted ends in a refresh, which is what moves time on. Otherwise the loop sleeps in poll
 * until input, a wake or, on a real clock, the next deadline.
 */
#include "Classes/Host/RunLoop.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
// One read resets the counter to zero, however many wakes it holds. The descriptor is
// non-blocking, so an empty one returns at once.
void DrainEventFd(int fd)
{
    uint64_t count = 0;
    while (read(fd, &count, sizeof(count)) < 0 && errno == EINTR)
        ;
}
} // namespace

RunLoop::RunLoop(RefreshClock& clock) : m_Clock(clock), m_WakeFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    VexelAssert(m_WakeFd >= 0);
    // Slot 0 stays the wake descriptor; the source at index i has its poll entry at i + 1, so both
    // vectors must change together.
    m_PollFds.push_back({m_WakeFd, POLLIN, 0});
}

RunLoop::~RunLoop()
{
    close(m_WakeFd);
}

void RunLoop::Post(Task task)
{
    m_Posted.push_back(std::move(task));
}

void RunLoop::AddFdSource(int fd, Task onReadable)
{
    m_Sources.push_back({fd, std::move(onReadable)});
    m_PollFds.push_back({fd, POLLIN, 0});
}

void RunLoop::RemoveFdSource(int fd)
{
    for (size_t i = 0; i < m_Sources.size(); ++i)
    {
        if (m_Sources[i].fd != fd)
            continue;
        m_Sources.erase(m_Sources.begin() + static_cast<ptrdiff_t>(i));
        m_PollFds.erase(m_PollFds.begin() + static_cast<ptrdiff_t>(i + 1));
        return;
    }
}

uint64_t RunLoop::AddTimer(double seconds, Task task)
{
    const uint64_t handle = m_NextTimerHandle++;
    m_Timers.push_back({handle, m_Clock.Now() + std::max(seconds, 0.0), std::move(task)});
    return handle;
}

void RunLoop::CancelTimer(uint64_t handle)
{
    if (handle == 0)
        return;
    for (size_t i = 0; i < m_Timers.size(); ++i)
    {
        if (m_Timers[i].handle == handle)
        {
            m_Timers.erase(m_Timers.begin() + static_cast<ptrdiff_t>(i));
            return;
        }
    }
    // The timer may already be in the batch RunDueTimers is walking. Its task is cleared rather
    // than its entry erased, which would shift the indexes.
    for (Timer& due : m_DueTimers)
    {
        if (due.handle == handle)
            due.task = nullptr;
    }
}

void RunLoop::Refresh()
{
    m_Clock.CountRefresh();
    for (Task& handler : m_RefreshHandlers)
        handler();
}

void RunLoop::Run()
{
    m_Stopped = false;
    while (!m_Stopped)
        RunOnePass();
}

void RunLoop::RunOnePass()
{
    RunPostedTasks();
    if (m_Stopped)
        return;
    RunDueTimers();
    if (m_Stopped)
        return;
    const bool virtualRefresh = m_Clock.IsVirtual() && !m_RefreshHandlers.empty();
    const bool mustNotWait = !m_Posted.empty() || virtualRefresh;
    // A virtual clock stands still while the loop waits: its timers cannot end a wait.
    const bool hadInput = WaitForInput(mustNotWait           ? 0
                                       : m_Clock.IsVirtual() ? -1
                                                             : MillisecondsToNextTimer());
    // Posted tasks are checked again because an input handler may just have added some; they run
    // before virtual time advances.
    if (virtualRefresh && !hadInput && m_Posted.empty() && !m_Stopped)
        Refresh();
}

void RunLoop::Wake()
{
    // The counter holds the wake until it is read, so one written before poll begins still ends
    // that wait.
    const uint64_t one = 1;
    while (write(m_WakeFd, &one, sizeof(one)) < 0 && errno == EINTR)
        ;
}

void RunLoop::RunPostedTasks()
{
    // Tasks posted from here on land in the other, empty vector and wait for the next pass, so a
    // task that reposts itself does not hold up timers or input.
    m_Running.swap(m_Posted);
    for (Task& task : m_Running)
        task();
    m_Running.clear();
}

void RunLoop::RunDueTimers()
{
    if (m_Timers.empty())
        return;
    // Deadlines are sums of clock readings: a small slack keeps a virtual clock's exact
    // refresh counts from missing by a rounding.
    const double now = m_Clock.Now() + 1e-9;
    for (size_t i = 0; i < m_Timers.size();)
    {
        if (m_Timers[i].deadline <= now)
        {
            m_DueTimers.push_back(std::move(m_Timers[i]));
            m_Timers.erase(m_Timers.begin() + static_cast<ptrdiff_t>(i));
        }
        else
            ++i;
    }
    // Index by index: a timer's task may add timers (for a later pass) or cancel due ones.
    for (size_t i = 0; i < m_DueTimers.size(); ++i)
    {
        // Moved out first, so a task that cancels its own timer clears only the emptied entry, not
        // the function being run.
        Task task = std::move(m_DueTimers[i].task);
        if (task)
            task();
    }
    m_DueTimers.clear();
}

int RunLoop::MillisecondsToNextTimer() const
{
    if (m_Timers.empty())
        return -1;
    double next = std::numeric_limits<double>::max();
    for (const Timer& timer : m_Timers)
        next = std::min(next, timer.deadline);
    // Rounded up, so 16.2 ms waits 17; rounding down would wake before the deadline and poll with
    // 0 until it came.
    const double milliseconds = std::ceil((next - m_Clock.Now()) * 1000.0);
    if (milliseconds <= 0.0)
        return 0;
    return milliseconds >= static_cast<double>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(milliseconds);
}

bool RunLoop::WaitForInput(int timeoutMilliseconds)
{
    int ready;
    while ((ready = poll(m_PollFds.data(), m_PollFds.size(), timeoutMilliseconds)) < 0 && errno == EINTR)
        ;
    if (ready <= 0)
        return false;
    bool hadInput = false;
    if (m_PollFds[0].revents != 0)
    {
        DrainEventFd(m_WakeFd);
        hadInput = true;
    }
    // Hang-ups and errors also call the handler. A stop skips the remaining sources, whereas a
    // batch of tasks or timers runs to its end.
    for (size_t i = 1; i < m_PollFds.size() && !m_Stopped; ++i)
    {
        if ((m_PollFds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
            continue;
        hadInput = true;
        m_Sources[i - 1].onReadable();
    }
    return hadInput;
}
