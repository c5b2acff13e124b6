// The web page overlay, the render plug-ins' delegate array, the render delegate and display
// buffers over the application controller's shell, and the display manager's external screens.

#include "Classes/Tests/AppControllerTestSupport.h"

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
    // One engine and one overlay serve all the cases, so a side effect of any refused text would
    // still show in the checks after the loop.
    RecordingEngine engine;
    WebViewController overlay(engine);
    for (const char* url : unparsable)
    {
        EXPECT_FALSE(IsParsableURL(url)) << url;
        EXPECT_FALSE(overlay.Load(url)) << url;
        EXPECT_FALSE(overlay.IsShown()) << url;
    }
    EXPECT_FALSE(overlay.Load(nullptr));
    // A load that is accepted shows the status bar, so its being hidden means that no refused text
    // got that far.
    EXPECT_TRUE(IsStatusBarHidden());
    EXPECT_EQ(overlay.GetPageHTML(), "");
    // Nothing reached the opener (it would have printed why it cannot open) or the engine.
    EXPECT_EQ(engine.Take(), Events{});
    // Shows that the check is not too strict: schemes may hold digits, plus, dot and hyphen after
    // the first letter, and nothing demands slashes after the colon.
    for (const char* url : {"http://example.com/a?b=1#c", "mailto:a@b.c", "https://x/%41%2f", "x-app+1.2:y"})
        EXPECT_TRUE(IsParsableURL(url)) << url;
}

// A small script named xdg-open takes the place of the desktop's opener and writes its first
// argument to a file, so the test can see exactly which URL was handed over without starting a
// browser.
TEST(WebViewController, LoadingOpensTheURLAndClosingLetsTheEngineRun)
{
    TemporaryFolder folder;
    const std::string record = folder.Path() + "/received";
    {
        std::ofstream script(folder.Path() + "/xdg-open");
        // The .done file is made after the record is written, so waiting for it avoids reading
        // half a record. The script relies on shell built-ins because PATH will hold nothing but
        // this folder.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << record << "\"\n: > \"" << record << ".done\"\n";
    }
    // Without the execute permission the opener could not be started, and the load would end in
    // the error page instead.
    std::filesystem::permissions(folder.Path() + "/xdg-open", std::filesystem::perms::owner_all);
    // Replaces the search path instead of extending it, so a real xdg-open on the machine can
    // never be picked.
    ScopedEnvironment path("PATH", folder.Path().c_str());
    // The opener needs a display to be named, or the load fails as in the next test. The script
    // never connects to it.
    ScopedEnvironment display("DISPLAY", ":99");
    RecordingEngine engine;
    WebViewController overlay(engine);
    const Rectf& view = overlay.GetWebViewFrame();
    const Rectf& button = overlay.GetCloseButtonFrame();
    // The two frames stack without a gap under a 16 point strip: the page covers 16 to 448 and the
    // button 448 to 480, both 320 wide.
    EXPECT_EQ((std::vector<float>{view.x, view.y, view.width, view.height}),
              (std::vector<float>{0, 16, 320, 432}));
    EXPECT_EQ((std::vector<float>{button.x, button.y, button.width, button.height}),
              (std::vector<float>{0, 448, 320, 32}));
    EXPECT_STREQ(WebViewController::kCloseTitle, "Close");

    ASSERT_TRUE(overlay.Load("https://example.com/page?a=1"));
    EXPECT_TRUE(overlay.IsShown());
    EXPECT_FALSE(IsStatusBarHidden());
    // An empty page text means that no error was shown; the page itself is handed to the opener,
    // not kept here.
    EXPECT_EQ(overlay.GetPageHTML(), "");
    // The opener runs on its own, so the test polls, for at most 500 times 10 ms or about five
    // seconds. If the file never comes, the comparison below fails on an empty string and the test
    // does not hang.
    for (int i = 0; i < 500 && !std::filesystem::exists(record + ".done"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream received(record);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(received), {}), "https://example.com/page?a=1");

    overlay.Close();
    EXPECT_FALSE(overlay.IsShown());
    EXPECT_TRUE(IsStatusBarHidden());
    // The only event since the start: loading told the engine nothing, and closing is what lets it
    // run again.
    EXPECT_EQ(engine.Take(), Events{"SetPlayerPaused false"});
}

TEST(WebViewController, AFailedLoadShowsTheRedErrorPageWithTheTextEscaped)
{
    // No display here (DISPLAY is cleared): the opener cannot start, the load fails.
    RecordingEngine engine;
    WebViewController overlay(engine);
    // Load still returns true, since its result tells whether the text was a URL. The failed
    // opener is reported through the page, and the overlay stays shown.
    ASSERT_TRUE(overlay.Load("https://example.com"));
    EXPECT_TRUE(overlay.IsShown());
    EXPECT_EQ(overlay.GetPageHTML(),
              "<html><center><font size=+5 color='red'>An error occurred:<br>The page could "
              "not be opened.</font></center></html>");
    // The message comes from outside the page, so its markup characters must turn into entities.
    // The ampersand must not be escaped a second time: a less-than sign has to end as &lt; and not
    // as &amp;lt;. The new message replaces the earlier page and is not added to it.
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
    // Keeps a reference to the caller's vector, which must therefore outlive the delegate. Several
    // delegates may share one vector, and the order across them is then recorded too.
    HeardDelegate(std::vector<std::string>& heard, const char* name, uint32_t responds)
        : m_Heard(heard), m_Name(name), m_Responds(responds)
    {
    }
    // Read by whoever forwards messages. The overrides below record whatever arrives without
    // looking at the flags, so a message sent against them shows up as an extra entry.
    uint32_t RespondsTo() const override { return m_Responds; }
    void MainDisplayInited(VexelRenderingSurface* surface) override
    {
        // The base class keeps the surface in mainDisplaySurface, which the tests compare; without
        // this call the field would not be set.
        RenderPluginDelegate::MainDisplayInited(surface);
        Hear("inited");
    }
    // Leaves the request alone, because SendEveryForwardedMessage passes a null one.
    void OnBeforeMainDisplaySurfaceRecreate(const RenderingSurfaceRequest*) override { Hear("before"); }
    void OnAfterMainDisplaySurfaceRecreate() override { Hear("after"); }
    void OnOrientationChange(int32_t orientation) override
    {
        Hear("orientation " + std::to_string(orientation));
    }
    void OnFrameResolved() override { Hear("resolved"); }
    void DidReceiveMemoryWarning() override { Hear("memory"); }
    // The life-cycle overrides record the notification's own name, so a message delivered to the
    // wrong override can be told from the right one only by that name.
    void DidBecomeActive(const Notification& notification) override { Hear(std::string(notification.name)); }
    void WillResignActive(const Notification& notification) override { Hear(std::string(notification.name)); }
    void DidEnterBackground(const Notification& notification) override
    {
        Hear(std::string(notification.name));
    }
    void WillTerminate(const Notification& notification) override { Hear(std::string(notification.name)); }

private:
    // An entry is the delegate's name, a space and the message, such as "all orientation 3".
    void Hear(const std::string& what) { m_Heard.push_back(m_Name + " " + what); }

    std::vector<std::string>& m_Heard;
    std::string m_Name;
    uint32_t m_Responds;
};

// Something a plug-in could put into the array that is no render delegate.
class NotADelegate final : public LifeCycleListener
{
};

// The order of the calls here is the order of the entries expected by the test that uses it. The
// array is not told of entering the background, so no such entry is expected even from a delegate
// that responds to every life-cycle message.
void SendEveryForwardedMessage(RenderPluginArrayDelegate& array, VexelRenderingSurface* surface)
{
    array.MainDisplayInited(surface);
    // A typed null, enough here because the recording delegates never read the request.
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

// The first message is the exception to the flags: partial answers 0 and still hears inited,
// because each element needs the surface whatever it responds to. It stands first in the array, so
// its entry precedes the one from everything. After that only everything is heard, once for each
// remaining message. The surface pointer must reach the array and both of its elements.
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

// The array accepts any life-cycle listener, so a wrong element is not caught when it is put in.
// The check comes when a message is forwarded, and it must stop the program there instead of
// treating the object as a render delegate.
TEST(RenderPluginArrayDelegate, AnElementThatIsNoRenderDelegateStopsAtTheFirstForwardedMessage)
{
    std::vector<std::string> heard;
    HeardDelegate first(heard, "first", kRespondsRenderMessages);
    NotADelegate stranger;
    RenderPluginArrayDelegate array;
    array.delegateArray = {&first, &stranger};
    // Each death test runs its call in a child process. Whatever first hears there before the stop
    // is recorded in the child's copy, so the vector in this process stays empty.
    EXPECT_DEATH(array.OnFrameResolved(), "only render delegates can be added to RenderPluginArrayDelegate");
    EXPECT_DEATH(array.OnAfterMainDisplaySurfaceRecreate(),
                 "only render delegates can be added to RenderPluginArrayDelegate");
    // Holding it is no fault until something is forwarded.
    EXPECT_TRUE(heard.empty());
}

// The delegate is set before Start because graphics start is when it is given the surface and
// registered for the life cycle. Its flags name two messages, so entering the background and the
// resolved frame pass without an entry. That leaves three in all: inited, will resign active and
// did become active.
TEST(AppController, TheRenderDelegateLearnsTheMainSurfaceAtGraphicsStartAndHearsTheLifeCycle)
{
    // The child process keeps the version flags and the listener registration out of other tests.
    // The delegate is unset at the end because it is declared after the shell and so destroyed
    // before it; the controller must not keep a pointer to it.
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

// The setting is only compared with the surface at a tick, so writing it changes nothing by
// itself. Two passes are run because one of them may fall on a refresh without a tick. The rebuild
// must change the colour flag and keep the 24-bit depth chosen before the start.
TEST(AppController, ADisplayBufferChangeRebuildsTheSurfaceAtTheNextTickWithTheDepthKept)
{
    // Events from the start are taken and dropped first, so heard[0] is the first thing the
    // rebuild tells the engine: the rendered size, before the frame goes on. The surface is held
    // by reference and is rebuilt in place, so the same reference shows the new flags. The last
    // check searches for the size event instead of comparing the whole list, as ordinary frames
    // record events of their own.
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

// The address of a Screen is the handle of its display, so the tests must pass this one object and
// not a copy with equal values.
constexpr Screen kExternalScreen{.pixelWidth = 1920, .pixelHeight = 1080, .scale = 1.0f};

// Connecting only adds an entry to the list; the window, view and context are left out until
// something uses the display. Presents are counted all the same: the external one goes to 1 with
// the main at 0, then PresentAll makes them 2 and 1. A requested 960x540 is remembered, but
// without a context the surface is not built and the request stays pending through the present.
TEST(DisplayManager, ExternalScreensConnectAndDisconnectWithTheDisplayList)
{
    // Taking the events empties the record, so each comparison covers just the calls since the
    // last one, and the number in the event is the length of the new list. The first disconnect
    // gives a single event, which also proves that no cameras were detached. Repeating it, or
    // disconnecting the main screen, still refreshes the list once each but removes nothing.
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

// The native scale differs from the scale so that the test can tell which one is used: 1280x720 at
// 2 gives a drawable of 2560x1440, while the plain scale would leave it at 1280x720.
constexpr Screen kRetinaExternalScreen{
    .pixelWidth = 1280, .pixelHeight = 720, .scale = 1.0f, .nativeScale = 2.0f};

// The main context, the surface features and the device must be in place before the external
// display is made ready, because its surface is built with them. EnsureDisplayReady then gives it
// a context of its own and hands the main one back as current. Calling it again is harmless: the
// build count stays at 1. A requested 640x360 leaves the 2560 wide target in place until a
// present, which rebuilds it and raises the count to 2.
TEST(DisplayManager, AnExternalDisplayIsMadeReadyAtFirstUseAndTakesARequestedSizeAfterItsNextPresent)
{
    // The system size stays 2560x1440 whatever rendering size is asked for; only the target
    // follows the requests. Either buffer pointer may be null when just one is wanted, and the
    // hook call reuses the color variable to receive the depth buffer. kExternalScreen is never
    // connected here, so it serves as the unknown handle. The final disconnect is searched for the
    // detach event, because the earlier calls recorded events too, but the list update has to come
    // last.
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
