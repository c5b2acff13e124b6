// The game in the player's window under Xvfb, on the real clock, clicked as a mouse clicks:
// the opening screen, a click to the title, the stages button, stage 1 twice, and the battle
// begins. The game bundle's copy with the event log (GameScripts/GameEventLog.cs) says so.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

// Last: Xlib's macros (None, Bool, Status) would rename names of the headers above.
#include "Classes/Player/Tests/TestPlayerWindow.h"

namespace
{
// At window scale 0.5 a window pixel is one of the device's points.
struct Click
{
    double afterSeconds;
    int x;
    int y;
};

// From the log's first line: the opening tapped away once the title takes taps, the stages
// button once the title is up, stage 1 marked and started once the stage select has opened;
// the close request once the battle has had time to begin.
constexpr Click kClicks[] = {{6.0, 284, 160}, {11.0, 124, 282}, {16.0, 188, 101}, {17.5, 188, 101}};
constexpr double kCloseAfterSeconds = 24.0;

TEST(GamePlayWindow, ClicksTakeTheGameFromTheOpeningToABattle)
{
    TemporaryFolder home;
    const PlayerRun run = RunTestPlayer(
        {"--bundle", VEXEL_GAME_PLAY_BUNDLE, "--home", home.Path(), "--device", VEXEL_GAME_DEVICE,
         "--window-scale", "0.5", "-batchmode"},
        {},
        [&](pid_t)
        {
            Display* display = XOpenDisplay(nullptr);
            ASSERT_NE(display, nullptr);
            const Window window = FindPlayerWindow(display);
            const auto start = std::chrono::steady_clock::now();
            auto waitUntil = [&](double seconds)
            { std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds)); };
            if (window != 0)
            {
                for (const Click& click : kClicks)
                {
                    waitUntil(click.afterSeconds);
                    SendClick(display, window, click.x, click.y);
                }
                waitUntil(kCloseAfterSeconds);
                SendCloseRequest(display, window);
            }
            XCloseDisplay(display);
            ASSERT_NE(window, 0u);
        },
        "event ");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("a window of 568 x 320"), std::string::npos) << run.output;
    for (const char* line : {" start state 0 ", " sound title", " sound stage", " state 0 -> 1"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}
} // namespace
