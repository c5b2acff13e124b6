/*
 * Takes the player from its command line to the end of the process. RunPlayer settles the options,
 * home folder, device and input script first, then creates a window or headless host, checks the
 * bundle, and joins host and engine through an AppController. The host's loop then drives
 * everything, while a frame observer counts frames, takes screenshots and requests the end of a
 * run with a frame limit. Failures before the loop return a status; after the loop the process
 * exits directly.
 */
#include "Classes/Player/Player.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Classes/Host/HeadlessHost.h"
#include "Classes/Host/X11Host.h"
#include "Classes/Player/BundleCheck.h"
#include "Classes/Player/DeviceProfile.h"
#include "Classes/Player/MainSurfaceScreenshot.h"
#include "Classes/Player/PlayerCommandLine.h"
#include "Classes/Player/UnreadFrames.h"
#include "Classes/UI/BundleInterfaceInfo.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/HostContextProvider.h"
#include "Classes/Vexel/LaunchEnvironment.h"
#include "Classes/Vexel/PropertyList.h"
#include "Classes/Vexel/ScriptModules.h"
#include "Classes/Vexel/WorkingFolder.h"
#include "Runtime/Core/Files/File.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/Shell/EngineEntryPoints.h"
#include "Runtime/Player/Engine/PlayerStartup.h"

namespace
{
// The home's folders, made when missing; false, logged, when one cannot be made or written.
bool PrepareHome(const core::string& home)
{
    SetPlatformHomeFolder(home);
    // The empty name stands for the home itself, which comes first so that a problem with it is
    // reported under its own path.
    for (const char* folder : {"", "Documents", "Library", "Library/Caches", "tmp"})
    {
        const core::string path = *folder == '\0' ? home : AppendPathName(home, folder);
        if (!CreateDirectoryRecursive(path) || !IsDirectoryCreated(path))
        {
            LogPrintfError("--home %s: the folder %s cannot be made\n", home.c_str(), path.c_str());
            return false;
        }
        // Creating a file in a folder takes both write and search permission, so both are tested.
        if (access(path.c_str(), W_OK | X_OK) != 0)
        {
            LogPrintfError("--home %s: the folder %s cannot be written\n", home.c_str(), path.c_str());
            return false;
        }
    }
    return true;
}

// Names what the engine will miss in the bundle before its start fails on it: the Data
// folder, its Managed folder (the scripts) and its mainData file.
void ReportBundleProblems(const core::string& bundle)
{
    // This function only logs, and RunPlayer carries on after it. It stops at the first missing
    // level, since everything below that would be missing too.
    if (!IsDirectoryCreated(bundle))
    {
        LogPrintfError("The bundle %s is not a folder\n", bundle.c_str());
        return;
    }
    const core::string data = AppendPathName(bundle, "Data");
    if (!IsDirectoryCreated(data))
    {
        LogPrintfError("The bundle %s has no Data folder\n", bundle.c_str());
        return;
    }
    const bool hasManaged = IsDirectoryCreated(AppendPathName(data, "Managed"));
    const bool hasMainData = IsFileCreated(AppendPathName(data, "mainData"));
    // With both missing the line ends in "has no Data/Managed folder and no Data/mainData file";
    // with one missing, only that one is named.
    if (!hasManaged || !hasMainData)
        LogPrintfError("The bundle %s has no %s%s%s\n", bundle.c_str(),
                       hasManaged ? "" : "Data/Managed folder", !hasManaged && !hasMainData ? " and no " : "",
                       hasMainData ? "" : "Data/mainData file");
}

// The bundle's information dictionary, read once; a bundle without one has an empty one.
bool ReadBundleInfo(const core::string& bundle, PropertyListValue& info)
{
    const core::string path = AppendPathName(bundle, "Info.plist");
    core::string text;
    // An absent file is a success and leaves info as it was; a file that exists but cannot be read
    // or parsed is a failure.
    if (!IsFileCreated(path))
        return true;
    return ReadFileToString(&text, path, kMaxPropertyListFileSize) && ParsePropertyList(text, path, info);
}

// The window when a display server answers (and no headless run was asked for), else the
// headless surface: on the virtual clock when the run has a frame count, else on the real
// one at the target frame rate. One line says which and why.
std::unique_ptr<AppHost> CreateHost(const PlayerOptions& options, const Screen& screen,
                                    HostInputScript script)
{
    // Holds the reason for running headless. If a window is tried, Open replaces it with its own
    // account, so the log line below fits either way.
    core::string why = "--headless";
    if (!options.headless)
    {
        if (std::unique_ptr<X11Host> window =
                X11Host::Open(screen.pixelWidth, screen.pixelHeight, options.windowScale, screen.scale, why))
        {
            LogPrintf("%s\n", why.c_str());
            return window;
        }
    }
    if (options.frames > 0)
        LogPrintf("%s: running headless on a virtual clock for --frames %lld\n", why.c_str(),
                  static_cast<long long>(options.frames));
    else
        LogPrintf(
            "%s: running headless at the target frame rate until the application ends (Ctrl+C ends it)\n",
            why.c_str());
    // A run with --frames 600 gets the virtual clock, and one without a frame count gets the real
    // clock.
    return std::make_unique<HeadlessHost>(screen.pixelWidth, screen.pixelHeight, std::move(script),
                                          options.frames > 0 ? RefreshClock::Mode::kVirtual
                                                             : RefreshClock::Mode::kReal);
}
} // namespace

// The early returns give 0 for help and version, kPlayerUsageStatus for a bad command line and 1
// for a home, device, input or bundle that cannot be used. The random seed comes from --seed, else
// from a non-empty VEXEL_RANDOM_SEED, else, when an input script is given, from kReplaySeed, so
// that a replay draws the same numbers each time.
int RunPlayer(int argc, const char* const* argv)
{
    PlayerOptions options;
    switch (ParsePlayerCommandLine(argc, argv, options))
    {
    case PlayerCommandLineResult::kRun:
        break;
    case PlayerCommandLineResult::kHelp:
        PrintPlayerHelp();
        return 0;
    case PlayerCommandLineResult::kVersion:
        std::printf("%s\n", GetEngineVersion());
        return 0;
    case PlayerCommandLineResult::kUsageError:
        return kPlayerUsageStatus;
    }
    // Relative paths are resolved against the working folder before they are used.
    if (!options.home.empty() && !PrepareHome(AbsoluteFromWorkingFolder(options.home)))
        return 1;

    DeviceProfile profile;
    if (!options.device.empty() && !ReadDeviceProfile(AbsoluteFromWorkingFolder(options.device), profile))
        return 1;
    const Screen mainScreen{.pixelWidth = profile.pixelWidth,
                            .pixelHeight = profile.pixelHeight,
                            .scale = static_cast<float>(profile.scale)};
    // Without --device the profile still holds its defaults, so a description is set in either
    // case.
    SetDeviceDescription(DescribeDevice(profile));

    HostInputScript script;
    core::string scriptText;
    if (!options.input.empty() && (!ReadFileToString(&scriptText, options.input, kMaxInputScriptFileSize) ||
                                   !ParseHostInputScript(scriptText, script)))
    {
        LogPrintfError("--input %s: not a readable input script\n", options.input.c_str());
        return 1;
    }
    // The scripts' generator reads its seed once, at its first use in the engine.
    if (options.seed >= 0)
        setenv("VEXEL_RANDOM_SEED", Format("%lld", static_cast<long long>(options.seed)).c_str(), 1);
    else if (const char* seed = std::getenv("VEXEL_RANDOM_SEED");
             !options.input.empty() && (seed == nullptr || *seed == '\0'))
        setenv("VEXEL_RANDOM_SEED", Format("%lld", static_cast<long long>(kReplaySeed)).c_str(), 1);
    // Before anything starts a thread: the host blocks the termination signals for them all.
    std::unique_ptr<AppHost> hostOwner = CreateHost(options, mainScreen, std::move(script));
    AppHost& host = *hostOwner;

    PrepareLaunchEnvironment();
    ParseLaunchArguments(static_cast<int>(options.engineArguments.size()), options.engineArguments.data());
    RegisterScriptModulesAndSymbols();

    const core::string bundle =
        options.bundle.empty() ? GetAppBundlePath() : AbsoluteFromWorkingFolder(options.bundle);
    // Missing folders are logged here without ending the run, because CheckBundleFiles passes over
    // what is absent and fails only on damaged files.
    ReportBundleProblems(bundle);
    if (!CheckBundleFiles(bundle))
        return 1;
    PropertyListValue info;
    if (!ReadBundleInfo(bundle, info))
        return 1;
    // A name that is absent, empty or not a string leaves the host's own title in place.
    if (const PropertyListValue* name = info.Find("CFBundleDisplayName");
        name != nullptr && name->kind == PropertyListValue::Kind::kString && !name->string.empty())
        host.SetTitle(name->string);

    // The provider and the controller both refer to host, and SetMainContextProvider is given the
    // address of this local, so all three have to last as long as the engine runs.
    HostContextProvider contextProvider(host);
    SetMainContextProvider(&contextProvider);
    AppController controller(host, GetEngineFacade(), mainScreen, bundle, ReadBundleInterfaceInfo(info));
    core::vector<Screen> externalScreens;
    for (const ExternalDisplaySize& size : options.externalDisplays)
        externalScreens.push_back({.pixelWidth = size.width, .pixelHeight = size.height, .scale = 1.0f});
    // Set before Run, so that the controller knows the external screens when the application
    // starts.
    controller.SetExternalScreens(externalScreens);
    int64_t frames = 0;
    const auto hasScreenshot = [&](int64_t frame)
    {
        return std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) !=
               options.screenshotAt.end();
    };
    // Headless on the virtual clock only: a window shows every frame.
    const bool smallUnreadFrames =
        options.frames > 0 && dynamic_cast<HeadlessHost*>(&host) != nullptr && UnreadFramesAreSmall();
    // The observer captures this function's locals by reference; they outlive it because Run
    // returns before they go out of scope.
    controller.SetFrameObserver(
        [&]
        {
            // Counted before use, so the first observed frame is number 1, as in --screenshot-at
            // and in the file names.
            ++frames;
            // Comes before the termination test, so the last frame of a limited run can still be
            // captured.
            if (hasScreenshot(frames))
                WriteMainSurfaceScreenshot(
                    AppendPathName(GetDocumentsFolderPath(),
                                   Format("screenshot-%lld.png", static_cast<long long>(frames))),
                    controller.GetMainDisplay()->GetSurface());
            // The count starts at 1, so a frame limit of 0 never matches and the run goes on.
            // Otherwise the next frame is prepared: with a screenshot at 120, the surface is
            // marked as drawn after frame 119.
            if (frames == options.frames)
                host.RequestTermination();
            else if (smallUnreadFrames && controller.GetMainDisplay() != nullptr)
                SetMainSurfaceDrawn(controller.GetMainDisplay()->GetSurface(), hasScreenshot(frames + 1));
        });
    const int status = host.Run(controller);
    // The engine and its memory are gone: the process ends without unwinding what they made.
    std::fflush(nullptr);
    // std::exit does not run the destructors of this function's locals, so the host, provider and
    // controller are not torn down; static objects still are.
    std::exit(status);
}
