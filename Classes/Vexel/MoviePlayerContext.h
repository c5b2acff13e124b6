#pragma once

// Full-screen movies over the game: StartFullScreenMovie resolves the file or URL, pauses the
// engine and schedules the start for the next run-loop pass, so the calling frame completes
// first; one MoviePlayerContext runs the playback and at most one plays at a time. The
// platform's movie player is behind MoviePlayerView, made by the installed factory; without
// one (there is no video decoding here) the start finishes at once and the engine resumes.
// With a player the engine resumes when its view has gone (VexelVideoViewController). Main
// thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "Classes/Host/HostTouch.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Scripting/CoreBindings/HandheldPlayerHooks.h"

class AppController;
class MoviePlayerContext;
class RunLoop;
class VexelVideoViewController;

// The platform's movie player with its view controller.
class MoviePlayerView
{
public:
    virtual ~MoviePlayerView() = default;

    virtual void SetBackgroundColor(float r, float g, float b, float a) = 0;
    // Control styles: 0 none, 1 embedded, 2 full-screen. Scaling modes: 0 none, 1 aspect fit,
    // 2 aspect fill, 3 fill.
    virtual void SetControlStyle(int32_t style) = 0;
    virtual void SetScalingMode(int32_t mode) = 0;
    // The player tells the context that playback ended or full screen was left.
    virtual void SetPlaybackDidFinish(std::function<void()> onFinish) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    // Shows the controller over the root controller; it calls viewDidDisappear once its view
    // has gone after Dismiss.
    virtual void Present(std::function<void()> viewDidDisappear) = 0;
    virtual void Dismiss() = 0;
};

// Makes the player of a URL ("file://" and an absolute path for files); null when none can be
// made.
using MoviePlayerFactory = std::function<std::unique_ptr<MoviePlayerView>(const core::string& url)>;
// Replaces the factory (an empty one: the default, which makes none); returns the previous.
MoviePlayerFactory SetMoviePlayerFactory(MoviePlayerFactory factory);

// The URL of a movie text: unchanged when it contains "://"; else a file URL below the bundle:
// a path with a leading '/' from the bundle's root, any other from its "Data/Raw" folder (the
// streaming assets). "." and ".." are resolved first; "" for an empty text or a path that
// leaves the bundle.
core::string ResolveMovieURL(core::string_view text, core::string_view bundlePath);

// Engine control modes 0-3 to the platform's control style (2, 1, 0, 0); -1 outside.
int32_t MovieControlStyleForMode(int32_t controlMode);

// Plays the movie; false, with nothing paused, when one plays already, the text is empty,
// the path leaves the bundle or a mode lies outside 0-3 (each but the first logged). The
// bundle path is the application bundle's root.
bool StartFullScreenMovie(core::string_view text, MovieColorBytes background, int32_t controlMode,
                          int32_t scalingMode, AppController& controller, RunLoop& loop,
                          core::string_view bundlePath);
// Stops the movie that plays, when there is one.
void StopFullScreenMovie();
// Stops it and lets its context go: the application controller's end.
void ReleaseFullScreenMovie();

// The transparent touch catcher of a movie any touch cancels: the first ended touch removes
// it and stops its movie.
class CancelMovieView
{
public:
    CancelMovieView(MoviePlayerContext& context, double movieStartTime)
        : m_Context(context), m_MovieStartTime(movieStartTime)
    {
    }
    double GetMovieStartTime() const { return m_MovieStartTime; }
    void TouchesEnded();

private:
    MoviePlayerContext& m_Context;
    double m_MovieStartTime;
};

class MoviePlayerContext
{
public:
    // Pauses the engine and schedules the start with the URL.
    MoviePlayerContext(const core::string& url, const float backgroundColor[4], int32_t controlStyle,
                       int32_t scalingMode, bool cancelOnTouch, AppController& controller, RunLoop& loop);
    ~MoviePlayerContext();
    MoviePlayerContext(const MoviePlayerContext&) = delete;
    MoviePlayerContext& operator=(const MoviePlayerContext&) = delete;

    static bool IsPlaying();
    // Null when no movie plays.
    static MoviePlayerContext* CurrentPlayingContext();

    void Stop() { Finish(); }
    void Finish();
    // Keeps the movie playing when the audio route changes (for example headphones going).
    void AudioRouteChanged();

    // The touches of the game view while a movie plays; true when the touch catcher took them.
    bool OfferTouches(std::span<const HostTouch> touches);
    const CancelMovieView* GetCancelView() const { return m_CancelView.get(); }
    bool HasPlayer() const { return m_Player != nullptr; }

private:
    void ActuallyStartTheMovie(const core::string& url);
    void PlaybackDidFinish();

    AppController& m_AppController;
    std::unique_ptr<MoviePlayerView> m_Player;
    std::unique_ptr<VexelVideoViewController> m_MovieController;
    std::unique_ptr<CancelMovieView> m_CancelView;
    int32_t m_MovieControlMode;
    float m_BackgroundColor[4];
    int32_t m_ScalingMode;
    bool m_CancelOnTouch;
    // Whether a player was presented: its view's disappearance resumes the engine.
    bool m_Presented = false;
    bool m_Finished = false;
    // Cleared when the context goes, so a start still scheduled does nothing.
    std::shared_ptr<bool> m_Alive;
};
