// The shell's entry points on data folders built by the data builder. Each case that starts
// the engine runs in a child process of its own, because start-up is one-way per process; the
// child reports the first failed check on stderr and exits with status 1. Console text goes
// to stderr in the children, so that the expected output is matched there.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/PlatformServices/LinuxPlatformServices.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Platform/Device/DeferredScriptEvents.h"
#include "Runtime/Platform/Device/DisplayList.h"
#include "Runtime/Platform/PlayerPrefs.h"
#include "Runtime/Platform/Shell/EngineEntryPoints.h"
#include "Runtime/Platform/Shell/GraphicsEntryPoints.h"
#include "Runtime/Platform/Shell/MainContextProvider.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"
#include "Runtime/Player/Engine/ApplicationPlayerServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

using Strings = std::vector<std::string>;

namespace
{
// The three folders stop the start at different points: the game folder starts fully, the second
// gets past the managed runtime but has no mainData, and the empty one already fails at the
// managed runtime.
const std::string kGameFolder = std::string(VEXEL_SHELL_DATA) + "/Game";
const std::string kNoMainDataFolder = std::string(VEXEL_SHELL_DATA) + "/NoMainData";
const std::string kEmptyFolder = std::string(VEXEL_SHELL_DATA) + "/Empty";

// What the fixture scripts tell the test, in order.
Strings g_Heard;
// Read by the fixture scripts through the QuitInFrame call. It has to be set before the frames
// run; the quit case uses 2, and 0 leaves the frames of the other cases running.
int32_t g_QuitInFrame = 0;

void Record(ScriptingStringPtr what)
{
    // The text is copied out of the managed string, so the entry does not depend on that string's
    // lifetime.
    g_Heard.push_back(ScriptingStringToStd(what).c_str());
}

const ScriptingClassCalls kNative("ShellTests.Native");

// Quit only raises the input manager's flag. The process ends later, when RunPlayerFrame looks at
// the flag after the frame.
const ScriptingInternalCall kFixtureCalls[] = {
    kNative.Call("Record", &Record),
    kNative.Call("QuitInFrame", [] { return g_QuitInFrame; }),
    kNative.Call("Quit", [] { GetInputManager().SetShouldQuit(true); }),
    kNative.Call("SetTargetFrameRate", [](int32_t frameRate) { SetTargetFrameRate(frameRate); }),
};

int CountOf(const Strings& texts, const std::string& text)
{
    int count = 0;
    // Each comparison adds 1 or 0, so only whole, equal texts count. The cases use the number of
    // "Update" entries as a count of the frames that ran.
    for (const std::string& t : texts)
        count += t == text;
    return count;
}

// The shell's context for the tests: a context of the given API and a device for each API.
class FakeContextProvider : public MainContextProvider
{
public:
    // The devices are borrowed and may be null, which is how a device that cannot be made is
    // represented.
    FakeContextProvider(int api, GfxDevice* device30, GfxDevice* device20)
        : m_Api(api), m_Device30(device30), m_Device20(device20)
    {
    }

    // No context is made; the number alone steers CreateScreenGfxDevice. With 0 it returns null
    // even though both devices are there.
    int CreateMainContext() override { return m_Api; }
    GfxDevice* CreateGfxDeviceGLES30() override { return m_Device30; }
    GfxDevice* CreateGfxDeviceGLES20() override { return m_Device20; }

private:
    int m_Api;
    GfxDevice* m_Device30;
    GfxDevice* m_Device20;
};

// With API 2 the ES 3.0 device is not asked for, so null is enough in its place.
NullGfxDevice g_Device;
FakeContextProvider g_Provider(2, nullptr, &g_Device);

// Makes the device as g_Provider does, the device filling the record with a shader level no
// device of the engine's reports.
class ShaderlessDeviceProvider : public FakeContextProvider
{
public:
    ShaderlessDeviceProvider() : FakeContextProvider(2, nullptr, &g_Device) {}
    GfxDevice* CreateGfxDeviceGLES20() override
    {
        // Written while the device is being made, which is before the engine's graphics start
        // checks the record. Level 10 is below the required 20, so that check fails.
        GetGraphicsCaps().shaderLevel = 10;
        return FakeContextProvider::CreateGfxDeviceGLES20();
    }
};

// In the child: console text unbuffered on stderr, the preferences under the test's home,
// the launch arguments and the fixture calls.
void Launch(const std::string& home = std::string())
{
    // Text still buffered for stdout has to leave before the redirect, or it would turn up on
    // stderr and upset the patterns matched there.
    std::fflush(stdout);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    // Unbuffered output keeps its order with direct writes to stderr, and is not lost when a child
    // ends with _Exit, which need not flush.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Set before the engine starts, so the preferences land in the test's folder. Cases that do
    // not read them back pass no home.
    if (!home.empty())
        SetPlatformHomeFolder(home);
    // Kept for the process: the command line is read again later (the audio start asks for -nosound).
    static const char* const argv[] = {"PlatformShellTests", "-batchmode"};
    CHILD_CHECK(ParseLaunchArguments(2, argv) == 1);
    // Registered before the managed runtime starts, so the calls are in place when the first
    // fixture script runs.
    AddScriptingInternalCalls(kFixtureCalls);
}

// Runs the shell's start sequence up to the loaded scene. The provider has to be installed before
// StartEngineGraphics, which gets its device from it. The game folder stands in for both the data
// folder and the bundle.
void StartGame(const std::string& home = std::string())
{
    Launch(home);
    StartEngineWithDataFolder(kGameFolder, kGameFolder);
    SetMainContextProvider(&g_Provider);
    StartEngineGraphics();
    LoadFirstScene();
}

std::string PreferencesText(const TemporaryFolder& home)
{
    // Called in the parent once the child has ended. A missing file gives an empty text, so a
    // search for a key then fails the test.
    std::ifstream file(home.Child("Documents/PlayerPreferences"));
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void PrintGraphicsInitialized()
{
    // This line shows in the child's output where the callback came relative to the failure text.
    std::fprintf(stderr, "graphics initialized\n");
}

constexpr ShellCallbackHooks kPrintingCallbacks{.graphicsInitialized = &PrintGraphicsInitialized};
} // namespace

// Each child breaks one step and lets the steps before it succeed. The patterns end in $, so the
// failure line has to be the last output, with nothing printed after it.
TEST(ShellEntryPointsDeathTest, EachFailedStartNamesItsStepAndEndsWithStatusOne)
{
    // With ^ at the front as well, the failure line has to be the child's entire output.
    EXPECT_EXIT(
        {
            Launch();
            StartEngineWithDataFolder(kEmptyFolder, kEmptyFolder);
        },
        testing::ExitedWithCode(1), "^   mono intialization failed\n$");
    // Two lines are expected: the engine's own reason, then the entry point's line naming the
    // step.
    EXPECT_EXIT(
        {
            Launch();
            StartEngineWithDataFolder(kNoMainDataFolder, kNoMainDataFolder);
        },
        testing::ExitedWithCode(1),
        "No mainData file was found, quitting player!\n   engine intialization failed\n$");
    // No context: no device, and the shell hears nothing of graphics.
    EXPECT_EXIT(
        {
            Launch();
            ScopedHookOverride<ShellCallbackHooks> callbacks(kPrintingCallbacks);
            StartEngineWithDataFolder(kGameFolder, kGameFolder);
            FakeContextProvider none(0, &g_Device, &g_Device);
            SetMainContextProvider(&none);
            StartEngineGraphics();
        },
        testing::ExitedWithCode(1), "\n   gfx device intialization failed\n$");
    // The device exists and the shell hears of it, but the engine's graphics start refuses
    // the global managers (a second tag manager beside the stored one).
    EXPECT_EXIT(
        {
            Launch();
            ScopedHookOverride<ShellCallbackHooks> callbacks(kPrintingCallbacks);
            StartEngineWithDataFolder(kGameFolder, kGameFolder);
            CreateObjectOfClass(ClassID::TagManager, 0, kMemBaseObject, kCreateObjectDefault);
            SetMainContextProvider(&g_Provider);
            StartEngineGraphics();
        },
        testing::ExitedWithCode(1),
        "\ngraphics initialized\n.*PlayerInitEngineGraphics: PlayerLoadGlobalManagers:  "
        "Too many instances of TagManager\n\n   gfx intialization failed\n$");
    // A device whose record fails the GPU check fails the engine's graphics start.
    EXPECT_EXIT(
        {
            Launch();
            ScopedHookOverride<ShellCallbackHooks> callbacks(kPrintingCallbacks);
            StartEngineWithDataFolder(kGameFolder, kGameFolder);
            static ShaderlessDeviceProvider provider;
            SetMainContextProvider(&provider);
            StartEngineGraphics();
        },
        testing::ExitedWithCode(1),
        "graphics initialized\n.*PlayerInitEngineGraphics: GPU not supported; shader level 10 is below the "
        "20 the engine's shaders need\n   gfx intialization failed\n$");
}

// The first frame has to return, so that the script's frame-rate request of 45 can be checked; the
// second has to end the process inside RunPlayerFrame. If it returned, the child would exit with 2
// and fail. The hooks set no quit callback, so the player is shut down directly. The list of rates
// is static because a lambda used as a plain function pointer cannot capture a local.
TEST(ShellEntryPointsDeathTest, AQuitRequestAfterAFrameEndsWithStatusZeroAndThePreferencesWritten)
{
    // Made outside the child's block: ending a process destroys no automatic objects, so the
    // folder is still there for the parent to read.
    TemporaryFolder home;
    EXPECT_EXIT(
        {
            static Strings frameRates;
            static constexpr ShellCallbackHooks kRecordingCallbacks{
                .targetFrameRateChanged = [](int32_t rate) { frameRates.push_back(std::to_string(rate)); }};
            ScopedHookOverride<ShellCallbackHooks> callbacks(kRecordingCallbacks);
            g_QuitInFrame = 2;
            StartGame(home.Path());
            PlayerPrefs::SetInt("quitTest", 7);
            RunPlayerFrame();
            // The script's frame-rate request reached the shell.
            CHILD_CHECK((frameRates == Strings{"45"}));
            CHILD_CHECK(DisplayLinkFrameRate() == 45);
            CHILD_CHECK(CountOf(g_Heard, "Update") == 1);
            RunPlayerFrame();
            std::fprintf(stderr, "still running\n");
            std::_Exit(2);
        },
        testing::ExitedWithCode(0), "");
    // The child only called SetInt, so finding the key shows that the value reached the file by
    // the time the process ended.
    EXPECT_NE(PreferencesText(home).find("quitTest"), std::string::npos);
}

// Ends with std::exit where other cases use _Exit, so static destructors run after the shutdown
// and a crash in them would fail this case too.
TEST(ShellEntryPointsDeathTest, ShutdownStopsTheEngineAndTheManagedRuntime)
{
    EXPECT_EXIT(
        {
            StartGame();
            RunPlayerFrame();
            ShutdownPlayer();
            CHILD_CHECK(!IsScriptingRuntimeRunning());
            CHILD_CHECK(GetScreenManager() == nullptr);
            CHILD_CHECK(GetGfxDevice() == nullptr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The "Update" count traces the frames: 1 after the running frame, still 1 after the paused one,
// and 2 after the last frame before the pause. The quit flag is cleared before that last frame, so
// the case does not depend on whether the frame looks at it.
TEST(ShellEntryPointsDeathTest, APausedPlayerRunsOnlyTheLastFrameBeforeThePause)
{
    TemporaryFolder home;
    EXPECT_EXIT(
        {
            StartGame(home.Path());
            RunPlayerFrame();
            CHILD_CHECK(CountOf(g_Heard, "Update") == 1);
            PlayerPrefs::SetInt("pauseTest", 1);
            SetPlayerPaused(true);
            CHILD_CHECK(GetPlayerPause() == kPlayerPaused);
            // Neither a frame nor the quit check while paused.
            GetInputManager().SetShouldQuit(true);
            UpdateFrameInput();
            RunPlayerFrame();
            CHILD_CHECK(CountOf(g_Heard, "Update") == 1);
            GetInputManager().SetShouldQuit(false);
            RunLastFrameBeforePause();
            CHILD_CHECK(CountOf(g_Heard, "Update") == 2);
            SetPlayerPaused(false);
            CHILD_CHECK(GetPlayerPause() == kPlayerRunning);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // The pause wrote the preferences.
    EXPECT_NE(PreferencesText(home).find("pauseTest"), std::string::npos);
}

namespace
{
// The engine state read after a start, in the child.
[[noreturn]] void CheckTheEngineStateTheShellReads()
{
    // One start serves all the checks below. They change live settings and do not restore them, so
    // a new check has to set whatever it relies on.
    StartGame();
    struct FrameRateCase
    {
        int32_t target;
        int32_t displayLink;
    };
    // The first entry names its type, which fixes the element type for the bare braces after it.
    // The values cover both sides of the rule: 0 and -1 fall back, 45 passes through, 120 is cut.
    for (const FrameRateCase& c : {FrameRateCase{0, 30}, {-1, 30}, {45, 45}, {120, 60}})
    {
        SetTargetFrameRate(c.target);
        CHILD_CHECK(DisplayLinkFrameRate() == c.displayLink);
    }

    // A reference to the engine's own settings, so each assignment below is what the next query
    // reads.
    PlayerSettings& settings = GetPlayerSettings();
    CHILD_CHECK(IsContextApiAllowed(2));
    struct ApiCase
    {
        int32_t targetGlesGraphics;
        bool api3;
    };
    // A setting of 1 is neither above 1 nor -1, so it refuses API 3. API 4 is tried under each
    // setting, because none may allow it.
    for (const ApiCase& c : {ApiCase{1, false}, {-1, true}, {2, true}})
    {
        settings.targetGlesGraphics = c.targetGlesGraphics;
        CHILD_CHECK(IsContextApiAllowed(3) == c.api3);
        CHILD_CHECK(!IsContextApiAllowed(4));
    }

    ScreenManager& screen = *GetScreenManager();
    // Indexed by the setting. The values do not simply count up: setting 2 requests 4 and setting
    // 3 requests 3.
    const int32_t orientations[] = {1, 2, 4, 3, 5};
    for (int32_t setting = 0; setting < 5; ++setting)
    {
        settings.defaultScreenOrientation = setting;
        ApplyPlayerScreenSettings(screen);
        CHILD_CHECK(screen.GetRequestedOrientation() == orientations[setting]);
    }
    // Any other value requests nothing.
    screen.RequestOrientation(2);
    // The first value past the table. The loop left 5 requested, so 2 was requested by hand just
    // before; finding 2 unchanged shows that applying the settings made no request.
    settings.defaultScreenOrientation = 5;
    ApplyPlayerScreenSettings(screen);
    CHILD_CHECK(screen.GetRequestedOrientation() == 2);

    // Each autorotation permission alone gives its own bit.
    bool PlayerSettings::*const permissions[] = {&PlayerSettings::allowedAutorotateToPortrait,
                                                 &PlayerSettings::allowedAutorotateToPortraitUpsideDown,
                                                 &PlayerSettings::allowedAutorotateToLandscapeLeft,
                                                 &PlayerSettings::allowedAutorotateToLandscapeRight};
    // In the same order as the permissions: bits[1] is 2, the bit for upside down.
    const int32_t bits[] = {1, 2, 4, 8};
    for (int i = 0; i < 4; ++i)
    {
        // Pointers to different members compare unequal, so exactly one of the four flags is true
        // in each round.
        for (bool PlayerSettings::*permission : permissions)
            settings.*permission = permission == permissions[i];
        ApplyPlayerScreenSettings(screen);
        // All four bits are checked in each round, so one left over from the round before would
        // show: with i at 1, bit 2 has to be allowed and bit 1 refused again.
        for (int j = 0; j < 4; ++j)
            CHILD_CHECK(IsOrientationAllowed(bits[j]) == (i == j));
    }

    QualitySettings& quality = *TryGetQualitySettings();
    // 8 is above the limit and becomes 4, while 2 and 0 lie within the range and come back
    // unchanged.
    for (const auto& [samples, clamped] : {std::pair{2, 2}, {8, 4}, {0, 0}})
    {
        quality.SetAntiAliasing(samples);
        CHILD_CHECK(QualityAntiAliasing() == clamped);
    }

    // Capture begins only here, so the exact comparison sees the resolution line without any text
    // from the start.
    LogCapture log;
    RequestMainRenderingResolution(480, 320);
    CHILD_CHECK(log.Console() == "Requesting Resolution: 480x320\n");
    // No frame has run since the call, so the request is still pending and its fields can be read
    // as they were handed over. The -1 is the display's own refresh rate.
    const ScreenManager::PendingRequest& request = screen.GetPendingRequest();
    CHILD_CHECK(request.width == 480 && request.height == 320);
    CHILD_CHECK(request.fullScreen == 1 && request.refreshRate == -1);
    // Leaves without static destructors, since the engine is still running and was not shut down.
    std::_Exit(0);
}
} // namespace

TEST(ShellEntryPointsDeathTest, TheEngineStateTheShellReads)
{
    // The body is a function of its own because the preprocessor splits macro arguments at commas
    // inside braces and square brackets, such as those in its structured binding. The same rule is
    // behind the extra parentheses around the list comparisons in the other cases.
    EXPECT_EXIT(CheckTheEngineStateTheShellReads(), testing::ExitedWithCode(0), "");
}

// Five raises lead to two records: the doubled click fires once, the loaded handler records its
// name and then throws, and the last two events have no listener. The exception does not stop the
// firing, and the second call finds nothing left. The log is tested with rfind at position 0, a
// prefix test that lets more text follow. The final count of 2 is one click fired directly and one
// delivered by the frame.
TEST(ShellEntryPointsDeathTest, ARaisedScriptEventFiresOnceInTheNextFrame)
{
    EXPECT_EXIT(
        {
            StartGame();
            g_Heard.clear();
            LogCapture log;
            RaiseDeferredScriptEvent(DeferredScriptEvent::kBannerClicked);
            RaiseDeferredScriptEvent(DeferredScriptEvent::kBannerClicked);
            // The fixture's handler of the loaded event throws; the interstitial and the
            // displays have no listener.
            RaiseDeferredScriptEvent(DeferredScriptEvent::kBannerLoaded);
            RaiseDeferredScriptEvent(DeferredScriptEvent::kInterstitialLoaded);
            RaiseDeferredScriptEvent(DeferredScriptEvent::kDisplaysUpdated);
            FireDeferredScriptEvents();
            CHILD_CHECK((g_Heard == Strings{"FireBannerWasClicked", "FireBannerWasLoaded"}));
            CHILD_CHECK(log.Console().rfind("InvalidOperationException: thrown by the fixture\n", 0) == 0);
            FireDeferredScriptEvents();
            CHILD_CHECK(g_Heard.size() == 2);

            // The frame delivers them.
            RaiseDeferredScriptEvent(DeferredScriptEvent::kBannerClicked);
            RunPlayerFrame();
            CHILD_CHECK(CountOf(g_Heard, "FireBannerWasClicked") == 2);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// Before any update the scripts see one display with a null handle. The local int only lends its
// address as a distinct screen handle, which the script has to report back as the same pointer
// text. Listen comes before the update so that the handler is registered in time. Report sees the
// new handle at once, but the handler's own record is absent from that exact comparison and
// appears only after the next frame.
TEST(ShellEntryPointsDeathTest, TheDisplayListReachesTheScriptsWithOneHandlePerScreen)
{
    EXPECT_EXIT(
        {
            StartGame();
            g_Heard.clear();
            ScriptingClassPtr probe = FindMonoManager()->FindClass("ShellTests", "DisplayProbe");
            CHILD_CHECK(probe != nullptr);
            ScriptingInvocation(probe, "Listen").InvokeDiscardingException();
            ScriptingInvocation(probe, "Report").InvokeDiscardingException();
            CHILD_CHECK((g_Heard == Strings{"display 0x0", "main first"}));

            g_Heard.clear();
            int screen = 0;
            void* const screens[] = {&screen};
            UpdateDisplayList(screens);
            ScriptingInvocation(probe, "Report").InvokeDiscardingException();
            char handle[32];
            std::snprintf(handle, sizeof(handle), "display %p", static_cast<void*>(&screen));
            CHILD_CHECK((g_Heard == Strings{handle, "main first"}));
            // The handler hears of it in the next frame.
            RunPlayerFrame();
            CHILD_CHECK(CountOf(g_Heard, "displays updated") == 1);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}
