// The game in the player's X11 window on the real clock, run under Xvfb, played by clicks sent
// to the window: the opening screen, a click to the title, the stages button to the stage
// select, stage 1 tapped twice into a battle. The frames are read back from the window; the
// title's home strip (its buttons, the fence and the path: nothing there moves on the title)
// is within the golden tolerance of the headless title's golden.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Classes/Player/Testing/GamePixels.h"
#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

// Last: Xlib's macros (None, Bool, Status) would rename names of the headers above.
#include "Classes/Player/Tests/TestPlayerWindow.h"

#include <X11/Xutil.h>

namespace
{
constexpr unsigned kWidth = 1136;
constexpr unsigned kHeight = 640;
// The title's home strip, from this row down.
constexpr unsigned kHomeStripTop = 500;

// The window's pixels as RGBA; empty when it cannot be read or is not the profile's size.
GameImage Capture(Display* display, Window window)
{
    GameImage image;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable ||
        attributes.width != static_cast<int>(kWidth) || attributes.height != static_cast<int>(kHeight))
        return image;
    XImage* x = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (x == nullptr)
        return image;
    image.width = kWidth;
    image.height = kHeight;
    image.pixels.resize(size_t{kWidth} * kHeight * 4);
    for (unsigned y = 0; y < kHeight; ++y)
        for (unsigned px = 0; px < kWidth; ++px)
        {
            const unsigned long pixel = XGetPixel(x, static_cast<int>(px), static_cast<int>(y));
            uint8_t* p = &image.pixels[(size_t{y} * kWidth + px) * 4];
            p[0] = static_cast<uint8_t>(pixel >> 16);
            p[1] = static_cast<uint8_t>(pixel >> 8);
            p[2] = static_cast<uint8_t>(pixel);
            p[3] = 255;
        }
    XDestroyImage(x);
    return image;
}

// A left click at the window's pixel, as a pointer would send it.
void Click(Display* display, Window window, int x, int y)
{
    for (const int type : {ButtonPress, ButtonRelease})
    {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = display;
        event.xbutton.window = window;
        event.xbutton.root = DefaultRootWindow(display);
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.button = Button1;
        event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
        event.xbutton.same_screen = True;
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
        XSync(display, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
}

// Polls the window every 100 ms until the frame passes the check, for at most the seconds;
// between polls, the action (a click to repeat) runs every few seconds if given.
bool WaitFor(Display* display, Window window, double seconds,
             const std::function<bool(const GameImage&)>& check, const std::function<void()>& every2s = {})
{
    const auto start = std::chrono::steady_clock::now();
    auto lastAction = start - std::chrono::seconds(10);
    while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds)
    {
        const GameImage frame = Capture(display, window);
        if (!frame.pixels.empty() && check(frame))
            return true;
        if (every2s && std::chrono::steady_clock::now() - lastAction > std::chrono::seconds(2))
        {
            every2s();
            lastAction = std::chrono::steady_clock::now();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool IsDusk(const uint8_t* p)
{
    return p[1] < 70 && p[2] > 80 && p[0] < 120;
}

bool IsButtonOrange(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 140 && p[1] < 210 && p[2] < 110;
}

// The opening screen: its backdrop at the four edges.
bool ShowsTheOpening(const GameImage& frame)
{
    return IsDusk(frame.At(60, 100)) && IsDusk(frame.At(1076, 100)) && IsDusk(frame.At(60, 560)) &&
           IsDusk(frame.At(1076, 560));
}

// The home strip of the frame against the golden's, by the golden rule.
GameImage HomeStrip(const GameImage& frame)
{
    GameImage strip;
    strip.width = frame.width;
    strip.height = frame.height - kHomeStripTop;
    strip.pixels.assign(frame.pixels.begin() + static_cast<long>(size_t{kHomeStripTop} * frame.width * 4),
                        frame.pixels.end());
    return strip;
}

TEST(GameWindow, TheOpeningAClickToTheTitleStageOneAndABattle)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
    TemporaryFolder home;
    PlayerRun run;
    std::thread player(
        [&]
        {
            run = RunTestPlayer({"--bundle", VEXEL_GAME_BUNDLE, "--home", home.Path(), "--device",
                                 VEXEL_GAME_DEVICE, "-batchmode"},
                                {"VEXEL_RANDOM_SEED=144"});
        });
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // A read of a window being mapped or gone is a failed poll, not the end of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Window window = 0;
    // The window takes the game's name from the bundle.
    for (int i = 0; i < 600 && window == 0; ++i)
    {
        window = FindWindowNamed(display, "Vexel Monsters");
        if (window == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    bool opening = false, title = false, stageSelect = false, battle = false;
    GameImage last, titleStrip;
    if (window != 0)
    {
        opening = WaitFor(display, window, 60, ShowsTheOpening);
        // The opening takes its tap once its title has popped in: the click is repeated until
        // the title's stages button shows.
        title = opening && WaitFor(
                               display, window, 60,
                               [](const GameImage& f)
                               { return IsButtonOrange(f.At(248, 540)) && IsButtonOrange(f.At(888, 540)); },
                               [&] { Click(display, window, 568, 320); });
        // The cover lifts: the strip is kept once it holds still.
        GameImage previous;
        if (title && WaitFor(display, window, 10,
                             [&](const GameImage& f)
                             {
                                 GameImage strip = HomeStrip(f);
                                 const bool still = !previous.pixels.empty() &&
                                                    CompareWithGolden(strip, previous).largest <= 1;
                                 previous = std::move(strip);
                                 return still;
                             }))
            titleStrip = previous;
        if (title)
            Click(display, window, 248, 564);
        // The character walks off, then the select opens: stage 1's entry orange, stage 2's not.
        stageSelect =
            title && WaitFor(display, window, 30,
                             [](const GameImage& f)
                             { return IsButtonOrange(f.At(330, 175)) && !IsButtonOrange(f.At(520, 175)); });
        if (stageSelect)
        {
            Click(display, window, 376, 203);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            Click(display, window, 376, 203);
        }
        // The battle's status panel: the pause button beside the leave button, top right under
        // the gold-gain texts' band.
        battle = stageSelect &&
                 WaitFor(display, window, 30,
                         [](const GameImage& f)
                         { return IsButtonOrange(f.At(980, 100)) && IsButtonOrange(f.At(1048, 100)); });
        if (!battle)
            last = Capture(display, window);
        SendCloseRequest(display, window);
    }
    XCloseDisplay(display);
    player.join();
    ASSERT_NE(window, 0u) << run.output;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(opening);
    EXPECT_TRUE(title);
    EXPECT_TRUE(stageSelect);
    EXPECT_TRUE(battle);
    if (!battle && !last.pixels.empty())
    {
        // The last frame seen, to show where the run stopped.
        std::filesystem::create_directories(VEXEL_GAME_GOLDEN_FAILURES);
        WriteGameImage(std::string(VEXEL_GAME_GOLDEN_FAILURES) + "/window-last.png", last);
    }
    const std::string mesa = MesaVersion(run.output);
    ASSERT_FALSE(mesa.empty()) << run.output;
    const std::string goldenPath = std::string(VEXEL_GAME_GOLDENS) + "/mesa-" + mesa + "/title-260.png";
    GameImage golden;
    if (!ReadGameImage(goldenPath, golden))
        GTEST_SKIP() << "no title golden for Mesa " << mesa << " at " << goldenPath;
    ASSERT_FALSE(titleStrip.pixels.empty()) << "the title never held still";
    const GoldenDifference difference = CompareWithGolden(titleStrip, HomeStrip(golden));
    EXPECT_TRUE(difference.closeShare >= kGoldenCloseShare && difference.largest <= kGoldenFar)
        << "the title's home strip against " << goldenPath << ": " << difference.closeShare * 100.0
        << " % within " << kGoldenClose << ", largest " << difference.largest;
}
} // namespace
