#pragma once

// The player's command line:
//
//   VexelPlayer [--bundle D] [--home D] [--device P] [--window-scale F] [--headless] [--frames N]
//               [--screenshot-at T] [--input FILE] [--seed N] [--external-display WxH]... [--help | -h]
//               [--version] [engine flags...]
//
// --bundle: the application bundle (<D>/Data, <D>/Info.plist), by default the executable's
// folder; --home: the home folder of Documents, Library, Library/Caches and tmp; --device:
// the device profile file (DeviceProfile.h), by default the default device; --window-scale:
// the window's pixels per screen pixel (above 0 and at most 16, 1 by default); --headless:
// the headless host even when a display server answers; --frames: end after N display-link
// frames, whatever the application's state (0, the default, runs until the application is
// terminated); --screenshot-at: after frame T's present, write Documents/screenshot-T.png
// (T at most N when N is given; a comma list "30,200" writes one after each of its frames); --input: the
// headless host's input script (HostInputScript.h: life-cycle events, touches and keys by refresh);
// --seed: the scripts' random seed (kReplaySeed by default with --input, so that a replay
// repeats itself; else the clock's, or VEXEL_RANDOM_SEED's when set);
// --external-display: one more screen of W x H pixels connected at launch, each flag one (the window host
// shows it in a window of its own once a script first uses it); --help and -h print the flags, --version the
// engine's version. Every other argument goes to the engine's command line ("-batchmode", "-automated").

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// The scripts' random seed of a run with an input script and no --seed.
constexpr int64_t kReplaySeed = 1;

// The largest side of an external display, in pixels.
constexpr int32_t kMaxExternalDisplaySide = 8192;

struct ExternalDisplaySize
{
    int32_t width = 0;
    int32_t height = 0;
};

struct PlayerOptions
{
    core::string bundle;
    core::string home;
    core::string input;
    core::string device;
    float windowScale = 1.0f;
    bool headless = false;
    int64_t frames = 0;
    // The scripts' random seed, -1 when not given.
    int64_t seed = -1;
    // The frames to write a screenshot after, in the order given.
    core::vector<int64_t> screenshotAt;
    // The external screens, in the order given.
    core::vector<ExternalDisplaySize> externalDisplays;
    // argv[0], then the engine's own flags, in order.
    core::vector<const char*> engineArguments;
};

enum class PlayerCommandLineResult
{
    kRun,
    kHelp,
    kVersion,
    // A flag without its value, a value out of its range or an unknown flag: logged as an
    // error (standard error) with the flag, the value and what it takes, then the usage line.
    kUsageError,
};

// The exit status of a usage error.
constexpr int kPlayerUsageStatus = 2;

PlayerCommandLineResult ParsePlayerCommandLine(int argc, const char* const* argv, PlayerOptions& options);
// The usage line, then each flag and what it takes.
void PrintPlayerHelp();
