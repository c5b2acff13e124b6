// A movie's controller and the movie player over fake player views: texts inside the bundle,
// presentation with its settings, the engine paused and resumed, refused modes and paths; ad
// views over the game view. Each case runs in a child process (EXPECT_IN_CHILD).

#include "Classes/Tests/AppControllerTestSupport.h"

namespace
{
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

} // namespace
