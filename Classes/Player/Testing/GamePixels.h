#pragma once

// Screenshots of the game in the player, and their comparison with the goldens kept per Mesa
// version (Golden/mesa-<version>/<name>.png beside the tests): every channel of at least
// 99.5 % of the pixels within 6 of the golden's, and every channel of the rest within 64.
// A frame that fails keeps the actual and a diff (VEXEL_GAME_GOLDEN_FAILURES); a Mesa version
// without its golden keeps the frame there as the candidate and skips. VEXEL_UPDATE_GOLDENS=1
// writes missing goldens into the source tree instead, to be looked at before they are committed.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

struct GameImage
{
    std::vector<uint8_t> pixels;
    unsigned width = 0;
    unsigned height = 0;

    const uint8_t* At(unsigned x, unsigned y) const
    {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

inline bool ReadGameImage(const std::string& path, GameImage& out)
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

inline bool WriteGameImage(const std::string& path, const GameImage& in)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = in.width;
    image.height = in.height;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, in.pixels.data(), 0, nullptr) != 0;
}

// "22.3.6" from the player's renderer lines; empty when they name no Mesa.
inline std::string MesaVersion(const std::string& output)
{
    std::smatch match;
    if (std::regex_search(output, match, std::regex("Mesa ([0-9]+\\.[0-9]+\\.[0-9]+)")))
        return match[1];
    return {};
}

constexpr int kGoldenClose = 6;
constexpr int kGoldenFar = 64;
constexpr double kGoldenCloseShare = 0.995;

struct GoldenDifference
{
    // The share of pixels whose every colour channel is within kGoldenClose.
    double closeShare = 0;
    int largest = 0;
    // Per pixel, the largest channel difference, scaled up to be seen, opaque.
    GameImage diff;
};

inline GoldenDifference CompareWithGolden(const GameImage& actual, const GameImage& golden)
{
    GoldenDifference difference;
    difference.diff.width = actual.width;
    difference.diff.height = actual.height;
    difference.diff.pixels.assign(actual.pixels.size(), 0);
    const size_t count = std::min(actual.pixels.size(), golden.pixels.size()) / 4;
    size_t close = 0;
    for (size_t i = 0; i < count; ++i)
    {
        int worst = 0;
        for (size_t c = 0; c < 3; ++c)
            worst = std::max(worst, std::abs(int(actual.pixels[i * 4 + c]) - int(golden.pixels[i * 4 + c])));
        close += worst <= kGoldenClose ? 1 : 0;
        difference.largest = std::max(difference.largest, worst);
        const uint8_t shown = static_cast<uint8_t>(std::min(255, worst * 4));
        uint8_t* d = &difference.diff.pixels[i * 4];
        d[0] = shown;
        d[1] = worst > kGoldenFar ? 0 : shown;
        d[2] = worst > kGoldenFar ? 0 : shown;
        d[3] = 255;
    }
    difference.closeShare = count == 0 ? 0 : double(close) / double(count);
    return difference;
}

// The frame against Golden/mesa-<version>/<name>.png under the folder.
inline void ExpectMatchesGolden(const GameImage& actual, const std::string& name, const std::string& mesa,
                                const std::string& goldens, const std::string& failures)
{
    ASSERT_FALSE(actual.pixels.empty()) << name << ": no frame";
    ASSERT_FALSE(mesa.empty()) << name << ": the player named no Mesa version";
    const std::string folder = goldens + "/mesa-" + mesa;
    const std::string path = folder + "/" + name + ".png";
    GameImage golden;
    if (!ReadGameImage(path, golden))
    {
        const char* update = std::getenv("VEXEL_UPDATE_GOLDENS");
        if (update != nullptr && std::string(update) == "1")
        {
            std::filesystem::create_directories(folder);
            ASSERT_TRUE(WriteGameImage(path, actual)) << path;
            GTEST_SKIP() << "wrote the golden " << path << ": look at it before committing it";
        }
        std::filesystem::create_directories(failures);
        const std::string candidate = failures + "/" + name + "-mesa-" + mesa + "-candidate.png";
        WriteGameImage(candidate, actual);
        GTEST_SKIP() << "no golden " << path << " for Mesa " << mesa << "; this frame is " << candidate;
    }
    ASSERT_EQ(actual.width, golden.width) << name;
    ASSERT_EQ(actual.height, golden.height) << name;
    const GoldenDifference difference = CompareWithGolden(actual, golden);
    const bool matches = difference.closeShare >= kGoldenCloseShare && difference.largest <= kGoldenFar;
    EXPECT_TRUE(matches) << name << ": " << difference.closeShare * 100.0 << " % of pixels within "
                         << kGoldenClose << ", largest difference " << difference.largest << "; kept in "
                         << failures;
    if (!matches)
    {
        std::filesystem::create_directories(failures);
        WriteGameImage(failures + "/" + name + "-actual.png", actual);
        WriteGameImage(failures + "/" + name + "-diff.png", difference.diff);
    }
}
