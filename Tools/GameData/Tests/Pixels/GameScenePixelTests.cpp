// The pixel bundle (the game with one more behaviour in its main scene) in the headless
// player, seeded and on the virtual clock: on the landscape 1136 x 640 device, the home
// scenery, the menus at level 98, the status panel's title layout, the options pop-up row by
// row and the confirm dialog in its two modes against their goldens, and the combo gauge held
// at 150 filled to its midpoint in the band's colour; on a 1024 x 600 device, where a world
// unit is a pixel, a monster held at x = 300 in its skin's colour and one placed at the title,
// the leave dialog over the battle's effects, a monster's gauge over its head, and the battle
// scenery's four layers scrolled by their speeds over band textures.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "Classes/Player/Testing/GamePixels.h"
#include "Classes/Player/Testing/TestPlayerRun.h"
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
constexpr const char* kThenTheUpgradesButton = "300 began 0 444 282\n302 ended 0 444 282\n";
constexpr const char* kThenStageOneTwice =
    "600 began 0 188 101\n602 ended 0 188 101\n630 began 0 188 101\n632 ended 0 188 101\n";

// Whether a pixel differs from the frame's background by more than a little in some channel.
bool Differs(const uint8_t* pixel, const uint8_t* background)
{
    for (int c = 0; c < 3; ++c)
        if (std::abs(pixel[c] - background[c]) > 12)
            return true;
    return false;
}

// On the 1024 x 600 device a world unit is a pixel and the world's origin the frame's centre.
constexpr double kSmallCentreX = 512.0;
constexpr double kSmallCentreY = 300.0;
// The taps in the small device's points: the opening, the stages button, stage 1 twice.
constexpr const char* kSmallDeviceToStageOne =
    "100 began 0 256 150\n102 ended 0 256 150\n300 began 0 112 260\n302 ended 0 112 260\n"
    "600 began 0 169 97\n602 ended 0 169 97\n630 began 0 169 97\n632 ended 0 169 97\n";

// The combo gauge, held at 150 of 300, in a battle: along its middle row, the fill ends at the
// midpoint between the gauge's frame edges (the light pixels either side), within 2 pixels,
// and the bar shows the second band's colour.
TEST(GameScenePixels, TheComboGaugeAt150IsFilledToItsMidpoint)
{
    const SceneRun scene =
        RunScene("combo", {900}, std::string(kTapTheOpening) + kThenTheStagesButton + kThenStageOneTwice);
    const auto found = scene.frames.find(900);
    ASSERT_NE(found, scene.frames.end());
    const GameImage& image = found->second;
    constexpr unsigned kRow = 40;
    // The frame's one-pixel white edge, shaken by a fraction of a pixel, shares its light with
    // a neighbour; the pixel with at least half of it is lighter in every channel than the
    // sky, the track or the bar.
    const auto light = [&](unsigned x)
    {
        const uint8_t* p = image.At(x, kRow);
        return p[0] > 130 && p[1] > 130 && p[2] > 130;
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
    // Half full is the second band: the bar shows its orange (1.0, 0.45, 0.0039) in the white
    // upper half of the fill, a few rows above the middle.
    const uint8_t* fill = image.At((left + fillEnd) / 2, kRow - 4);
    const int orange[3] = {255, 115, 1};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(fill[c], orange[c], 3) << "channel " << c;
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
    const SceneRun scene = RunScene("hold", {1000}, kSmallDeviceToStageOne, VEXEL_PIXEL_SMALL_DEVICE);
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

// A monster held at (200, -130) with its gauge up, over no scenery: the gauge, the first
// thing below the HUD in the monster's columns, is centred over the monster's place and sits
// with its middle the game's 10 units of head room above the top of the drawn head.
TEST(GameScenePixels, AMonstersGaugeSitsOverItsHead)
{
    constexpr double kHeadRoom = 10.0;
    const SceneRun scene = RunScene("gauge", {1000}, kSmallDeviceToStageOne, VEXEL_PIXEL_SMALL_DEVICE);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(scene.run.output, match,
                                  std::regex("Gauge monster: ([0-9.-]+) ([0-9.-]+) height ([0-9.]+)")))
        << scene.run.output;
    const double x = std::stod(match[1]);
    EXPECT_NEAR(x, 200.0, 0.5);
    EXPECT_NEAR(std::stod(match[2]), -130.0, 0.5);
    const auto found = scene.frames.find(1000);
    ASSERT_NE(found, scene.frames.end());
    const GameImage& image = found->second;
    ASSERT_EQ(image.width, 1024u);
    const uint8_t* background = image.At(10, 300);
    const unsigned column = static_cast<unsigned>(std::lround(kSmallCentreX + x));
    // Rows from below the HUD: the gauge's, then a gap, then the monster's.
    const auto rowDiffers = [&](unsigned y)
    {
        for (unsigned px = column - 60; px <= column + 60; ++px)
            if (Differs(image.At(px, y), background))
                return true;
        return false;
    };
    unsigned top = 120;
    while (top < image.height && !rowDiffers(top))
        ++top;
    unsigned bottom = top;
    while (bottom + 1 < image.height && rowDiffers(bottom + 1))
        ++bottom;
    unsigned left = column + 60, right = column - 60;
    for (unsigned y = top; y <= bottom; ++y)
        for (unsigned px = column - 60; px <= column + 60; ++px)
            if (Differs(image.At(px, y), background))
            {
                left = std::min(left, px);
                right = std::max(right, px);
            }
    unsigned head = bottom + 1;
    while (head < image.height && !Differs(image.At(column, head), background))
        ++head;
    ASSERT_LT(head, image.height) << "no monster below the gauge at column " << column;
    EXPECT_EQ(bottom - top + 1, 10u) << "the gauge's rows " << top << " to " << bottom;
    EXPECT_NEAR((left + right + 1) / 2.0, kSmallCentreX + x, 2.0) << left << " to " << right;
    // Rows grow downwards: the gauge's middle lies the head room above the head's top row.
    EXPECT_NEAR((top + bottom + 1) / 2.0, head - kHeadRoom, 2.0) << "the head's top row is " << head;
}

// One second of the battle scenery at game speed 1, 60 frames of the virtual clock: each of
// the four layers, front to back, has scrolled by its speed in texture widths a second, the
// front layer's whole width bringing its stripe back where it was, and each band shows its
// colour. The scene logs each band's world y and colour.
TEST(GameScenePixels, TheBattleLayersScrollByTheirSpeedsOverOneSecond)
{
    constexpr double kSpeeds[4] = {1.0, 0.5, 0.3, 0.15};
    constexpr double kWidth = 1024.0;
    const SceneRun scene = RunScene("stripes", {5, 65}, {}, VEXEL_PIXEL_SMALL_DEVICE);
    ASSERT_EQ(scene.frames.size(), 2u);
    const GameImage& before = scene.frames.at(5);
    const GameImage& after = scene.frames.at(65);
    const std::regex band("Stripe band ([0-3]): y ([0-9.-]+) colour ([0-9]+) ([0-9]+) ([0-9]+)");
    int bands = 0;
    for (auto it = std::sregex_iterator(scene.run.output.begin(), scene.run.output.end(), band);
         it != std::sregex_iterator(); ++it, ++bands)
    {
        const std::smatch& m = *it;
        const int layer = std::stoi(m[1]);
        const unsigned row = static_cast<unsigned>(std::lround(kSmallCentreY - std::stod(m[2])));
        const int colour[3] = {std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])};
        // The stripe's middle: the mean column of the row's dark pixels.
        const auto stripe = [&](const GameImage& image)
        {
            double sum = 0;
            int count = 0;
            for (unsigned x = 0; x < image.width; ++x)
            {
                const uint8_t* p = image.At(x, row);
                if (p[0] < 40 && p[1] < 40 && p[2] < 40)
                {
                    sum += x + 0.5;
                    ++count;
                }
            }
            return count > 0 ? sum / count : -1.0;
        };
        const double from = stripe(before);
        const double to = stripe(after);
        ASSERT_GE(from, 0.0) << "no stripe on layer " << layer << "'s row " << row;
        ASSERT_GE(to, 0.0) << "no stripe on layer " << layer << "'s row " << row;
        // Leftwards, across the repeating texture.
        const double moved = std::fmod(from - to + kWidth, kWidth);
        const double expected = std::fmod(kSpeeds[layer] * kWidth, kWidth);
        const double off = std::min(std::abs(moved - expected), kWidth - std::abs(moved - expected));
        EXPECT_LE(off, 2.0) << "layer " << layer << " moved " << moved << " px, from " << from << " to "
                            << to;
        // Half a width away from the stripe, the band's own colour.
        for (const auto& [image, at] : {std::pair{&before, from}, std::pair{&after, to}})
        {
            const uint8_t* p = image->At(static_cast<unsigned>(std::fmod(at + kWidth / 2, kWidth)), row);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p[c], colour[c], 2) << "layer " << layer << " channel " << c;
        }
    }
    EXPECT_EQ(bands, 4) << scene.run.output;
}

// The battle scenery's own layers, where a world unit is a pixel: no row of the frame is a
// seam, a line that differs from the rows on both sides while those two agree (a layer's edge
// row blended with the texels of its opposite edge would be one). The score of a row is its
// mean excess, over the columns and channels, of its two differences from its neighbours over
// the difference between them.
TEST(GameScenePixels, TheBattleSceneryHasNoSeamAcrossItsRows)
{
    const SceneRun scene = RunScene("scenery", {35}, {}, VEXEL_PIXEL_SMALL_DEVICE);
    ASSERT_EQ(scene.frames.size(), 1u);
    const GameImage& image = scene.frames.at(35);
    double worst = 0;
    unsigned worstRow = 0;
    for (unsigned y = 1; y + 1 < image.height; ++y)
    {
        double sum = 0;
        for (unsigned x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
            {
                const int above = image.At(x, y - 1)[c], here = image.At(x, y)[c],
                          below = image.At(x, y + 1)[c];
                sum +=
                    std::max(0, std::abs(here - above) + std::abs(here - below) - std::abs(above - below)) /
                    2.0;
            }
        const double score = sum / (image.width * 3.0);
        if (score > worst)
        {
            worst = score;
            worstRow = y;
        }
    }
    EXPECT_LT(worst, 3.0) << "row " << worstRow;
}

struct SceneGoldenCase
{
    const char* name;
    const char* scene;
    int frame;
    std::string input;
};

class GameSceneGolden : public ::testing::TestWithParam<SceneGoldenCase>
{
};

TEST_P(GameSceneGolden, MatchesTheGoldenOfThisMesaVersion)
{
    const SceneGoldenCase& c = GetParam();
    const SceneRun scene = RunScene(c.scene, {c.frame}, c.input);
    const auto found = scene.frames.find(c.frame);
    ASSERT_NE(found, scene.frames.end());
    ExpectMatchesGolden(found->second, c.name, scene.mesa, VEXEL_GAME_GOLDENS, VEXEL_GAME_GOLDEN_FAILURES);
}

// The character at level 98 with three stages open, the menus opened by taps.
const SceneGoldenCase kMenuCases[] = {
    {"stage-select-3-unlocked", "levels", 600, std::string(kTapTheOpening) + kThenTheStagesButton},
    {"upgrade-list-level-98", "levels", 600, std::string(kTapTheOpening) + kThenTheUpgradesButton},
};

// One screen alone, set up at the fifth frame, over no scenery.
const SceneGoldenCase kScreenCases[] = {
    {"status-panel-title", "status", 10, {}},
    {"options-all-on", "options", 10, {}},
    {"options-music-off", "options-music", 10, {}},
    {"options-effects-off", "options-effects", 10, {}},
    {"options-vibration-off", "options-vibration", 10, {}},
    {"dialog-notice", "dialog-notice", 10, {}},
    {"dialog-choice", "dialog-choice", 10, {}},
};

std::string GoldenTestName(const ::testing::TestParamInfo<SceneGoldenCase>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p != '\0'; ++p)
        if (*p != '-')
            name += *p;
    return name;
}

INSTANTIATE_TEST_SUITE_P(Levels, GameSceneGolden, ::testing::ValuesIn(kMenuCases), GoldenTestName);
INSTANTIATE_TEST_SUITE_P(Screens, GameSceneGolden, ::testing::ValuesIn(kScreenCases), GoldenTestName);
} // namespace
