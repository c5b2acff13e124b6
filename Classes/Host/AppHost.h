#pragma once

// A host runs the application on this machine: it owns the run loop and its clock, the main
// EGL context and its drawable, and tells the application its life-cycle events. Two hosts
// share this interface: the X11 window (X11Host.h) and the headless surface (HeadlessHost.h).
// SIGINT, SIGTERM and SIGHUP only wake the run loop (a signalfd source); the termination they ask for
// runs in a pass of its own, never inside a tick. Main thread.

#include <cstdint>
#include <memory>
#include <span>

#include "Classes/Host/EglContext.h"
#include "Classes/Host/HostPlatformServices.h"
#include "Classes/Host/HostTouch.h"
#include "Classes/Host/RefreshClock.h"
#include "Classes/Host/RunLoop.h"
#include "Runtime/Core/Utilities/CoreString.h"

struct PlatformObject;

// What opened the application besides the user: a local notification, or a remote
// notification's payload (null for none). The hosts here launch with neither.
struct LaunchOptions
{
    PlatformObject* localNotification = nullptr;
    PlatformObject* remoteNotification = nullptr;
};

// What the host tells the application, in the order a platform would.
class AppHostDelegate
{
public:
    virtual ~AppHostDelegate() = default;
    virtual void DidFinishLaunching(const LaunchOptions& options) = 0;
    virtual void DidBecomeActive() = 0;
    virtual void WillResignActive() = 0;
    virtual void DidEnterBackground() = 0;
    virtual void WillEnterForeground() = 0;
    virtual void WillTerminate() = 0;
    // The touches that changed, in points of the main view.
    virtual void TouchesChanged(std::span<const HostTouch> touches) = 0;
    // The device was turned to an orientation (1 portrait ... 4 landscape right).
    virtual void DeviceOrientationChanged(int32_t orientation) = 0;
    // A key went down or up, by its engine name (HostKeys.h).
    virtual void KeyChanged(core::string_view keyName, bool down) = 0;
    // Text was typed (UTF-8).
    virtual void TextTyped(core::string_view text) = 0;
    // The wheel turned, in steps: positive away from the user.
    virtual void WheelScrolled(float steps) = 0;
};

class AppHost
{
public:
    // Blocks SIGINT, SIGTERM and SIGHUP for every thread started after it (so it must come before any
    // engine thread) and watches them on the run loop; installs the clock as the platform
    // services' time.
    AppHost(RefreshClock::Mode clockMode, int32_t drawableWidth, int32_t drawableHeight);
    virtual ~AppHost();
    AppHost(const AppHost&) = delete;
    AppHost& operator=(const AppHost&) = delete;

    RunLoop& GetRunLoop() { return m_RunLoop; }
    RefreshClock& GetClock() { return m_Clock; }
    EglContext& GetContext() { return m_Context; }
    // The main drawable's size in pixels.
    int32_t GetDrawableWidth() const { return m_DrawableWidth; }
    int32_t GetDrawableHeight() const { return m_DrawableHeight; }
    // Gives the drawable a new size (a rotation swaps it): the window is resized, the
    // headless surface rebuilt at that size.
    void ResizeDrawable(int32_t width, int32_t height);

    // Shows an image (rows top first, 4 bytes a pixel: blue, green, red, unused) in the window
    // until the main context is made; the headless host has nothing to show it on. The
    // pixels must stay until then.
    virtual void ShowSplashImage(const uint8_t* pixels, uint32_t width, uint32_t height) = 0;
    // Makes the main context current: client version 3 when asked and possible, else 2. The
    // version made, 0 when none could be.
    virtual int CreateMainContext(int clientVersion) = 0;
    // A context in the share group of one of the host's contexts, of its client version, kept
    // to the host's end; null when the other has no context or none could be made.
    EglContext* CreateSharedContext(const EglContext& shareContext);
    // A context for another screen of width x height pixels, in the share group of one of the
    // host's contexts and kept to the host's end: the window host shows its presents in a new
    // window of that size, the headless host has nothing to show them on (a plain shared
    // context). Null when none could be made.
    virtual EglContext* CreateScreenContext(int32_t width, int32_t height, const EglContext& shareContext);

    // Names the window after the application (the bundle's display name); the headless host
    // has no window to name.
    virtual void SetTitle(core::string_view) {}

    // Launches the application, runs the loop until it is terminated; the exit status.
    int Run(AppHostDelegate& delegate);
    // Resign (when active), background and terminate on the next pass, then the run ends
    // with the status (the first request's).
    void RequestTermination(int exitStatus = 0);
    bool IsActive() const { return m_Active; }

protected:
    // The host's own start once launched: the headless host activates at once, the window
    // host when its window is mapped.
    virtual void Started() = 0;
    void BecomeActive();
    // The host's own part of a resize, after the new size is stored.
    virtual void DrawableResized() = 0;
    void ResignActive();
    AppHostDelegate& GetDelegate() { return *m_Delegate; }
    // The real clock's refresh source: a 60 Hz timer on the run loop. Refreshes the loop
    // missed are not made up: one refresh for however many passed. beforeRefresh (may be
    // empty) runs first in each.
    void StartRefreshTimer(RunLoop::Task beforeRefresh);
    // Keeps a context the host made to the host's end.
    EglContext* KeepContext(std::unique_ptr<EglContext> context);
    // Destroys the kept contexts; a host does so before the contexts they share with.
    void DestroyKeptContexts();

private:
    void Terminate();

    RefreshClock m_Clock;
    HostPlatformServices m_Services;
    RunLoop m_RunLoop;
    EglContext m_Context;
    core::vector<std::unique_ptr<EglContext>> m_SharedContexts;
    int32_t m_DrawableWidth;
    int32_t m_DrawableHeight;
    int m_SignalFd = -1;
    int m_RefreshTimer = -1;
    int m_ExitStatus = 0;
    AppHostDelegate* m_Delegate = nullptr;
    bool m_Active = false;
    bool m_TerminationPosted = false;
};
