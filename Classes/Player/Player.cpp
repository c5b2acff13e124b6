#include "Classes/Player/Player.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Classes/Host/HeadlessHost.h"
#include "Classes/Host/X11Host.h"
#include "Classes/Player/DeviceProfile.h"
#include "Classes/Player/MainSurfaceScreenshot.h"
#include "Classes/Player/PlayerCommandLine.h"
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

namespace
{
// The home's folders, made when missing.
void PrepareHome(const core::string& home)
{
    SetPlatformHomeFolder(home);
    for (const char* folder : {"Documents", "Library", "Library/Caches", "tmp"})
        CreateDirectoryRecursive(AppendPathName(home, folder));
}

// The bundle's information dictionary, read once; a bundle without one has an empty one.
bool ReadBundleInfo(const core::string& bundle, PropertyListValue& info)
{
    const core::string path = AppendPathName(bundle, "Info.plist");
    core::string text;
    if (!IsFileCreated(path))
        return true;
    return ReadFileToString(&text, path) && ParsePropertyList(text, info);
}

// The window when a display server answers (and no headless run was asked for), else the
// headless surface.
std::unique_ptr<AppHost> CreateHost(const PlayerOptions& options, const Screen& screen,
                                    HostInputScript script)
{
    if (!options.headless)
    {
        const auto width = static_cast<int32_t>(std::lround(screen.pixelWidth * options.windowScale));
        const auto height = static_cast<int32_t>(std::lround(screen.pixelHeight * options.windowScale));
        if (std::unique_ptr<X11Host> window =
                X11Host::Open(width, height, options.windowScale * screen.scale))
            return window;
    }
    return std::make_unique<HeadlessHost>(screen.pixelWidth, screen.pixelHeight, std::move(script));
}
} // namespace

int RunPlayer(int argc, const char* const* argv)
{
    PlayerOptions options;
    if (!ParsePlayerCommandLine(argc, argv, options))
        return 1;
    if (!options.home.empty())
        PrepareHome(AbsoluteFromWorkingFolder(options.home));

    DeviceProfile profile;
    if (!options.device.empty() && !ReadDeviceProfile(AbsoluteFromWorkingFolder(options.device), profile))
        return 1;
    const Screen mainScreen{.pixelWidth = profile.pixelWidth,
                            .pixelHeight = profile.pixelHeight,
                            .scale = static_cast<float>(profile.scale)};
    SetDeviceDescription(DescribeDevice(profile));

    HostInputScript script;
    core::string scriptText;
    if (!options.input.empty() &&
        (!ReadFileToString(&scriptText, options.input) || !ParseHostInputScript(scriptText, script)))
    {
        LogPrintf("--input %s: not a readable input script\n", options.input.c_str());
        return 1;
    }
    // Before anything starts a thread: the host blocks the termination signals for them all.
    std::unique_ptr<AppHost> hostOwner = CreateHost(options, mainScreen, std::move(script));
    AppHost& host = *hostOwner;

    PrepareLaunchEnvironment();
    ParseLaunchArguments(static_cast<int>(options.engineArguments.size()), options.engineArguments.data());
    RegisterScriptModulesAndSymbols();

    const core::string bundle =
        options.bundle.empty() ? GetAppBundlePath() : AbsoluteFromWorkingFolder(options.bundle);
    PropertyListValue info;
    if (!ReadBundleInfo(bundle, info))
        return 1;

    HostContextProvider contextProvider(host);
    SetMainContextProvider(&contextProvider);
    AppController controller(host, GetEngineFacade(), mainScreen, bundle, ReadBundleInterfaceInfo(info));
    int64_t frames = 0;
    controller.SetFrameObserver(
        [&]
        {
            ++frames;
            if (frames == options.screenshotAt)
                WriteMainSurfaceScreenshot(
                    AppendPathName(GetDocumentsFolderPath(),
                                   Format("screenshot-%lld.png", static_cast<long long>(frames))),
                    controller.GetMainDisplay()->GetSurface());
            if (frames == options.frames)
                host.RequestTermination();
        });
    const int status = host.Run(controller);
    // The engine and its memory are gone: the process ends without unwinding what they made.
    std::fflush(nullptr);
    std::exit(status);
}
