// The headless runner: starts the managed runtime with the data folder's "Managed" folder,
// then the engine on the data folder without a window, drawing through the null device,
// runs a number of frames with time advancing at a fixed capture frame rate (so every run
// sees the same game time), and shuts down.
//
//   VexelRunner -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]
//
// The counts are whole decimal numbers; a flag without one, or with anything else, is a
// usage error. Exit status 0 after the last frame or when the game quits, 1 on a usage
// error or when the managed runtime or the engine does not start. It starts the engine
// through the shell's entry points, as the player does.

#include "Classes/Runner/HeadlessRunner.h"

#include <charconv>
#include <cstdlib>
#include <limits>

#include "Classes/Vexel/LaunchEnvironment.h"
#include "Classes/Vexel/ScriptModules.h"
#include "Classes/Vexel/WorkingFolder.h"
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

// The value of one of the runner's own count flags: the fallback when the flag is absent.
// The whole value must be digits naming a number from the minimum up; a missing value
// (the command line takes "-5" for the next flag), a sign, spaces, other text or a number
// out of range is refused with a line naming the flag.
bool ReadCountArgument(const char* name, int minimum, int fallback, int& value)
{
    value = fallback;
    if (!HasARGV(name))
        return true;
    const core::string text = GetFirstValueForARGV(name);
    const bool digitsOnly = !text.empty() && text.find_first_not_of("0123456789") == core::string::npos;
    if (digitsOnly && std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc() &&
        value >= minimum)
        return true;
    LogPrintf("-%s needs a whole number from %d to %d\n", name, minimum, std::numeric_limits<int>::max());
    return false;
}

} // namespace

int RunHeadlessPlayer(int argc, char** argv)
{
    PrepareLaunchEnvironment();
    ParseLaunchArguments(argc, argv);

    const core::string dataArgument = GetFirstValueForARGV("data");
    int frames = 0;
    int captureFramerate = 0;
    if (!ReadCountArgument("frames", 0, kDefaultFrames, frames) ||
        !ReadCountArgument("captureFramerate", 1, kDefaultCaptureFramerate, captureFramerate) ||
        dataArgument.empty())
    {
        LogPrintf(
            "usage: VexelRunner -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]\n");
        return 1;
    }
    const core::string dataFolder = AbsoluteFromWorkingFolder(dataArgument);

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
