// The demo bundle drawn by the player, headless: the screenshots of frames 1 and 60 show the
// demo's sprite where its behaviour has moved it, over the camera's clear colour. The
// expected pixels follow from the demo's own numbers (Classes/Runner/Demo/Demo.vdesc).

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
constexpr int kWidth = 640;
constexpr int kHeight = 1136;
// 100 pixels per unit; the camera looks at the origin, the screen's centre.
constexpr int kPixelsPerUnit = 100;
// The sprite: one unit square, from x = -1.5 moved 0.02 units (2 pixels) each Update.
constexpr int kStartCentreX = kWidth / 2 - 150;
constexpr int kPixelsPerUpdate = 2;
constexpr int kHalfSide = kPixelsPerUnit / 2;
// Samples stay this far from the sprite's edges, clear of the rasteriser's edge rule.
constexpr int kMargin = 3;
constexpr int kTolerance = 2;

struct Rgb
{
    int r, g, b;
};
constexpr Rgb kClearColour{51, 102, 153};
constexpr Rgb kSpriteColour{255, 160, 0};

struct Screenshot
{
    std::vector<uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;

    // (x, y) from the bottom-left corner, as the camera's viewport counts them.
    Rgb At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(kHeight - 1 - y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// The screenshot after the frame; input is the text of an input script, if any.
Screenshot RunDemoTo(int frame, const std::string& input = {})
{
    TemporaryFolder home;
    const std::string count = std::to_string(frame);
    std::vector<std::string> flags{"--headless",      "--bundle",   VEXEL_DEMO_BUNDLE, "--home",
                                   home.Path(),       "-batchmode", "--frames",        count,
                                   "--screenshot-at", count};
    if (!input.empty())
    {
        std::ofstream(home.Child("input.txt")) << input;
        flags.insert(flags.end(), {"--input", home.Child("input.txt")});
    }
    const PlayerRun run = RunTestPlayer(flags);
    EXPECT_EQ(run.status, 0) << run.output;
    // The demo's data holds every global manager it uses.
    EXPECT_EQ(run.output.find("Loading manager failed"), std::string::npos) << run.output;
    Screenshot shot;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = home.Child("Documents/screenshot-" + count + ".png");
    if (!png_image_begin_read_from_file(&image, path.c_str()))
    {
        ADD_FAILURE() << "no screenshot " << path << "\n" << run.output;
        return shot;
    }
    image.format = PNG_FORMAT_RGBA;
    shot.width = image.width;
    shot.height = image.height;
    shot.pixels.resize(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, shot.pixels.data(), 0, nullptr));
    return shot;
}

::testing::AssertionResult Near(const Rgb& got, const Rgb& want)
{
    if (std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
        std::abs(got.b - want.b) <= kTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ") instead of ("
                                         << want.r << ", " << want.g << ", " << want.b << ")";
}

TEST(DemoScene, TheSpriteMovesRightOverTheClearColourBetweenFramesOneAndSixty)
{
    // The game view's first frame runs one Update before the display link's frames, so the
    // screenshot after frame n shows the sprite moved n + 1 times.
    const int frames[] = {1, 60};
    std::vector<int> centres;
    for (const int frame : frames)
    {
        SCOPED_TRACE(frame);
        const Screenshot shot = RunDemoTo(frame);
        ASSERT_EQ(shot.width, static_cast<unsigned>(kWidth));
        ASSERT_EQ(shot.height, static_cast<unsigned>(kHeight));
        const int centreX = kStartCentreX + kPixelsPerUpdate * (frame + 1);
        const int centreY = kHeight / 2;
        centres.push_back(centreX);
        const int left = centreX - kHalfSide;
        const int right = centreX + kHalfSide;
        const int bottom = centreY - kHalfSide;
        const int top = centreY + kHalfSide;
        struct Sample
        {
            int x, y;
            Rgb colour;
        };
        const Sample samples[] = {
            {centreX, centreY, kSpriteColour},
            {left + kMargin, bottom + kMargin, kSpriteColour},
            {right - kMargin, top - kMargin, kSpriteColour},
            {left - kMargin, centreY, kClearColour},
            {right + kMargin, centreY, kClearColour},
            {centreX, bottom - kMargin, kClearColour},
            {centreX, top + kMargin, kClearColour},
            {5, 5, kClearColour},
            {kWidth - 5, kHeight - 5, kClearColour},
        };
        for (const Sample& sample : samples)
            EXPECT_TRUE(Near(shot.At(sample.x, sample.y), sample.colour))
                << "at " << sample.x << ", " << sample.y;
    }
    // Frame 60's sprite lies wholly right of frame 1's.
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_GT(centres[1] - centres[0], 2 * kHalfSide);
}
TEST(DemoScene, ATapPutsTheSpriteAtTheTappedPoint)
{
    // (100, 200) in points of the 320 x 568 view is pixel (200, 736) from the bottom left. At
    // 30 frames a second the display link ticks at every second refresh: the touch of refresh 5
    // reaches frame 3's Update, which puts the sprite there and moves it one step; frames 4
    // to 10 move it 7 more.
    const Screenshot shot = RunDemoTo(10, "5 began 1 100 200\n7 ended 1 100 200\n");
    ASSERT_EQ(shot.width, static_cast<unsigned>(kWidth));
    const int centreX = 200 + kPixelsPerUpdate * 8;
    const int centreY = 736;
    EXPECT_TRUE(Near(shot.At(centreX, centreY), kSpriteColour));
    EXPECT_TRUE(Near(shot.At(centreX - kHalfSide + kMargin, centreY - kHalfSide + kMargin), kSpriteColour));
    EXPECT_TRUE(Near(shot.At(centreX + kHalfSide - kMargin, centreY + kHalfSide - kMargin), kSpriteColour));
    EXPECT_TRUE(Near(shot.At(centreX, centreY - kHalfSide - kMargin), kClearColour));
    EXPECT_TRUE(Near(shot.At(centreX + kHalfSide + kMargin, centreY), kClearColour));
    // Where the sprite would have been without the tap.
    EXPECT_TRUE(Near(shot.At(kStartCentreX + kPixelsPerUpdate * 11, kHeight / 2), kClearColour));
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Asked for small unread frames (as the game's long test runs are), the player draws the frames
// no screenshot is written after into one pixel and the others whole: the screenshots, after
// the first frame, two frames in a row and the last, are the bytes of a run that draws every
// frame whole.
TEST(DemoScene, SmallUnreadFramesLeaveTheScreenshotsAsTheyAre)
{
    const char* const kFrames[] = {"1", "30", "31", "60"};
    const auto screenshots = [&](const std::string& unread)
    {
        TemporaryFolder home;
        const PlayerRun run =
            RunTestPlayer({"--headless", "--bundle", VEXEL_DEMO_BUNDLE, "--home", home.Path(), "-batchmode",
                           "--frames", "60", "--screenshot-at", "1,30,31,60"},
                          {"VEXEL_UNREAD_FRAMES=" + unread});
        EXPECT_EQ(run.status, 0) << run.output;
        std::vector<std::string> files;
        for (const char* frame : kFrames)
            files.push_back(FileBytes(home.Child(std::string("Documents/screenshot-") + frame + ".png")));
        return files;
    };
    const std::vector<std::string> whole = screenshots("");
    const std::vector<std::string> small = screenshots("small");
    for (size_t i = 0; i < whole.size(); ++i)
    {
        EXPECT_FALSE(whole[i].empty()) << "frame " << kFrames[i];
        EXPECT_TRUE(whole[i] == small[i]) << "frame " << kFrames[i];
    }
}

// A long headless run holds about what a short one holds: the present keeps at most two frames
// in flight, as a swap would, and nothing a frame makes may pile up (the player before this
// change grew by about 23 MiB between 100 and 1,000 frames of the demo). The sanitizers' own
// memory hides the figure.
TEST(DemoScene, ALongHeadlessRunsResidentSizeStaysFlat)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "resident sizes under a sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    GTEST_SKIP() << "resident sizes under a sanitizer";
#endif
#endif
    const auto peakAfter = [](int frames)
    {
        TemporaryFolder home;
        const PlayerRun run = RunTestPlayer({"--headless", "--bundle", VEXEL_DEMO_BUNDLE, "--home",
                                             home.Path(), "-batchmode", "--frames", std::to_string(frames)});
        EXPECT_EQ(run.status, 0) << run.output;
        return run.peakResidentKiB;
    };
    const long shortRun = peakAfter(100);
    const long longRun = peakAfter(1000);
    EXPECT_LT(longRun - shortRun, 10 * 1024)
        << "peak resident KiB: " << shortRun << " after 100 frames, " << longRun << " after 1000";
}
} // namespace
