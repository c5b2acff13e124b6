// The game bundle in the headless player on a landscape 1136 x 640 device: it boots into the
// game's main scene and runs its frames; the screenshots after frames 30 and 200 (the opening
// screen, with no tap) are written and drawn. Input scripts tap the opening screen away.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Classes/Player/Testing/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
constexpr unsigned kWidth = 1136;
constexpr unsigned kHeight = 640;

struct Screenshot
{
    std::vector<uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;
};

struct GameRun
{
    PlayerRun run;
    Screenshot shot;
};

// The screenshot after the frame; input is the text of an input script, if any.
GameRun PlayGameTo(int frame, const std::string& input)
{
    TemporaryFolder home;
    const std::string count = std::to_string(frame);
    GameRun result;
    std::vector<std::string> flags = {"--headless", "--bundle", VEXEL_GAME_BUNDLE, "--home",
                                      home.Path(),  "--device", VEXEL_GAME_DEVICE, "-batchmode",
                                      "--frames",   count,      "--screenshot-at", count};
    if (!input.empty())
    {
        std::ofstream(home.Child("input.txt")) << input;
        flags.insert(flags.end(), {"--input", home.Child("input.txt")});
    }
    result.run = RunTestPlayer(flags);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = home.Child("Documents/screenshot-" + count + ".png");
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return result;
    image.format = PNG_FORMAT_RGBA;
    result.shot.width = image.width;
    result.shot.height = image.height;
    result.shot.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.shot.pixels.data(), 0, nullptr))
        result.shot.pixels.clear();
    return result;
}

// A run to the frame with the input, played once per process: the virtual clock makes runs of
// one input alike, so the cases that check other things on the same run share it.
const GameRun& RunGameTo(int frame, const std::string& input = {})
{
    static std::map<std::pair<int, std::string>, GameRun> runs;
    const std::pair<int, std::string> key(frame, input);
    auto found = runs.find(key);
    if (found == runs.end())
        found = runs.emplace(key, PlayGameTo(frame, input)).first;
    return found->second;
}

// The lines of the log that report an error: script errors and exceptions, unresolved native
// calls, failed loads.
std::vector<std::string> ErrorLines(const std::string& output)
{
    static const char* const kMarks[] = {"Exception",   "LogError",       "cant resolve internal call",
                                         "failed",      "missing",        "not found",
                                         "Unsupported", "already in use", "can't be produced"};
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        for (const char* mark : kMarks)
            if (line.find(mark) != std::string::npos)
            {
                lines.push_back(line);
                break;
            }
        start = end + 1;
    }
    return lines;
}

// Distinct colours of a sparse sample: a frame of one colour is blank (or the error shader's).
size_t SampledColours(const Screenshot& shot)
{
    std::vector<uint32_t> colours;
    for (unsigned y = 0; y < shot.height; y += 16)
        for (unsigned x = 0; x < shot.width; x += 16)
        {
            const uint8_t* p = &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
            const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
            bool seen = false;
            for (uint32_t c : colours)
                seen = seen || c == rgb;
            if (!seen)
                colours.push_back(rgb);
        }
    return colours.size();
}

// The share of the frame in the error shader's magenta.
double MagentaShare(const Screenshot& shot)
{
    size_t magenta = 0;
    const size_t count = shot.pixels.size() / 4;
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* p = &shot.pixels[i * 4];
        magenta += p[0] > 240 && p[1] < 16 && p[2] > 240;
    }
    return count != 0 ? static_cast<double>(magenta) / static_cast<double>(count) : 1.0;
}

class GameBoot : public ::testing::TestWithParam<int>
{
};

TEST_P(GameBoot, RunsItsFramesAndWritesTheScreenshot)
{
    const GameRun& game = RunGameTo(GetParam());
    EXPECT_EQ(game.run.status, 0) << game.run.output;
    EXPECT_EQ(game.run.output.find("Loading manager failed"), std::string::npos) << game.run.output;
    ASSERT_EQ(game.shot.width, kWidth) << game.run.output;
    ASSERT_EQ(game.shot.height, kHeight);
    ASSERT_FALSE(game.shot.pixels.empty());
}

// The character's start-up and the scenery find everything they load in the generated data.
TEST_P(GameBoot, LogsNoErrorAndDrawsTheScreen)
{
    const GameRun& game = RunGameTo(GetParam());
    const std::vector<std::string> errors = ErrorLines(game.run.output);
    EXPECT_TRUE(errors.empty()) << errors.front() << "\n" << game.run.output;
    EXPECT_GT(SampledColours(game.shot), 3u);
    EXPECT_LT(MagentaShare(game.shot), 0.01);
}

// Frames 30 and 200: the opening screen, with no tap.
INSTANTIATE_TEST_SUITE_P(Frames, GameBoot, ::testing::Values(30, 200));

const uint8_t* PixelAt(const Screenshot& shot, unsigned x, unsigned y)
{
    return &shot.pixels[(static_cast<size_t>(y) * shot.width + x) * 4];
}

// The opening screen's dusk backdrop: deep blue to violet, with little green.
bool IsDusk(const uint8_t* p)
{
    return p[1] < 70 && p[2] > 80 && p[0] < 120;
}

// The face of a button: the atlas's orange.
bool IsButtonOrange(const uint8_t* p)
{
    return p[0] > 200 && p[1] > 140 && p[1] < 210 && p[2] < 110;
}

// The combo gauge's frame and empty track: dark and grey.
bool IsGaugeGrey(const uint8_t* p)
{
    return p[0] < 100 && p[1] < 100 && p[2] < 100 && std::abs(p[0] - p[1]) < 24 && std::abs(p[1] - p[2]) < 24;
}

// Points near and on the screen's edges, clear of the opening screen's title and prompt.
constexpr unsigned kEdgePoints[][2] = {{60, 100},   {60, 320}, {60, 560},   {1076, 100}, {1076, 320},
                                       {1076, 560}, {0, 320},  {1135, 320}, {568, 0},    {568, 639}};
// The buttons of the title: the two home buttons' faces above their captions, the status
// panel's options and level buttons beside theirs.
constexpr unsigned kTitleButtonPoints[][2] = {{248, 520}, {888, 520}, {1050, 30}, {50, 585}, {145, 585}};
// Along the HUD's combo gauge, at the top of the screen.
constexpr unsigned kGaugePoints[][2] = {{420, 40}, {500, 40}, {640, 40}, {720, 40}};

enum class Shown
{
    Opening,
    Title,
    StageSelect,
};

struct BootCase
{
    const char* name;
    int frame;
    const char* input;
    Shown shown;
};

// The stage select's frame, dark, above and below its entries and over the home buttons.
constexpr unsigned kMenuFramePoints[][2] = {{568, 110}, {568, 520}, {248, 520}, {888, 520}};

// The game starts on the opening screen alone, no button of any screen showing through, and
// stays on it without a tap; a tap takes it to the title: the home scenery, the home buttons
// and the status panel's, nothing of the battle's HUD; the stages button then walks the
// character and opens the stage select, stage 1 open and the others locked.
class GameBootFlow : public ::testing::TestWithParam<BootCase>
{
};

TEST_P(GameBootFlow, ShowsTheOpeningScreenUntilATapThenTheTitle)
{
    const BootCase& c = GetParam();
    const GameRun& game = RunGameTo(c.frame, c.input);
    ASSERT_EQ(game.shot.width, kWidth) << game.run.output;
    ASSERT_EQ(game.shot.height, kHeight);
    const bool opening = c.shown == Shown::Opening;
    for (const auto& point : kEdgePoints)
        EXPECT_EQ(IsDusk(PixelAt(game.shot, point[0], point[1])), opening)
            << "edge " << point[0] << "," << point[1];
    for (const auto& point : kGaugePoints)
        EXPECT_FALSE(IsGaugeGrey(PixelAt(game.shot, point[0], point[1])))
            << "gauge " << point[0] << "," << point[1];
    if (c.shown == Shown::StageSelect)
    {
        for (const auto& point : kMenuFramePoints)
        {
            const uint8_t* p = PixelAt(game.shot, point[0], point[1]);
            EXPECT_TRUE(p[0] < 60 && p[1] < 60 && p[2] > p[0] && p[2] < 90)
                << "menu " << point[0] << "," << point[1];
        }
        EXPECT_TRUE(IsButtonOrange(PixelAt(game.shot, 330, 175))) << "stage 1 open";
        EXPECT_FALSE(IsButtonOrange(PixelAt(game.shot, 760, 230))) << "stage 3 locked";
        return;
    }
    for (const auto& point : kTitleButtonPoints)
        EXPECT_EQ(IsButtonOrange(PixelAt(game.shot, point[0], point[1])), !opening)
            << "button " << point[0] << "," << point[1];
}

// Input positions are in the device's points: half its pixels, from the top-left corner.
constexpr const char* kTapTheOpening = "100 began 0 284 160\n102 ended 0 284 160\n";
constexpr const char* kTapTheOpeningThenTheStagesButton =
    "100 began 0 284 160\n102 ended 0 284 160\n300 began 0 124 282\n302 ended 0 124 282\n";

const BootCase kBootCases[] = {
    {"OpeningAtFrame30", 30, "", Shown::Opening},
    {"OpeningAtFrame250WithoutATap", 250, "", Shown::Opening},
    {"TitleAtFrame250AfterATapAtFrame100", 250, kTapTheOpening, Shown::Title},
    {"StageSelectAtFrame600AfterTheStagesButtonAtFrame300", 600, kTapTheOpeningThenTheStagesButton,
     Shown::StageSelect},
};

INSTANTIATE_TEST_SUITE_P(Boot, GameBootFlow, ::testing::ValuesIn(kBootCases),
                         [](const ::testing::TestParamInfo<BootCase>& info) { return info.param.name; });

// The game's managers are in its main scene: a start into the title and the stage select
// creates none on demand, and says nothing of one.
TEST(GameBootQuiet, ACleanStartCreatesNoManager)
{
    const GameRun& game = RunGameTo(600, kTapTheOpeningThenTheStagesButton);
    EXPECT_EQ(game.run.status, 0) << game.run.output;
    EXPECT_EQ(game.run.output.find(" in the scene: creating one"), std::string::npos) << game.run.output;
}

// Copies of the game's bundle with one file cut to half its size: each stops the run before
// the engine starts, with status 1 and one line that names the file; the whole copy runs.
TEST(GameDamagedData, ACutFileOfTheBundleStopsTheRunWithOneMessageNamingIt)
{
    const struct
    {
        const char* file;
        int status;
        int messages;
    } kCases[] = {
        {"", 0, 0},
        {"mainData", 1, 1},
        {"GameUI.assets", 1, 1},
        {"GameWorld.assets", 1, 1},
        {"GameSheets.assets", 1, 1},
        {"GameSounds.assets", 1, 1},
        {"UIKitShaders.assets", 1, 1},
        {"vexel default resources", 1, 1},
        {"Managed/GameScripts.dll", 1, 1},
        {"Managed/Rig.dll", 1, 1},
        {"Managed/GamePlugins.dll", 1, 1},
        {"Managed/VexelEngine.dll", 1, 1},
    };
    for (const auto& c : kCases)
    {
        TemporaryFolder folder;
        const std::string bundle = folder.Child("Bundle");
        std::error_code error;
        std::filesystem::copy(VEXEL_GAME_BUNDLE, bundle, std::filesystem::copy_options::recursive, error);
        ASSERT_FALSE(error) << error.message();
        const std::string file = bundle + "/Data/" + c.file;
        if (*c.file != '\0')
            std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
        const PlayerRun run = RunTestPlayer({"--headless", "--bundle", bundle, "--home", folder.Child("Home"),
                                             "--device", VEXEL_GAME_DEVICE, "-batchmode", "--frames", "30"});
        EXPECT_EQ(run.status, c.status) << c.file << "\n" << run.output;
        int messages = 0;
        for (size_t at = run.output.find(bundle + "/Data/"); at != std::string::npos;
             at = run.output.find(bundle + "/Data/", at + 1))
        {
            const size_t end = run.output.find('\n', at);
            const std::string line = run.output.substr(at, end - at);
            // The runtime's start names the assembly folder; the engine's load names each assembly.
            messages +=
                line.find("Managed'") == std::string::npos && line.find(" into ") == std::string::npos;
        }
        EXPECT_EQ(messages, c.messages) << c.file << "\n" << run.output;
        if (*c.file != '\0')
        {
            EXPECT_NE(run.output.find("The game cannot start: '" + file + "' cannot be read because "),
                      std::string::npos)
                << run.output;
        }
    }
}

// The options' Quit, confirmed, ends the game as closing its window does: the application
// resigns, goes to the background and terminates (the save written), status 0, long before
// the frame count would have ended it.
TEST(GameQuit, TheOptionsQuitEndsTheRunThroughResignBackgroundAndTerminate)
{
    TemporaryFolder home;
    // The opening tapped away, the options button, Quit, then OK in the dialog; the game
    // quits a second after.
    std::ofstream(home.Child("input.txt")) << kTapTheOpening << "400 began 0 535 21\n402 ended 0 535 21\n"
                                           << "520 began 0 236 224\n522 ended 0 236 224\n"
                                           << "620 began 0 341 188\n622 ended 0 341 188\n";
    const PlayerRun run = RunTestPlayer({"--headless", "--bundle", VEXEL_GAME_BUNDLE, "--home", home.Path(),
                                         "--device", VEXEL_GAME_DEVICE, "-batchmode", "--frames", "2000",
                                         "--screenshot-at", "1500", "--input", home.Child("input.txt")});
    EXPECT_EQ(run.status, 0) << run.output;
    const size_t resign = run.output.find("-> applicationWillResignActive()\n");
    ASSERT_NE(resign, std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-> applicationDidEnterBackground()\n-> applicationWillTerminate()\n", resign),
              std::string::npos)
        << run.output;
    EXPECT_FALSE(std::ifstream(home.Child("Documents/screenshot-1500.png")).good()) << "the quit came first";
    EXPECT_TRUE(std::ifstream(home.Child("Documents/PlayerPreferences")).good());
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A scripted run (the committed play-through's script, into the battle) repeats itself: the
// scripts' random numbers start from the replays' fixed seed unless --seed names another,
// whatever the clock says. Byte for byte: the screenshots and the save.
TEST(GameReplay, TwoScriptedRunsWriteTheSameScreenshotsAndSave)
{
    struct Replay
    {
        std::string title, battle, save;
        int status = -1;
    };
    const auto play = [](const std::vector<std::string>& more)
    {
        TemporaryFolder home;
        std::vector<std::string> flags = {"--headless",      "--bundle",
                                          VEXEL_GAME_BUNDLE, "--home",
                                          home.Path(),       "--device",
                                          VEXEL_GAME_DEVICE, "-batchmode",
                                          "--frames",        "420",
                                          "--screenshot-at", "250,420",
                                          "--input",         VEXEL_GAME_PLAY_SCRIPT};
        flags.insert(flags.end(), more.begin(), more.end());
        Replay replay;
        replay.status = RunTestPlayer(flags, {"VEXEL_RANDOM_SEED="}).status;
        replay.title = FileBytes(home.Child("Documents/screenshot-250.png"));
        replay.battle = FileBytes(home.Child("Documents/screenshot-420.png"));
        replay.save = FileBytes(home.Child("Documents/PlayerPreferences"));
        return replay;
    };
    const Replay first = play({});
    const Replay second = play({});
    const Replay seeded = play({"--seed", "7"});
    for (const Replay* replay : {&first, &second, &seeded})
    {
        EXPECT_EQ(replay->status, 0);
        EXPECT_FALSE(replay->title.empty());
        EXPECT_FALSE(replay->battle.empty());
        EXPECT_FALSE(replay->save.empty());
    }
    EXPECT_TRUE(first.title == second.title);
    EXPECT_TRUE(first.battle == second.battle) << "the battle's screenshots differ";
    EXPECT_TRUE(first.save == second.save) << first.save << "\n" << second.save;
    EXPECT_FALSE(first.battle == seeded.battle) << "another seed, another battle";
}
} // namespace
