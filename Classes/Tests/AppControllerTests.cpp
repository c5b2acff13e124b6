// The application controller over a recording engine fake on the headless host's run loop
// (without a context, but for the case that shows inactive ticks leave one alone): launch,
// the deferred graphics start, pause and resume, termination, the display link's intervals,
// rotation and the main display. Each case runs in a child process (EXPECT_IN_CHILD).

#include "Classes/Tests/AppControllerTestSupport.h"

namespace
{
// The fake's graphics start calls the shell's graphicsInitialized hook between "device" and
// "callbackGfxInited", so the first SetRenderedSize in that gap is the shell building its surface
// from inside the engine's start. The second belongs to the game view's explicit frame.
// DidBecomeActive itself only logs; the deferred start needs a run loop pass.
TEST(AppController, LaunchStartsTheEngineWithoutGraphicsAndTheFirstActivationStartsTheRestOnePassLater)
{
    // Take empties the list, so each comparison sees just the calls made since the one before it,
    // and a check for an empty list proves that a step did nothing. The later passes show the
    // interval of 2: the second pass runs a frame, the third none, the fourth the next.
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

// The rectangle is in pixels at scale 2: 528 pixels are 264 points, of which the keys take 216 and
// the toolbar the other 48, and 1136 - 528 gives the top edge at 608.
TEST(AppController, TheKeyboardComesUpOverTheGameViewTakesTheHostsKeysAndALevelLoadHidesIt)
{
    // While the keyboard is up, typed text and keys must not reach the engine, which the empty
    // list after "b" and "return" proves. The typed "b" joins the initial "a", and return finishes
    // the input without cancelling it. The second show is ended by the shell callback instead,
    // which must leave the keyboard done, inactive and without an area.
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

// Builds one touch in the view's points, not in pixels, which is the unit the banner's frame uses
// as well. The id stands for the finger, so a test that repeats an id continues or restarts that
// finger's press.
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
        // The steps below share this one shell and build on each other: the count of active
        // touches carries on from step to step, so moving or dropping one changes the numbers
        // expected after it.
        Shell shell;
        shell.Start();
        // The fake engine only records the name InitTouchSlots during its graphics start, so the
        // real slots have to be set up here before the game's touches can be counted.
        InitTouchSlots();
        // The 320 x 568 game view; the banner at the bottom centre.
        installAdMobIOS_("unit", 1);
        AdViewController* banner = AdViewController::Existing();
        CHILD_CHECK(banner != nullptr);
        // The banner is 50 points high and as wide as the view: its top edge is 568 - 50 = 518, so
        // a touch at y 530 lies on it and one at y 517 does not.
        const Rectf frame = banner->GetBanner().placement.frame;
        CHILD_CHECK(frame.x == 0.0f && frame.y == 518.0f && frame.width == 320.0f);

        using Phase = HostTouch::Phase;
        // A touch belongs to whoever was under it when it began. Finger 1 starts on the banner, so
        // neither its move to y 100 nor its end changes the game's count. Finger 2 starts outside
        // and counts as 1. Once finger 1 has ended, its id is free again, and its new press at
        // (10, 10) brings the count to 2.
        const struct
        {
            HostTouch touch;
            // The game's total after the step, including touches from earlier steps that are still
            // down, not the change made by this step.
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
            // Touches are handed over one at a time, so the count can be checked after each and a
            // wrong owner shows at the step that caused it.
            shell.controller.TouchesChanged(std::span<const HostTouch>(&step.touch, 1));
            CHILD_CHECK(GetActiveTouchCount() == step.activeAfter);
        }
        // A hidden banner lets touches through; one that shows again takes them.
        hideAdIOS_();
        // Point (100, 540) lies inside the banner's frame, so only its being hidden lets this
        // touch through and raises the count from 2 to 3.
        const HostTouch onHidden = AtPoint(3, Phase::kBegan, 100, 540);
        shell.controller.TouchesChanged(std::span<const HostTouch>(&onHidden, 1));
        CHILD_CHECK(GetActiveTouchCount() == 3);
        showAdIOS_();
        // The same point with a new id: the count stays at 3, because the banner is visible again
        // and keeps the touch for itself.
        const HostTouch onShown = AtPoint(4, Phase::kBegan, 100, 540);
        shell.controller.TouchesChanged(std::span<const HostTouch>(&onShown, 1));
        CHILD_CHECK(GetActiveTouchCount() == 3);

        // The failure's retry asks again once 30 s have passed on the host's clock.
        refreshAdIOS_();
        // The failure is reported by hand, as no real ad service answers here. It must not send a
        // new request at once but leave a retry pending on the run loop.
        banner->DidFailToReceiveAd("no fill");
        RunLoop& loop = shell.host.GetRunLoop();
        // Read after the failure was reported, so the deadline computed from it cannot lie before
        // the retry timer's own.
        const double failedAt = loop.GetClock().Now();
        // The clock is virtual and moves on as passes run, so the wait costs no real time. The
        // loop has to run passes; without them the time would stand still and the condition would
        // hold forever.
        while (loop.GetClock().Now() < failedAt + AdViewController::kRetrySeconds)
        {
            // Checked before each pass while the time is still short of the deadline, so a retry
            // sent too early is caught at the pass after it.
            CHILD_CHECK(banner->GetBanner().requests.size() == 1);
            shell.RunPass();
        }
        // One more pass beyond the deadline gives a timer that has just fallen due its turn to
        // run.
        shell.RunPass();
        CHILD_CHECK(banner->GetBanner().requests.size() == 2 && !banner->IsRetryPending());
        // The retry is a single shot: once it has asked again, no timer stays behind on the loop.
        CHILD_CHECK(loop.GetPendingTimerCount() == 0);

        // A turn to landscape lays the banner out in the turned game view.
        shell.engine.requestedOrientation = 3;
        // The requested orientation is looked at on a display-link tick, and at the default
        // interval of 2 a tick comes with every second pass, so two passes contain exactly one.
        shell.RunPass();
        shell.RunPass();
        // The turned view is 568 x 320 points. The banner keeps its 320 x 50 size, so it is
        // centred at (568 - 320) / 2 = 124 and its top edge is 320 - 50 = 270.
        const Rectf turned = banner->GetBanner().placement.frame;
        CHILD_CHECK(turned.x == 124.0f && turned.y == 270.0f);

        // Released with a retry pending: the timer goes at once and the touches reach the game.
        banner->DidFailToReceiveAd("no fill");
        // Confirms that a retry really is pending; otherwise the check after the release would
        // pass without having shown anything.
        CHILD_CHECK(loop.GetPendingTimerCount() == 1);
        releaseAdMobIOS_();
        CHILD_CHECK(loop.GetPendingTimerCount() == 0);
        // In the turned view the banner covered x 124 to 444 and y 270 to 320, so (300, 300) was
        // on it. After the release the touch goes to the game and the count rises from 3 to 4.
        const HostTouch afterRelease = AtPoint(5, Phase::kBegan, 300, 300);
        shell.controller.TouchesChanged(std::span<const HostTouch>(&afterRelease, 1));
        CHILD_CHECK(GetActiveTouchCount() == 4);
    }
}

TEST(AppController, TheAdBannerSitsInTheGameViewTakesTheTouchesOnItAndRetriesOnTheHostsClock)
{
    // The checks live in a function because the preprocessor splits macro arguments at commas that
    // are not inside parentheses, and braces do not protect them: the step table above could not
    // be written as the macro's one argument. Event lists in the other tests are wrapped in
    // parentheses for the same reason.
    EXPECT_IN_CHILD(CheckTheAdBannerInTheGameView());
}

// The player is paused first, then a full-screen movie is stopped, and only then do the last frame
// and one ordinary frame run, so both frames see a player that is already paused.
TEST(AppController, ResignPausesWithOneLastFrameAndInactiveTicksDoNothing)
{
    // Six passes would hold three ticks at the interval of 2, so an empty list and an unchanged
    // present count show that ticks are skipped and not just late. Resuming is tied to an earlier
    // resign: the second activation logs its line but sends no SetPlayerPaused. Of the later
    // events only the termination reaches the engine, and its log line comes before the shutdown.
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
    // The context is made after the resign, so no active frame ever uses it. The display is read
    // as an argument of the call that releases the context, because eglGetCurrentDisplay has a
    // display to give only while a context is current. The passes then cover several ticks, none
    // of which may bind the context again.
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

// Before the engine is started there is no player to pause and no frame to draw, so only the log
// line appears. The flag must not block the later start: the next activation clears it, and one
// pass later the engine runs.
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

// These are plain functions that need no shell, so the checks run in the test process itself. That
// is why the target frame rate, which is shared by the whole process, has to be put back in
// between.
TEST(AppController, DisplayLinkIntervalsFollowTheTargetFrameRate)
{
    // The interval is 60 divided by the rate, rounded down: 45 gives 1, 25 gives 2 and 20 gives 3.
    // The rate first goes through DisplayLinkFrameRate, which turns 0 and -1 into the default of
    // 30, hence 2, and limits 120 to 60, hence 1.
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
    // A change takes the rate as it comes, without the default or the limit: 0 and -5 give 1 here,
    // not the 2 of the default rate. For 61 the division gives 0, which is raised to 1, so the
    // interval never falls below one refresh.
    const struct
    {
        int32_t rate;
        int32_t interval;
    } kOnChange[] = {{0, 1}, {-5, 1}, {30, 2}, {20, 3}, {60, 1}, {61, 1}};
    for (const auto& c : kOnChange)
        EXPECT_EQ(DisplayLinkIntervalForFrameRateChange(c.rate), c.interval) << c.rate;
}

// The rate set before the link exists is not lost: it is read when the link is made, so the
// interval starts at 1. Later changes apply at once, without a pass. A target of 0 gives 1 on an
// existing link, while a link created with that target would get 2.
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

// A display is known to the engine by the address of its Screen, so the list is compared with the
// address of kScreen and not with its values. With a single display, PresentAllButMain has nothing
// to present and the count stays at 0.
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
    // The fake engine makes no screen manager, so the test creates one before the first request
    // and destroys it at the end. The log capture starts after the launch and so holds just the
    // request's line. The unknown handle is a copy of kScreen with equal values but another
    // address, which shows that displays are found by address. Its refused 1 x 1 request must
    // leave the pending 320 in place.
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

// Two numberings meet here. The answer has bit 1 << orientation, so orientation 3 gives 8. The
// engine's allowed set has bit 1 << (orientation - 1), so 1 | 4 means orientations 1 and 3 and
// becomes 2 | 8. Request 5 means automatic rotation and is the one case here that autorotates.
TEST(AppController, TheRootControllerAnswersFromTheRequestedOrientation)
{
    // No launch is needed, as the answers are worked out from the engine's values at each call. A
    // request of 0 answers like portrait, with 2. The final request for 2 is accepted although the
    // allowed set is still 1 | 4: a fixed request is not filtered by that set. Orientation 7 lies
    // outside the known values and is refused.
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

// A turn between portrait and landscape swaps 640 x 1136 for 1136 x 640 and costs one surface
// rebuild. The will-rotate notification comes before the new size, the did-rotate one after the
// rotation's frames, and the tick then still runs its own input and frame.
TEST(AppController, ARequestedOrientationSwapsTheDrawableAndRebuildsTheSurfaceOnce)
{
    // The observer is registered after the start, so it hears this rotation alone. It is declared
    // after the shell and so destroyed before it, which matters because its callbacks hold a
    // reference to the shell's engine. Each pair of passes holds one tick. Of the three recorded
    // frames, the first comes from the rebuild and is the one that does not present.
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
    // Keeps a reference only, so the engine must outlive the delegate; the test declares the
    // delegate after the shell for that.
    explicit RecordingRenderDelegate(RecordingEngine& engine) : m_Engine(engine) {}
    // Called before the surface is rebuilt, so the request carries the size to come: 1136x640 for
    // a turn to landscape. The size is turned into text during the call and the pointer is not
    // kept.
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest* request) override
    {
        // The temporary string behind c_str lives until the end of this statement, which is long
        // enough because the engine's list stores a copy of the text.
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

// Writing the delegate's calls into the engine's own list is what makes their order against the
// engine's calls testable: onBefore and onAfter enclose the new rendered size, and onAfter comes
// before the first frame on the new surface.
TEST(AppController, TheRenderDelegateHearsRotationsAndRebuilds)
{
    // With request 5 the turn comes from the device and is handled inside
    // DeviceOrientationChanged, so no pass is needed. The repeated "onOrientationChange 1" is
    // expected: once from the controller before the GPU work is finished, once from the view after
    // it. The delegate is unset at the end because it is destroyed before the shell, whose
    // controller would otherwise still point to it.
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
    // Each row is a device, the orientation it is turned to, and the splash expected afterwards.
    // The phone row allows landscape in its bundle just as the first tablet row does, so its
    // unchanged portrait image comes from the kind of device and not from a refused orientation.
    const struct
    {
        bool tablet;
        // Also decides which orientations the bundle declares besides portrait: upside down for 2,
        // both landscapes for 3.
        int32_t turnTo;
        const char* image;
        // The splash's bounds in points after the turn; 320 x 568 is the 640 x 1136 screen at
        // scale 2.
        float width, height;
    } cases[] = {
        {true, 3, "LaunchImage-700-Landscape@2x~ipad", 568.0f, 320.0f},
        {true, 2, "LaunchImage-700-Portrait@2x~ipad", 320.0f, 568.0f},
        {false, 3, "LaunchImage-700-568h@2x", 320.0f, 568.0f},
    };
    // Every row gets its own child process, since the OS version and the device description are
    // set for the whole process. Each child first tries an orientation its bundle lacks, 2 when
    // the row turns to 3 and 3 when it turns to 2, and expects image and bounds unchanged. Only
    // then comes the supported turn.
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

// The six passes show that ticks alone never turn the view under request 5. Orientation 4 needs
// bit 8, which 1 | 4 lacks, so it is refused, while 3 needs bit 4 and is accepted.
TEST(AppController, UnderAutomaticRotationOnlyTheDeviceTurnsTheView)
{
    // The refused turn is not forgotten. The device stays at orientation 4, and once bit 8 is
    // allowed, attemptRotation turns the view there without another device event. The turns happen
    // inside the calls, so the new sizes are checked without running a pass.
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

// The layout at width 100 marks the view for a rebuild. Putting the width back to 320 makes the
// sizes match again (320 points at scale 2 are 640 pixels), so a comparison of sizes alone would
// find nothing to do.
TEST(AppController, ABoundsChangeWithoutARebuildRebuildsAtTheNextCheckEvenWhenTheSizesMatch)
{
    // The first call is the control: with no change it rebuilds nothing. The mark survives the
    // size update and is cleared by the rebuild it causes, so the last call leaves the count at
    // builds + 1.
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
    // The controller is declared last because it works on the host and the engine and so has to be
    // destroyed before them. The splash chooses its image name even though no such image is found
    // here, so the name can be checked without any bundle files. One pass after the activation the
    // game view takes over, and both the splash and the indicator must be gone.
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
    // The first call comes before the launch, when there is no view to put an indicator on, and
    // must do nothing. After the start the same call works, and the indicator takes the screen's
    // scale of 2.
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
    // The callbacks hold this observer and the controller by address, so the observer must stay
    // where it is and must not outlive the controller. The controller is also used to tell who
    // sent a notification.
    explicit ForwardObserver(const AppController& controller)
    {
        // Registers one callback per name. The describe parameter is auto because every lambda
        // passed in has a type of its own; it is copied into the callback, which is needed since
        // the lambda given here is gone once the constructor returns.
        const auto add = [this, &controller](const char* name, auto describe)
        {
            tokens.push_back(NotificationCenter::Default().AddObserver(
                name,
                [this, &controller, name, describe](const Notification& notification)
                {
                    // The expected lines contain no such mark, so a notification posted with
                    // another object makes the comparison of the whole list fail.
                    const char* sender = notification.object == &controller ? "" : " (another sender)";
                    // The text is built while the notification is being delivered. That records
                    // the state at that moment, and it avoids keeping pointers that may be valid
                    // only during the call.
                    heard.push_back(std::string(name) + sender + " " + describe(notification.userInfo));
                }));
        };
        add(kVexelDidReceiveLocalNotification,
            [](const void* info)
            {
                // The user information is an untyped pointer whose real type depends on the
                // notification's name, so each description casts to the type posted under its own
                // name. The const_cast is there because the name function takes a non-const
                // object. The number after the bar is the count of notifications already handed
                // on.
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
                // Here the pointer leads to a span over the token and not to the bytes themselves,
                // so size() is the token's length in bytes.
                return std::to_string(static_cast<const std::span<const uint8_t>*>(info)->size()) +
                       " bytes | " + std::to_string(GetRemoteNotificationDeviceToken().size());
            });
        add(kVexelDidFailToRegisterForRemoteNotificationsWithError,
            [](const void* info)
            {
                // The quotes make an error text that is still empty visible in the expected line.
                return std::string(
                           VexelNSError_Description(static_cast<PlatformObject*>(const_cast<void*>(info)))) +
                       " | '" + GetRemoteNotificationRegistrationError().c_str() + "'";
            });
        add(kVexelOnOpenURL,
            [](const void* info)
            {
                // Keys and values are two parallel arrays: entry i of one belongs to entry i of
                // the other, and the order of the entries is part of what the test compares.
                const auto& dictionary = *static_cast<const PropertyListValue*>(info);
                std::string text;
                for (size_t i = 0; i < dictionary.keys.size(); ++i)
                    text += std::string(i == 0 ? "" : " ") + dictionary.keys[i].c_str() + "=" +
                            dictionary.values[i].string.c_str();
                return text;
            });
    }
    // Needed because the callbacks point to this object: a notification posted after its end would
    // otherwise write into a list that is gone.
    ~ForwardObserver()
    {
        for (int token : tokens)
            NotificationCenter::Default().RemoveObserver(token);
    }
    std::vector<int> tokens;
    // One line per notification, in the order they were posted.
    Events heard;
};

// Runs in a child process: the launch, the controller's hooks and the lists are one-way.
void CheckForwardedEvents()
{
    // Declared before the observer, so the observer is destroyed and unregistered while the
    // controller still exists.
    Shell shell;
    ForwardObserver observer(shell.controller);
    // Each object created here comes with a reference that this function owns and gives back near
    // the end.
    PlatformObject* opening = NewPlatformNotification("opening");
    PlatformObject* payload = NewPlatformNotification("payload");
    LaunchOptions options;
    options.localNotification = opening;
    options.remoteNotification = payload;
    shell.controller.DidFinishLaunching(options);
    // The launch options already put one entry in each list, which is why the lines expected
    // further down read 1 and not 0 at the time of posting.
    CHILD_CHECK(GetLocalNotificationCount() == 1 && GetRemoteNotificationCount() == 1);
    CHILD_CHECK(AreDeviceOrientationNotificationsOn());
    // The launch's notifications are kept, not posted.
    CHILD_CHECK(observer.heard.empty());

    PlatformObject* local = NewPlatformNotification("local");
    PlatformObject* remote = NewPlatformNotification("remote");
    PlatformObject* error = NewPlatformError(3010, "no network", "offline");
    shell.controller.DidReceiveLocalNotification(local);
    shell.controller.DidReceiveRemoteNotification(remote);
    // Three bytes are enough: only the length is compared, 3 posted against 0 stored so far.
    const uint8_t token[] = {0xAB, 0xCD, 0xEF};
    shell.controller.DidRegisterForRemoteNotifications(token);
    shell.controller.DidFailToRegisterForRemoteNotifications(error);
    PropertyListValue annotation;
    annotation.string = "note";
    // The three calls drop one optional argument after the other. A null annotation or source
    // application leaves its key out of the dictionary instead of adding an empty value.
    CHILD_CHECK(shell.controller.OpenURL("vexel://level/2", "com.example.mail", &annotation));
    CHILD_CHECK(shell.controller.OpenURL("vexel://level/3", "com.example.mail", nullptr));
    CHILD_CHECK(shell.controller.OpenURL("vexel://level/4", nullptr, nullptr));
    // The number after each bar shows that the event is posted before it is handed on: the lists
    // still hold the launch's single entry, the token has 0 bytes and the error text is empty.
    // Observers therefore see the old state, and swapping the two steps would give 2, 2, 3 and "no
    // network" here.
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
    // Checked after this function has released its own references, so what remains is held by the
    // lists: the launch's entry and the later one in each.
    CHILD_CHECK(GetLocalNotificationCount() == 2 && GetRemoteNotificationCount() == 2);
    // Index 0 is the launch's notification and 1 the one received later. The copy brings a
    // reference of its own, which is released again below.
    PlatformObject* kept = CopyLocalNotification(1);
    CHILD_CHECK(std::string(VexelNSNotification_Name(kept)) == "local");
    VexelNSObject_ReleaseObject(kept);
    // The token and the error text were still empty when their notifications were posted, so these
    // values arrived after the observers had run.
    CHILD_CHECK(GetRemoteNotificationDeviceToken().size() == 3);
    CHILD_CHECK(GetRemoteNotificationRegistrationError() == "no network");
}

TEST(AppController, NotificationAndURLEventsArePostedThenHandedOn)
{
    // Kept in a function for the macro's sake: the commas in the token's initialiser would split
    // its argument.
    EXPECT_IN_CHILD(CheckForwardedEvents());
}

TEST(AppController, AControllerThatGoesBeforeTheGameViewTakesTheIndicatorAlong)
{
    // The inner block ends the shell's life before the last check; the child leaves through _Exit,
    // which would not destroy anything by itself. The controller is never activated, so no game
    // view has removed the indicator. Style 0 is a valid style that shows one, unlike a negative
    // one.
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

// GoogleTest runs suites whose names end in DeathTest before the others. Each block runs in a
// process of its own that has to die, and its error output has to match the given pattern.
TEST(AppControllerDeathTest, ProgrammingErrorsStopWithTheirAssertion)
{
    // The first Initialize succeeds and the second one hits the assertion. The pattern is a
    // regular expression, so the square brackets of the message are escaped.
    EXPECT_DEATH(
        {
            HeadlessHost host(kScreen.pixelWidth, kScreen.pixelHeight);
            const Screen* screens[] = {&kScreen};
            DisplayManager::Initialize(host, screens);
            DisplayManager::Initialize(host, screens);
        },
        "\\[DisplayManager Initialize\\] called after creating handler");
    // DidFinishLaunching, which makes the window, is left out on purpose: the view exists, but
    // there is no window to put it in.
    EXPECT_DEATH(
        {
            Shell shell;
            shell.controller.InitVexelView();
            shell.controller.CreateViewHierarchy();
        },
        "_window should be inited at this point");
    // rawFrameRate goes round the limit of 60 that the engine's entry point applies. With 61 the
    // division 60 / 61 gives 0, which is below the smallest interval of 1. A rate change would
    // raise that to 1, but creating the link asserts.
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
