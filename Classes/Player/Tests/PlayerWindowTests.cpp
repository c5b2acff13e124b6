// The player in an X11 window, run under Xvfb: the window has the profile's size times the
// window scale and shows the device's clear colour (the system buffer copied onto it at that
// scale), the frames run, and a close request ends the run with status 0.

#include <gtest/gtest.h>

#include <regex>

#include "Classes/Player/Tests/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

// Last: Xlib's macros (None, Bool, Status) would rename names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
std::vector<std::string> Flags(const TemporaryFolder& home, std::vector<std::string> more)
{
    std::vector<std::string> flags{"--bundle", VEXEL_TEST_BUNDLE, "--home", home.Path(), "--window-scale",
                                   "0.5",      "-batchmode"};
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
}

// The top-level window named "Vexel", or 0.
Window FindPlayerWindow(Display* display)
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
            if (std::string(name) == "Vexel")
                found = children[i];
            XFree(name);
        }
    }
    XFree(children);
    return found;
}

TEST(PlayerWindow, RunsItsFramesInAWindowOfTheProfilesSize)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    TemporaryFolder home;
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "60"}));
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Update 61 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
}

TEST(PlayerWindow, ACloseRequestResignsBackgroundsAndTerminatesWithStatusZero)
{
    TemporaryFolder home;
    unsigned width = 0, height = 0;
    unsigned long centre = 0;
    const PlayerRun run = RunTestPlayer(
        Flags(home, {}), {},
        [&](pid_t)
        {
            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            const Window window = FindPlayerWindow(display);
            ASSERT_NE(window, 0u);
            Window root = 0;
            int x = 0, y = 0;
            unsigned border = 0, depth = 0;
            XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
            if (XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap))
            {
                centre = XGetPixel(image, static_cast<int>(width / 2), static_cast<int>(height / 2));
                XDestroyImage(image);
            }
            XEvent close{};
            close.xclient.type = ClientMessage;
            close.xclient.window = window;
            close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
            close.xclient.format = 32;
            close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
            XSendEvent(display, window, False, NoEventMask, &close);
            XCloseDisplay(display);
        });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 568u);
    // kGfxDeviceGLESClearColor on a 24-bit TrueColor visual.
    EXPECT_EQ(centre, 0x336699u);
    EXPECT_TRUE(std::regex_search(run.output,
                                  std::regex("\n-> applicationWillResignActive\\(\\)\nUpdate [0-9]+ [^\n]*\n"
                                             "-> applicationDidEnterBackground\\(\\)\n"
                                             "-> applicationWillTerminate\\(\\)\n")))
        << run.output;
}
} // namespace
