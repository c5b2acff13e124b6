// The headless runner: starts the managed runtime with the data folder's "Managed" folder,
// then the engine on the data folder without a window, drawing through the null device,
// runs a number of frames with time advancing at a fixed capture frame rate (so every run
// sees the same game time), and shuts down.
//
//   VexelRunner -batchmode -data <folder> [-frames <count>] [-captureFramerate <rate>]
//
// Exit status 0 after the last frame or when the game quits, 1 when the managed runtime or
// the engine does not start.

#include "Classes/Runner/HeadlessRunner.h"

#include <unistd.h>

#include <cstdlib>

#include "Classes/Vexel/LaunchEnvironment.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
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

// The script assemblies' folder is both the runtime's assembly folder and its
// configuration folder. A data folder without it has no scripts to run, so the runtime is
// not started on it.
bool StartScriptingRuntime(const core::string& dataFolder)
{
    const core::string managed = AppendPathName(dataFolder, kManagedFolderName);
    return IsDirectoryCreated(managed) && InitializeScriptingRuntime({managed}, managed);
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

int RunHeadlessPlayer(int argc, char** argv)
{
    RuntimeInitialize();
    PrepareLaunchEnvironment();
    SetupArgv(argc, argv);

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

    if (!StartScriptingRuntime(dataFolder))
        FailStart("mono intialization failed");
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
