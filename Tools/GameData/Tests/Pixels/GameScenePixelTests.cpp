// The pixel bundle (the game with one more behaviour in its main scene) in the headless
// player, seeded and on the virtual clock: on the landscape 1136 x 640 device, the home
// scenery and the stage select with three stages open against their goldens and the combo gauge held at 150
// filled to its midpoint; on a 1024 x 600 device, a monster held at x = 300 in its skin's colour
// and at the title, and the leave dialog over the battle's effects.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Classes/Player/Tests/GamePixels.h"
#include "Classes/Player/Tests/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
struct SceneRun
{
    PlayerRun run;
    std::string mesa;
    std::map<int, GameImage> frames;
};

SceneRun RunScene(const std::string& scene, const std::vector<int>& frames, const std::string& input = {},
                  const char* device = VEXEL_PIXEL_DEVICE)
{
    TemporaryFolder home;
    std::string list;
    for (int frame : frames)
        list += (list.empty() ? "" : ",") + std::to_string(frame);
    std::vector<std::string> flags = {
        "--headless",      "--bundle", VEXEL_PIXEL_BUNDLE, "--home",   home.Path(),
        "--device",        device,     "-batchmode",       "--frames", std::to_string(frames.back()),
        "--screenshot-at", list};
    if (!input.empty())
    {
        std::ofstream(home.Child("input.txt")) << input;
        flags.insert(flags.end(), {"--input", home.Child("input.txt")});
    }
    SceneRun result;
    result.run = RunTestPlayer(flags, {"VEXEL_RANDOM_SEED=144", "VEXEL_PIXEL_SCENE=" + scene});
    EXPECT_EQ(result.run.status, 0) << result.run.output;
    EXPECT_NE(result.run.output.find("Pixel scene: " + scene), std::string::npos) << result.run.output;
    result.mesa = MesaVersion(result.run.output);
    for (int frame : frames)
    {
        GameImage image;
        if (ReadGameImage(home.Child("Documents/screenshot-" + std::to_string(frame) + ".png"), image))
            result.frames[frame] = std::move(image);
        else
            ADD_FAILURE() << "no screenshot after frame " << frame << "\n" << result.run.output;
    }
    return result;
}

// Input positions are in the device's points: half its pixels, from the top-left corner.
constexpr const char* kTapTheOpening = "100 began 0 284 160\n102 ended 0 284 160\n";
constexpr const char* kThenTheStagesButton = "300 began 0 124 282\n302 ended 0 124 282\n";
constexpr const char* kThenStageOneTwice =
    "600 began 0 188 101\n602 ended 0 188 101\n630 began 0 188 101\n632 ended 0 188 101\n";

// The combo gauge, held at 150 of 300, in a battle: along its middle row, the fill ends at the
// midpoint between the gauge's frame edges (the light pixels either side), within 2 pixels.
TEST(GameScenePixels, TheComboGaugeAt150IsFilledToItsMidpoint)
{
    const SceneRun scene =
        RunScene("combo", {900}, std::string(kTapTheOpening) + kThenTheStagesButton + kThenStageOneTwice);
    const auto found = scene.frames.find(900);
    ASSERT_NE(found, scene.frames.end());
    const GameImage& image = found->second;
    constexpr unsigned kRow = 40;
    const auto light = [&](unsigned x)
    {
        const uint8_t* p = image.At(x, kRow);
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    };
    unsigned left = 380, right = 760;
    while (left < 568 && !light(left))
        ++left;
    while (right > 568 && !light(right))
        --right;
    ASSERT_TRUE(light(left) && light(right)) << "no gauge frame on row " << kRow;
    // The empty track's colour, just inside the right edge; the fill ends where it starts.
    const uint8_t* track = image.At(right - 2, kRow);
    const auto isTrack = [&](unsigned x)
    {
        const uint8_t* p = image.At(x, kRow);
        return std::abs(p[0] - track[0]) <= 8 && std::abs(p[1] - track[1]) <= 8 &&
               std::abs(p[2] - track[2]) <= 8;
    };
    unsigned fillEnd = left + 4;
    while (fillEnd < right && !isTrack(fillEnd))
        ++fillEnd;
    EXPECT_FALSE(isTrack(left + 8)) << "the gauge is empty";
    const double midpoint = (left + 1 + right) / 2.0;
    EXPECT_NEAR(fillEnd, midpoint, 2.0) << "the frame spans " << left << " to " << right;
}

// The home scenery as the builder's Awake leaves it, the interface hidden: the backdrop, the
// seven props, the four layers and the hanging drifters, on the first frame.
TEST(GameScenePixels, TheHomeSceneryAfterAwakeMatchesTheGoldenOfThisMesaVersion)
{
    const SceneRun scene = RunScene("home", {1});
    const auto found = scene.frames.find(1);
    ASSERT_NE(found, scene.frames.end());
    ExpectMatchesGolden(found->second, "home-scenery-1", scene.mesa, VEXEL_GAME_GOLDENS,
                        VEXEL_GAME_GOLDEN_FAILURES);
}

// Each monster kind's colour; skin s draws it at 1 - 0.25 s of it (the data generator's rig).
constexpr double kKindColours[4][3] = {
    {0.3, 0.8, 0.3}, {0.55, 0.35, 0.75}, {0.6, 0.55, 0.45}, {0.75, 0.75, 0.85}};

// On the 1024 x 600 device the camera's orthographic size is 300: a world unit is a pixel and
// the world's origin the frame's centre. The first walking monster of a battle, held at
// x = 300 with nothing else on the field, shows its skin's colour at its bounds' centre.
TEST(GameScenePixels, AMonsterHeldAtX300ShowsItsSkinsColourAtItsProjectedCentre)
{
    // The taps in the small device's points: the opening, the stages button, stage 1 twice.
    const std::string input =
        "100 began 0 256 150\n102 ended 0 256 150\n300 began 0 112 260\n302 ended 0 112 260\n"
        "600 began 0 169 97\n602 ended 0 169 97\n630 began 0 169 97\n632 ended 0 169 97\n";
    const SceneRun scene = RunScene("hold", {1000}, input, VEXEL_PIXEL_SMALL_DEVICE);
    std::smatch match;
    ASSERT_TRUE(
        std::regex_search(scene.run.output, match,
                          std::regex("Held monster: ([0-9.-]+) ([0-9.-]+) kind ([0-3]) skin skin_([0-2])")))
        << scene.run.output;
    const double x = std::stod(match[1]);
    const double y = std::stod(match[2]);
    const int kind = std::stoi(match[3]);
    const int skin = std::stoi(match[4]);
    EXPECT_NEAR(x, 300.0, 1.0);
    const auto found = scene.frames.find(1000);
    ASSERT_NE(found, scene.frames.end());
    const GameImage& image = found->second;
    ASSERT_EQ(image.width, 1024u);
    ASSERT_EQ(image.height, 600u);
    const unsigned px = static_cast<unsigned>(std::lround(512.0 + x));
    const unsigned py = static_cast<unsigned>(std::lround(300.0 - y));
    ASSERT_LT(py, image.height);
    const uint8_t* p = image.At(px, py);
    const double shade = 1.0 - 0.25 * skin;
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(p[c], kKindColours[kind][c] * shade * 255.0, 12.0)
            << "channel " << c << " at " << px << "," << py << ": kind " << kind << ", skin " << skin;
}

// Outside a battle a monster draws wherever the camera sees it: at the title the camera root
// stands at x = 2000, above the home scenery, and a monster spawned from the pool or copied
// anew and held 300 units right of it shows its skin's colour at its projected centre (frame
// 300, once the opening screen tapped away at refresh 100 has gone).
TEST(GameScenePixels, AMonsterPlacedAtTheTitleShowsItsSkinsColourAtItsProjectedCentre)
{
    const std::string input = "100 began 0 256 150\n102 ended 0 256 150\n";
    for (const char* scene : {"title-pooled", "title-new"})
    {
        SCOPED_TRACE(scene);
        const SceneRun run = RunScene(scene, {300}, input, VEXEL_PIXEL_SMALL_DEVICE);
        std::smatch match;
        ASSERT_TRUE(std::regex_search(run.run.output, match,
                                      std::regex("Placed monster: ([0-9.-]+) ([0-9.-]+) camera ([0-9.-]+) "
                                                 "state 0 kind ([0-3]) skin skin_([0-2])")))
            << run.run.output;
        const double camera = std::stod(match[3]);
        EXPECT_EQ(camera, 2000.0);
        const double x = std::stod(match[1]) - camera;
        const double y = std::stod(match[2]);
        const int kind = std::stoi(match[4]);
        const int skin = std::stoi(match[5]);
        EXPECT_NEAR(x, 300.0, 1.0);
        const auto found = run.frames.find(300);
        ASSERT_NE(found, run.frames.end());
        const unsigned px = static_cast<unsigned>(std::lround(512.0 + x));
        const unsigned py = static_cast<unsigned>(std::lround(300.0 - y));
        ASSERT_LT(py, found->second.height);
        const uint8_t* p = found->second.At(px, py);
        const double shade = 1.0 - 0.25 * skin;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(p[c], kKindColours[kind][c] * shade * 255.0, 12.0)
                << "channel " << c << " at " << px << "," << py << ": kind " << kind << ", skin " << skin;
    }
}

// How many pixels of the rectangle differ between the two frames by more than 6 in a channel.
int ChangedPixels(const GameImage& a, const GameImage& b, unsigned left, unsigned top, unsigned right,
                  unsigned bottom)
{
    int changed = 0;
    for (unsigned y = top; y < bottom; ++y)
        for (unsigned x = left; x < right; ++x)
        {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            changed += std::abs(p[0] - q[0]) > 6 || std::abs(p[1] - q[1]) > 6 || std::abs(p[2] - q[2]) > 6;
        }
    return changed;
}

// The leave dialog opened over a battle hides the damage texts and the monster gauges under
// it: with a monster held under the dialog's middle and damage texts shown inside it, the
// dialog's box is as it was before them, while the texts shown beside it do show. On the 1024
// x 600 device a world unit and an interface unit are a pixel, the origin the frame's centre.
TEST(GameScenePixels, TheLeaveDialogHidesTheDamageTextsAndGaugesUnderIt)
{
    const std::string input =
        "100 began 0 256 150\n102 ended 0 256 150\n300 began 0 112 260\n302 ended 0 112 260\n"
        "600 began 0 169 97\n602 ended 0 169 97\n630 began 0 169 97\n632 ended 0 169 97\n";
    const SceneRun scene = RunScene("dialog", {930, 960}, input, VEXEL_PIXEL_SMALL_DEVICE);
    ASSERT_EQ(scene.frames.size(), 2u);
    const GameImage& before = scene.frames.at(930);
    const GameImage& with = scene.frames.at(960);
    ASSERT_EQ(with.width, 1024u);
    // The dialog's box, 418 x 220 about the centre, a few pixels inside its frame.
    EXPECT_EQ(ChangedPixels(before, with, 310, 197, 714, 403), 0);
    // The column of texts rising from (300, -200) beside it.
    EXPECT_GT(ChangedPixels(before, with, 790, 260, 830, 500), 200);
}

struct MenuCase
{
    const char* name;
    std::string input;
};

class GameSceneMenuGolden : public ::testing::TestWithParam<MenuCase>
{
};

TEST_P(GameSceneMenuGolden, MatchesTheGoldenOfThisMesaVersion)
{
    const SceneRun scene = RunScene("levels", {600}, GetParam().input);
    const auto found = scene.frames.find(600);
    ASSERT_NE(found, scene.frames.end());
    ExpectMatchesGolden(found->second, GetParam().name, scene.mesa, VEXEL_GAME_GOLDENS,
                        VEXEL_GAME_GOLDEN_FAILURES);
}

const MenuCase kMenuCases[] = {
    {"stage-select-3-unlocked", std::string(kTapTheOpening) + kThenTheStagesButton},
};

INSTANTIATE_TEST_SUITE_P(Levels, GameSceneMenuGolden, ::testing::ValuesIn(kMenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info)
                         {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (*p != '-')
                                     name += *p;
                             return name;
                         });
} // namespace
