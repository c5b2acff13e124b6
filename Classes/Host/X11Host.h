#pragma once

// The host with a display server: an Xlib window of the drawable's size named "Vexel" that
// asks for WM_DELETE_WINDOW, EGL on EGL_PLATFORM_X11_KHR with a window surface and swap
// interval 0, the real clock with a 60 Hz timerfd as its refresh source, and the mouse as
// touches. Mapping the window makes the application active, iconifying it (an unmap) resigns
// and restoring it makes it active again; a close request terminates. The pointer stays the
// window system's. F5 to F8 turn the device to orientations 1 to 4. Main thread.

#include <memory>

#include "Classes/Host/AppHost.h"
#include "Classes/Host/MouseTouches.h"

using XDisplay = struct _XDisplay;

class X11Host final : public AppHost
{
public:
    // Null when no display server can be opened (DISPLAY empty or unanswered): the caller
    // takes the headless host then. windowPixelsPerPoint converts window pixels to points.
    static std::unique_ptr<X11Host> Open(int32_t windowWidth, int32_t windowHeight,
                                         float windowPixelsPerPoint);
    ~X11Host() override;

    int CreateMainContext(int clientVersion) override;
    // Drawn with XPutImage at each exposure until the context exists.
    void ShowSplashImage(const uint8_t* pixels, uint32_t width, uint32_t height) override;

protected:
    void Started() override;
    // The window takes the new size.
    void DrawableResized() override;

private:
    X11Host(XDisplay* display, int32_t windowWidth, int32_t windowHeight, float windowPixelsPerPoint);
    void ProcessEvents();
    void HandleEvent(const union _XEvent& event);
    void DrawSplash();

    XDisplay* m_Display;
    unsigned long m_Window = 0;
    unsigned long m_DeleteWindowAtom = 0;
    int m_RefreshTimer = -1;
    MouseTouches m_Mouse;
    const uint8_t* m_SplashPixels = nullptr;
    uint32_t m_SplashWidth = 0;
    uint32_t m_SplashHeight = 0;
};
