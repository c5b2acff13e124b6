#include "Runtime/Platform/Shell/EngineEntryPoints.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Platform/Device/AccelerationBuffer.h"
#include "Runtime/Platform/Device/TouchSlots.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"
#include "Runtime/Player/Engine/LevelLoading.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
constexpr const char* kDataFolderName = "Data";

// Installed by the graphics start for the rest of the process.
constexpr ScreenGfxDeviceHooks kScreenGfxDeviceHooks{.createScreenGfxDevice = &CreateScreenGfxDevice};

// A failed start ends the process without the runtime's exit-time clean-up: threads the start
// made (the job workers) may still be running and would use the memory it tears down.
// Nothing is unsaved at that point; only the console is flushed.
[[noreturn]] void FailStart(const char* what)
{
    LogPrintfError("   %s\n", what);
    std::fflush(nullptr);
    std::_Exit(1);
}

// The script assemblies' folder is both the runtime's assembly folder and its configuration
// folder. A data folder without it has no scripts to run, so the runtime is not started.
bool StartScriptingRuntime(const core::string& dataFolder)
{
    const core::string managed = AppendPathName(dataFolder, kManagedFolderName);
    if (!IsDirectoryCreated(managed))
        return false;
    InstallEngineModuleStartups();
    return InitializeScriptingRuntime({managed}, managed);
}
} // namespace

void ApplyPlayerScreenSettings(ScreenManager& screen)
{
    screen.SetAllowedOrientationsFromPlayerSettings();
    // Automatic rotation is the platform's own request; the screen manager maps the others.
    constexpr int32_t kAutoRotationSetting = 4;
    constexpr int32_t kAutoRotation = 5;
    const int32_t setting = GetPlayerSettings().defaultScreenOrientation;
    if (setting == kAutoRotationSetting)
        screen.RequestOrientation(kAutoRotation);
    else
        screen.RequestDefaultOrientation(setting);
}

int ParseLaunchArguments(int argc, const char* const* argv)
{
    RuntimeInitialize();
    SetupArgv(argc, argv);
    return 1;
}

void StartEngineWithoutGraphics(core::string_view bundlePath)
{
    StartEngineWithDataFolder(AppendPathName(bundlePath, kDataFolderName), bundlePath);
}

void StartEngineWithDataFolder(core::string_view dataFolder, core::string_view bundlePath)
{
    if (!StartScriptingRuntime(core::string(dataFolder)))
        FailStart("mono intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        FailStart("engine intialization failed");
    ApplyPlayerScreenSettings(*GetScreenManager());
}

void StartEngineGraphics()
{
    HookSlot<ScreenGfxDeviceHooks>::Install(kScreenGfxDeviceHooks);
    if (!InitializeGfxDevice())
        FailStart("gfx device intialization failed");
    if (const auto graphicsInitialized = HookSlot<ShellCallbackHooks>::Get().graphicsInitialized)
        graphicsInitialized();
    if (!PlayerInitEngineGraphics())
        FailStart("gfx intialization failed");
    StartMotionSensors(AccelerometerFrequency(), &PushAcceleration);
    InitTouchSlots();
}

void LoadFirstScene()
{
    LoadFirstLevel();
    if (GfxDevice* device = GetGfxDevice())
        device->ResetFrameStats();
}

void RunPlayerFrame()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    PlayerLoop();
    if (GetInputManager().GetShouldQuit())
    {
        if (const auto quitRequested = HookSlot<ShellCallbackHooks>::Get().quitRequested)
        {
            // The shell's termination runs its own last frame: the request is answered once.
            GetInputManager().SetShouldQuit(false);
            quitRequested();
            return;
        }
        ShutdownPlayer();
        std::exit(0);
    }
}

void RunLastFrameBeforePause()
{
    PlayerLoop();
}

void UpdateFrameInput()
{
    if (GetPlayerPause() != kPlayerRunning)
        return;
    if (ScreenManager* screen = GetScreenManager())
        SetSensorOrientation(screen->GetScreenOrientation());
    SampleMotionSensors();
    AdvanceTouchSlots();
}

void SetPlayerPaused(bool paused)
{
    SetPlayerPause(paused ? kPlayerPaused : kPlayerRunning);
    PlayerPrefs::Sync();
}

void ShutdownPlayer()
{
    PlayerCleanup(true, true);
    ResetTouchSlots();
    SetGfxDevice(nullptr);
    RuntimeCleanup();
}
