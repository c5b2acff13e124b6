// The player in an X11 window, run under Xvfb: the window has the profile's size times the
// window scale and shows the device's clear colour (the system buffer copied onto it at that
// scale), the frames run, and a close request ends the run with status 0.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <utility>

#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

// Last: Xlib's macros (None, Bool, Status) would rename names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Classes/Player/Tests/TestPlayerWindow.h"

namespace
{
// The shared arguments come first and a test's own are appended after them. The 0.5 scale halves
// the 640 x 1136 profile, which gives the 320 x 568 window the tests below expect.
std::vector<std::string> Flags(const TemporaryFolder& home, std::vector<std::string> more)
{
    std::vector<std::string> flags{"--bundle", VEXEL_TEST_BUNDLE, "--home", home.Path(), "--window-scale",
                                   "0.5",      "-batchmode"};
    flags.insert(flags.end(), more.begin(), more.end());
    return flags;
}

TEST(PlayerWindow, RunsItsFramesInAWindowOfTheProfilesSize)
{
    // Stops the test before any player is started.
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    TemporaryFolder home;
    const PlayerRun run = RunTestPlayer(Flags(home, {"--frames", "60"}));
    EXPECT_EQ(run.status, 0) << run.output;
    // A run asked for 60 frames must reach the script's update numbered 61. The trailing space
    // keeps a longer number such as 610 from matching.
    EXPECT_NE(run.output.find("Update 61 "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
}

TEST(PlayerWindow, ACloseRequestResignsBackgroundsAndTerminatesWithStatusZero)
{
    TemporaryFolder home;
    // Filled by the callback and checked after the run. An ASSERT inside the callback only leaves
    // the callback, so a missing window keeps these at zero and the expectations below fail too.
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
            // A null image leaves centre at 0, which the colour check reports.
            if (XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap))
            {
                // The pixel in the middle of the window, at (160, 284). Its channels are 0.8, 0.6
                // and 0.2 of 255, that is 204, 153 and 51, packed as 0xCC9933.
                centre = XGetPixel(image, static_cast<int>(width / 2), static_cast<int>(height / 2));
                XDestroyImage(image);
            }
            // Sent only after the geometry and the image are read, because the window goes away
            // with the player. No frame count was given, so this request is what ends the run.
            SendCloseRequest(display, window);
            XCloseDisplay(display);
        });
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(width, 320u);
    EXPECT_EQ(height, 568u);
    // The test bundle's camera's clear colour, (0.8, 0.6, 0.2), on a 24-bit TrueColor visual.
    EXPECT_EQ(centre, 0xCC9933u);
    // The leading newline ties the match to the start of a line. Exactly one Update line may stand
    // between resigning and entering the background, and termination must follow directly.
    EXPECT_TRUE(std::regex_search(run.output,
                                  std::regex("\n-> applicationWillResignActive\\(\\)\nUpdate [0-9]+ [^\n]*\n"
                                             "-> applicationDidEnterBackground\\(\\)\n"
                                             "-> applicationWillTerminate\\(\\)\n")))
        << run.output;
}
// The window's geometry, or 0 x 0 when it is not there.
std::pair<unsigned, unsigned> WindowSize(Display* display, Window window)
{
    // XGetGeometry fills every one of these, though only the width and height are wanted.
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // Zero is tested first: asking the server about window 0 is a protocol error, and Xlib's
    // default error handler would end the whole test process.
    if (window == 0 || XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth) == 0)
        return {0, 0};
    return {width, height};
}

// Lists its own arguments, because Flags would already carry a window scale of 0.5.
TEST(PlayerWindow, AWindowTooLargeForTheDisplayIsScaledDownToFitAndSaysSo)
{
    TemporaryFolder home;
    // Starts as 0 x 0, the same answer WindowSize gives for a window that is not found.
    std::pair<unsigned, unsigned> size;
    // Twice 640 x 1136 on the 1280 x 1280 display: 90% of its height over 1136 is the scale.
    const PlayerRun run = RunTestPlayer({"--bundle", VEXEL_TEST_BUNDLE, "--home", home.Path(),
                                         "--window-scale", "2", "-batchmode", "--frames", "6"},
                                        {},
                                        [&](pid_t)
                                        {
                                            Display* display = XOpenDisplay(nullptr);
                                            ASSERT_NE(display, nullptr);
                                            size = WindowSize(display, FindPlayerWindow(display));
                                            XCloseDisplay(display);
                                        });
    EXPECT_EQ(run.status, 0) << run.output;
    // 90% of 1280 is 1152, and 1152 / 1136 is about 1.0141, so the width is 640 x 1.0141, or 649
    // in whole pixels. The message shows that scale rounded to 1.01, which by itself would give
    // only 646.
    EXPECT_EQ(size, (std::pair<unsigned, unsigned>{649, 1152}));
    const std::string line =
        std::string("display ") + getenv("DISPLAY") +
        " answers: a window of 649 x 1152 pixels, scaled down to 1.01 to fit the display's "
        "1280 x 1280 (asked for 1280 x 2272)\n";
    // With a start position of 0, rfind can match only at the very beginning, so this line has to
    // come before all other output.
    EXPECT_EQ(run.output.rfind(line, 0), 0u) << run.output;
}

TEST(PlayerWindow, AnExternalDisplayGetsAWindowOfItsOwnAtItsFirstUse)
{
    TemporaryFolder home;
    std::pair<unsigned, unsigned> external, main;
    // The script reads the external display's size in its second frame, which makes the window.
    const PlayerRun run = RunTestPlayer(
        Flags(home, {"--external-display", "200x150"}), {},
        [&](pid_t)
        {
            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            const Window window = FindWindowNamed(display, "Vexel external display 1");
            // Both sizes are taken before the close request, while the player still has its
            // windows.
            external = WindowSize(display, window);
            main = WindowSize(display, FindPlayerWindow(display));
            SendCloseRequest(display, FindPlayerWindow(display));
            XCloseDisplay(display);
        },
        "Displays 2 ");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Displays 2 200x150\n"), std::string::npos) << run.output;
    // The external window has the size from its flag in full, although the same run halves the
    // main window.
    EXPECT_EQ(external, (std::pair<unsigned, unsigned>{200, 150}));
    EXPECT_EQ(main, (std::pair<unsigned, unsigned>{320, 568}));
    EXPECT_NE(run.output.find("-> applicationWillTerminate()"), std::string::npos) << run.output;
}

TEST(PlayerWindow, KeysTextAndTheWheelFromXdotoolReachTheScript)
{
    TemporaryFolder home;
    // The run ends by a close request once xdotool is done, however long that takes: a count
    // of frames could run out first on a loaded machine.
    const PlayerRun run = RunTestPlayer(
        Flags(home, {}), {"VEXEL_TEST_FRAME_RATE_IN_0=60"},
        [&](pid_t)
        {
            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            const Window window = FindPlayerWindow(display);
            // A plain test instead of an ASSERT, so that the connection is closed on either path
            // before the assertion at the end leaves the callback.
            if (window != 0)
            {
                const std::string id = std::to_string(window);
                // Joined by &&, the three commands give status 0 only when each of them succeeds.
                // Button 4 is the wheel turned up in X.
                EXPECT_EQ(std::system(("xdotool key --window " + id + " Escape && xdotool type --window " +
                                       id + " 1 && xdotool click --window " + id + " 4")
                                          .c_str()),
                          0);
                // Reached even when xdotool fails, since EXPECT does not return; otherwise the run
                // would have nothing to end it.
                SendCloseRequest(display, window);
            }
            XCloseDisplay(display);
            ASSERT_NE(window, 0u);
        });
    EXPECT_EQ(run.status, 0) << run.output;
    // Each text is looked for on its own, so their order is not checked.
    for (const char* line : {"escape down", "escape up", "1 down", "text 1"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST(PlayerWindow, AWindowDestroyedByAnotherClientEndsTheRunWithStatusZero)
{
    TemporaryFolder home;
    const PlayerRun run = RunTestPlayer(Flags(home, {}), {},
                                        [&](pid_t)
                                        {
                                            Display* display = XOpenDisplay(nullptr);
                                            ASSERT_NE(display, nullptr);
                                            // The request may still sit in Xlib's buffer here;
                                            // XCloseDisplay sends it on.
                                            XDestroyWindow(display, FindPlayerWindow(display));
                                            XCloseDisplay(display);
                                        });
    EXPECT_EQ(run.status, 0) << run.output;
    // The script still gets one update after resigning, and the message about the window comes
    // before the background call.
    EXPECT_TRUE(std::regex_search(run.output,
                                  std::regex("\n-> applicationWillResignActive\\(\\)\nUpdate [0-9]+ [^\n]*\n"
                                             "The window was destroyed by another client: ending the run\n"
                                             "-> applicationDidEnterBackground\\(\\)\n"
                                             "-> applicationWillTerminate\\(\\)\n")))
        << run.output;
}

// A display server of the test's own, on a display number it picks.
class PrivateDisplay
{
public:
    // Starts the server in a child process and waits for its display number through a pipe. On
    // failure the name stays empty, so a test must check it before use.
    PrivateDisplay()
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        m_Server = fork();
        if (m_Server == 0)
        {
            // The child keeps only the write end, which stays open across the exec and is handed
            // to the server by number.
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x1200x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            // Reached only when the exec fails. _exit skips the exit handlers and stream buffers
            // copied from the test process, and the closed pipe then ends the parent's read.
            _exit(127);
        }
        // With the parent's own write end open, the loop below would never see end of file if the
        // server died, and would hang.
        close(fds[1]);
        // The server writes its number and a newline once it answers; a read may return the
        // line in pieces.
        std::string number;
        char c = 0;
        // A full line "99" and newline gives ":99". If the pipe ends early, c is still 0 or the
        // last digit, and the name is left empty.
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (c == '\n' && !number.empty())
            m_Name = ":" + number;
    }
    ~PrivateDisplay() { Stop(); }
    const std::string& Name() const { return m_Name; }
    // May be called again: the id is reset to -1, so the destructor does nothing after an explicit
    // stop, nor after a failed fork.
    void Stop()
    {
        if (m_Server <= 0)
            return;
        // SIGKILL gives the server no chance to shut down in order, so its clients simply lose the
        // connection.
        kill(m_Server, SIGKILL);
        // Collects the child, so the server is gone when Stop returns.
        waitpid(m_Server, nullptr, 0);
        m_Server = -1;
    }

private:
    pid_t m_Server = -1;
    std::string m_Name;
};

TEST(PlayerWindow, ALostDisplayServerEndsTheRunWithItsSequenceAndStatusOne)
{
    PrivateDisplay server;
    ASSERT_FALSE(server.Name().empty());
    TemporaryFolder home;
    const PlayerRun run =
        RunTestPlayer(Flags(home, {}), {"DISPLAY=" + server.Name()}, [&](pid_t) { server.Stop(); });
    EXPECT_EQ(run.status, 1) << run.output;
    // Here the message precedes resigning, and other lines may stand between the two.
    EXPECT_TRUE(std::regex_search(
        run.output, std::regex("The connection to the display server was lost: ending the run\n"
                               "(.*\n)*-> applicationWillResignActive\\(\\)\nUpdate [0-9]+ [^\n]*\n"
                               "-> applicationDidEnterBackground\\(\\)\n"
                               "-> applicationWillTerminate\\(\\)\n")))
        << run.output;
}
} // namespace
