#include "Classes/Player/Player.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "Classes/Host/HeadlessHost.h"
#include "Classes/Host/X11Host.h"
#include "Classes/Player/MainSurfaceScreenshot.h"
#include "Classes/Player/PlayerCommandLine.h"
#include "Classes/Vexel/AppController.h"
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
#include "Runtime/Platform/Shell/EngineEntryPoints.h"

namespace
{
// The default device: its screen in pixels and its scale.
constexpr Screen kMainScreen{.pixelWidth = 640, .pixelHeight = 1136, .scale = 2.0f};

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
std::unique_ptr<AppHost> CreateHost(const PlayerOptions& options, HostInputScript script)
{
    if (!options.headless)
    {
        const auto width = static_cast<int32_t>(std::lround(kMainScreen.pixelWidth * options.windowScale));
        const auto height = static_cast<int32_t>(std::lround(kMainScreen.pixelHeight * options.windowScale));
        if (std::unique_ptr<X11Host> window =
                X11Host::Open(width, height, options.windowScale * kMainScreen.scale))
            return window;
    }
    return std::make_unique<HeadlessHost>(kMainScreen.pixelWidth, kMainScreen.pixelHeight, std::move(script));
}
} // namespace

int RunPlayer(int argc, const char* const* argv)
{
    PlayerOptions options;
    if (!ParsePlayerCommandLine(argc, argv, options))
        return 1;
    if (!options.home.empty())
        PrepareHome(AbsoluteFromWorkingFolder(options.home));

    HostInputScript script;
    core::string scriptText;
    if (!options.input.empty() &&
        (!ReadFileToString(&scriptText, options.input) || !ParseHostInputScript(scriptText, script)))
    {
        LogPrintf("--input %s: not a readable input script\n", options.input.c_str());
        return 1;
    }
    // Before anything starts a thread: the host blocks the termination signals for them all.
    std::unique_ptr<AppHost> hostOwner = CreateHost(options, std::move(script));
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
    AppController controller(host, GetEngineFacade(), kMainScreen, bundle);
    int64_t frames = 0;
    controller.SetFrameObserver(
        [&]
        {
            ++frames;
            if (frames == options.screenshotAt)
                WriteMainSurfaceScreenshot(
                    AppendPathName(GetDocumentsFolderPath(),
                                   Format("screenshot-%lld.png", static_cast<long long>(frames))),
                    host.GetDrawableWidth(), host.GetDrawableHeight());
            if (frames == options.frames)
                host.RequestTermination();
        });
    const int status = host.Run(controller);
    // The engine and its memory are gone: the process ends without unwinding what they made.
    std::fflush(nullptr);
    std::exit(status);
}
