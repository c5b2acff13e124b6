/*
 * Runs one full-screen movie at a time over a paused engine. StartFullScreenMovie checks its
 * arguments, resolves the URL and builds the context, whose constructor pauses the engine and
 * posts ActuallyStartTheMovie to the run loop. The player's callback, a touch, StopFullScreenMovie
 * and destruction all end in Finish, which acts only once. A finished context stays in g_Owned
 * until the next start or ReleaseFullScreenMovie, so a callback can end the movie without deleting
 * the context it runs in.
 */
#include "Classes/Vexel/MoviePlayerContext.h"

#include <algorithm>

#include "Classes/Host/RunLoop.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Classes/Vexel/VexelVideoViewController.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/PlatformServices/PlatformServices.h"
#include "Runtime/Core/Utilities/Format.h"

namespace
{
// Main thread.
MoviePlayerFactory g_Factory;
// Both are set by the constructor, but Finish clears g_Current before it dismisses the player and
// g_Playing only afterwards. In between, a new start is still refused although no current context
// is reported.
bool g_Playing = false;
MoviePlayerContext* g_Current = nullptr;
// The context of the movie started last; it lives until the next start or StopFullScreenMovie.
std::unique_ptr<MoviePlayerContext> g_Owned;

// Indexed by control mode. Modes 2 and 3 share style 0; what sets mode 2 apart is the touch
// catcher.
constexpr int32_t kControlStyles[4] = {2, 1, 0, 0};
constexpr int32_t kCancelOnTouchMode = 2;

// "." and ".." of a path relative to the bundle resolved; false when it climbs out.
bool NormalizeInsideBundle(core::string_view relative, core::string& normalized)
{
    // Empty parts and "." are skipped and ".." drops the last part kept: "Data/Raw/../a.mp4" gives
    // "/Data/a.mp4", while "../a.mp4" fails because nothing is left to drop. A path that resolves
    // to the bundle's root itself fails too.
    core::vector<core::string> parts;
    size_t start = 0;
    while (start <= relative.size())
    {
        size_t end = relative.find('/', start);
        if (end == core::string_view::npos)
            end = relative.size();
        const core::string_view part = relative.substr(start, end - start);
        if (part == "..")
        {
            if (parts.empty())
                return false;
            parts.pop_back();
        }
        else if (!part.empty() && part != ".")
            parts.emplace_back(part);
        start = end + 1;
    }
    normalized.clear();
    for (const core::string& part : parts)
    {
        normalized += '/';
        normalized += part;
    }
    return !parts.empty();
}
} // namespace

MoviePlayerFactory SetMoviePlayerFactory(MoviePlayerFactory factory)
{
    // After the swap the parameter holds the former factory, which the caller can put back later.
    std::swap(g_Factory, factory);
    return factory;
}

core::string ResolveMovieURL(core::string_view text, core::string_view bundlePath)
{
    if (text.empty())
        return core::string();
    if (text.find("://") != core::string_view::npos)
        return core::string(text);
    core::string relative;
    if (text.front() == '/')
        relative = core::string(text.substr(1));
    else
        relative = core::string("Data/Raw/") + core::string(text);
    core::string normalized;
    if (!NormalizeInsideBundle(relative, normalized))
        return core::string();
    core::string root(bundlePath);
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    return "file://" + root + normalized;
}

int32_t MovieControlStyleForMode(int32_t controlMode)
{
    if (controlMode < 0 || controlMode > 3)
        return -1;
    return kControlStyles[controlMode];
}

bool StartFullScreenMovie(core::string_view text, MovieColorBytes background, int32_t controlMode,
                          int32_t scalingMode, AppController& controller, RunLoop& loop,
                          core::string_view bundlePath)
{
    if (MoviePlayerContext::IsPlaying() || text.empty())
        return false;
    const int32_t controlStyle = MovieControlStyleForMode(controlMode);
    if (controlStyle < 0 || scalingMode < 0 || scalingMode > 3)
    {
        ErrorString(Format("PlayFullScreenMovie: control mode %d or scaling mode %d is not 0-3.", controlMode,
                           scalingMode));
        return false;
    }
    const core::string url = ResolveMovieURL(text, bundlePath);
    if (url.empty())
    {
        ErrorString(Format("PlayFullScreenMovie: \"%s\" is outside the application bundle.",
                           core::string(text).c_str()));
        return false;
    }
    // The refusals all come before this point, so a rejected call leaves the keyboard, the engine
    // and the previous context as they were.
    KeyboardDelegate::HideIfExists();
    const float color[4] = {background.r / 255.0f, background.g / 255.0f, background.b / 255.0f,
                            background.a / 255.0f};
    // The previous context has finished; it goes now.
    g_Owned.reset();
    g_Owned = std::make_unique<MoviePlayerContext>(url, color, controlStyle, scalingMode,
                                                   controlMode == kCancelOnTouchMode, controller, loop);
    return true;
}

void StopFullScreenMovie()
{
    if (MoviePlayerContext* current = MoviePlayerContext::CurrentPlayingContext())
        current->Stop();
}

void ReleaseFullScreenMovie()
{
    // Stopping reaches only a movie that still plays; the reset also frees a finished context.
    StopFullScreenMovie();
    g_Owned.reset();
}

void CancelMovieView::TouchesEnded()
{
    // Stop runs Finish, which resets m_CancelView and so destroys this object. Touch no member
    // after this call.
    m_Context.Stop();
}

MoviePlayerContext::MoviePlayerContext(const core::string& url, const float backgroundColor[4],
                                       int32_t controlStyle, int32_t scalingMode, bool cancelOnTouch,
                                       AppController& controller, RunLoop& loop)
    : m_AppController(controller), m_MovieControlMode(controlStyle), m_ScalingMode(scalingMode),
      m_CancelOnTouch(cancelOnTouch), m_Alive(std::make_shared<bool>(true))
{
    g_Playing = true;
    g_Current = this;
    // Audio paused, frames held.
    m_AppController.GetEngine().SetPlayerPaused(true);
    std::copy(backgroundColor, backgroundColor + 4, m_BackgroundColor);
    // The weak pointer does not keep the flag alive: once the context is destroyed it expires, and
    // the posted call never uses the dangling this.
    std::weak_ptr<bool> alive = m_Alive;
    loop.Post(
        [this, alive, url]
        {
            if (!alive.expired())
                ActuallyStartTheMovie(url);
        });
}

MoviePlayerContext::~MoviePlayerContext()
{
    if (!m_Finished)
        Finish();
}

bool MoviePlayerContext::IsPlaying()
{
    return g_Playing;
}

MoviePlayerContext* MoviePlayerContext::CurrentPlayingContext()
{
    return g_Current;
}

void MoviePlayerContext::ActuallyStartTheMovie(const core::string& url)
{
    // A stop may come between the constructor and this pass. Finish has then already resumed the
    // engine, and no player must appear.
    if (m_Finished)
        return;
    m_MovieController =
        std::make_unique<VexelVideoViewController>(m_AppController, m_AppController.GetEngine());
    m_Player = g_Factory ? g_Factory(url) : nullptr;
    if (m_Player == nullptr)
    {
        Finish();
        return;
    }
    m_Player->SetBackgroundColor(m_BackgroundColor[0], m_BackgroundColor[1], m_BackgroundColor[2],
                                 m_BackgroundColor[3]);
    m_Player->SetControlStyle(m_MovieControlMode);
    m_Player->SetScalingMode(m_ScalingMode);
    m_Player->SetPlaybackDidFinish([this] { PlaybackDidFinish(); });
    // The controller outlives the context's dismissal until its view has gone.
    VexelVideoViewController* movieController = m_MovieController.get();
    // Set before Present, so that a Finish reached from inside it already leaves resuming the
    // engine to ViewDidDisappear.
    m_Presented = true;
    m_Player->Present([movieController] { movieController->ViewDidDisappear(); });
    if (m_CancelOnTouch)
        m_CancelView = std::make_unique<CancelMovieView>(*this, GetTimeSinceStartup());
}

void MoviePlayerContext::PlaybackDidFinish()
{
    Finish();
}

void MoviePlayerContext::AudioRouteChanged()
{
    if (m_Player != nullptr && !m_Finished)
        m_Player->Play();
}

bool MoviePlayerContext::OfferTouches(std::span<const HostTouch> touches)
{
    if (m_CancelView == nullptr)
        return false;
    // The loop must end after TouchesEnded, because that call has reset m_CancelView and a second
    // ended touch would go through a null pointer. The whole batch counts as taken even when no
    // touch in it ended.
    for (const HostTouch& touch : touches)
    {
        if (touch.phase == HostTouch::Phase::kEnded)
        {
            m_CancelView->TouchesEnded();
            break;
        }
    }
    return true;
}

void MoviePlayerContext::Finish()
{
    if (m_Finished)
        return;
    // Raised before the player is stopped, so that a finish it reports during Stop or Dismiss
    // returns at once instead of running the teardown twice.
    m_Finished = true;
    if (g_Current == this)
        g_Current = nullptr;
    m_CancelView.reset();
    // The player is dismissed but not released, since this may be running inside its own callback;
    // it goes with the context.
    if (m_Player != nullptr)
    {
        m_Player->Pause();
        m_Player->Stop();
        m_Player->Dismiss();
    }
    g_Playing = false;
    // No player appeared, so no view will go and resume the engine: resume it here.
    if (!m_Presented)
        m_AppController.GetEngine().SetPlayerPaused(false);
}
