#include "Classes/Player/PlayerCommandLine.h"

#include <charconv>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
constexpr const char* kUsage =
    "usage: VexelPlayer [--bundle D] [--home D] [--device P] [--window-scale F] [--headless] [--frames N] "
    "[--screenshot-at T] [--input FILE] [engine flags...]\n";

bool ReadCount(const char* text, int64_t& count)
{
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, count);
    return *text != '\0' && parsed.ec == std::errc() && parsed.ptr == end && count >= 0;
}
bool ReadScale(const char* text, float& scale)
{
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, scale);
    return *text != '\0' && parsed.ec == std::errc() && parsed.ptr == end && scale > 0.0f && scale <= 16.0f;
}
} // namespace

bool ParsePlayerCommandLine(int argc, const char* const* argv, PlayerOptions& options)
{
    options = PlayerOptions{};
    options.engineArguments.push_back(argc > 0 ? argv[0] : "VexelPlayer");
    for (int i = 1; i < argc; ++i)
    {
        const core::string_view flag = argv[i];
        const bool hasValue = i + 1 < argc;
        bool valid = true;
        if (flag == "--headless")
            options.headless = true;
        else if (flag == "--bundle" && hasValue)
            options.bundle = argv[++i];
        else if (flag == "--home" && hasValue)
            options.home = argv[++i];
        else if (flag == "--device" && hasValue)
            options.device = argv[++i];
        else if (flag == "--input" && hasValue)
            options.input = argv[++i];
        else if (flag == "--window-scale" && hasValue)
            valid = ReadScale(argv[++i], options.windowScale);
        else if (flag == "--frames" && hasValue)
            valid = ReadCount(argv[++i], options.frames);
        else if (flag == "--screenshot-at" && hasValue)
            valid = ReadCount(argv[++i], options.screenshotAt);
        else if (flag.starts_with("--"))
            valid = false;
        else
            options.engineArguments.push_back(argv[i]);
        if (!valid)
        {
            LogPrintf("%s", kUsage);
            return false;
        }
    }
    return true;
}
