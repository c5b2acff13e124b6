// The video player without video decoding: loading fails with a console error and the player
// stays not ready, so nothing plays, no texture appears and the delegate hears nothing.

#include <gtest/gtest.h>

#include "Classes/Vexel/VideoPlayer.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
// Both callbacks add to one counter, so a final count of zero shows that neither was called.
struct CountingDelegate final : VideoPlayerDelegate
{
    void OnPlayerReady() override { ++calls; }
    void OnPlayerDidFinishPlayingVideo() override { ++calls; }
    int calls = 0;
};
} // namespace

TEST(VideoPlayer, OnlyFileURLsCanPlayToATexture)
{
    const struct
    {
        // The address must begin with the file scheme in lower case: a bare path, an empty string
        // and the upper-case scheme are refused. No file needs to exist, as only the text is
        // examined.
        const char* url;
        bool texture;
    } cases[] = {{"file:///bundle/Data/Raw/a.mp4", true},
                 {"http://127.0.0.1/a.mp4", false},
                 {"/bundle/a.mp4", false},
                 {"", false},
                 {"FILE:///a.mp4", false}};
    for (const auto& c : cases)
        EXPECT_EQ(VideoPlayer::CanPlayToTexture(c.url), c.texture) << c.url;
}

TEST(VideoPlayer, LoadingFailsCleanlyAndTheUnreadyPlayerRefusesEverything)
{
    for (const char* url : {"file:///bundle/Data/Raw/a.mp4", "http://127.0.0.1/a.mp4", ""})
    {
        SCOPED_TRACE(url);
        VideoPlayer player;
        CountingDelegate delegate;
        player.SetDelegate(&delegate);
        LogCapture log;
        EXPECT_FALSE(player.LoadVideo(url));
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message free.
        EXPECT_EQ(log.Console().rfind("[loadVideo]Error: ", 0), 0u) << log.Console();
        EXPECT_FALSE(player.ReadyToPlay());
        VideoPlayerView view;
        EXPECT_FALSE(player.PlayToView(view));
        // A refused PlayToView must leave the view without a player, or the view would point to
        // one that shows nothing.
        EXPECT_EQ(view.player, nullptr);
        EXPECT_FALSE(player.PlayToTexture());
        player.Resume();
        EXPECT_FALSE(player.IsPlaying());
        EXPECT_FALSE(player.SetAudioVolume(0.5f));
        EXPECT_EQ(player.CurFrameTexture(), 0u);
        EXPECT_EQ(player.DurationSeconds(), 0.0);
        // These calls return nothing to check; the test is that they can be made without a loaded
        // video, and that unloading one never loaded works.
        player.SeekTo(3.0f);
        player.Rewind();
        player.UnloadPlayer();
        EXPECT_EQ(player.VideoWidth(), 0.0f);
        // Checked last, so that it covers every call above, including the failed load and the
        // unload.
        EXPECT_EQ(delegate.calls, 0);
    }
}
