// The player with the test bundle's native calls: the pacing script logs through it, asks it
// for the target frame rate to set in a frame (VEXEL_TEST_FRAME_RATE_IN_<frame>, frame 0 being
// its Awake) and the frame to quit in (VEXEL_TEST_QUIT_FRAME, 0 for none), and quits, sets the
// frame rate and stores a preference through it. It also requests the screen orientation the
// test asks for in a frame (VEXEL_TEST_ORIENTATION_IN_<frame>), and logs each rotation
// notification with the drawable, the screen and the system sizes and the main surface's
// rebuild count. Scripts read the device's draw calls so far in the frame, the process's
// allocation counts (the engine's labelled requests, and every request), its resident memory,
// the engine's allocated bytes and the managed heap's size through it.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "Classes/Player/Player.h"
#include "Classes/Player/Tests/AllocationSites.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/NotificationCenter.h"
#include "Classes/Vexel/RenderPluginDelegate.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/ScriptingAllocationTrace.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Device/ScreenManagerIPhone.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Player/Engine/ApplicationPlayerServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
int32_t EnvironmentNumber(const char* name, int32_t fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

const ScriptingClassCalls kNative("PlayerTests.Native");

// The process's resident memory (/proc/self/statm), 0 when it cannot be read.
int64_t ResidentBytes()
{
    FILE* file = std::fopen("/proc/self/statm", "r");
    if (file == nullptr)
        return 0;
    long long pages = 0, resident = 0;
    const bool read = std::fscanf(file, "%lld %lld", &pages, &resident) == 2;
    std::fclose(file);
    return read ? resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The application, from its launch notification: scripts hand it touches.
AppController* s_Controller = nullptr;

const ScriptingInternalCall kPacerCalls[] = {
    kNative.Call("Log",
                 [](ScriptingStringPtr text) { LogPrintf("%s\n", ScriptingStringToStd(text).c_str()); }),
    kNative.Call("FrameRateToSetIn",
                 [](int32_t frame)
                 {
                     char name[64];
                     std::snprintf(name, sizeof(name), "VEXEL_TEST_FRAME_RATE_IN_%d", frame);
                     return EnvironmentNumber(name, -1);
                 }),
    kNative.Call("QuitInFrame", [] { return EnvironmentNumber("VEXEL_TEST_QUIT_FRAME", 0); }),
    kNative.Call("Quit", [] { GetInputManager().SetShouldQuit(true); }),
    kNative.Call("SetTargetFrameRate", [](int32_t frameRate) { SetTargetFrameRate(frameRate); }),
    kNative.Call("SetPreference", [](ScriptingStringPtr key, int32_t value)
                 { PlayerPrefs::SetInt(ScriptingStringToStd(key), value); }),
    kNative.Call("DeltaTime", [] { return GetTimeManager().GetDeltaTime(); }),
    kNative.Call("Refresh", [] { return static_cast<int32_t>(std::lround(GetTimeSinceStartup() * 60.0)); }),
    kNative.Call("DrawCalls",
                 []
                 {
                     GfxDevice* device = GetGfxDevice();
                     return device != nullptr ? device->GetFrameStats().frame.drawCalls : 0;
                 }),
    kNative.Call("EngineAllocations", [] { return static_cast<int64_t>(GetLabelledAllocationCount()); }),
    kNative.Call("AllAllocations", [] { return static_cast<int64_t>(GetAllocationCount()); }),
    kNative.Call("ResidentBytes", [] { return ResidentBytes(); }),
    kNative.Call("EngineBytes", [] { return static_cast<int64_t>(GetTotalAllocatedMemory()); }),
    kNative.Call("ManagedHeapBytes", [] { return GetManagedHeapSize(); }),
    kNative.Call("OrientationToRequestIn",
                 [](int32_t frame)
                 {
                     char name[64];
                     std::snprintf(name, sizeof(name), "VEXEL_TEST_ORIENTATION_IN_%d", frame);
                     return EnvironmentNumber(name, -1);
                 }),
    kNative.Call("RequestOrientation",
                 [](int32_t orientation) { GetScreenManager()->RequestOrientation(orientation); }),
    // A touch as the host hands its own to the application, in points from the top-left.
    kNative.Call("Touch",
                 [](int32_t phase, int32_t finger, float x, float y)
                 {
                     if (s_Controller == nullptr || phase < 0 || phase > 4)
                         return;
                     HostTouch touch;
                     touch.id = static_cast<uint64_t>(finger);
                     touch.phase = static_cast<HostTouch::Phase>(phase);
                     touch.x = x;
                     touch.y = y;
                     s_Controller->TouchesChanged({&touch, 1});
                 }),
};

void LogRotation(const char* name)
{
    const DisplayConnection& display = DisplayManager::Instance()->GetMainDisplay();
    const ScreenSize screen = GetScreenSize();
    const ScreenSize system = GetSystemSurfaceSize();
    LogPrintf("%s drawable %dx%d screen %dx%d system %dx%d builds %d\n", name, display.GetScreenWidth(),
              display.GetScreenHeight(), screen.width, screen.height, system.width, system.height,
              display.GetSurfaceBuildCount());
}
} // namespace

int main(int argc, char** argv)
{
    StartAllocationSites();
    AddScriptingInternalCalls(kPacerCalls);
    NotificationCenter::Default().AddObserver(
        kApplicationDidFinishLaunching, [](const Notification& notification)
        { s_Controller = static_cast<AppController*>(const_cast<void*>(notification.object)); });
    for (const char* name : {kVexelViewWillRotate, kVexelViewDidRotate})
        NotificationCenter::Default().AddObserver(name, [name](const Notification&) { LogRotation(name); });
    return RunPlayer(argc, argv);
}
