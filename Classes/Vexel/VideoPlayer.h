#pragma once

// One video file played with the platform's media player, shown in a view or offered as a
// texture. This platform has no video decoding: no asset can be made, so loadVideo fails
// cleanly (logged, false) and the player never becomes ready; everything that needs a ready
// player answers false, 0 or nothing, and the video texture cache is unsupported. Main
// thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// Told when the player is ready and when playback reaches the end; each optional.
class VideoPlayerDelegate
{
public:
    virtual ~VideoPlayerDelegate() = default;
    virtual void OnPlayerReady() {}
    virtual void OnPlayerDidFinishPlayingVideo() {}
};

// The view a player shows in.
struct VideoPlayerView
{
    class VideoPlayer* player = nullptr;
};

// A media time: value / timescale seconds; valid when flags has bit 0.
struct MediaTime
{
    int64_t value = 0;
    int32_t timescale = 0;
    uint32_t flags = 0;
    int64_t epoch = 0;
};

class VideoPlayer
{
public:
    // Only file URLs can be decoded a second time into textures.
    static bool CanPlayToTexture(core::string_view url);

    void SetDelegate(VideoPlayerDelegate* delegate) { m_Delegate = delegate; }

    bool LoadVideo(core::string_view url);
    bool PlayToView(VideoPlayerView& view) { return Play(&view); }
    bool PlayToTexture() { return Play(nullptr); }
    bool IsPlaying() const { return m_PlayerReady && m_Rate != 0.0f; }
    void Pause();
    void Resume();
    void Rewind() { SeekToTimestamp(MediaTime{0, 1, 1, 0}); }
    void SeekTo(float seconds);
    void SeekToTimestamp(const MediaTime& time);
    // The GL texture of the current frame; 0 without a reader (always here).
    uint32_t CurFrameTexture() const { return 0; }
    bool SetAudioVolume(float volume);
    void UnloadPlayer();

    bool ReadyToPlay() const { return m_PlayerReady; }
    float VideoWidth() const { return m_VideoWidth; }
    float VideoHeight() const { return m_VideoHeight; }
    const MediaTime& Duration() const { return m_Duration; }
    double DurationSeconds() const;

    // "[category]Error: text\n" on the console.
    static void ReportErrorWithString(core::string_view text, core::string_view category);

private:
    bool Play(VideoPlayerView* view);

    VideoPlayerDelegate* m_Delegate = nullptr;
    MediaTime m_Duration, m_CurTime, m_CurFrameTimestamp, m_LastFrameTimestamp;
    float m_VideoWidth = 0.0f, m_VideoHeight = 0.0f;
    float m_Rate = 0.0f;
    bool m_PlayerReady = false, m_AssetReady = false, m_ItemReady = false;
};
