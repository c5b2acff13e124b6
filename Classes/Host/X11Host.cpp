/*
 * Shows the player in a fixed-size Xlib window and turns the server's events into activation,
 * touches, keys, typed text and termination requests. Open connects and sizes the window; the
 * constructor then hooks both the connection's descriptor and the refresh timer to ProcessEvents,
 * which drains Xlib's queue through HandleEvent. Two flags limit what may still be asked of the
 * server: m_WindowGone means the main window can no longer be used, and m_ConnectionLost that the
 * server cannot be reached either, so ConnectionLost sets both. The splash image has the window
 * until CreateMainContext gives it to EGL.
 */
#include "Classes/Host/X11Host.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <cmath>

#include "Classes/Host/HostKeys.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// Button1MotionMask reports motion only while button 1 is held, so the MotionNotify case needs no
// button test. Client messages arrive whatever the mask says.
constexpr long kEventMask = StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask |
                            LeaveWindowMask | KeyPressMask | KeyReleaseMask | ExposureMask;
constexpr float kDisplayShare = 0.9f;

// Xlib's handlers are process-wide; one window host exists at a time.
X11Host* g_Host = nullptr;

// Errors of requests about a window another client destroyed come after the fact; none is
// worth ending the run for (Xlib's default handler would exit).
int LogXError(XDisplay* display, XErrorEvent* error)
{
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof(text));
    LogPrintf("X error: %s (request %d)\n", text, error->request_code);
    return 0;
}

// Xlib calls this, then the exit handler, when the connection fails.
int IgnoreIOError(XDisplay*)
{
    // Returning is enough: the exit handler set in the constructor replaces Xlib's process exit,
    // so control comes back to the caller of the Xlib function that failed.
    return 0;
}

// UTF-8 of the Latin-1 text that XLookupString gives, printable characters only.
core::string PrintableUtf8(const char* latin1, int count)
{
    core::string text;
    for (int i = 0; i < count; ++i)
    {
        const auto c = static_cast<unsigned char>(latin1[i]);
        // Control codes, such as those of Return, Backspace and Escape, produce no typed text.
        if (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0))
            continue;
        if (c < 0x80)
            text += static_cast<char>(c);
        else
        {
            // Latin-1 codes equal their Unicode code points, so two bytes are enough: 0xe9 gives
            // 0xc0 | 3 = 0xc3, then 0x80 | 0x29 = 0xa9.
            text += static_cast<char>(0xc0 | (c >> 6));
            text += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return text;
}
} // namespace

// A 640 x 1136 screen at windowScale 1 on a 1920 x 1080 display could grow by 2.7 in width but
// only by 972 / 1136 = 0.856 in height. The smaller factor wins, which gives a window of 548 x 972
// with scaledDown set.
WindowFit FitWindow(int32_t screenWidth, int32_t screenHeight, float windowScale, int32_t displayWidth,
                    int32_t displayHeight)
{
    const float fit =
        std::min(kDisplayShare * static_cast<float>(displayWidth) / static_cast<float>(screenWidth),
                 kDisplayShare * static_cast<float>(displayHeight) / static_cast<float>(screenHeight));
    // One factor serves both directions, which keeps the screen's proportions; a large display
    // never raises it above the scale asked for.
    const float scale = std::min(windowScale, fit);
    // X refuses a window with a zero side, so a tiny scale still leaves one pixel.
    return {.width = std::max<int32_t>(1, static_cast<int32_t>(std::lround(screenWidth * scale))),
            .height = std::max<int32_t>(1, static_cast<int32_t>(std::lround(screenHeight * scale))),
            .scale = scale,
            .scaledDown = scale < windowScale};
}

std::unique_ptr<X11Host> X11Host::Open(int32_t screenWidth, int32_t screenHeight, float windowScale,
                                       float pointsScale, core::string& description)
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0')
    {
        description = "DISPLAY is not set";
        return nullptr;
    }
    // XOpenDisplay reads DISPLAY by itself when given null; name only serves the messages.
    XDisplay* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        description = Format("no display answers at %s", name);
        return nullptr;
    }
    const int screen = DefaultScreen(display);
    const int32_t displayWidth = DisplayWidth(display, screen);
    const int32_t displayHeight = DisplayHeight(display, screen);
    const WindowFit window = FitWindow(screenWidth, screenHeight, windowScale, displayWidth, displayHeight);
    description = Format("display %s answers: a window of %d x %d pixels", name, window.width, window.height);
    if (window.scaledDown)
        description +=
            Format(", scaled down to %.3g to fit the display's %d x %d (asked for %d x %d)", window.scale,
                   displayWidth, displayHeight, static_cast<int32_t>(std::lround(screenWidth * windowScale)),
                   static_cast<int32_t>(std::lround(screenHeight * windowScale)));
    // The mouse needs window pixels per point: window pixels per screen pixel times screen pixels
    // per point, so 0.856 at 2 pixels per point gives about 1.71. The constructor is private,
    // which rules out make_unique here.
    return std::unique_ptr<X11Host>(new X11Host(display, window, window.scale * pointsScale));
}

X11Host::X11Host(XDisplay* display, const WindowFit& window, float windowPixelsPerPoint)
    : AppHost(RefreshClock::Mode::kReal, window.width, window.height), m_Display(display),
      m_Mouse(windowPixelsPerPoint)
{
    // The exit handler below is a plain function pointer that cannot capture this, so it finds the
    // host through g_Host. A second host would take over the first one's handlers.
    VexelAssert(g_Host == nullptr);
    g_Host = this;
    XSetErrorHandler(LogXError);
    XSetIOErrorHandler(IgnoreIOError);
    XSetIOErrorExitHandler(
        m_Display, [](XDisplay*, void*) { g_Host->ConnectionLost(); }, nullptr);
    // Held keys repeat as presses only, not as release and press pairs.
    XkbSetDetectableAutoRepeat(m_Display, True, nullptr);

    const int screen = DefaultScreen(m_Display);
    m_Window = XCreateSimpleWindow(m_Display, RootWindow(m_Display, screen), 0, 0,
                                   static_cast<unsigned>(window.width), static_cast<unsigned>(window.height),
                                   0, BlackPixel(m_Display, screen), BlackPixel(m_Display, screen));
    XStoreName(m_Display, m_Window, "Vexel");
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    // Equal minimum and maximum sizes tell the window manager that the window cannot be resized by
    // the user.
    hints->min_width = hints->max_width = window.width;
    hints->min_height = hints->max_height = window.height;
    XSetWMNormalHints(m_Display, m_Window, hints);
    XFree(hints);
    m_DeleteWindowAtom = XInternAtom(m_Display, "WM_DELETE_WINDOW", False);
    Atom protocols[] = {m_DeleteWindowAtom};
    XSetWMProtocols(m_Display, m_Window, protocols, 1);
    // Selected before Started maps the window: a MapNotify missed here would leave the application
    // inactive.
    XSelectInput(m_Display, m_Window, kEventMask);

    GetRunLoop().AddFdSource(ConnectionNumber(m_Display), [this] { ProcessEvents(); });
    // Xlib may have read events off the connection while drawing; they wait in its queue.
    StartRefreshTimer([this] { ProcessEvents(); });
}

X11Host::~X11Host()
{
    // After a loss, the task that ConnectionLost posted takes the descriptor out of the loop.
    if (!m_ConnectionLost)
        GetRunLoop().RemoveFdSource(ConnectionNumber(m_Display));
    // The contexts go before the windows they draw to, and those sharing with the main context go
    // before it.
    DestroyKeptContexts();
    GetContext().Destroy();
    if (!m_ConnectionLost)
    {
        for (const unsigned long window : m_ScreenWindows)
            XDestroyWindow(m_Display, window);
    }
    // This flag is also set by a lost connection, so it covers both cases in which the window must
    // not be named in a request.
    if (!m_WindowGone)
        XDestroyWindow(m_Display, m_Window);
    XCloseDisplay(m_Display);
    // Cleared only after XCloseDisplay, which still talks to the server and can therefore run the
    // exit handler.
    g_Host = nullptr;
}

void X11Host::SetTitle(core::string_view title)
{
    // A string_view need not end in a null character, which XStoreName requires; the temporary
    // string supplies it.
    XStoreName(m_Display, m_Window, core::string(title).c_str());
    XFlush(m_Display);
}

void X11Host::ShowSplashImage(const uint8_t* pixels, uint32_t width, uint32_t height)
{
    // The pointer is kept without a copy because each Expose draws from it again. The pixels must
    // stay valid until CreateMainContext or LoseWindow clears it.
    m_SplashPixels = pixels;
    m_SplashWidth = width;
    m_SplashHeight = height;
    DrawSplash();
}

void X11Host::DrawSplash()
{
    const int screen = DefaultScreen(m_Display);
    // The pixels go to the server unconverted, four bytes each, which suits a 24-bit visual; at
    // other depths the window keeps its black background.
    if (m_SplashPixels == nullptr || m_WindowGone || DefaultDepth(m_Display, screen) != 24)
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
    // EGL draws the window from here on, so a later Expose must not paint the splash over its
    // frames.
    m_SplashPixels = nullptr;
    EglContext& context = GetContext();
    // A repeated call keeps the existing context and returns its version, whatever clientVersion
    // asks for. A result of 0 means that there is no context.
    if (!context.IsCreated())
    {
        if (m_WindowGone || !context.CreateForX11Window(m_Display, m_Window, clientVersion))
            return 0;
        context.SetSwapCheck([this] { return ConnectionStands(); });
    }
    return context.GetClientVersion();
}

EglContext* X11Host::CreateScreenContext(int32_t width, int32_t height, const EglContext& shareContext)
{
    if (m_ConnectionLost)
        return nullptr;
    const int screen = DefaultScreen(m_Display);
    // XSelectInput is not called for this window. HandleEvent takes MapNotify and UnmapNotify
    // without comparing windows, so selecting them here would let an external screen change
    // whether the application is active.
    const unsigned long window = XCreateSimpleWindow(
        m_Display, RootWindow(m_Display, screen), 0, 0, static_cast<unsigned>(width),
        static_cast<unsigned>(height), 0, BlackPixel(m_Display, screen), BlackPixel(m_Display, screen));
    XStoreName(m_Display, window,
               Format("Vexel external display %d", static_cast<int>(m_ScreenWindows.size()) + 1).c_str());
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = width;
    hints->min_height = hints->max_height = height;
    XSetWMNormalHints(m_Display, window, hints);
    XFree(hints);
    // Without the protocol a window manager's close would end the whole connection.
    Atom protocols[] = {m_DeleteWindowAtom};
    XSetWMProtocols(m_Display, window, protocols, 1);
    XMapWindow(m_Display, window);
    XFlush(m_Display);
    auto context = std::make_unique<EglContext>();
    if (!context->CreateSharedForX11Window(shareContext, window))
    {
        // The window is not in m_ScreenWindows yet, so it has to be destroyed here; the destructor
        // will not see it. The next attempt gets the same number in its title.
        XDestroyWindow(m_Display, window);
        return nullptr;
    }
    context->SetSwapCheck([this] { return ConnectionStands(); });
    m_ScreenWindows.push_back(window);
    return KeepContext(std::move(context));
}

void X11Host::Started()
{
    if (m_WindowGone)
        return;
    // The MapNotify that answers this request is what calls BecomeActive.
    XMapWindow(m_Display, m_Window);
    XFlush(m_Display);
}

void X11Host::DrawableResized()
{
    if (m_WindowGone)
        return;
    // The size hints pin the window's size: they move with it.
    XSizeHints* hints = XAllocSizeHints();
    hints->flags = PMinSize | PMaxSize;
    hints->min_width = hints->max_width = GetDrawableWidth();
    hints->min_height = hints->max_height = GetDrawableHeight();
    // The new hints go out before the resize, since a window manager that still held the old
    // limits could refuse the new size.
    XSetWMNormalHints(m_Display, m_Window, hints);
    XFree(hints);
    XResizeWindow(m_Display, m_Window, static_cast<unsigned>(GetDrawableWidth()),
                  static_cast<unsigned>(GetDrawableHeight()));
    XFlush(m_Display);
}

void X11Host::LoseWindow()
{
    // Started, DrawableResized, DrawSplash and CreateMainContext test this flag before they name
    // the window in a request.
    m_WindowGone = true;
    m_SplashPixels = nullptr;
    GetContext().ForgetWindow();
}

void X11Host::ConnectionLost()
{
    // Both Xlib's exit handler and ConnectionStands can report the same loss; only the first
    // report counts.
    if (m_ConnectionLost)
        return;
    m_ConnectionLost = true;
    LoseWindow();
    LogPrintf("The connection to the display server was lost: ending the run\n");
    // The connection's descriptor stays readable: it leaves the loop before the next wait.
    GetRunLoop().Post([this] { GetRunLoop().RemoveFdSource(ConnectionNumber(m_Display)); });
    RequestTermination(1);
    // Ends a wait in progress, so that the posted removal and the termination are not held up
    // until another source fires.
    GetRunLoop().Wake();
}

bool X11Host::ConnectionStands()
{
    if (m_ConnectionLost)
        return false;
    // The zero timeout makes this a glance, not a wait. Unread events alone still count as a
    // standing connection, and so does a failed poll; only a hang-up or an error ends the run.
    pollfd connection{ConnectionNumber(m_Display), POLLIN, 0};
    if (poll(&connection, 1, 0) <= 0 || (connection.revents & (POLLHUP | POLLERR)) == 0)
        return true;
    ConnectionLost();
    return false;
}

void X11Host::ProcessEvents()
{
    // XPending reads what has arrived without waiting, and a count above zero means that
    // XNextEvent will not block. The flag is tested on each turn because handling an event can
    // itself reveal the loss.
    while (!m_ConnectionLost && XPending(m_Display) > 0)
    {
        XEvent event;
        XNextEvent(m_Display, &event);
        HandleEvent(event);
    }
}

void X11Host::HandleKey(XEvent& event, bool down)
{
    // Index 0 is the key without modifiers, so a key keeps its name while Shift is held.
    const KeySym key = XLookupKeysym(&event.xkey, 0);
    // The keysyms of F5 to F8 are consecutive: F7 is 2 past F5 and gives orientation 3. The press
    // ends here, without a key name or text.
    if (down && key >= XK_F5 && key <= XK_F8)
    {
        GetDelegate().DeviceOrientationChanged(static_cast<int32_t>(key - XK_F5) + 1);
        return;
    }
    if (const char* name = HostKeyNameForKeySym(key))
        GetDelegate().KeyChanged(name, down);
    // Text comes from presses alone, including the repeats of a held key.
    if (!down)
        return;
    char latin1[32];
    KeySym typed = 0;
    // Unlike the lookup above, this one applies the modifiers, so Shift and A type a capital
    // letter. The buffer is not null-terminated; count gives its length.
    const int count = XLookupString(&event.xkey, latin1, sizeof(latin1), &typed, nullptr);
    const core::string text = PrintableUtf8(latin1, count);
    if (!text.empty())
        GetDelegate().TextTyped(text);
}

void X11Host::HandleEvent(XEvent& event)
{
    const double now = GetClock().Now();
    // The mouse cases only fill this span, and the delegate hears of it once after the switch. It
    // stays empty for other events.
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
    case DestroyNotify:
        if (event.xdestroywindow.window == m_Window && !m_WindowGone)
        {
            // The window is marked as gone before termination is requested, so the rest of the run
            // does not use it.
            LoseWindow();
            LogPrintf("The window was destroyed by another client: ending the run\n");
            RequestTermination(0);
        }
        break;
    case ClientMessage:
        // The window is compared as well, which is how a close request to an external screen's
        // window gets ignored.
        if (event.xclient.window == m_Window &&
            static_cast<unsigned long>(event.xclient.data.l[0]) == m_DeleteWindowAtom)
            RequestTermination();
        break;
    case ButtonPress:
        // X reports a wheel step as a press and a release of button 4 or 5. Only the press
        // scrolls, so one step counts once.
        if (event.xbutton.button == Button1)
            touches = m_Mouse.Press(static_cast<float>(event.xbutton.x), static_cast<float>(event.xbutton.y),
                                    (event.xbutton.state & ControlMask) != 0, now);
        else if (event.xbutton.button == Button4 || event.xbutton.button == Button5)
            GetDelegate().WheelScrolled(event.xbutton.button == Button4 ? 1.0f : -1.0f);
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
        HandleKey(event, true);
        break;
    case KeyRelease:
        HandleKey(event, false);
        break;
    default:
        break;
    }
    if (!touches.empty())
        GetDelegate().TouchesChanged(touches);
}
