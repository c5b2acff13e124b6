// The headless runner: starts the engine on a data folder without a window, drawing through
// the null device, runs a number of frames with time advancing at a fixed capture frame
// rate (so every run sees the same game time), and shuts down.
//
//   VexelRunner -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]
//
// Exit status 0 after the last frame or when the game quits, 1 when the engine does not
// start.

#include <cstdlib>

#include "Classes/Vexel/LaunchEnvironment.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr int kDefaultFrames = 10;
constexpr int kDefaultCaptureFramerate = 30;

int IntArgument(const char* name, int fallback)
{
    const core::string value = GetFirstValueForARGV(name);
    return value.empty() ? fallback : std::atoi(value.c_str());
}

[[noreturn]] void FailStart(const char* what)
{
    LogPrintf("   %s\n", what);
    std::exit(1);
}

[[noreturn]] void Shutdown()
{
    PlayerCleanup(true, true);
    SetGfxDevice(nullptr);
    RuntimeCleanup();
    std::exit(0);
}
} // namespace

int main(int argc, char** argv)
{
    RuntimeInitialize();
    PrepareLaunchEnvironment();
    SetupArgv(argc, argv);

    const core::string dataFolder = GetFirstValueForARGV("data");
    const int frames = IntArgument("frames", kDefaultFrames);
    const int captureFramerate = IntArgument("captureFramerate", kDefaultCaptureFramerate);
    if (dataFolder.empty() || frames < 0 || captureFramerate <= 0)
    {
        LogPrintf(
            "usage: VexelRunner -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]\n");
        return 1;
    }

    if (!PlayerInitEngineNoGraphics(dataFolder, DeleteLastPathNameComponent(dataFolder)))
        FailStart("engine intialization failed");
    static NullGfxDevice device;
    SetGfxDevice(&device);
    if (!PlayerInitEngineGraphics())
        FailStart("gfx intialization failed");
    LoadFirstLevel();
    GetTimeManager().SetCaptureFramerate(captureFramerate);

    for (int frame = 0; frame < frames; ++frame)
    {
        if (GetPlayerPause() == kPlayerRunning)
            PlayerLoop();
        LogPrintf("Frame %d: game time %.4f s\n", frame + 1, GetTimeManager().GetCurTime());
        if (GetInputManager().GetShouldQuit())
            break;
    }
    LogPrintf("Ran %d frames; game time %.4f s\n", GetTimeManager().GetFrameCount(),
              GetTimeManager().GetCurTime());
    Shutdown();
}
