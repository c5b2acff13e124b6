// The headless runner: starts the managed runtime with the data folder's "Managed" folder,
// then the engine on the data folder without a window, drawing through the null device,
// runs a number of frames with time advancing at a fixed capture frame rate (so every run
// sees the same game time), and shuts down.
//
//   VexelRunner -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]
//
// Exit status 0 after the last frame or when the game quits, 1 when the managed runtime or
// the engine does not start. It starts the engine through the shell's entry points, as the
// player does.

#include "Classes/Runner/HeadlessRunner.h"

#include <unistd.h>

#include <cstdlib>

#include "Classes/Vexel/LaunchEnvironment.h"
#include "Classes/Vexel/ScriptModules.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Platform/Shell/EngineEntryPoints.h"
#include "Runtime/Platform/Shell/MainContextProvider.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr int kDefaultFrames = 10;
constexpr int kDefaultCaptureFramerate = 30;

// Without a window there is no GL context: the "context" is the null device's, standing in
// for an OpenGL ES 2.0 one.
class NullContextProvider : public MainContextProvider
{
public:
    int CreateMainContext() override { return 2; }
    GfxDevice* CreateGfxDeviceGLES30() override { return nullptr; }
    GfxDevice* CreateGfxDeviceGLES20() override { return &m_Device; }

private:
    NullGfxDevice m_Device;
};

int IntArgument(const char* name, int fallback)
{
    const core::string value = GetFirstValueForARGV(name);
    return value.empty() ? fallback : std::atoi(value.c_str());
}

// The engine resolves relative paths against its data folder, so the folder given on the
// command line is made absolute first.
core::string AbsoluteFolder(const core::string& folder)
{
    if (IsAbsolutePath(folder))
        return folder;
    char* current = getcwd(nullptr, 0);
    const core::string absolute = current != nullptr ? AppendPathName(current, folder) : folder;
    std::free(current);
    return absolute;
}
} // namespace

int RunHeadlessPlayer(int argc, char** argv)
{
    PrepareLaunchEnvironment();
    ParseLaunchArguments(argc, argv);

    const core::string dataArgument = GetFirstValueForARGV("data");
    const int frames = IntArgument("frames", kDefaultFrames);
    const int captureFramerate = IntArgument("captureFramerate", kDefaultCaptureFramerate);
    if (dataArgument.empty() || frames < 0 || captureFramerate <= 0)
    {
        LogPrintf(
            "usage: VexelRunner -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]\n");
        return 1;
    }
    const core::string dataFolder = AbsoluteFolder(dataArgument);

    RegisterScriptModulesAndSymbols();
    StartEngineWithDataFolder(dataFolder, DeleteLastPathNameComponent(dataFolder));
    static NullContextProvider contextProvider;
    SetMainContextProvider(&contextProvider);
    StartEngineGraphics();
    LoadFirstScene();
    GetTimeManager().SetCaptureFramerate(captureFramerate);

    for (int frame = 0; frame < frames; ++frame)
    {
        RunPlayerFrame();
        LogPrintf("Frame %d: game time %.4f s\n", frame + 1, GetTimeManager().GetCurTime());
    }
    LogPrintf("Ran %d frames; game time %.4f s\n", GetTimeManager().GetFrameCount(),
              GetTimeManager().GetCurTime());
    ShutdownPlayer();
    std::exit(0);
}
