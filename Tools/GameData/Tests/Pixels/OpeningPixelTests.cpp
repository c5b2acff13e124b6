// The opening screen drawn by the headless player on a 1136 x 640 device, from the least
// bundle whose first scene shows it: the frame against the golden kept for the machine's Mesa
// version (Golden/mesa-<version>/), and the cover at alpha 1 over the whole frame.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "Classes/Player/Tests/TestPlayerRun.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"

namespace
{
constexpr unsigned kWidth = 1136;
constexpr unsigned kHeight = 640;
// The title's pop settles at 1.4 s; the frames run at 60 a second.
constexpr int kShotFrame = 100;
// The golden's tolerance: most pixels within kClose per channel, the rest within kFar.
constexpr int kClose = 6;
constexpr int kFar = 64;
constexpr double kCloseShare = 0.995;

struct Image
{
    std::vector<uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;
};

bool ReadPng(const std::string& path, Image& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    out.width = image.width;
    out.height = image.height;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr) != 0;
}

struct Shot
{
    Image image;
    // "22.3.6" from the player's renderer lines; empty when it names no Mesa.
    std::string mesaVersion;
    std::string path;
};

// The player on the opening bundle with the scene the boot behaviour reads.
Shot RunScene(const TemporaryFolder& home, const std::string& scene)
{
    const std::string count = std::to_string(kShotFrame);
    const std::string variable = "VEXEL_PIXEL_SCENE=" + scene;
    const PlayerRun run =
        RunTestPlayer({"--headless", "--bundle", VEXEL_OPENING_BUNDLE, "--home", home.Path(), "--device",
                       VEXEL_OPENING_DEVICE, "-batchmode", "--frames", count, "--screenshot-at", count},
                      {variable});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Pixel scene: " + scene), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("did not load"), std::string::npos) << run.output;
    Shot shot;
    std::smatch match;
    if (std::regex_search(run.output, match, std::regex("Mesa ([0-9]+\\.[0-9]+\\.[0-9]+)")))
        shot.mesaVersion = match[1];
    shot.path = home.Child("Documents/screenshot-" + count + ".png");
    if (!ReadPng(shot.path, shot.image))
        ADD_FAILURE() << "no screenshot " << shot.path << "\n" << run.output;
    return shot;
}

// The share of pixels whose every channel is within kClose of the golden's, and the largest
// channel difference.
struct Difference
{
    double closeShare = 0;
    int largest = 0;
};

Difference Compare(const Image& a, const Image& b)
{
    Difference difference;
    size_t close = 0;
    const size_t count = a.pixels.size() / 4;
    for (size_t i = 0; i < count; ++i)
    {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c])));
        close += worst <= kClose ? 1 : 0;
        difference.largest = std::max(difference.largest, worst);
    }
    difference.closeShare = count == 0 ? 0 : double(close) / double(count);
    return difference;
}

TEST(OpeningPixels, TheOpeningScreenMatchesTheGoldenOfThisMesaVersion)
{
    TemporaryFolder home;
    const Shot shot = RunScene(home, "opening");
    ASSERT_EQ(shot.image.width, kWidth);
    ASSERT_EQ(shot.image.height, kHeight);
    // Not one flat colour: the screen's art is drawn.
    const auto firstPixel = shot.image.pixels.begin();
    bool varied = false;
    for (size_t i = 4; i < shot.image.pixels.size() && !varied; i += 4)
        varied = !std::equal(firstPixel, firstPixel + 4, shot.image.pixels.begin() + long(i));
    EXPECT_TRUE(varied);
    ASSERT_FALSE(shot.mesaVersion.empty()) << "the player named no Mesa version";
    const std::string golden =
        std::string(VEXEL_OPENING_GOLDENS) + "/mesa-" + shot.mesaVersion + "/opening-1136x640.png";
    Image expected;
    if (!ReadPng(golden, expected))
    {
        // A new Mesa version draws its own golden: the frame is kept for review beside the test.
        const std::string candidate = std::string(VEXEL_OPENING_GOLDENS_CANDIDATE) +
                                      "/opening-1136x640-mesa-" + shot.mesaVersion + ".png";
        std::filesystem::create_directories(VEXEL_OPENING_GOLDENS_CANDIDATE);
        std::filesystem::copy_file(shot.path, candidate, std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "no golden for Mesa " << shot.mesaVersion << " at " << golden << "; this frame is in "
                     << candidate;
    }
    ASSERT_EQ(expected.width, kWidth);
    ASSERT_EQ(expected.height, kHeight);
    const Difference difference = Compare(shot.image, expected);
    EXPECT_GE(difference.closeShare, kCloseShare);
    EXPECT_LE(difference.largest, kFar);
}

TEST(OpeningPixels, TheCoverAtAlphaOneHidesTheWholeFrame)
{
    TemporaryFolder home;
    const Shot shot = RunScene(home, "cover");
    ASSERT_EQ(shot.image.width, kWidth);
    ASSERT_EQ(shot.image.height, kHeight);
    // Every pixel is the cover's, the corner's colour, opaque.
    const uint8_t* corner = shot.image.pixels.data();
    size_t others = 0;
    for (size_t i = 0; i < shot.image.pixels.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(shot.image.pixels[i + c]) - int(corner[c])) > 1)
            {
                ++others;
                break;
            }
    EXPECT_EQ(others, 0u) << "of " << kWidth * kHeight << " pixels; the corner is (" << int(corner[0]) << ", "
                          << int(corner[1]) << ", " << int(corner[2]) << ")";
    EXPECT_EQ(corner[3], 255);
}
} // namespace
