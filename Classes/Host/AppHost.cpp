/*
 * Runs an application's life cycle on one run loop. The constructor turns termination signals into
 * a descriptor the loop watches, and Run posts the launch as the loop's first work of its own. A
 * refresh timer, if a derived host starts one, drives the loop's refreshes. Ending is posted too:
 * the delegate is told to resign, enter the background and terminate, then the loop stops and Run
 * returns the stored status.
 */
#include "Classes/Host/AppHost.h"

#include <signal.h>
#include <sys/signalfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
// Integer division: at 60 refreshes a second this is 16,666,666 ns.
constexpr long kRefreshNanoseconds = 1000000000L / RefreshClock::kRefreshRate;

sigset_t TerminationSignals()
{
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A closed terminal hangs its processes up: the game ends as on any other request, with
    // its progress written, rather than by the signal's default action.
    sigaddset(&signals, SIGHUP);
    return signals;
}
} // namespace

AppHost::AppHost(RefreshClock::Mode clockMode, int32_t drawableWidth, int32_t drawableHeight)
    : m_Clock(clockMode), m_Services(m_Clock), m_RunLoop(m_Clock), m_DrawableWidth(drawableWidth),
      m_DrawableHeight(drawableHeight)
{
    SetPlatformServices(&m_Services);
    const sigset_t signals = TerminationSignals();
    // The signals must be blocked for signalfd to receive them; unblocked, their default action
    // would end the process. Threads started later inherit this mask.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    m_SignalFd = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    VexelAssert(m_SignalFd >= 0);
    m_RunLoop.AddFdSource(m_SignalFd,
                          [this]
                          {
                              signalfd_siginfo info;
                              // Empties the non-blocking descriptor, so that several queued
                              // signals do not wake the loop again. One request is enough, since
                              // repeats are ignored.
                              while (read(m_SignalFd, &info, sizeof(info)) > 0 || errno == EINTR)
                                  ;
                              RequestTermination();
                          });
}

AppHost::~AppHost()
{
    if (m_RefreshTimer >= 0)
    {
        // The source leaves the loop before its descriptor is closed; otherwise the loop would
        // watch a number the system may give to another file.
        m_RunLoop.RemoveFdSource(m_RefreshTimer);
        close(m_RefreshTimer);
    }
    m_RunLoop.RemoveFdSource(m_SignalFd);
    close(m_SignalFd);
    // The services are a member of this host, so the global pointer must be cleared before they
    // are destroyed.
    SetPlatformServices(nullptr);
}

EglContext* AppHost::CreateSharedContext(const EglContext& shareContext)
{
    auto context = std::make_unique<EglContext>();
    if (!context->CreateShared(shareContext))
        return nullptr;
    return KeepContext(std::move(context));
}

EglContext* AppHost::CreateScreenContext(int32_t, int32_t, const EglContext& shareContext)
{
    // The base version ignores the screen size and returns an ordinary shared context; a host with
    // windows overrides it.
    return CreateSharedContext(shareContext);
}

EglContext* AppHost::KeepContext(std::unique_ptr<EglContext> context)
{
    m_SharedContexts.push_back(std::move(context));
    // The returned pointer stays valid as the vector grows, because only the owning pointers move,
    // not the contexts. It ends with DestroyKeptContexts.
    return m_SharedContexts.back().get();
}

void AppHost::DestroyKeptContexts()
{
    m_SharedContexts.clear();
}

void AppHost::ResizeDrawable(int32_t width, int32_t height)
{
    // An unchanged size returns early, so the host does not rebuild its surface or window for
    // nothing.
    if (width == m_DrawableWidth && height == m_DrawableHeight)
        return;
    m_DrawableWidth = width;
    m_DrawableHeight = height;
    DrawableResized();
}

void AppHost::StartRefreshTimer(RunLoop::Task beforeRefresh)
{
    // One timer per host: a second start would lose the first descriptor.
    VexelAssert(m_RefreshTimer < 0);
    m_RefreshTimer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    VexelAssert(m_RefreshTimer >= 0);
    // Both the interval and the first expiry are one period. A first expiry of zero would leave
    // the timer disarmed.
    const itimerspec period{{0, kRefreshNanoseconds}, {0, kRefreshNanoseconds}};
    timerfd_settime(m_RefreshTimer, 0, &period, nullptr);
    m_RunLoop.AddFdSource(m_RefreshTimer,
                          [this, beforeRefresh = std::move(beforeRefresh)]
                          {
                              uint64_t expirations = 0;
                              // The read resets the timer's count, without which the descriptor
                              // would stay readable and wake the loop endlessly. The count is not
                              // used: after 3 missed periods it reads 3 and one refresh follows.
                              while (read(m_RefreshTimer, &expirations, sizeof(expirations)) < 0 &&
                                     errno == EINTR)
                                  ;
                              if (beforeRefresh)
                                  beforeRefresh();
                              m_RunLoop.Refresh();
                          });
}

int AppHost::Run(AppHostDelegate& delegate)
{
    m_Delegate = &delegate;
    // Launching is posted rather than called, so the delegate's launch code already runs inside
    // the loop. Started comes after it, so a host that activates there does so on a launched
    // application.
    m_RunLoop.Post(
        [this]
        {
            m_Delegate->DidFinishLaunching({});
            Started();
        });
    m_RunLoop.Run();
    m_Delegate = nullptr;
    return m_ExitStatus;
}

void AppHost::RequestTermination(int exitStatus)
{
    if (m_TerminationPosted)
        return;
    // The first request wins: after RequestTermination(1), a signal asking with 0 does not change
    // the exit status of 1.
    m_TerminationPosted = true;
    m_ExitStatus = exitStatus;
    m_RunLoop.Post([this] { Terminate(); });
}

void AppHost::BecomeActive()
{
    if (m_Active)
        return;
    // The flag is set before the delegate is told, so IsActive already gives the new state inside
    // the callback. ResignActive does the same.
    m_Active = true;
    m_Delegate->DidBecomeActive();
}

void AppHost::ResignActive()
{
    if (!m_Active)
        return;
    m_Active = false;
    m_Delegate->WillResignActive();
}

void AppHost::Terminate()
{
    // Does nothing when the application is already inactive, so the delegate does not get a second
    // WillResignActive.
    ResignActive();
    m_Delegate->DidEnterBackground();
    m_Delegate->WillTerminate();
    m_RunLoop.Stop();
}
