/*
 * Keeps the state of a player whose video never loads: LoadVideo reports an error and returns
 * false, and no method here sets the ready flag. Play, Pause and Resume therefore change nothing,
 * while seeking still stores its timestamps.
 */
#include "Classes/Vexel/VideoPlayer.h"

#include "Runtime/Core/Logging/LogAssert.h"

// The comparison is case-sensitive, and a bare path without the scheme is refused.
bool VideoPlayer::CanPlayToTexture(core::string_view url)
{
    return url.starts_with("file://");
}

bool VideoPlayer::LoadVideo(core::string_view url)
{
    if (url.empty())
    {
        ReportErrorWithString("no url", "loadVideo");
        return false;
    }
    // No media framework here: the asset for the URL cannot be made.
    ReportErrorWithString("video decoding is not available on this platform", "loadVideo");
    return false;
}

bool VideoPlayer::Play(VideoPlayerView* view)
{
    if (!m_PlayerReady)
        return false;
    if (view != nullptr)
        view->player = this;
    m_CurFrameTimestamp = m_LastFrameTimestamp = MediaTime{};
    m_Rate = 1.0f;
    return true;
}

void VideoPlayer::Pause()
{
    if (m_PlayerReady && m_Rate != 0.0f)
        m_Rate = 0.0f;
}

void VideoPlayer::Resume()
{
    if (m_PlayerReady && m_Rate == 0.0f)
        m_Rate = 1.0f;
}

void VideoPlayer::SeekTo(float seconds)
{
    // With timescale 1 the value counts whole seconds: 2.9 is stored as 2.
    SeekToTimestamp(MediaTime{static_cast<int64_t>(seconds), 1, 1, 0});
}

void VideoPlayer::SeekToTimestamp(const MediaTime& time)
{
    m_CurFrameTimestamp = m_LastFrameTimestamp = time;
}

bool VideoPlayer::SetAudioVolume(float)
{
    return m_PlayerReady;
}

// Returns to the initial state but keeps the delegate for a later load.
void VideoPlayer::UnloadPlayer()
{
    m_VideoWidth = m_VideoHeight = 0.0f;
    m_Duration = m_CurTime = m_CurFrameTimestamp = m_LastFrameTimestamp = MediaTime{};
    m_PlayerReady = m_AssetReady = m_ItemReady = false;
    m_Rate = 0.0f;
}

double VideoPlayer::DurationSeconds() const
{
    // Needs the valid bit and a nonzero divisor: value 45 with timescale 30 gives 1.5.
    if ((m_Duration.flags & 1u) == 0 || m_Duration.timescale == 0)
        return 0.0;
    return static_cast<double>(m_Duration.value) / m_Duration.timescale;
}

void VideoPlayer::ReportErrorWithString(core::string_view text, core::string_view category)
{
    // The views need not end in a null character, which %s requires, hence the copies.
    LogPrintf("[%s]Error: %s\n", core::string(category).c_str(), core::string(text).c_str());
}
