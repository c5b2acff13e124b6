#pragma once

// The player's window on the display server, for the tests that run it under Xvfb: found by
// its name (the external displays' by theirs), asked to close as a window manager asks, clicked as a mouse
// clicks. Include it after every other header: Xlib's macros (None, Bool, Status) would rename their names.

#include <X11/Xlib.h>

#include <string>

// The top-level window of the name, or 0.
inline Window FindWindowNamed(Display* display, const std::string& wanted)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
        return 0;
    for (unsigned i = 0; i < count && found == 0; ++i)
    {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr)
        {
            if (std::string(name) == wanted)
                found = children[i];
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

// The player's own window, "Vexel".
inline Window FindPlayerWindow(Display* display)
{
    return FindWindowNamed(display, "Vexel");
}

// Asks the window to close, as a window manager's close button does.
inline void SendCloseRequest(Display* display, Window window)
{
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    XSendEvent(display, window, False, NoEventMask, &close);
    XSync(display, False);
}

// A press and release of the left button at the point of the window, sent to it.
inline void SendClick(Display* display, Window window, int x, int y)
{
    for (const int type : {ButtonPress, ButtonRelease})
    {
        XEvent click{};
        click.xbutton.type = type;
        click.xbutton.window = window;
        click.xbutton.root = DefaultRootWindow(display);
        click.xbutton.x = x;
        click.xbutton.y = y;
        click.xbutton.button = Button1;
        click.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        click.xbutton.same_screen = True;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &click);
        XSync(display, False);
    }
}
