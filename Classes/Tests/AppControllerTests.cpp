// The application controller over a recording engine fake on the headless host's run loop
// (without a context, but for the case that shows inactive ticks leave one alone): launch,
// the deferred graphics start, pause and resume, termination, the display link's intervals
// and the main display; the web page overlay. The display manager and the shell's callback tables are one-way
// per process, so each case runs in a child process; the child reports its first failed check on stderr and
// exits with status 1.

#include <EGL/egl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <thread>

#include <string>
#include <vector>

#include "Classes/AdBanner/AdBannerEntryPoints.h"
#include "Classes/AdBanner/AdViewController.h"
#include "Classes/Host/HeadlessHost.h"
#include "Classes/UI/ActivityIndicator.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/UI/WebViewController.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/DisplayManager.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/MoviePlayerContext.h"
#include "Classes/Vexel/NotificationCenter.h"
#include "Classes/Vexel/PropertyList.h"
#include "Classes/Vexel/RenderPluginDelegate.h"
#include "Classes/Vexel/VexelVideoViewController.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Testing/ChildCheck.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedEnvironment.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/FramePresented.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Platform/Device/TouchSlots.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/MotionSensors.h"
#include "Runtime/Platform/OSVersionFlags.h"
#include "Runtime/Platform/PlatformObject.h"
#include "Runtime/Platform/ReceivedNotifications.h"
#include "Runtime/Platform/RemoteNotificationRegistration.h"
#include "Runtime/Platform/Shell/ScreenEntryPoints.h"
#include "Runtime/Player/Engine/ApplicationPlayerServices.h"
#include "Runtime/Player/Engine/PlayerStartup.h"
#include "Runtime/Player/Engine/ShellCallbackHooks.h"
#include "Runtime/Scripting/CoreBindings/AdvertisementPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/OnScreenKeyboardHooks.h"
#include "Runtime/Scripting/GraphicsBindings/DisplayScriptHooks.h"

namespace
{
using Events = std::vector<std::string>;

constexpr Screen kScreen{.pixelWidth = 640, .pixelHeight = 1136, .scale = 2.0f};

// Records every call, and the shell's console lines in between, in one list. Its graphics
// start calls the shell back as the engine's does; its frames present as a device does.
class RecordingEngine final : public EngineFacade
{
public:
    void StartEngineWithoutGraphics(core::string_view bundlePath) override
    {
        Note("StartEngineWithoutGraphics " + std::string(bundlePath));
    }
    void StartEngineGraphics() override
    {
        Note("device");
        HookSlot<ShellCallbackHooks>::Get().graphicsInitialized();
        Note("callbackGfxInited");
        Note("PlayerInitEngineGraphics");
        Note("motion");
        Note("InitTouchSlots");
    }
    void LoadFirstScene() override { Note("LoadFirstScene"); }
    void RunPlayerFrame() override
    {
        Note("RunPlayerFrame");
        PresentScreenFrame(m_Frame, GfxDeviceStats{});
    }
    void RunLastFrameBeforePause() override
    {
        Note("RunLastFrameBeforePause");
        PresentScreenFrame(m_Frame, GfxDeviceStats{});
    }
    void UpdateFrameInput() override { Note("UpdateFrameInput"); }
    void SetHostKeyState(core::string_view keyName, bool down) override
    {
        Note("SetHostKeyState " + std::string(keyName) + (down ? " down" : " up"));
    }
    void AddHostInputText(core::string_view text) override { Note("AddHostInputText " + std::string(text)); }
    void AddHostScrollDelta(float steps) override { Note("AddHostScrollDelta " + std::to_string(steps)); }
    void SetPlayerPaused(bool paused) override
    {
        Note(paused ? "SetPlayerPaused true" : "SetPlayerPaused false");
    }
    void ShutdownPlayer() override { Note("ShutdownPlayer"); }
    int32_t DisplayLinkFrameRate() override
    {
        return rawFrameRate != 0 ? rawFrameRate : ::DisplayLinkFrameRate();
    }
    int32_t GetRequestedOrientation() override { return requestedOrientation; }
    void UpdateDisplayList(std::span<void* const> screens) override
    {
        Note("UpdateDisplayList " + std::to_string(screens.size()));
        displayList.assign(screens.begin(), screens.end());
    }
    void StopFullScreenMovie() override { Note("StopFullScreenMovie"); }
    void DetachCamerasFromSurface(RenderSurfaceHandle color, RenderSurfaceHandle depth) override
    {
        Note(std::string("DetachCamerasFromSurface") + (color != nullptr ? " color" : "") +
             (depth != nullptr ? " depth" : ""));
    }
    // The screen manager's state as the engine keeps it, without a requested size.
    void UpdateSurfaceSize(int32_t width, int32_t height, int32_t orientation) override
    {
        system = {width, height};
        surfaceOrientation = orientation;
    }
    void SetRenderedSize(int32_t width, int32_t height) override
    {
        Note("SetRenderedSize " + std::to_string(width) + "x" + std::to_string(height));
    }
    ScreenSize GetRequestedRenderSize() override { return system; }
    ScreenSize GetSystemSurfaceSize() override { return system; }
    bool Use32BitDisplayBuffer() override { return use32BitDisplayBuffer; }
    bool Use24BitDepthBuffer() override { return use24BitDepthBuffer; }
    int32_t QualityAntiAliasing() override { return 0; }
    bool IsOrientationAllowed(int32_t orientationBit) override
    {
        return (allowedOrientations & orientationBit) != 0;
    }
    void FinishGPUWork() override { Note("FinishGPUWork"); }

    void Record(const char* what) { Note(what); }

    // What was heard since the last call, console lines included.
    Events Take()
    {
        Note(nullptr);
        Events taken;
        taken.swap(m_Events);
        return taken;
    }

    // Bypasses the entry point's clamp when not 0.
    int32_t rawFrameRate = 0;
    int32_t requestedOrientation = 5;
    int32_t allowedOrientations = 15;
    ScreenSize system;
    int32_t surfaceOrientation = 0;
    std::vector<void*> displayList;
    bool use32BitDisplayBuffer = false;
    bool use24BitDepthBuffer = false;

private:
    void Note(const std::string& what) { Note(what.c_str()); }
    void Note(const char* what)
    {
        const std::vector<CapturedConsoleText> texts = m_Capture.ConsoleTexts();
        for (; m_ConsoleSeen < texts.size(); ++m_ConsoleSeen)
            m_Events.push_back(texts[m_ConsoleSeen].text.substr(0, texts[m_ConsoleSeen].text.size() - 1));
        if (what != nullptr)
            m_Events.push_back(what);
    }

    LogCapture m_Capture;
    size_t m_ConsoleSeen = 0;
    Events m_Events;
    GfxFrameStats m_Frame;
};

struct Shell
{
    explicit Shell(const BundleInterfaceInfo& info = {}) : controller(host, engine, kScreen, "/bundle", info)
    {
    }

    HeadlessHost host{kScreen.pixelWidth, kScreen.pixelHeight};
    RecordingEngine engine;
    AppController controller;

    // With nothing else to do, each pass counts one refresh of the virtual clock.
    void RunPass() { host.GetRunLoop().RunOnePass(); }
    int32_t Presents() { return controller.GetMainDisplay()->GetPresentCount(); }

    // Launched, active and one pass on: the engine is started and the display link made.
    void Start()
    {
        controller.DidFinishLaunching({});
        controller.DidBecomeActive();
        RunPass();
        engine.Take();
    }
};

#define EXPECT_IN_CHILD(body)                                                                                \
    EXPECT_EXIT(                                                                                             \
        {                                                                                                    \
            body;                                                                                            \
            std::_Exit(0);                                                                                   \
        },                                                                                                   \
        testing::ExitedWithCode(0), "")

TEST(AppController, LaunchStartsTheEngineWithoutGraphicsAndTheFirstActivationStartsTheRestOnePassLater)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.controller.DidFinishLaunching({});
        CHILD_CHECK(shell.engine.Take() ==
                    (Events{"-> applicationDidFinishLaunching()", "StartEngineWithoutGraphics /bundle"}));
        CHILD_CHECK(shell.controller.GetWindow() != nullptr && shell.controller.GetWindow()->visible);

        shell.controller.DidBecomeActive();
        CHILD_CHECK(shell.engine.Take() == Events{"-> applicationDidBecomeActive()"});
        CHILD_CHECK(!shell.controller.IsEngineStarted());

        shell.RunPass();
        CHILD_CHECK(shell.engine.Take() ==
                    (Events{"device", "SetRenderedSize 640x1136", "callbackGfxInited",
                            "PlayerInitEngineGraphics", "motion", "InitTouchSlots", "UpdateDisplayList 1",
                            "LoadFirstScene", "SetRenderedSize 640x1136", "RunPlayerFrame"}));
        CHILD_CHECK(shell.controller.IsGraphicsInitialized() && shell.controller.IsEngineStarted());
        // The game view's one explicit frame presents nothing.
        CHILD_CHECK(shell.Presents() == 0);
        CHILD_CHECK(shell.controller.GetDisplayLink() != nullptr);
        CHILD_CHECK(shell.controller.GetWindow()->rootView == shell.controller.GetVexelView());

        // Each display-link tick (every second refresh for the default 30 frames a second; the
        // start's pass counted the first) runs one frame with its input, which presents the
        // main display.
        shell.RunPass();
        CHILD_CHECK(shell.engine.Take() == (Events{"UpdateFrameInput", "RunPlayerFrame"}));
        CHILD_CHECK(shell.Presents() == 1);
        shell.RunPass();
        CHILD_CHECK(shell.engine.Take().empty());
        shell.RunPass();
        CHILD_CHECK(shell.engine.Take() == (Events{"UpdateFrameInput", "RunPlayerFrame"}));
        CHILD_CHECK(shell.Presents() == 2);
    });
}

TEST(AppController, TheKeyboardComesUpOverTheGameViewTakesTheHostsKeysAndALevelLoadHidesIt)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        CHILD_CHECK(KeyboardDelegate::Existing() != nullptr);
        const OnScreenKeyboardHooks& keyboard = HookSlot<OnScreenKeyboardHooks>::Get();
        keyboard.show({.text = "a"});
        shell.RunPass();
        shell.RunPass();
        // The 216-point keyboard and its toolbar at the bottom of the 320 x 568 view, in pixels.
        CHILD_CHECK(keyboard.isActive());
        const Rectf area = keyboard.area();
        CHILD_CHECK(area.x == 0.0f && area.y == 608.0f && area.width == 640.0f && area.height == 528.0f);
        shell.engine.Take();
        shell.controller.TextTyped("b");
        shell.controller.KeyChanged("return", true);
        CHILD_CHECK(shell.engine.Take().empty());
        CHILD_CHECK(keyboard.isDone() && !keyboard.isCanceled() && keyboard.getText() == "ab");

        keyboard.show({.text = "c"});
        HookSlot<ShellCallbackHooks>::Get().hideOnScreenKeyboard();
        CHILD_CHECK(keyboard.isDone() && !keyboard.isActive());
        CHILD_CHECK(keyboard.area().height == 0.0f);
    });
}

HostTouch AtPoint(uint64_t id, HostTouch::Phase phase, float x, float y)
{
    HostTouch touch;
    touch.id = id;
    touch.phase = phase;
    touch.x = x;
    touch.y = y;
    return touch;
}

// In a child process (see EXPECT_IN_CHILD).
void CheckTheAdBannerInTheGameView()
{
    {
        Shell shell;
        shell.Start();
        InitTouchSlots();
        // The 320 x 568 game view; the banner at the bottom centre.
        installAdMobIOS_("unit", 1);
        AdViewController* banner = AdViewController::Existing();
        CHILD_CHECK(banner != nullptr);
        const Rectf frame = banner->GetBanner().placement.frame;
        CHILD_CHECK(frame.x == 0.0f && frame.y == 518.0f && frame.width == 320.0f);

        using Phase = HostTouch::Phase;
        const struct
        {
            HostTouch touch;
            int32_t activeAfter;
        } kSteps[] = {
            {AtPoint(1, Phase::kBegan, 100, 530), 0}, // on the banner
            {AtPoint(1, Phase::kMoved, 100, 100), 0}, // still the banner's
            {AtPoint(2, Phase::kBegan, 100, 517), 1}, // just above it
            {AtPoint(1, Phase::kEnded, 100, 100), 1},
            {AtPoint(1, Phase::kBegan, 10, 10), 2}, // a new press of the same finger
        };
        for (const auto& step : kSteps)
        {
            shell.controller.TouchesChanged(std::span<const HostTouch>(&step.touch, 1));
            CHILD_CHECK(GetActiveTouchCount() == step.activeAfter);
        }
        // A hidden banner lets touches through; one that shows again takes them.
        hideAdIOS_();
        const HostTouch onHidden = AtPoint(3, Phase::kBegan, 100, 540);
        shell.controller.TouchesChanged(std::span<const HostTouch>(&onHidden, 1));
        CHILD_CHECK(GetActiveTouchCount() == 3);
        showAdIOS_();
        const HostTouch onShown = AtPoint(4, Phase::kBegan, 100, 540);
        shell.controller.TouchesChanged(std::span<const HostTouch>(&onShown, 1));
        CHILD_CHECK(GetActiveTouchCount() == 3);

        // The failure's retry asks again once 30 s have passed on the host's clock.
        refreshAdIOS_();
        banner->DidFailToReceiveAd("no fill");
        RunLoop& loop = shell.host.GetRunLoop();
        const double failedAt = loop.GetClock().Now();
        while (loop.GetClock().Now() < failedAt + AdViewController::kRetrySeconds)
        {
            CHILD_CHECK(banner->GetBanner().requests.size() == 1);
            shell.RunPass();
        }
        shell.RunPass();
        CHILD_CHECK(banner->GetBanner().requests.size() == 2 && !banner->IsRetryPending());
        CHILD_CHECK(loop.GetPendingTimerCount() == 0);

        // A turn to landscape lays the banner out in the turned game view.
        shell.engine.requestedOrientation = 3;
        shell.RunPass();
        shell.RunPass();
        const Rectf turned = banner->GetBanner().placement.frame;
        CHILD_CHECK(turned.x == 124.0f && turned.y == 270.0f);

        // Released with a retry pending: the timer goes at once and the touches reach the game.
        banner->DidFailToReceiveAd("no fill");
        CHILD_CHECK(loop.GetPendingTimerCount() == 1);
        releaseAdMobIOS_();
        CHILD_CHECK(loop.GetPendingTimerCount() == 0);
        const HostTouch afterRelease = AtPoint(5, Phase::kBegan, 300, 300);
        shell.controller.TouchesChanged(std::span<const HostTouch>(&afterRelease, 1));
        CHILD_CHECK(GetActiveTouchCount() == 4);
    }
}

TEST(AppController, TheAdBannerSitsInTheGameViewTakesTheTouchesOnItAndRetriesOnTheHostsClock)
{
    EXPECT_IN_CHILD(CheckTheAdBannerInTheGameView());
}

TEST(AppController, ResignPausesWithOneLastFrameAndInactiveTicksDoNothing)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        shell.controller.WillResignActive();
        CHILD_CHECK(shell.engine.Take() ==
                    (Events{"-> applicationWillResignActive()", "SetPlayerPaused true", "StopFullScreenMovie",
                            "RunLastFrameBeforePause", "UpdateFrameInput", "RunPlayerFrame"}));
        CHILD_CHECK(shell.controller.DidResignActive());
        const int32_t presents = shell.Presents();
        for (int i = 0; i < 6; ++i)
            shell.RunPass();
        CHILD_CHECK(shell.engine.Take().empty());
        CHILD_CHECK(shell.Presents() == presents);

        shell.controller.DidBecomeActive();
        CHILD_CHECK(shell.engine.Take() ==
                    (Events{"-> applicationDidBecomeActive()", "SetPlayerPaused false"}));
        // A second activation without a resign resumes nothing.
        shell.controller.DidBecomeActive();
        CHILD_CHECK(shell.engine.Take() == Events{"-> applicationDidBecomeActive()"});

        shell.controller.DidEnterBackground();
        shell.controller.WillEnterForeground();
        shell.controller.DidReceiveMemoryWarning();
        shell.controller.WillTerminate();
        CHILD_CHECK(shell.engine.Take() ==
                    (Events{"-> applicationDidEnterBackground()", "-> applicationWillEnterForeground()",
                            "WARNING -> applicationDidReceiveMemoryWarning()",
                            "-> applicationWillTerminate()", "ShutdownPlayer"}));
    });
}

TEST(AppController, InactiveTicksLeaveTheContextAlone)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        shell.controller.WillResignActive();
        // The host's context exists but is not current: an inactive tick would make it so.
        CHILD_CHECK(shell.host.CreateMainContext(2) == 2);
        eglMakeCurrent(eglGetCurrentDisplay(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        for (int i = 0; i < 6; ++i)
            shell.RunPass();
        CHILD_CHECK(eglGetCurrentContext() == EGL_NO_CONTEXT);
    });
}

TEST(AppController, AResignBeforeTheFirstActivationOnlySetsTheFlag)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.controller.DidFinishLaunching({});
        shell.engine.Take();
        shell.controller.WillResignActive();
        CHILD_CHECK(shell.engine.Take() == Events{"-> applicationWillResignActive()"});
        CHILD_CHECK(shell.controller.DidResignActive());
        shell.controller.DidBecomeActive();
        shell.RunPass();
        CHILD_CHECK(shell.controller.IsEngineStarted());
        CHILD_CHECK(!shell.controller.DidResignActive());
    });
}

TEST(AppController, DisplayLinkIntervalsFollowTheTargetFrameRate)
{
    const struct
    {
        int32_t target;
        int32_t interval;
    } kAtCreation[] = {{60, 1}, {45, 1}, {30, 2}, {25, 2}, {20, 3}, {0, 2}, {-1, 2}, {120, 1}};
    for (const auto& c : kAtCreation)
    {
        SetTargetFrameRate(c.target);
        EXPECT_EQ(DisplayLinkIntervalForFrameRate(DisplayLinkFrameRate()), c.interval) << c.target;
    }
    // Back to the engine's default for the cases forked after this one.
    SetTargetFrameRate(-1);
    const struct
    {
        int32_t rate;
        int32_t interval;
    } kOnChange[] = {{0, 1}, {-5, 1}, {30, 2}, {20, 3}, {60, 1}, {61, 1}};
    for (const auto& c : kOnChange)
        EXPECT_EQ(DisplayLinkIntervalForFrameRateChange(c.rate), c.interval) << c.rate;
}

TEST(AppController, AFrameRateChangeRepacesTheDisplayLinkAndIsIgnoredBeforeItExists)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.controller.DidFinishLaunching({});
        // A script's Awake in the first scene sets the rate before the link exists.
        SetTargetFrameRate(60);
        shell.controller.DidBecomeActive();
        shell.RunPass();
        CHILD_CHECK(shell.controller.GetDisplayLink()->GetFrameInterval() == 1);
        SetTargetFrameRate(30);
        CHILD_CHECK(shell.controller.GetDisplayLink()->GetFrameInterval() == 2);
        SetTargetFrameRate(0);
        CHILD_CHECK(shell.controller.GetDisplayLink()->GetFrameInterval() == 1);
    });
}

TEST(AppController, TheMainDisplayIsTheOnlyOneInTheListAndPresentsOnlyFromTheFrame)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        DisplayManager& manager = *DisplayManager::Instance();
        CHILD_CHECK(manager.GetDisplayCount() == 1);
        CHILD_CHECK(shell.engine.displayList == std::vector<void*>{const_cast<Screen*>(&kScreen)});
        CHILD_CHECK(&manager.GetMainDisplay() == shell.controller.GetMainDisplay());
        CHILD_CHECK(manager.GetMainDisplay().GetScreenWidth() == 640);
        CHILD_CHECK(manager.GetMainDisplay().GetScreenHeight() == 1136);
        manager.PresentAllButMain();
        CHILD_CHECK(shell.Presents() == 0);
    });
}

// The display script class's backends on the main display of the headless host: its extents
// are the surface's system size, also after a resolution request, which logs and goes to the
// screen manager; its buffers are the surface's; a handle that is no connection answers false.
TEST(AppController, TheMainDisplaysScriptBackendsReadTheSurfaceAndAskTheScreenManager)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        CreateScreenManager();
        const DisplayScriptHooks& scripts = HookSlot<DisplayScriptHooks>::Get();
        const VexelRenderingSurface& surface = shell.controller.GetMainDisplay()->GetSurface();
        int32_t width = 0;
        int32_t height = 0;
        CHILD_CHECK(scripts.getSystemSize(&kScreen, width, height) &&
                    width == static_cast<int32_t>(surface.systemW) &&
                    height == static_cast<int32_t>(surface.systemH) && width > 0);
        LogCapture log;
        CHILD_CHECK(scripts.setRenderingResolution(&kScreen, 320, 240));
        CHILD_CHECK(log.Console() == "Requesting Resolution: 320x240\n");
        const ScreenManager::PendingRequest& request = GetScreenManager()->GetPendingRequest();
        CHILD_CHECK(request.width == 320 && request.height == 240);
        int32_t afterWidth = 0;
        int32_t afterHeight = 0;
        CHILD_CHECK(scripts.getSystemSize(&kScreen, afterWidth, afterHeight) && afterWidth == width &&
                    afterHeight == height);
        RenderSurfaceHandle color = nullptr;
        RenderSurfaceHandle depth = nullptr;
        CHILD_CHECK(scripts.getRenderingBuffers(&kScreen, &color, &depth) &&
                    color == surface.vexelColorBuffer && depth == surface.vexelDepthBuffer);
        const Screen unknown = kScreen;
        CHILD_CHECK(!scripts.getSystemSize(&unknown, width, height) &&
                    !scripts.getRenderingBuffers(&unknown, &color, &depth) &&
                    !scripts.setRenderingResolution(&unknown, 1, 1));
        CHILD_CHECK(GetScreenManager()->GetPendingRequest().width == 320);
        DestroyScreenManager();
    });
}

// Records the rotation notifications in the engine's list.
struct RotationObserver
{
    explicit RotationObserver(RecordingEngine& engine)
    {
        for (const char* name : {kVexelViewWillRotate, kVexelViewDidRotate})
            tokens.push_back(NotificationCenter::Default().AddObserver(
                name, [&engine, name](const Notification&) { engine.Record(name); }));
    }
    ~RotationObserver()
    {
        for (int token : tokens)
            NotificationCenter::Default().RemoveObserver(token);
    }
    std::vector<int> tokens;
};

TEST(AppController, TheRootControllerAnswersFromTheRequestedOrientation)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.engine.requestedOrientation = 3;
        CHILD_CHECK(shell.controller.SupportedInterfaceOrientations() == 8);
        CHILD_CHECK(!shell.controller.ShouldAutorotate());
        shell.engine.requestedOrientation = 5;
        CHILD_CHECK(shell.controller.SupportedInterfaceOrientations() == (2 | 4 | 8 | 16));
        CHILD_CHECK(shell.controller.ShouldAutorotate());
        shell.engine.allowedOrientations = 1 | 4;
        CHILD_CHECK(shell.controller.SupportedInterfaceOrientations() == (2 | 8));
        CHILD_CHECK(shell.controller.ShouldAutorotateToInterfaceOrientation(3));
        CHILD_CHECK(!shell.controller.ShouldAutorotateToInterfaceOrientation(4));
        CHILD_CHECK(!shell.controller.ShouldAutorotateToInterfaceOrientation(7));
        shell.engine.requestedOrientation = 0;
        CHILD_CHECK(shell.controller.SupportedInterfaceOrientations() == 2);
        shell.engine.requestedOrientation = 2;
        CHILD_CHECK(shell.controller.ShouldAutorotateToInterfaceOrientation(2));
        CHILD_CHECK(!shell.controller.ShouldAutorotateToInterfaceOrientation(1));
    });
}

TEST(AppController, ARequestedOrientationSwapsTheDrawableAndRebuildsTheSurfaceOnce)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        RotationObserver observer(shell.engine);
        const int32_t builds = shell.controller.GetMainDisplay()->GetSurfaceBuildCount();
        const int32_t presents = shell.Presents();
        shell.engine.requestedOrientation = 3;
        shell.RunPass();
        shell.RunPass();
        CHILD_CHECK(shell.engine.Take() ==
                    (Events{"FinishGPUWork", "kVexelViewWillRotate", "SetRenderedSize 1136x640",
                            "RunPlayerFrame", "FinishGPUWork", "RunPlayerFrame", "kVexelViewDidRotate",
                            "UpdateFrameInput", "RunPlayerFrame"}));
        CHILD_CHECK(shell.controller.GetMainDisplay()->GetSurfaceBuildCount() == builds + 1);
        CHILD_CHECK(shell.host.GetDrawableWidth() == 1136 && shell.host.GetDrawableHeight() == 640);
        CHILD_CHECK(shell.engine.system.width == 1136 && shell.engine.system.height == 640);
        CHILD_CHECK(shell.engine.surfaceOrientation == 3);
        CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 3);
        // The rebuild's frame presented nothing: the rotation's own frame and the tick's did.
        CHILD_CHECK(shell.Presents() == presents + 2);

        // The next ticks find nothing to do.
        shell.RunPass();
        shell.RunPass();
        CHILD_CHECK(shell.engine.Take() == (Events{"UpdateFrameInput", "RunPlayerFrame"}));
        CHILD_CHECK(shell.controller.GetMainDisplay()->GetSurfaceBuildCount() == builds + 1);

        // A half turn keeps the sizes.
        shell.engine.requestedOrientation = 4;
        shell.RunPass();
        shell.RunPass();
        CHILD_CHECK(shell.host.GetDrawableWidth() == 1136 && shell.host.GetDrawableHeight() == 640);
    });
}

// A plug-in's delegate that writes what it hears into the engine's list.
class RecordingRenderDelegate final : public RenderPluginDelegate
{
public:
    explicit RecordingRenderDelegate(RecordingEngine& engine) : m_Engine(engine) {}
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest* request) override
    {
        m_Engine.Record(
            ("onBefore " + std::to_string(request->width) + "x" + std::to_string(request->height)).c_str());
    }
    void OnAfterMainDisplaySurfaceRecreate() override { m_Engine.Record("onAfter"); }
    void OnOrientationChange(int32_t orientation) override
    {
        m_Engine.Record(("onOrientationChange " + std::to_string(orientation)).c_str());
    }

private:
    RecordingEngine& m_Engine;
};

TEST(AppController, TheRenderDelegateHearsRotationsAndRebuilds)
{
    EXPECT_IN_CHILD({
        SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
        Shell shell;
        shell.Start();
        RotationObserver observer(shell.engine);
        RecordingRenderDelegate renderDelegate(shell.engine);
        shell.controller.SetRenderDelegate(&renderDelegate);
        // The engine's own request: the view tells the delegate once, around one rebuild.
        shell.engine.requestedOrientation = 3;
        shell.RunPass();
        shell.RunPass();
        CHILD_CHECK(
            shell.engine.Take() ==
            (Events{"FinishGPUWork", "onOrientationChange 3", "kVexelViewWillRotate", "onBefore 1136x640",
                    "SetRenderedSize 1136x640", "onAfter", "RunPlayerFrame", "FinishGPUWork",
                    "RunPlayerFrame", "kVexelViewDidRotate", "UpdateFrameInput", "RunPlayerFrame"}));
        // The platform's rotation: the controller tells the delegate, then the view does.
        shell.engine.requestedOrientation = 5;
        shell.controller.DeviceOrientationChanged(1);
        const Events heard = shell.engine.Take();
        CHILD_CHECK(heard.size() > 3 && heard[0] == "onOrientationChange 1" && heard[1] == "FinishGPUWork" &&
                    heard[2] == "onOrientationChange 1");
        shell.controller.SetRenderDelegate(nullptr);
    });
}

// While the splash covers the launch the device turns the splash: a tablet's loads the
// image of the orientation, a phone's stays portrait; orientations the bundle does not
// support are refused.
TEST(AppController, TheSplashTurnsWithTheDeviceBeforeTheGameView)
{
    const struct
    {
        bool tablet;
        int32_t turnTo;
        const char* image;
        float width, height;
    } cases[] = {
        {true, 3, "LaunchImage-700-Landscape@2x~ipad", 568.0f, 320.0f},
        {true, 2, "LaunchImage-700-Portrait@2x~ipad", 320.0f, 568.0f},
        {false, 3, "LaunchImage-700-568h@2x", 320.0f, 568.0f},
    };
    for (const auto& c : cases)
        EXPECT_IN_CHILD({
            SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
            DeviceDescription device;
            device.isTablet = c.tablet;
            SetDeviceDescription(device);
            BundleInterfaceInfo info;
            info.portrait = true;
            info.portraitUpsideDown = c.turnTo == 2;
            info.landscapeLeft = info.landscapeRight = c.turnTo == 3;
            Shell shell(info);
            shell.controller.DidFinishLaunching({});
            SplashScreen& splash = const_cast<SplashScreen&>(*shell.controller.GetSplashScreen());
            const core::string launched = splash.GetImageName();
            shell.controller.DeviceOrientationChanged(c.turnTo == 3 ? 2 : 3);
            CHILD_CHECK(splash.GetImageName() == launched);
            CHILD_CHECK(splash.GetBounds().width == 320.0f && splash.GetBounds().height == 568.0f);
            shell.controller.DeviceOrientationChanged(c.turnTo);
            CHILD_CHECK(splash.GetImageName() == c.image);
            CHILD_CHECK(splash.GetBounds().width == c.width && splash.GetBounds().height == c.height);
            // The game view's own view was not turned.
            CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 1);
        });
}

// A movie's controller answers as the root controller, turns the main view with the movie
// and resumes the engine when the movie goes.
void MovieControllerCase()
{
    SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
    Shell shell;
    shell.Start();
    shell.engine.requestedOrientation = 3;
    VexelVideoViewController movie(shell.controller, shell.engine);
    CHILD_CHECK(movie.SupportedInterfaceOrientations() == 8);
    CHILD_CHECK(!movie.ShouldAutorotate());
    CHILD_CHECK(movie.ShouldAutorotateToInterfaceOrientation(3) &&
                !movie.ShouldAutorotateToInterfaceOrientation(1));
    RotationObserver observer(shell.engine);
    movie.WillRotateToInterfaceOrientation(3);
    OrientedView& bounds = shell.controller.GetVexelView()->GetBounds();
    std::swap(bounds.width, bounds.height);
    movie.DidRotateFromInterfaceOrientation(1);
    movie.ViewDidDisappear();
    CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 3);
    CHILD_CHECK(shell.engine.Take() ==
                (Events{"kVexelViewWillRotate", "SetRenderedSize 1136x640", "RunPlayerFrame", "FinishGPUWork",
                        "RunPlayerFrame", "kVexelViewDidRotate", "SetPlayerPaused false"}));
}

TEST(AppController, TheMovieControllerTurnsTheMainViewAndResumesTheEngine)
{
    EXPECT_IN_CHILD(MovieControllerCase());
}

// The platform's movie player as a test sees it: every call noted in the engine's list; its
// view goes as soon as it is dismissed.
class FakeMoviePlayer final : public MoviePlayerView
{
public:
    explicit FakeMoviePlayer(RecordingEngine& engine) : m_Engine(engine) {}
    void SetBackgroundColor(float r, float g, float b, float a) override
    {
        m_Engine.Record(Format("background %.2f %.2f %.2f %.2f", r, g, b, a).c_str());
    }
    void SetControlStyle(int32_t style) override { m_Engine.Record(Format("control %d", style).c_str()); }
    void SetScalingMode(int32_t mode) override { m_Engine.Record(Format("scaling %d", mode).c_str()); }
    void SetPlaybackDidFinish(std::function<void()> onFinish) override { finish = std::move(onFinish); }
    void Play() override { m_Engine.Record("play"); }
    void Pause() override { m_Engine.Record("pause"); }
    void Stop() override { m_Engine.Record("stop"); }
    void Present(std::function<void()> viewDidDisappear) override
    {
        m_Engine.Record("present");
        m_ViewDidDisappear = std::move(viewDidDisappear);
    }
    void Dismiss() override
    {
        m_Engine.Record("dismiss");
        m_ViewDidDisappear();
    }

    std::function<void()> finish;

private:
    RecordingEngine& m_Engine;
    std::function<void()> m_ViewDidDisappear;
};

// Installs a factory of fake players for the shell's engine; the last one made is kept.
FakeMoviePlayer* g_LastMoviePlayer = nullptr;
void UseFakeMoviePlayers(Shell& shell)
{
    SetMoviePlayerFactory(
        [&shell](const core::string& url) -> std::unique_ptr<MoviePlayerView>
        {
            shell.engine.Record(("player " + std::string(url.c_str())).c_str());
            auto player = std::make_unique<FakeMoviePlayer>(shell.engine);
            g_LastMoviePlayer = player.get();
            return player;
        });
}

bool PlayMovie(const char* path, int32_t controlMode, int32_t scalingMode = 1)
{
    return HookSlot<ShellCallbackHooks>::Get().playFullScreenMovie(path, MovieColorBytes{255, 0, 51, 255},
                                                                   controlMode, scalingMode);
}

// The shell's advertisement hooks: a banner in the game view, destroyed by its handle; no
// interstitial on the phone profile.
void AdvertisementsOnTheGameViewCase()
{
    Shell shell;
    shell.Start();
    const AdvertisementPlayerHooks& ads = HookSlot<AdvertisementPlayerHooks>::Get();
    CHILD_CHECK(ads.createBanner != nullptr);
    void* banner = ads.createBanner(0, 1);
    CHILD_CHECK(banner != nullptr && !ads.bannerAdVisible(banner) && !ads.bannerAdLoaded(banner));
    ads.showBanner(banner, true);
    const Vector2f size = ads.bannerSize(banner);
    const Vector2f position = ads.bannerPosition(banner);
    // On the bottom edge: its top at one minus its height.
    CHILD_CHECK(ads.bannerAdVisible(banner) && size.y > 0.0f && std::abs(position.y + size.y - 1.0f) < 1e-5f);
    ads.destroyBanner(banner);
    LogCapture log;
    CHILD_CHECK(!ads.interstitialAvailable() && ads.createInterstitial(true) == nullptr);
    CHILD_CHECK(log.Console() == "ADInterstitialAd is not available.\n");
}

TEST(AppController, AdvertisementsOnTheGameView)
{
    EXPECT_IN_CHILD(AdvertisementsOnTheGameViewCase());
}

TEST(MoviePlayer, MovieTextsBecomeURLsInsideTheBundle)
{
    const struct
    {
        const char* text;
        const char* url;
    } cases[] = {
        {"x.mp4", "file:///bundle/Data/Raw/x.mp4"},
        {"/x.mp4", "file:///bundle/x.mp4"},
        {"clips/./a/../x.mp4", "file:///bundle/Data/Raw/clips/x.mp4"},
        {"../x.mp4", "file:///bundle/Data/x.mp4"},
        {"//Data//x.mp4", "file:///bundle/Data/x.mp4"},
        {"http://127.0.0.1/m.mp4", "http://127.0.0.1/m.mp4"},
        {"file:///etc/m.mp4", "file:///etc/m.mp4"},
        // Leaving the bundle, or naming no file.
        {"../../../etc/passwd", ""},
        {"/../x.mp4", ""},
        {"/a/../../x.mp4", ""},
        {"/", ""},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ResolveMovieURL(c.text, "/bundle"), c.url) << c.text;
        EXPECT_EQ(ResolveMovieURL(c.text, "/bundle/"), c.url) << c.text;
    }
    const int32_t styles[][2] = {{0, 2}, {1, 1}, {2, 0}, {3, 0}, {-1, -1}, {4, -1}, {INT32_MIN, -1}};
    for (const auto& [mode, style] : styles)
        EXPECT_EQ(MovieControlStyleForMode(mode), style) << mode;
}

// No player can be made here: the start still pauses the engine, runs one pass later and
// finishes at once, which resumes the engine.
void WithoutAPlayerTheEnginePausesAndResumesAndASecondStartIsIgnoredCase()
{
    Shell shell;
    shell.Start();
    CHILD_CHECK(PlayMovie("intro.mp4", 0));
    CHILD_CHECK(MoviePlayerContext::IsPlaying() && MoviePlayerContext::CurrentPlayingContext() != nullptr);
    CHILD_CHECK(!PlayMovie("other.mp4", 0));
    CHILD_CHECK(shell.engine.Take() == (Events{"SetPlayerPaused true"}));
    shell.RunPass();
    const Events heard = shell.engine.Take();
    CHILD_CHECK(std::count(heard.begin(), heard.end(), "SetPlayerPaused false") == 1);
    CHILD_CHECK(!MoviePlayerContext::IsPlaying() && MoviePlayerContext::CurrentPlayingContext() == nullptr);
    // Idle again: the next start is taken.
    CHILD_CHECK(PlayMovie("intro.mp4", 3));
    CHILD_CHECK(shell.engine.Take() == (Events{"SetPlayerPaused true"}));
    StopFullScreenMovie();
    CHILD_CHECK(shell.engine.Take() == (Events{"SetPlayerPaused false"}));
}

TEST(MoviePlayer, WithoutAPlayerTheEnginePausesAndResumesAndASecondStartIsIgnored)
{
    EXPECT_IN_CHILD(WithoutAPlayerTheEnginePausesAndResumesAndASecondStartIsIgnoredCase());
}

void ModesOutsideTheTablesAndPathsOutsideTheBundleAreRefusedWithNothingPausedCase()
{
    Shell shell;
    shell.Start();
    UseFakeMoviePlayers(shell);
    const struct
    {
        const char* path;
        int32_t controlMode, scalingMode;
    } refused[] = {
        {"a.mp4", 4, 1}, {"a.mp4", -1, 1}, {"a.mp4", 0, 4}, {"a.mp4", 0, -1}, {"../../../etc/passwd", 0, 1},
        {"", 0, 1}};
    for (const auto& r : refused)
        CHILD_CHECK(!PlayMovie(r.path, r.controlMode, r.scalingMode));
    shell.RunPass();
    const Events heard = shell.engine.Take();
    CHILD_CHECK(std::count(heard.begin(), heard.end(), "SetPlayerPaused true") == 0);
    CHILD_CHECK(std::count_if(heard.begin(), heard.end(),
                              [](const std::string& line)
                              { return line.find("PlayFullScreenMovie: ") == 0; }) == 5);
    CHILD_CHECK(!MoviePlayerContext::IsPlaying());
}

TEST(MoviePlayer, ModesOutsideTheTablesAndPathsOutsideTheBundleAreRefusedWithNothingPaused)
{
    EXPECT_IN_CHILD(ModesOutsideTheTablesAndPathsOutsideTheBundleAreRefusedWithNothingPausedCase());
}

// A touch-cancelled movie: presented one pass after the start with its settings, its touch
// catcher takes the game view's touches, and the first ended touch stops it; the engine
// resumes once the player's view has gone.
void APlayerIsPresentedWithItsSettingsAndAnEndedTouchCancelsItCase()
{
    Shell shell;
    shell.Start();
    UseFakeMoviePlayers(shell);
    CHILD_CHECK(PlayMovie("intro.mp4", 2, 3));
    CHILD_CHECK(shell.engine.Take() == (Events{"SetPlayerPaused true"}));
    shell.RunPass();
    Events heard = shell.engine.Take();
    const Events started{"player file:///bundle/Data/Raw/intro.mp4", "background 1.00 0.00 0.20 1.00",
                         "control 0", "scaling 3", "present"};
    CHILD_CHECK(std::search(heard.begin(), heard.end(), started.begin(), started.end()) != heard.end());
    CHILD_CHECK(MoviePlayerContext::CurrentPlayingContext()->GetCancelView() != nullptr);
    MoviePlayerContext::CurrentPlayingContext()->AudioRouteChanged();
    CHILD_CHECK(shell.engine.Take() == (Events{"play"}));

    HostTouch touch;
    touch.id = 1;
    shell.controller.TouchesChanged(std::span(&touch, 1));
    CHILD_CHECK(MoviePlayerContext::IsPlaying());
    touch.phase = HostTouch::Phase::kEnded;
    shell.controller.TouchesChanged(std::span(&touch, 1));
    CHILD_CHECK(!MoviePlayerContext::IsPlaying());
    CHILD_CHECK(shell.engine.Take() == (Events{"pause", "stop", "dismiss", "SetPlayerPaused false"}));
}

TEST(MoviePlayer, APlayerIsPresentedWithItsSettingsAndAnEndedTouchCancelsIt)
{
    EXPECT_IN_CHILD(APlayerIsPresentedWithItsSettingsAndAnEndedTouchCancelsItCase());
}

// Without the touch catcher touches reach the game; the movie ends by itself or when the
// application resigns (the engine's stop, here the real one).
void AMovieEndsWhenItFinishesOrIsStoppedCase()
{
    Shell shell;
    shell.Start();
    UseFakeMoviePlayers(shell);
    CHILD_CHECK(PlayMovie("/movies/a.mp4", 0));
    shell.RunPass();
    CHILD_CHECK(MoviePlayerContext::CurrentPlayingContext()->GetCancelView() == nullptr);
    shell.engine.Take();
    g_LastMoviePlayer->finish();
    CHILD_CHECK(shell.engine.Take() == (Events{"pause", "stop", "dismiss", "SetPlayerPaused false"}));
    CHILD_CHECK(!MoviePlayerContext::IsPlaying());

    CHILD_CHECK(PlayMovie("http://127.0.0.1/b.mp4", 1));
    shell.RunPass();
    shell.controller.WillResignActive();
    CHILD_CHECK(MoviePlayerContext::IsPlaying());
    GetEngineFacade().StopFullScreenMovie();
    const Events heard = shell.engine.Take();
    CHILD_CHECK(std::count(heard.begin(), heard.end(), "player http://127.0.0.1/b.mp4") == 1 &&
                std::count(heard.begin(), heard.end(), "control 1") == 1 &&
                std::count(heard.begin(), heard.end(), "StopFullScreenMovie") == 1);
    CHILD_CHECK(heard.back() == "SetPlayerPaused false" && !MoviePlayerContext::IsPlaying());
    // Stopped before its pass: the scheduled start makes no player.
    CHILD_CHECK(PlayMovie("c.mp4", 0));
    StopFullScreenMovie();
    shell.RunPass();
    const Events late = shell.engine.Take();
    CHILD_CHECK(std::count(late.begin(), late.end(), "player file:///bundle/Data/Raw/c.mp4") == 0);
}

TEST(MoviePlayer, AMovieEndsWhenItFinishesOrIsStopped)
{
    EXPECT_IN_CHILD(AMovieEndsWhenItFinishesOrIsStoppedCase());
}

TEST(AppController, UnderAutomaticRotationOnlyTheDeviceTurnsTheView)
{
    EXPECT_IN_CHILD({
        SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
        Shell shell;
        shell.Start();
        for (int i = 0; i < 6; ++i)
            shell.RunPass();
        CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 1);
        shell.engine.allowedOrientations = 1 | 4;
        // Landscape right is not allowed; landscape left is.
        shell.controller.DeviceOrientationChanged(4);
        CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 1);
        shell.controller.DeviceOrientationChanged(3);
        CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 3);
        CHILD_CHECK(shell.host.GetDrawableWidth() == 1136);
        CHILD_CHECK(shell.engine.system.width == 1136 && shell.engine.system.height == 640);
        // Turned to landscape right, which becomes allowed later: the engine's change of the
        // allowed orientations turns the view to it.
        shell.controller.DeviceOrientationChanged(4);
        CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 3);
        shell.engine.allowedOrientations = 1 | 4 | 8;
        const auto attemptRotation =
            HookSlot<InterfaceRotationHooks>::Get().attemptRotationToDeviceOrientation;
        CHILD_CHECK(attemptRotation != nullptr);
        attemptRotation();
        CHILD_CHECK(shell.controller.GetVexelView()->GetContentOrientation() == 4);
    });
}

TEST(AppController, ABoundsChangeWithoutARebuildRebuildsAtTheNextCheckEvenWhenTheSizesMatch)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        VexelView& view = *shell.controller.GetVexelView();
        DisplayConnection& display = *shell.controller.GetMainDisplay();
        const int32_t builds = display.GetSurfaceBuildCount();
        view.RecreateGLESSurfaceIfNeeded();
        CHILD_CHECK(display.GetSurfaceBuildCount() == builds);

        view.GetBounds().width = 100.0f;
        view.LayoutSubviews();
        CHILD_CHECK(view.NeedsRecreateView());
        view.GetBounds().width = 320.0f;
        view.OnUpdateSurfaceSize(320.0f, 568.0f);
        CHILD_CHECK(shell.engine.system.width == 640);
        view.RecreateGLESSurfaceIfNeeded();
        CHILD_CHECK(display.GetSurfaceBuildCount() == builds + 1);
        CHILD_CHECK(!view.NeedsRecreateView());
        view.RecreateGLESSurfaceIfNeeded();
        CHILD_CHECK(display.GetSurfaceBuildCount() == builds + 1);
    });
}

TEST(AppController, TheSplashAndTheIndicatorCoverTheLaunchUntilTheGameView)
{
    EXPECT_IN_CHILD({
        SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
        HeadlessHost host(kScreen.pixelWidth, kScreen.pixelHeight);
        RecordingEngine engine;
        BundleInterfaceInfo info;
        info.activityIndicatorStyle = 1;
        AppController controller(host, engine, kScreen, "/bundle", info);
        controller.DidFinishLaunching({});
        CHILD_CHECK(controller.GetSplashScreen() != nullptr);
        CHILD_CHECK(controller.GetSplashScreen()->GetImageName() == "LaunchImage-700-568h@2x");
        CHILD_CHECK(!controller.GetSplashScreen()->HasImage());
        CHILD_CHECK(GetActivityIndicator() != nullptr && GetActivityIndicator()->GetStyle() == 1);
        controller.DidBecomeActive();
        host.GetRunLoop().RunOnePass();
        CHILD_CHECK(controller.GetSplashScreen() == nullptr);
        CHILD_CHECK(GetActivityIndicator() == nullptr);
    });
}

TEST(AppController, ScriptsShowTheIndicatorOverTheGameViewOnlyOnceItExists)
{
    EXPECT_IN_CHILD({
        Shell shell;
        const ShellCallbackHooks& callbacks = HookSlot<ShellCallbackHooks>::Get();
        callbacks.startActivityIndicator(2);
        CHILD_CHECK(GetActivityIndicator() == nullptr);
        shell.Start();
        callbacks.startActivityIndicator(2);
        CHILD_CHECK(GetActivityIndicator() != nullptr && GetActivityIndicator()->GetStyle() == 2);
        CHILD_CHECK(GetActivityIndicator()->GetContentScale() == kScreen.scale);
        callbacks.stopActivityIndicator();
        CHILD_CHECK(GetActivityIndicator() == nullptr);
        // A negative style shows nothing.
        callbacks.startActivityIndicator(-1);
        CHILD_CHECK(GetActivityIndicator() == nullptr);
    });
}

// What each forwarded notification carried, and what its event had handed on when it was
// posted: "<name> <user information> | <handed on so far>".
struct ForwardObserver
{
    explicit ForwardObserver(const AppController& controller)
    {
        const auto add = [this, &controller](const char* name, auto describe)
        {
            tokens.push_back(NotificationCenter::Default().AddObserver(
                name,
                [this, &controller, name, describe](const Notification& notification)
                {
                    const char* sender = notification.object == &controller ? "" : " (another sender)";
                    heard.push_back(std::string(name) + sender + " " + describe(notification.userInfo));
                }));
        };
        add(kVexelDidReceiveLocalNotification,
            [](const void* info)
            {
                return std::string(
                           VexelNSNotification_Name(static_cast<PlatformObject*>(const_cast<void*>(info)))) +
                       " | " + std::to_string(GetLocalNotificationCount());
            });
        add(kVexelDidReceiveRemoteNotification,
            [](const void* info)
            {
                return std::string(
                           VexelNSNotification_Name(static_cast<PlatformObject*>(const_cast<void*>(info)))) +
                       " | " + std::to_string(GetRemoteNotificationCount());
            });
        add(kVexelDidRegisterForRemoteNotificationsWithDeviceToken,
            [](const void* info)
            {
                return std::to_string(static_cast<const std::span<const uint8_t>*>(info)->size()) +
                       " bytes | " + std::to_string(GetRemoteNotificationDeviceToken().size());
            });
        add(kVexelDidFailToRegisterForRemoteNotificationsWithError,
            [](const void* info)
            {
                return std::string(
                           VexelNSError_Description(static_cast<PlatformObject*>(const_cast<void*>(info)))) +
                       " | '" + GetRemoteNotificationRegistrationError().c_str() + "'";
            });
        add(kVexelOnOpenURL,
            [](const void* info)
            {
                const auto& dictionary = *static_cast<const PropertyListValue*>(info);
                std::string text;
                for (size_t i = 0; i < dictionary.keys.size(); ++i)
                    text += std::string(i == 0 ? "" : " ") + dictionary.keys[i].c_str() + "=" +
                            dictionary.values[i].string.c_str();
                return text;
            });
    }
    ~ForwardObserver()
    {
        for (int token : tokens)
            NotificationCenter::Default().RemoveObserver(token);
    }
    std::vector<int> tokens;
    Events heard;
};

// Runs in a child process: the launch, the controller's hooks and the lists are one-way.
void CheckForwardedEvents()
{
    Shell shell;
    ForwardObserver observer(shell.controller);
    PlatformObject* opening = NewPlatformNotification("opening");
    PlatformObject* payload = NewPlatformNotification("payload");
    LaunchOptions options;
    options.localNotification = opening;
    options.remoteNotification = payload;
    shell.controller.DidFinishLaunching(options);
    CHILD_CHECK(GetLocalNotificationCount() == 1 && GetRemoteNotificationCount() == 1);
    CHILD_CHECK(AreDeviceOrientationNotificationsOn());
    // The launch's notifications are kept, not posted.
    CHILD_CHECK(observer.heard.empty());

    PlatformObject* local = NewPlatformNotification("local");
    PlatformObject* remote = NewPlatformNotification("remote");
    PlatformObject* error = NewPlatformError(3010, "no network", "offline");
    shell.controller.DidReceiveLocalNotification(local);
    shell.controller.DidReceiveRemoteNotification(remote);
    const uint8_t token[] = {0xAB, 0xCD, 0xEF};
    shell.controller.DidRegisterForRemoteNotifications(token);
    shell.controller.DidFailToRegisterForRemoteNotifications(error);
    PropertyListValue annotation;
    annotation.string = "note";
    CHILD_CHECK(shell.controller.OpenURL("vexel://level/2", "com.example.mail", &annotation));
    CHILD_CHECK(shell.controller.OpenURL("vexel://level/3", "com.example.mail", nullptr));
    CHILD_CHECK(shell.controller.OpenURL("vexel://level/4", nullptr, nullptr));
    CHILD_CHECK(
        observer.heard ==
        (Events{"kVexelDidReceiveLocalNotification local | 1",
                "kVexelDidReceiveRemoteNotification remote | 1",
                "kVexelDidRegisterForRemoteNotificationsWithDeviceToken 3 bytes | 0",
                "kVexelDidFailToRegisterForRemoteNotificationsWithError no network | ''",
                "kVexelOnOpenURL url=vexel://level/2 sourceApplication=com.example.mail annotation=note",
                "kVexelOnOpenURL url=vexel://level/3 sourceApplication=com.example.mail",
                "kVexelOnOpenURL url=vexel://level/4"}));
    // The lists keep references of their own.
    for (PlatformObject* object : {opening, payload, local, remote, error})
        VexelNSObject_ReleaseObject(object);
    CHILD_CHECK(GetLocalNotificationCount() == 2 && GetRemoteNotificationCount() == 2);
    PlatformObject* kept = CopyLocalNotification(1);
    CHILD_CHECK(std::string(VexelNSNotification_Name(kept)) == "local");
    VexelNSObject_ReleaseObject(kept);
    CHILD_CHECK(GetRemoteNotificationDeviceToken().size() == 3);
    CHILD_CHECK(GetRemoteNotificationRegistrationError() == "no network");
}

TEST(AppController, NotificationAndURLEventsArePostedThenHandedOn)
{
    EXPECT_IN_CHILD(CheckForwardedEvents());
}

TEST(AppController, AControllerThatGoesBeforeTheGameViewTakesTheIndicatorAlong)
{
    EXPECT_IN_CHILD({
        {
            BundleInterfaceInfo info;
            info.activityIndicatorStyle = 0;
            Shell shell(info);
            shell.controller.DidFinishLaunching({});
            CHILD_CHECK(GetActivityIndicator() != nullptr);
        }
        CHILD_CHECK(GetActivityIndicator() == nullptr);
    });
}

TEST(AppControllerDeathTest, ProgrammingErrorsStopWithTheirAssertion)
{
    EXPECT_DEATH(
        {
            HeadlessHost host(kScreen.pixelWidth, kScreen.pixelHeight);
            const Screen* screens[] = {&kScreen};
            DisplayManager::Initialize(host, screens);
            DisplayManager::Initialize(host, screens);
        },
        "\\[DisplayManager Initialize\\] called after creating handler");
    EXPECT_DEATH(
        {
            Shell shell;
            shell.controller.InitVexelView();
            shell.controller.CreateViewHierarchy();
        },
        "_window should be inited at this point");
    EXPECT_DEATH(
        {
            Shell shell;
            shell.controller.DidFinishLaunching({});
            shell.engine.rawFrameRate = 61;
            shell.controller.CreateDisplayLink();
        },
        "animationFrameInterval >= 1");
}
} // namespace

TEST(WebViewController, TextThatIsNotAURLDoesNothing)
{
    const char* const unparsable[] = {
        "",
        "example.com",
        "://example.com",
        "1http://x",
        "ht tp://x",
        "http://exa mple.com",
        "http://x/%zz",
        "http://x/%4",
        "http://x/\xc3\xa9",
        "http://x/<b>",
        "http://x/\"q\"",
        "http://x/a|b",
    };
    RecordingEngine engine;
    WebViewController overlay(engine);
    for (const char* url : unparsable)
    {
        EXPECT_FALSE(IsParsableURL(url)) << url;
        EXPECT_FALSE(overlay.Load(url)) << url;
        EXPECT_FALSE(overlay.IsShown()) << url;
    }
    EXPECT_FALSE(overlay.Load(nullptr));
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(overlay.GetPageHTML(), "");
    // Nothing reached the opener (it would have printed why it cannot open) or the engine.
    EXPECT_EQ(engine.Take(), Events{});
    for (const char* url : {"http://example.com/a?b=1#c", "mailto:a@b.c", "https://x/%41%2f", "x-app+1.2:y"})
        EXPECT_TRUE(IsParsableURL(url)) << url;
}

TEST(WebViewController, LoadingOpensTheURLAndClosingLetsTheEngineRun)
{
    TemporaryFolder folder;
    const std::string record = folder.Path() + "/received";
    {
        std::ofstream script(folder.Path() + "/xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << record << "\"\n: > \"" << record << ".done\"\n";
    }
    std::filesystem::permissions(folder.Path() + "/xdg-open", std::filesystem::perms::owner_all);
    ScopedEnvironment path("PATH", folder.Path().c_str());
    ScopedEnvironment display("DISPLAY", ":99");
    RecordingEngine engine;
    WebViewController overlay(engine);
    const Rectf& view = overlay.GetWebViewFrame();
    const Rectf& button = overlay.GetCloseButtonFrame();
    EXPECT_EQ((std::vector<float>{view.x, view.y, view.width, view.height}),
              (std::vector<float>{0, 16, 320, 432}));
    EXPECT_EQ((std::vector<float>{button.x, button.y, button.width, button.height}),
              (std::vector<float>{0, 448, 320, 32}));
    EXPECT_STREQ(WebViewController::kCloseTitle, "Close");

    ASSERT_TRUE(overlay.Load("https://example.com/page?a=1"));
    EXPECT_TRUE(overlay.IsShown());
    EXPECT_FALSE(IsStatusBarHidden());
    EXPECT_EQ(overlay.GetPageHTML(), "");
    for (int i = 0; i < 500 && !std::filesystem::exists(record + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream received(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(received), {}), "https://example.com/page?a=1");

    overlay.Close();
    EXPECT_FALSE(overlay.IsShown());
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(engine.Take(), Events{"SetPlayerPaused false"});
}

TEST(WebViewController, AFailedLoadShowsTheRedErrorPageWithTheTextEscaped)
{
    // No display here (DISPLAY is cleared): the opener cannot start, the load fails.
    RecordingEngine engine;
    WebViewController overlay(engine);
    ASSERT_TRUE(overlay.Load("https://example.com"));
    EXPECT_TRUE(overlay.IsShown());
    EXPECT_EQ(overlay.GetPageHTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>The page could "
              "not be opened.</font></center></html>");
    overlay.DidFailLoad("<script>alert('x')</script> & \"more\"");
    EXPECT_EQ(
        overlay.GetPageHTML(),
        "<html><center><font size=+5 color='red'>An error occurred:<br>&lt;script&gt;alert(&#39;x&#39;)&lt;/"
        "script&gt; &amp; &quot;more&quot;</font></center></html>");
}

namespace
{
// A plug-in delegate that records the messages it hears; responds names those it says it
// implements.
class HeardDelegate final : public RenderPluginDelegate
{
public:
    HeardDelegate(std::vector<std::string>& heard, const char* name, uint32_t responds)
        : m_Heard(heard), m_Name(name), m_Responds(responds)
    {
    }
    uint32_t RespondsTo() const override { return m_Responds; }
    void MainDisplayInited(VexelRenderingSurface* surface) override
    {
        RenderPluginDelegate::MainDisplayInited(surface);
        Hear("inited");
    }
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest*) override { Hear("before"); }
    void OnAfterMainDisplaySurfaceRecreate() override { Hear("after"); }
    void OnOrientationChange(int32_t orientation) override
    {
        Hear("orientation " + std::to_string(orientation));
    }
    void OnFrameResolved() override { Hear("resolved"); }
    void DidReceiveMemoryWarning() override { Hear("memory"); }
    void DidBecomeActive(const Notification& notification) override { Hear(std::string(notification.name)); }
    void WillResignActive(const Notification& notification) override { Hear(std::string(notification.name)); }
    void DidEnterBackground(const Notification& notification) override
    {
        Hear(std::string(notification.name));
    }
    void WillTerminate(const Notification& notification) override { Hear(std::string(notification.name)); }

private:
    void Hear(const std::string& what) { m_Heard.push_back(m_Name + " " + what); }

    std::vector<std::string>& m_Heard;
    std::string m_Name;
    uint32_t m_Responds;
};

// Something a plug-in could put into the array that is no render delegate.
class NotADelegate final : public LifeCycleListener
{
};

void SendEveryForwardedMessage(RenderPluginArrayDelegate& array, VexelRenderingSurface* surface)
{
    array.MainDisplayInited(surface);
    const RenderingSurfaceRequest* request = nullptr;
    array.OnBeforeMainDisplaySurfaceRecreate(request);
    array.OnAfterMainDisplaySurfaceRecreate();
    array.OnOrientationChange(3);
    array.OnFrameResolved();
    array.OnDidBecomeActive();
    array.OnWillResignActive();
    array.OnDidReceiveMemoryWarning();
    array.OnWillTerminate();
}
} // namespace

TEST(RenderPluginArrayDelegate, EachElementGetsOnlyWhatItRespondsTo)
{
    // Registering listeners lasts for the process: a child of its own.
    EXPECT_IN_CHILD({
        std::vector<std::string> heard;
        HeardDelegate everything(heard, "all",
                                 kRespondsRenderMessages | kRespondsLifeCycleMessages |
                                     kRespondsDidReceiveMemoryWarning);
        HeardDelegate partial(heard, "partial", 0);
        RenderPluginArrayDelegate array;
        array.delegateArray.assign({&partial, &everything});
        VexelRenderingSurface surface;
        SendEveryForwardedMessage(array, &surface);
        CHILD_CHECK(
            (heard == std::vector<std::string>{"partial inited", "all inited", "all before", "all after",
                                               "all orientation 3", "all resolved",
                                               "all ApplicationDidBecomeActiveNotification",
                                               "all ApplicationWillResignActiveNotification", "all memory",
                                               "all ApplicationWillTerminateNotification"}));
        CHILD_CHECK(array.mainDisplaySurface == &surface && partial.mainDisplaySurface == &surface &&
                    everything.mainDisplaySurface == &surface);
    });
}

TEST(RenderPluginArrayDelegate, AnElementThatIsNoRenderDelegateStopsAtTheFirstForwardedMessage)
{
    std::vector<std::string> heard;
    HeardDelegate first(heard, "first", kRespondsRenderMessages);
    NotADelegate stranger;
    RenderPluginArrayDelegate array;
    array.delegateArray = {&first, &stranger};
    EXPECT_DEATH(array.OnFrameResolved(), "only render delegates can be added to RenderPluginArrayDelegate");
    EXPECT_DEATH(array.OnAfterMainDisplaySurfaceRecreate(),
                 "only render delegates can be added to RenderPluginArrayDelegate");
    // Holding it is no fault until something is forwarded.
    EXPECT_TRUE(heard.empty());
}

TEST(AppController, TheRenderDelegateLearnsTheMainSurfaceAtGraphicsStartAndHearsTheLifeCycle)
{
    EXPECT_IN_CHILD({
        SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
        Shell shell;
        std::vector<std::string> heard;
        HeardDelegate renderDelegate(heard, "plugin", kRespondsDidBecomeActive | kRespondsWillResignActive);
        shell.controller.SetRenderDelegate(&renderDelegate);
        CHILD_CHECK(GetApplicationRenderDelegate() == &renderDelegate);
        shell.Start();
        CHILD_CHECK(renderDelegate.mainDisplaySurface == &shell.controller.GetMainDisplay()->GetSurface());
        // Registered at graphics start: it hears the activations after it, only those it
        // responds to; the frames' presents and the rotations it did not ask for stay away.
        CHILD_CHECK((heard == std::vector<std::string>{"plugin inited"}));
        shell.controller.WillResignActive();
        shell.controller.DidEnterBackground();
        shell.controller.DidBecomeActive();
        NotifyRenderDelegateFrameResolved();
        CHILD_CHECK((heard == std::vector<std::string>{"plugin inited",
                                                       "plugin ApplicationWillResignActiveNotification",
                                                       "plugin ApplicationDidBecomeActiveNotification"}));
        shell.controller.SetRenderDelegate(nullptr);
    });
}

TEST(AppController, ADisplayBufferChangeRebuildsTheSurfaceAtTheNextTickWithTheDepthKept)
{
    EXPECT_IN_CHILD({
        SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
        Shell shell;
        shell.engine.use24BitDepthBuffer = true;
        shell.Start();
        shell.RunPass();
        shell.engine.Take();
        const VexelRenderingSurface& surface = shell.controller.GetMainDisplay()->GetSurface();
        CHILD_CHECK(!surface.use32bitColor && surface.use24bitDepth);
        // A script sets the setting: nothing happens until the next tick (the display link
        // ticks every other refresh).
        shell.engine.use32BitDisplayBuffer = true;
        CHILD_CHECK(!surface.use32bitColor);
        shell.RunPass();
        shell.RunPass();
        const Events heard = shell.engine.Take();
        CHILD_CHECK(surface.use32bitColor && surface.use24bitDepth);
        CHILD_CHECK(heard.size() >= 2 && heard[0] == "SetRenderedSize 640x1136");
        // Unchanged settings rebuild nothing.
        shell.RunPass();
        shell.RunPass();
        const Events next = shell.engine.Take();
        CHILD_CHECK(std::find(next.begin(), next.end(), "SetRenderedSize 640x1136") == next.end());
    });
}

constexpr Screen kExternalScreen{.pixelWidth = 1920, .pixelHeight = 1080, .scale = 1.0f};

TEST(DisplayManager, ExternalScreensConnectAndDisconnectWithTheDisplayList)
{
    EXPECT_IN_CHILD({
        Shell shell;
        shell.Start();
        DisplayManager& displays = *DisplayManager::Instance();
        // Only the main screen: one handle, and presenting all but it presents nothing.
        displays.UpdateDisplayListInVexel(shell.engine);
        CHILD_CHECK(shell.engine.displayList.size() == 1);
        displays.PresentAllButMain();
        CHILD_CHECK(shell.Presents() == 0);
        shell.engine.Take();

        const Screen& external = kExternalScreen;
        displays.ScreenDidConnect(external, shell.engine);
        CHILD_CHECK((shell.engine.Take() == Events{"UpdateDisplayList 2"}));
        CHILD_CHECK(shell.engine.displayList.size() == 2 && shell.engine.displayList[1] == &external);
        DisplayConnection* connection = displays.GetDisplay(&external);
        CHILD_CHECK(connection != nullptr && displays.IsDisplayAvailable(&external));
        // Its window, view and surface wait for the first use.
        CHILD_CHECK(connection->GetWindow() == nullptr && connection->GetView() == nullptr &&
                    connection->GetContext() == nullptr);
        CHILD_CHECK(connection->GetRequestedRenderingWidth() == -1.0f &&
                    connection->GetRequestedRenderingHeight() == -1.0f);
        displays.PresentAllButMain();
        CHILD_CHECK(connection->GetPresentCount() == 1 && shell.Presents() == 0);
        // Presenting all includes the main display.
        displays.PresentAll();
        CHILD_CHECK(connection->GetPresentCount() == 2 && shell.Presents() == 1);
        // A request waits for a present that can draw: without a context it stays pending.
        connection->RequestRenderingResolution(960.0f, 540.0f);
        displays.PresentAllButMain();
        CHILD_CHECK(connection->NeedsSurfaceRecreate() &&
                    connection->GetRequestedRenderingWidth() == 960.0f &&
                    connection->GetSurfaceBuildCount() == 0);

        // A surface that never had a framebuffer leaves the cameras alone.
        displays.ScreenDidDisconnect(external, shell.engine);
        CHILD_CHECK((shell.engine.Take() == Events{"UpdateDisplayList 1"}));
        CHILD_CHECK(!displays.IsDisplayAvailable(&external) && displays.GetDisplayCount() == 1);
        // A screen never connected only refreshes the list; the main one never goes.
        displays.ScreenDidDisconnect(external, shell.engine);
        const Screen* main = &displays.GetMainDisplay().GetScreen();
        displays.ScreenDidDisconnect(*main, shell.engine);
        CHILD_CHECK((shell.engine.Take() == Events{"UpdateDisplayList 1", "UpdateDisplayList 1"}));
        CHILD_CHECK(displays.IsDisplayAvailable(main));
    });
}

constexpr Screen kRetinaExternalScreen{
    .pixelWidth = 1280, .pixelHeight = 720, .scale = 1.0f, .nativeScale = 2.0f};

TEST(DisplayManager, AnExternalDisplayIsMadeReadyAtFirstUseAndTakesARequestedSizeAfterItsNextPresent)
{
    EXPECT_IN_CHILD({
        SetOSVersionFlags(ComputeOSVersionFlags("8.0"));
        Shell shell;
        shell.Start();
        DisplayManager& displays = *DisplayManager::Instance();
        DisplayConnection& main = displays.GetMainDisplay();
        main.CreateContext(nullptr);
        CHILD_CHECK(main.GetContext() != nullptr);
        SetSurfaceGLFeatures(DetectSurfaceGLFeatures(main.GetContext()->GetClientVersion()));
        SetGfxDevice(main.GetContext()->GetClientVersion() == 3 ? CreateGfxDeviceGLES30()
                                                                : CreateGfxDeviceGLES20());

        displays.ScreenDidConnect(kRetinaExternalScreen, shell.engine);
        DisplayConnection& external = *displays.GetDisplay(&kRetinaExternalScreen);
        shell.engine.use24BitDepthBuffer = true;
        displays.EnsureDisplayReady(external, shell.engine);
        // System 8: the native scale, so the drawable is twice the screen's points.
        const VexelRenderingSurface& surface = external.GetSurface();
        CHILD_CHECK(external.HasView() && external.GetWindow() != nullptr && external.GetWindow()->visible);
        CHILD_CHECK(external.GetViewContentScale() == 2.0f);
        CHILD_CHECK(surface.systemFB != 0 && surface.systemW == 2560 && surface.systemH == 1440);
        CHILD_CHECK(surface.targetW == 2560 && surface.use24bitDepth && !surface.use32bitColor);
        CHILD_CHECK(external.GetContext() != main.GetContext() && main.GetContext()->IsCurrent());
        // A second use builds nothing more.
        displays.EnsureDisplayReady(external, shell.engine);
        CHILD_CHECK(external.GetSurfaceBuildCount() == 1);

        external.RequestRenderingResolution(640.0f, 360.0f);
        CHILD_CHECK(surface.targetW == 2560 && external.GetRequestedRenderingWidth() == 640.0f);
        displays.PresentAllButMain();
        CHILD_CHECK(!external.NeedsSurfaceRecreate() && external.GetSurfaceBuildCount() == 2);
        CHILD_CHECK(surface.targetW == 640 && surface.targetH == 360 && surface.use24bitDepth);
        CHILD_CHECK(external.GetRequestedRenderingWidth() == static_cast<float>(surface.targetW) &&
                    external.GetRequestedRenderingHeight() == static_cast<float>(surface.targetH));

        // The script class's backends reach it by its handle; an unknown handle answers false.
        int32_t width = 0;
        int32_t height = 0;
        CHILD_CHECK(GetDisplaySystemSize(&kRetinaExternalScreen, width, height, shell.engine) &&
                    width == 2560 && height == 1440);
        RenderSurfaceHandle color = nullptr;
        CHILD_CHECK(GetDisplayRenderingBuffers(&kRetinaExternalScreen, &color, nullptr, shell.engine) &&
                    color == surface.vexelColorBuffer && color != nullptr);
        CHILD_CHECK(SetDisplayRenderingResolution(&kRetinaExternalScreen, 320, 180, shell.engine) &&
                    external.NeedsSurfaceRecreate());
        displays.PresentAllButMain();
        CHILD_CHECK(surface.targetW == 320 && surface.targetH == 180);
        CHILD_CHECK(!GetDisplaySystemSize(&kExternalScreen, width, height, shell.engine) &&
                    !GetDisplayRenderingBuffers(nullptr, &color, nullptr, shell.engine) &&
                    !SetDisplayRenderingResolution(&kExternalScreen, 1, 1, shell.engine));
        // The display script class reaches the same backends through the controller's hooks.
        const DisplayScriptHooks& scripts = HookSlot<DisplayScriptHooks>::Get();
        CHILD_CHECK(scripts.getSystemSize != nullptr &&
                    scripts.getSystemSize(&kRetinaExternalScreen, width, height) && width == 2560 &&
                    height == 1440);
        CHILD_CHECK(scripts.getRenderingBuffers(&kRetinaExternalScreen, nullptr, &color) &&
                    color == surface.vexelDepthBuffer);
        CHILD_CHECK(scripts.setRenderingResolution(&kRetinaExternalScreen, 160, 90) &&
                    external.NeedsSurfaceRecreate());
        displays.PresentAllButMain();
        CHILD_CHECK(surface.targetW == 160 && surface.targetH == 90);
        CHILD_CHECK(!scripts.getSystemSize(&kExternalScreen, width, height));

        // Its surface had a framebuffer: the cameras on it are detached before it goes.
        displays.ScreenDidDisconnect(kRetinaExternalScreen, shell.engine);
        const Events heard = shell.engine.Take();
        CHILD_CHECK(std::find(heard.begin(), heard.end(), "DetachCamerasFromSurface color depth") !=
                    heard.end());
        CHILD_CHECK(heard.back() == "UpdateDisplayList 1");
    });
}
