// The game bundle drawn by the headless player on the landscape 1136 x 640 device, a seeded
// random generator and the virtual clock, so each run draws the same frames: the opening
// screen, the title after a tap, the stage select and the upgrade list against their goldens,
// and the cover at alpha 1 over the whole frame on the way to the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Classes/Player/Testing/GamePixels.h"
#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
constexpr unsigned kWidth = 1136;
constexpr unsigned kHeight = 640;

struct GameShots
{
    PlayerRun run;
    std::string mesa;
    std::map<int, GameImage> frames;
};

// One run to the last of the frames, a screenshot after each; input is an input script's text.
GameShots PlayGame(const std::vector<int>& frames, const std::string& input)
{
    TemporaryFolder home;
    std::string list;
    for (int frame : frames)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    std::vector<std::string> flags = {"--headless",      "--bundle",
                                      VEXEL_GAME_BUNDLE, "--home",
                                      home.Path(),       "--device",
                                      VEXEL_GAME_DEVICE, "-batchmode",
                                      "--frames",        std::to_string(frames.back()),
                                      "--screenshot-at", list};
    if (!input.empty())
    {
        std::ofstream(home.Child("input.txt")) << input;
        flags.insert(flags.end(), {"--input", home.Child("input.txt")});
    }
    GameShots shots;
    shots.run = RunTestPlayer(flags, {"VEXEL_RANDOM_SEED=144"});
    shots.mesa = MesaVersion(shots.run.output);
    for (int frame : frames)
    {
        GameImage image;
        if (ReadGameImage(home.Child("Documents/screenshot-" + std::to_string(frame) + ".png"), image))
            shots.frames[frame] = std::move(image);
    }
    return shots;
}

// Input positions are in the device's points: half its pixels, from the top-left corner.
constexpr const char* kTapTheOpening = "100 began 0 284 160\n102 ended 0 284 160\n";
// The title's two home buttons, from frame 300: the stage select's and the upgrade list's.
constexpr const char* kThenTheStagesButton = "300 began 0 124 282\n302 ended 0 124 282\n";
constexpr const char* kThenTheUpgradesButton = "300 began 0 444 282\n302 ended 0 444 282\n";

struct GoldenCase
{
    const char* name;
    std::vector<int> frames;
    std::string input;
};

class GameGolden : public ::testing::TestWithParam<GoldenCase>
{
};

const GoldenCase kGoldenCases[] = {
    // The boot: the opening screen's title popping in, a tap at frame 40, the title at 200.
    {"boot", {30, 200}, "40 began 0 284 160\n42 ended 0 284 160\n"},
    // Without a tap the opening screen stays, its title settled.
    {"opening", {200}, ""},
    // The home scenery, the character and the home buttons, once the cover has lifted.
    {"title", {260}, kTapTheOpening},
    // The character has walked off; stage 1 open, the others locked.
    {"stage-select", {600}, std::string(kTapTheOpening) + kThenTheStagesButton},
    {"upgrade-list", {600}, std::string(kTapTheOpening) + kThenTheUpgradesButton},
};

// The frames of the cover's test, after the opening's tap at frame 100.
const std::vector<int> kCoverFrames = {170, 176, 177, 182};

// The frames the cases read after each input: the golden cases', the gold's over the two
// menus at frame 600 and the cover's.
std::vector<int> FramesReadAfter(const std::string& input)
{
    std::set<int> frames;
    for (const GoldenCase& c : kGoldenCases)
        if (c.input == input)
            frames.insert(c.frames.begin(), c.frames.end());
    if (input == std::string(kTapTheOpening) + kThenTheStagesButton ||
        input == std::string(kTapTheOpening) + kThenTheUpgradesButton)
        frames.insert(600);
    if (input == kTapTheOpening)
        frames.insert(kCoverFrames.begin(), kCoverFrames.end());
    return std::vector<int>(frames.begin(), frames.end());
}

// The run of an input, played once per process with a screenshot after every frame a case
// reads after it: on the virtual clock and the seeded generator, runs of one input draw the
// same frames, so the cases share it. The frames asked for are among its screenshots.
const GameShots& RunGame(const std::vector<int>& frames, const std::string& input = {})
{
    static std::map<std::string, GameShots> runs;
    auto found = runs.find(input);
    if (found == runs.end())
    {
        std::vector<int> played = FramesReadAfter(input);
        for (int frame : frames)
            if (std::find(played.begin(), played.end(), frame) == played.end())
                played.push_back(frame);
        std::sort(played.begin(), played.end());
        found = runs.emplace(input, PlayGame(played, input)).first;
    }
    return found->second;
}

// Each frame is checked against the golden named after the case and the frame.
TEST_P(GameGolden, MatchesTheGoldenOfThisMesaVersion)
{
    const GoldenCase& c = GetParam();
    const GameShots& shots = RunGame(c.frames, c.input);
    ASSERT_EQ(shots.run.status, 0) << shots.run.output;
    for (int frame : c.frames)
    {
        const auto found = shots.frames.find(frame);
        ASSERT_NE(found, shots.frames.end()) << "no screenshot after frame " << frame << "\n"
                                             << shots.run.output;
        ASSERT_EQ(found->second.width, kWidth);
        ASSERT_EQ(found->second.height, kHeight);
        ExpectMatchesGolden(found->second, std::string(c.name) + "-" + std::to_string(frame), shots.mesa,
                            VEXEL_GAME_GOLDENS, VEXEL_GAME_GOLDEN_FAILURES);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GameGolden, ::testing::ValuesIn(kGoldenCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info)
                         {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (*p != '-')
                                     name += *p;
                             return name;
                         });

// While stages are chosen or upgrades bought the gold stays in sight above the menu: the coin
// in its gold and the count's white digit beside it, in the HUD's top strip.
TEST(GamePixels, TheGoldStaysInSightOverTheHomeMenus)
{
    for (const char* button : {kThenTheStagesButton, kThenTheUpgradesButton})
    {
        const GameShots& shots = RunGame({600}, std::string(kTapTheOpening) + button);
        ASSERT_EQ(shots.run.status, 0) << shots.run.output;
        const auto found = shots.frames.find(600);
        ASSERT_NE(found, shots.frames.end()) << shots.run.output;
        const GameImage& image = found->second;
        const uint8_t* coin = image.At(195, 41);
        EXPECT_TRUE(coin[0] > 200 && coin[1] > 150 && coin[2] < 120)
            << button << "coin " << int(coin[0]) << " " << int(coin[1]) << " " << int(coin[2]);
        bool digit = false;
        for (unsigned y = 30; y < 52; ++y)
            for (unsigned x = 214; x < 240; ++x)
            {
                const uint8_t* p = image.At(x, y);
                digit = digit || (p[0] > 230 && p[1] > 230 && p[2] > 230);
            }
        EXPECT_TRUE(digit) << button << "no white digit beside the coin";
    }
}

// The tap at frame 100 starts the cover; at alpha 1 (frames 176 and 177 at 60 frames a second)
// every pixel is the cover's black, nothing of the opening screen or the title behind it;
// either side of it the frame shows through.
TEST(GamePixels, TheCoverAtAlphaOneHidesTheWholeFrame)
{
    const GameShots& shots = RunGame(kCoverFrames, kTapTheOpening);
    ASSERT_EQ(shots.run.status, 0) << shots.run.output;
    for (const auto& [frame, covered] :
         std::map<int, bool>{{170, false}, {176, true}, {177, true}, {182, false}})
    {
        const auto found = shots.frames.find(frame);
        ASSERT_NE(found, shots.frames.end()) << frame;
        const GameImage& image = found->second;
        size_t lit = 0;
        for (size_t i = 0; i < image.pixels.size(); i += 4)
            lit += image.pixels[i] > 1 || image.pixels[i + 1] > 1 || image.pixels[i + 2] > 1 ? 1 : 0;
        if (covered)
            EXPECT_EQ(lit, 0u) << "frame " << frame << " of " << kWidth * kHeight << " pixels";
        else
            EXPECT_GT(lit, kWidth * kHeight / 2) << "frame " << frame;
    }
}

// The golden rule on small frames: a share of close pixels below 99.5 %, or one pixel beyond
// 64 in one channel, fails; alpha is not compared; the diff marks the far pixel in red.
TEST(GamePixels, TheGoldenToleranceHoldsAtItsEdges)
{
    constexpr unsigned kSide = 40; // 1600 pixels: 8 of them are 0.5 %
    const auto frame = [](int changed, int by, size_t channel)
    {
        GameImage image;
        image.width = kSide;
        image.height = kSide;
        image.pixels.assign(kSide * kSide * 4, 100);
        for (int i = 0; i < changed; ++i)
            image.pixels[static_cast<size_t>(i) * 4 + channel] = static_cast<uint8_t>(100 + by);
        return image;
    };
    const GameImage golden = frame(0, 0, 0);
    const struct
    {
        int changed;
        int by;
        size_t channel;
        bool matches;
    } kCases[] = {
        {1600, 6, 0, true},  {8, 64, 1, true},    {9, 7, 2, false},  {1, 65, 0, false},
        {1600, 7, 0, false}, {1600, 90, 3, true}, {8, -64, 2, true},
    };
    for (const auto& c : kCases)
    {
        const GoldenDifference difference = CompareWithGolden(frame(c.changed, c.by, c.channel), golden);
        const bool matches = difference.closeShare >= kGoldenCloseShare && difference.largest <= kGoldenFar;
        EXPECT_EQ(matches, c.matches) << c.changed << " pixels by " << c.by << " in channel " << c.channel;
    }
    const GoldenDifference far = CompareWithGolden(frame(1, 65, 1), golden);
    EXPECT_EQ(far.diff.At(0, 0)[0], 255);
    EXPECT_EQ(far.diff.At(0, 0)[1], 0);
    EXPECT_EQ(far.diff.At(1, 0)[0], 0);
}
} // namespace
