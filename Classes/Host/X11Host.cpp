#include "Classes/Host/X11Host.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
constexpr long kRefreshNanoseconds = 1000000000L / RefreshClock::kRefreshRate;
constexpr long kEventMask = StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                            LeaveWindowMask | KeyPressMask | ExposureMask;
} // namespace

std::unique_ptr<X11Host> X11Host::Open(int32_t windowWidth, int32_t windowHeight, float windowPixelsPerPoint)
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
        return nullptr;
    XDisplay* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    return std::unique_ptr<X11Host>(new X11Host(display, windowWidth, windowHeight, windowPixelsPerPoint));
}

X11Host::X11Host(XDisplay* display, int32_t windowWidth, int32_t windowHeight, float windowPixelsPerPoint)
    : AppHost(RefreshClock::Mode::kReal, windowWidth, windowHeight), m_Display(display),
      m_Mouse(windowPixelsPerPoint)
{
    const int screen = DefaultScreen(m_Display);
    m_Window = XCreateSimpleWindow(m_Display, RootWindow(m_Display, screen), 0, 0,
                                   static_cast<unsigned>(windowWidth), static_cast<unsigned>(windowHeight), 0,
                                   BlackPixel(m_Display, screen), BlackPixel(m_Display, screen));
    XStoreName(m_Display, m_Window, "Vexel");
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = windowWidth;
    hints->min_height = hints->max_height = windowHeight;
    XSetWMNormalHints(m_Display, m_Window, hints);
    XFree(hints);
    m_DeleteWindowAtom = XInternAtom(m_Display, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {m_DeleteWindowAtom};
    XSetWMProtocols(m_Display, m_Window, protocols, 1);
    XSelectInput(m_Display, m_Window, kEventMask);

    GetRunLoop().AddFdSource(ConnectionNumber(m_Display), [this] { ProcessEvents(); });
    m_RefreshTimer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    VexelAssert(m_RefreshTimer >= 0);
    const itimerspec period{{0, kRefreshNanoseconds}, {0, kRefreshNanoseconds}};
    timerfd_settime(m_RefreshTimer, 0, &period, nullptr);
    // Refreshes the loop missed are not made up: one tick for however many passed.
    GetRunLoop().AddFdSource(m_RefreshTimer,
                             [this]
                             {
                                 uint64_t expirations = 0;
                                 while (read(m_RefreshTimer, &expirations, sizeof(expirations)) < 0 &&
                                        errno == EINTR)
                                     ;
                                 // Xlib may have read events off the connection while drawing; they wait in
                                 // its queue.
                                 ProcessEvents();
                                 GetRunLoop().Refresh();
                             });
}

X11Host::~X11Host()
{
    GetRunLoop().RemoveFdSource(m_RefreshTimer);
    GetRunLoop().RemoveFdSource(ConnectionNumber(m_Display));
    close(m_RefreshTimer);
    GetContext().Destroy();
    XDestroyWindow(m_Display, m_Window);
    XCloseDisplay(m_Display);
}

void X11Host::ShowSplashImage(const uint8_t* pixels, uint32_t width, uint32_t height)
{
    m_SplashPixels = pixels;
    m_SplashWidth = width;
    m_SplashHeight = height;
    DrawSplash();
}

void X11Host::DrawSplash()
{
    const int screen = DefaultScreen(m_Display);
    if (m_SplashPixels == nullptr || DefaultDepth(m_Display, screen) != 24)
        return;
    XImage* image = XCreateImage(m_Display, DefaultVisual(m_Display, screen), 24, ZPixmap, 0,
                                 const_cast<char*>(reinterpret_cast<const char*>(m_SplashPixels)),
                                 m_SplashWidth, m_SplashHeight, 32, static_cast<int>(m_SplashWidth * 4));
    if (image == nullptr)
        return;
    XPutImage(m_Display, m_Window, DefaultGC(m_Display, screen), image, 0, 0, 0, 0, m_SplashWidth,
              m_SplashHeight);
    // The pixels are the caller's: only the image record is freed.
    image->data = nullptr;
    XDestroyImage(image);
    XFlush(m_Display);
}

int X11Host::CreateMainContext(int clientVersion)
{
    m_SplashPixels = nullptr;
    EglContext& context = GetContext();
    if (!context.IsCreated() && !context.CreateForX11Window(m_Display, m_Window, clientVersion))
        return 0;
    return context.GetClientVersion();
}

void X11Host::Started()
{
    XMapWindow(m_Display, m_Window);
    XFlush(m_Display);
}

void X11Host::DrawableResized()
{
    // The size hints pin the window's size: they move with it.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = GetDrawableWidth();
    hints->min_height = hints->max_height = GetDrawableHeight();
    XSetWMNormalHints(m_Display, m_Window, hints);
    XFree(hints);
    XResizeWindow(m_Display, m_Window, static_cast<unsigned>(GetDrawableWidth()),
                  static_cast<unsigned>(GetDrawableHeight()));
    XFlush(m_Display);
}

void X11Host::ProcessEvents()
{
    while (XPending(m_Display) > 0)
    {
        XEvent event;
        XNextEvent(m_Display, &event);
        HandleEvent(event);
    }
}

void X11Host::HandleEvent(const XEvent& event)
{
    const double now = GetClock().Now();
    std::span<const HostTouch> touches;
    switch (event.type)
    {
    case MapNotify:
        BecomeActive();
        break;
    case Expose:
        DrawSplash();
        break;
    case UnmapNotify:
        ResignActive();
        break;
    case ClientMessage:
        if (static_cast<unsigned long>(event.xclient.data.l[0]) == m_DeleteWindowAtom)
            RequestTermination();
        break;
    case ButtonPress:
        if (event.xbutton.button == Button1)
            touches = m_Mouse.Press(static_cast<float>(event.xbutton.x), static_cast<float>(event.xbutton.y),
                                    (event.xbutton.state & ControlMask) != 0, now);
        break;
    case MotionNotify:
        touches = m_Mouse.Move(static_cast<float>(event.xmotion.x), static_cast<float>(event.xmotion.y), now);
        break;
    case ButtonRelease:
        if (event.xbutton.button == Button1)
            touches = m_Mouse.Release(static_cast<float>(event.xbutton.x),
                                      static_cast<float>(event.xbutton.y), now);
        break;
    case LeaveNotify:
        touches = m_Mouse.Leave(now);
        break;
    case KeyPress:
    {
        const KeySym key = XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0);
        if (key >= XK_F5 && key <= XK_F8)
            GetDelegate().DeviceOrientationChanged(static_cast<int32_t>(key - XK_F5) + 1);
        break;
    }
    default:
        break;
    }
    if (!touches.empty())
        GetDelegate().TouchesChanged(touches);
}
