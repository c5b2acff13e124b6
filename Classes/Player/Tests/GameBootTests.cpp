// The game bundle in the headless player on a landscape 1136 x 640 device: it boots into the
// game's main scene and runs 200 frames; the screenshots after frames 30 (the opening screen)
// and 200 (the title) are written and drawn.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Classes/Player/Tests/TestPlayerRun.h"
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

GameRun RunGameTo(int frame)
{
    TemporaryFolder home;
    const std::string count = std::to_string(frame);
    GameRun result;
    result.run =
        RunTestPlayer({"--headless", "--bundle", VEXEL_GAME_BUNDLE, "--home", home.Path(), "--device",
                       VEXEL_GAME_DEVICE, "-batchmode", "--frames", count, "--screenshot-at", count});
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
    const GameRun game = RunGameTo(GetParam());
    EXPECT_EQ(game.run.status, 0) << game.run.output;
    EXPECT_EQ(game.run.output.find("Loading manager failed"), std::string::npos) << game.run.output;
    ASSERT_EQ(game.shot.width, kWidth) << game.run.output;
    ASSERT_EQ(game.shot.height, kHeight);
    ASSERT_FALSE(game.shot.pixels.empty());
}

// Waits for the actors' skeletons and the scenery's art in the generated data: until then the
// character's start-up and the scenery report what they miss.
TEST_P(GameBoot, DISABLED_LogsNoErrorAndDrawsTheScreen)
{
    const GameRun game = RunGameTo(GetParam());
    const std::vector<std::string> errors = ErrorLines(game.run.output);
    EXPECT_TRUE(errors.empty()) << errors.front() << "\n" << game.run.output;
    EXPECT_GT(SampledColours(game.shot), 3u);
    EXPECT_LT(MagentaShare(game.shot), 0.01);
}

// Frame 30: the opening screen; frame 200: the title.
INSTANTIATE_TEST_SUITE_P(Frames, GameBoot, ::testing::Values(30, 200));
} // namespace
