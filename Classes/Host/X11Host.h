#pragma once

// The host with a display server: an Xlib window named "Vexel" that asks for
// WM_DELETE_WINDOW, EGL on EGL_PLATFORM_X11_KHR with a window surface and swap interval 0,
// the real clock with a 60 Hz timer as its refresh source, and the mouse as touches. The
// window is the screen's pixels times the window scale, scaled down further when that does
// not fit the display (the engine still draws, and touches still count, in the screen's
// pixels and points). Mapping the window makes the application active, iconifying it (an
// unmap) resigns and restoring it makes it active again; a close request, or the window
// destroyed by another client, terminates with status 0; a lost connection to the display
// server terminates with status 1, each with a message. The pointer stays the window
// system's. Keys reach the application by their engine names (HostKeys.h) and typed text as
// text; the wheel's buttons 4 and 5 are a step away from and towards the user. F5 to F8 turn
// the device to orientations 1 to 4. Other screens show in windows of their own. Main thread.

#include <memory>

#include "Classes/Host/AppHost.h"
#include "Classes/Host/MouseTouches.h"

using XDisplay = struct _XDisplay;

// The window that shows a screen: its size in pixels and its pixels per screen pixel.
struct WindowFit
{
    int32_t width;
    int32_t height;
    float scale;
    // The asked-for scale was lowered to fit the display.
    bool scaledDown;
};

// The screen's pixels times windowScale, lowered as needed so that the window fits within
// 90% of the display's size in each direction (a window manager's frame and panels take the
// rest).
WindowFit FitWindow(int32_t screenWidth, int32_t screenHeight, float windowScale, int32_t displayWidth,
                    int32_t displayHeight);

class X11Host final : public AppHost
{
public:
    // Null when no display server can be opened (DISPLAY empty or unanswered): the caller
    // takes the headless host then. Either way, what describes the choice ("no display
    // answers at :77", or the display and the window's size) is left in description.
    // pointsScale is the screen's pixels per point.
    static std::unique_ptr<X11Host> Open(int32_t screenWidth, int32_t screenHeight, float windowScale,
                                         float pointsScale, core::string& description);
    ~X11Host() override;

    int CreateMainContext(int clientVersion) override;
    // A window of its own named "Vexel external display <n>" (n from 1 in the order made),
    // of the size asked for, mapped at once; its input is not read and a close request to it
    // is ignored, since a screen's connection is the platform's to end.
    EglContext* CreateScreenContext(int32_t width, int32_t height, const EglContext& shareContext) override;
    // Drawn with XPutImage at each exposure until the context exists.
    void ShowSplashImage(const uint8_t* pixels, uint32_t width, uint32_t height) override;
    void SetTitle(core::string_view title) override;

protected:
    void Started() override;
    // The window takes the new size.
    void DrawableResized() override;

private:
    X11Host(XDisplay* display, const WindowFit& window, float windowPixelsPerPoint);
    void ProcessEvents();
    void HandleEvent(union _XEvent& event);
    void HandleKey(union _XEvent& event, bool down);
    void DrawSplash();
    // The window or the connection is gone: nothing more is drawn or asked of the server.
    void LoseWindow();
    // Called by Xlib when the connection fails; the run ends in a pass of its own.
    void ConnectionLost();
    // False, after ConnectionLost, once the server has closed its end of the connection.
    // Asked before each swap: Xlib learns of the loss only when it next reads, which a swap
    // on the dead connection can put off for many seconds.
    bool ConnectionStands();

    XDisplay* m_Display;
    unsigned long m_Window = 0;
    unsigned long m_DeleteWindowAtom = 0;
    MouseTouches m_Mouse;
    const uint8_t* m_SplashPixels = nullptr;
    uint32_t m_SplashWidth = 0;
    uint32_t m_SplashHeight = 0;
    // The other screens' windows, in the order made; destroyed with the host.
    core::vector<unsigned long> m_ScreenWindows;
    bool m_WindowGone = false;
    bool m_ConnectionLost = false;
};
