/*
 * Turns the player's arguments into a PlayerOptions in one pass from left to right, and holds the
 * texts for help and usage errors. ValueOf decides whether a flag consumes the next argument, and
 * small readers built on std::from_chars then check that argument and store it. Arguments that are
 * not the player's own and do not start with two dashes are passed on to the engine in their
 * order. The first bad argument ends the pass with a logged message, so the options are complete
 * only when the result is kRun.
 */
#include "Classes/Player/PlayerCommandLine.h"

#include <charconv>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
constexpr const char* kUsage =
    "usage: VexelPlayer [--bundle D] [--home D] [--device P] [--window-scale F] [--headless] [--frames N] "
    "[--screenshot-at T] [--input FILE] [--seed N] [--external-display WxH]... [--help] [--version] "
    "[engine flags...]\n";

constexpr const char* kFlags =
    "  --bundle D         the application bundle (D/Data, D/Info.plist); the executable's folder by default\n"
    "  --home D           the home folder (Documents, Library, Library/Caches, tmp), made when missing\n"
    "  --device P         the device profile, a property list (PixelWidth, PixelHeight, Scale, Idiom,\n"
    "                     DeviceName, Model, SystemName, SystemVersion); 640 x 1136 at scale 2 by default\n"
    "  --window-scale F   window pixels per screen pixel, above 0 and at most 16 (1 by default); a window\n"
    "                     larger than the display is scaled down to fit\n"
    "  --headless         no window, even when a display server answers\n"
    "  --frames N         end after N frames, whatever the application's state; headless, the frames\n"
    "                     then run on a virtual clock as fast as they can (0, the default: run until "
    "closed,\n"
    "                     on the real clock)\n"
    "  --screenshot-at T  write Documents/screenshot-T.png after frame T (at most N); T may be a comma\n"
    "                     list of frames, \"30,200\", for a screenshot after each\n"
    "  --input FILE       headless only: events by display refresh (60 a second), one a line:\n"
    "                     \"<refresh> resign|active\", \"<refresh> orientation 1-4\",\n"
    "                     \"<refresh> began|moved|stationary|ended|cancelled <finger> <x> <y>\",\n"
    "                     \"<refresh> key down|up <key name>\", \"<refresh> text \\\"<typed text>\\\"\"\n"
    "                     a run with an input script repeats itself: its scripts' random numbers start\n"
    "                     from the same seed each time (see --seed)\n"
    "  --seed N           the scripts' random seed, a whole number from 0 to 4294967295; by default\n"
    "                     1 with --input, else the clock's (VEXEL_RANDOM_SEED, when set, replaces either)\n"
    "  --external-display WxH\n"
    "                     one more screen of W x H pixels (each at most 8192), connected at launch:\n"
    "                     a window of its own once a script first uses it (headless, no window);\n"
    "                     may be given more than once\n"
    "  --help, -h         this text\n"
    "  --version          the engine's version\n"
    "  other arguments go to the engine (-batchmode, -automated)\n";

// The whole text has to be a number: "12x", " 12" and "+12" fail, and so does a value too large
// for 64 bits. The count may already be overwritten when this returns false, as "-5" stores -5
// first.
bool ReadCount(const char* text, int64_t& count)
{
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, count);
    return *text != '\0' && parsed.ec == std::errc() && parsed.ptr == end && count >= 0;
}

// "30" or "30,200": each a whole number; no empty entry.
bool ReadCounts(const char* text, core::vector<int64_t>& counts)
{
    // A repeated flag replaces the earlier list instead of adding to it.
    counts.clear();
    const char* end = text + std::strlen(text);
    // With "30,200" the first pass stores 30 and leaves start on the comma; the loop's increment
    // steps over it and the second pass reads 200 up to the end.
    for (const char* start = text;; ++start)
    {
        int64_t count = 0;
        const auto parsed = std::from_chars(start, end, count);
        // An empty text, "30,,200" and a trailing comma all end here, since from_chars finds no
        // digits at start.
        if (parsed.ec != std::errc() || parsed.ptr == start || count < 0)
            return false;
        counts.push_back(count);
        if (parsed.ptr == end)
            return true;
        if (*parsed.ptr != ',')
            return false;
        start = parsed.ptr;
    }
}

// "640x480": two whole numbers from 1 to kMaxExternalDisplaySide.
bool ReadDisplaySize(const char* text, core::vector<ExternalDisplaySize>& displays)
{
    const char* end = text + std::strlen(text);
    ExternalDisplaySize size;
    const auto width = std::from_chars(text, end, size.width);
    // The end is tested before the character is read. "0x10" passes here as width 0 and height 10,
    // not as a hexadecimal number, and is refused by the range check below.
    if (width.ec != std::errc() || width.ptr == end || *width.ptr != 'x')
        return false;
    const auto height = std::from_chars(width.ptr + 1, end, size.height);
    if (height.ec != std::errc() || height.ptr != end || height.ptr == width.ptr + 1)
        return false;
    if (size.width < 1 || size.height < 1 || size.width > kMaxExternalDisplaySide ||
        size.height > kMaxExternalDisplaySide)
        return false;
    // Appends, so each use of the flag adds one more screen.
    displays.push_back(size);
    return true;
}

bool ReadScale(const char* text, float& scale)
{
    const char* end = text + std::strlen(text);
    const auto parsed = std::from_chars(text, end, scale);
    // The range also refuses what from_chars accepts as "nan" and "inf": a NaN fails both
    // comparisons and infinity is above 16.
    return *text != '\0' && parsed.ec == std::errc() && parsed.ptr == end && scale > 0.0f && scale <= 16.0f;
}

// What a flag with a value takes, for its message; null for a flag without one.
const char* ValueOf(core::string_view flag)
{
    // A flag listed here also needs its own branch in ParsePlayerCommandLine, because the last
    // branch there reads whatever is left as a list of frames.
    constexpr struct
    {
        const char* flag;
        const char* takes;
    } kValues[] = {
        {"--bundle", "a folder"},
        {"--home", "a folder"},
        {"--device", "a file"},
        {"--input", "a file"},
        {"--window-scale", "a number above 0 and at most 16"},
        {"--frames", "a whole number from 0"},
        {"--seed", "a whole number from 0 to 4294967295"},
        {"--screenshot-at", "whole numbers from 0, separated by commas"},
        {"--external-display", "a size WxH, each side from 1 to 8192"},
    };
    for (const auto& value : kValues)
    {
        if (flag == value.flag)
            return value.takes;
    }
    return nullptr;
}

PlayerCommandLineResult UsageError(const core::string& message)
{
    LogPrintfError("%s\n%s", message.c_str(), kUsage);
    return PlayerCommandLineResult::kUsageError;
}
} // namespace

PlayerCommandLineResult ParsePlayerCommandLine(int argc, const char* const* argv, PlayerOptions& options)
{
    // Nothing from an earlier parse into the same options survives.
    options = PlayerOptions{};
    options.engineArguments.push_back(argc > 0 ? argv[0] : "VexelPlayer");
    for (int i = 1; i < argc; ++i)
    {
        const core::string_view flag = argv[i];
        // Returns at once, so later arguments go unchecked, while an error in an earlier one has
        // already been reported.
        if (flag == "--help" || flag == "-h")
            return PlayerCommandLineResult::kHelp;
        if (flag == "--version")
            return PlayerCommandLineResult::kVersion;
        if (flag == "--headless")
        {
            options.headless = true;
            continue;
        }
        const char* takes = ValueOf(flag);
        if (takes == nullptr)
        {
            if (flag.starts_with("--"))
                return UsageError(Format("%s: unknown flag", argv[i]));
            // Only the pointer is kept, so the argument strings must outlive the options.
            options.engineArguments.push_back(argv[i]);
            continue;
        }
        if (i + 1 >= argc)
            return UsageError(Format("%s: needs %s", argv[i], takes));
        // The next argument is taken whatever it looks like: "--home --headless" names a folder
        // called "--headless".
        const char* value = argv[++i];
        // For the path flags this is the only check; the number readers overwrite it and refuse an
        // empty text themselves.
        bool valid = *value != '\0';
        if (flag == "--bundle")
            options.bundle = value;
        else if (flag == "--home")
            options.home = value;
        else if (flag == "--device")
            options.device = value;
        else if (flag == "--input")
            options.input = value;
        else if (flag == "--window-scale")
            valid = ReadScale(value, options.windowScale);
        else if (flag == "--frames")
            valid = ReadCount(value, options.frames);
        else if (flag == "--seed")
            valid = ReadCount(value, options.seed) && options.seed <= UINT32_MAX;
        else if (flag == "--external-display")
            valid = ReadDisplaySize(value, options.externalDisplays);
        else
            valid = ReadCounts(value, options.screenshotAt);
        // The index has already moved on to the value, so the flag is one place back.
        if (!valid)
            return UsageError(Format("%s %s: expected %s", argv[i - 1], value, takes));
    }
    // Checked after the loop because the two flags may come in either order. With --frames 60, the
    // list "30,200" fails on 200; with --frames 0 there is no last frame to compare with.
    for (int64_t frame : options.screenshotAt)
    {
        if (options.frames > 0 && frame > options.frames)
            return UsageError(Format("--screenshot-at %lld: after the last frame (--frames %lld)",
                                     static_cast<long long>(frame), static_cast<long long>(options.frames)));
    }
    return PlayerCommandLineResult::kRun;
}

void PrintPlayerHelp()
{
    LogPrintf("%s%s", kUsage, kFlags);
}
