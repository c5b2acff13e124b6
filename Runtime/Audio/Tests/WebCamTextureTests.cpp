// The camera texture over the fake capture back-end on the recording null device: the
// device list and its errors, the capture size and frame-rate choices, the frames' copy and
// delivery threads, resizing on a frame of another size, the rotation, the readable switch,
// and Stop while frames arrive from another thread.

#include <gtest/gtest.h>


#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Audio/Testing/VideoTestSupport.h"
#include "Runtime/Audio/WebCamTexture.h"
#include "Runtime/Core/Interfaces/IAudio.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Platform/Testing/FakeVideoCapture.h"

namespace webcam_texture_tests
{
// The adjacent literals join into the same text that FindDeviceIndex logs, although it is split at
// another place there. A change of wording has to be made in both.
constexpr const char* kNoWebcams =
    "No available webcams are found. Either there is no webcam connected, or they are "
    "all in use by other applications (like Skype).";

// The program's start-up is VideoTextureTests.cpp's.

class WebCamTextureTest : public VideoDeviceTest
{
protected:
    void SetUp() override
    {
        VideoDeviceTest::SetUp();
        // Index 0 is the back camera, which is what an empty device name selects; index 1 faces
        // front.
        capture.backend.cameras = {FakeCamera::Named("Back"), FakeCamera::Named("Front", true)};
    }
    void TearDown() override
    {
        // Textures go first, while the fake back-end their controllers use still exists. The
        // upload-cache switch and the orientation are global, so they are put back for the tests
        // that follow.
        for (WebCamTexture* texture : m_Textures)
            DeleteObject(texture);
        VideoDeviceTest::TearDown();
        SetVideoUploadCacheSupported(true);
        GetScreenManager()->SetScreenOrientation(1);
    }

    // The fixture owns the texture until Destroy or TearDown. Nothing is opened here: the
    // requested values are read when Play creates the capture, so a test can still change the
    // cameras afterwards.
    WebCamTexture& NewTexture(const char* deviceName = "", int32_t width = 0, float fps = 0.0f)
    {
        auto* texture = static_cast<WebCamTexture*>(
            CreateObjectOfClass(ClassID::WebCamTexture, 0, kMemWebCam, kCreateObjectDefault));
        texture->Reset();
        texture->SetDeviceName(deviceName);
        texture->SetRequestedWidth(width);
        texture->SetRequestedFPS(fps);
        m_Textures.push_back(texture);
        return *texture;
    }
    void Destroy(WebCamTexture& texture)
    {
        // Taken off the list before deletion so that TearDown does not delete it twice. The
        // texture must come from NewTexture, since erasing the end iterator is undefined.
        m_Textures.erase(std::find(m_Textures.begin(), m_Textures.end(), &texture));
        DeleteObject(&texture);
    }

    // A frame pushed, taken off the camera queue, and taken by the texture's update.
    void Deliver(WebCamTexture& texture, int32_t width, int32_t height, size_t rowBytes = 0)
    {
        ASSERT_TRUE(capture.backend.PushFrame(width, height, rowBytes));
        // Without this wait the update could run before the queue has handled the frame, find
        // nothing new and leave the texture as it was.
        texture.WaitForDeliveredFrames();
        GetIAudio()->UpdateVideoTextures();
    }

    // Pixel (x, y) of the buffer's rows (row 0 first).
    static uint32_t BufferPixel(const WebCamTexture& texture, int32_t x, int32_t y)
    {
        // Rows are the padded width apart, not the data width: pixel (2, 1) of a 3-wide picture
        // padded to 4 is at index 6.
        return texture.GetImageBuffer()[size_t(y) * size_t(texture.GetPaddedWidth()) + size_t(x)];
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlives the
    // textures that use it.
    ScopedFakeVideoCapture capture;

private:
    std::vector<WebCamTexture*> m_Textures;
};

TEST_F(WebCamTextureTest, DevicesAreListedWithUniqueNamesAndFacing)
{
    capture.backend.cameras = {FakeCamera::Named("Cam"), FakeCamera::Named("Cam", true),
                               FakeCamera::Named("Cam")};
    // The second "Cam" is taken and becomes "Cam 1". The third finds "Cam" and then "Cam 1" taken,
    // and the next number is added to the name already extended, which gives "Cam 1 2".
    const std::vector<WebCamDeviceRecord> devices = WebCamTexture::EnumerateDevices();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_EQ(devices[0].name, "Cam");
    EXPECT_EQ(devices[1].name, "Cam 1");
    EXPECT_EQ(devices[2].name, "Cam 1 2");
    EXPECT_EQ(devices[0].flags, 0);
    EXPECT_EQ(devices[1].flags, 1);
    // Lookup goes by the unique name, so cameras that report the same name can still be told
    // apart.
    EXPECT_EQ(WebCamTexture::FindDeviceIndex("Cam 1 2"), 2);
    EXPECT_EQ(WebCamTexture::FindDeviceIndex(""), 0);
}

TEST_F(WebCamTextureTest, UnknownNamesAndMissingCamerasAreErrors)
{
    LogCapture log;
    EXPECT_EQ(WebCamTexture::FindDeviceIndex("X"), -1);
    EXPECT_EQ(log.Count("Cannot find webcam device X."), 1);

    capture.backend.cameras.clear();
    EXPECT_EQ(WebCamTexture::FindDeviceIndex(""), -1);
    EXPECT_EQ(log.Count(kNoWebcams), 1);
    WebCamTexture& texture = NewTexture();
    EXPECT_EQ(texture.GetDeviceNameOrDefault(), "no camera available.");
    // The placeholder is stored as if it were a real name, so Play searches for it and fails.
    texture.SetDeviceName(texture.GetDeviceNameOrDefault());
    texture.Play();
    // The doubled full stop is expected: the placeholder ends in one and the message adds its own.
    EXPECT_EQ(log.Count("Cannot find webcam device no camera available.."), 1);
    // Play marks the texture as playing even when no device was found; IsCaptureCreated is what
    // tells whether a camera is behind it.
    EXPECT_TRUE(texture.IsPlaying());
    EXPECT_FALSE(texture.IsCaptureCreated());
}

TEST_F(WebCamTextureTest, WithoutABackEndThereIsNoCapture)
{
    SetVideoCaptureBackend(nullptr);
    LogCapture log;
    EXPECT_TRUE(WebCamTexture::EnumerateDevices().empty());
    EXPECT_EQ(
        log.Count(
            "Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer"),
        1);
    // Puts the fixture's back-end in place again before tear-down.
    SetVideoCaptureBackend(&capture.backend);
}

TEST_F(WebCamTextureTest, ACameraThatDoesNotOpenStopsTheTexture)
{
    // The device is found but fails to open, so CreateCapture calls Stop and the controller is
    // released. Play then goes on to the base Play, which is why the texture still counts as
    // playing.
    capture.backend.cameras[0].opens = false;
    WebCamTexture& texture = NewTexture();
    texture.Play();
    EXPECT_FALSE(texture.IsCaptureCreated());
    EXPECT_TRUE(texture.IsPlaying());
    EXPECT_FALSE(capture.backend.IsRunning());
}

TEST_F(WebCamTextureTest, TheCaptureSizeIsChosenByWidth)
{
    struct Case
    {
        int32_t requested;
        std::vector<std::pair<int32_t, int32_t>> refused;
        std::pair<int32_t, int32_t> chosen;
    };
    // A width of 1000 gives 1280x720, which is 280 away, and not 640x480, which is 360 away. When
    // the camera refuses the chosen size a smaller one is taken: 1280x720 falls back to 640x480,
    // and 1920x1080 to 1280x720.
    const Case cases[] = {
        {0, {}, {192, 144}},      {700, {}, {640, 480}},
        {1000, {}, {1280, 720}},  {1000, {{1280, 720}}, {640, 480}},
        {5000, {}, {1920, 1080}}, {5000, {{1920, 1080}}, {1280, 720}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.requested);
        capture.backend.cameras[0].refusedSizes = c.refused;
        WebCamTexture& texture = NewTexture("", c.requested);
        texture.Play();
        EXPECT_EQ(capture.backend.Record().captureSize, c.chosen);
        // Releases the camera so that the next case opens it again with its own refusals.
        Destroy(texture);
    }
}

TEST_F(WebCamTextureTest, TheFrameRateIsTruncatedAndTheNearestRangeWins)
{
    capture.backend.cameras[0].frameRates = {{2.0, 30.0}, {60.0, 60.0}};
    struct Case
    {
        float fps;
        std::vector<CaptureFrameRateRange> set;
    };
    // The distance to a range decides. 45 is 15 from both 30 and 60, and the first range is kept
    // on a tie. 50 is 20 from 30 but 10 from 60, so the second replaces the first and the record
    // shows both being set. 10 lies inside the first range.
    const Case cases[] = {
        {45.0f, {{2.0, 30.0}}},
        {50.0f, {{2.0, 30.0}, {60.0, 60.0}}},
        {10.0f, {{2.0, 30.0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fps);
        WebCamTexture& texture = NewTexture("", 0, c.fps);
        texture.Play();
        EXPECT_EQ(capture.backend.Record().activeRanges, c.set);
        Destroy(texture);
    }
    // A camera without active frame rates is given a minimum frame interval instead. CreateCapture
    // casts 29.97 to an integer, so the interval is 1/29 of a second.
    capture.backend.cameras[0].supportsActiveFrameRates = false;
    WebCamTexture& texture = NewTexture("", 0, 29.97f);
    texture.Play();
    EXPECT_DOUBLE_EQ(capture.backend.Record().minimumInterval, 1.0 / 29.0);
}

TEST_F(WebCamTextureTest, FramesAreCopiedBottomUpIntoTheBufferSizedByTheFirstFrame)
{
    WebCamTexture& texture = NewTexture();
    texture.Play();
    ASSERT_TRUE(texture.IsCaptureCreated());
    // A pitch wider than the row: only width x 4 bytes of each row are copied.
    Deliver(texture, 6, 4, 40);
    // The size comes from the frame that arrived, not from the size requested for the capture.
    EXPECT_EQ(texture.GetDataWidth(), 6);
    EXPECT_EQ(texture.GetDataHeight(), 4);
    // 6 is not a power of two, so a seventh column is added. The height of 4 needs no extra row.
    ASSERT_EQ(texture.GetPaddedWidth(), 7);
    ASSERT_NE(texture.GetImageBuffer(), nullptr);
    // Buffer row 0 holds the frame's last row, so y reads from source row 3 - y.
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
            ASSERT_EQ(BufferPixel(texture, x, y), PatternPixel(x, 3 - y)) << x << "," << y;
    // The padding column repeats the edge.
    EXPECT_EQ(BufferPixel(texture, 6, 0), PatternPixel(5, 3));
    EXPECT_TRUE(texture.DidUpdateThisFrame());
    // No new frame has come. The pass clears the flag first, and Update then returns before it
    // uploads anything.
    GetIAudio()->UpdateVideoTextures();
    EXPECT_FALSE(texture.DidUpdateThisFrame());
}

TEST_F(WebCamTextureTest, CopyPixelBufferRowsAreWidthOrPaddedWidthApart)
{
    struct Case
    {
        int32_t width, npot;
        size_t rowPixels;
    };
    // The row distance is 7 for a width of 6 without support, 8 for a width that is already a
    // power of two, and 6 when the device takes any size.
    const Case cases[] = {{6, 0, 7}, {8, 0, 8}, {6, 2, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        caps.npotSupport = c.npot;
        const CaptureFramePtr frame = PatternFrame(c.width, 2, size_t(c.width) * 4 + 12);
        // One pixel more than two rows is reserved as a guard; it must keep its value, which shows
        // that the copy stays within its rows.
        std::vector<uint32_t> buffer(c.rowPixels * 2 + 1, 0xABABABABu);
        WebCamTexture::CopyPixelBuffer(*frame, buffer.data());
        // With two rows the flip swaps them: the buffer starts with source row 1, and source row 0
        // begins one row distance later.
        EXPECT_EQ(buffer[0], PatternPixel(0, 1));
        EXPECT_EQ(buffer[c.rowPixels], PatternPixel(0, 0));
        EXPECT_EQ(buffer[c.rowPixels * 2], 0xABABABABu);
    }
}

TEST_F(WebCamTextureTest, AFrameOfAnotherSizeResizesTheTextureBeforeItIsCopied)
{
    WebCamTexture& texture = NewTexture();
    texture.Play();
    Deliver(texture, 6, 4);
    // The second frame is larger than the buffer made for the first, so copying before resizing
    // would write past its end.
    Deliver(texture, 20, 10);
    EXPECT_EQ(texture.GetDataWidth(), 20);
    EXPECT_EQ(texture.GetDataHeight(), 10);
    EXPECT_EQ(texture.GetPaddedWidth(), 21);
    EXPECT_EQ(BufferPixel(texture, 19, 0), PatternPixel(19, 9));
    // Shrinking is covered too: with the old stride of 21 the second row would not be found where
    // a padded width of 4 puts it.
    Deliver(texture, 3, 2);
    EXPECT_EQ(texture.GetPaddedWidth(), 4);
    EXPECT_EQ(BufferPixel(texture, 2, 1), PatternPixel(2, 0));
}

TEST_F(WebCamTextureTest, FramesWhoseSizesDoNotHoldTogetherAreDropped)
{
    WebCamTexture& texture = NewTexture();
    texture.Play();
    auto frame = std::make_shared<CaptureFrame>(*PatternFrame(4, 4));
    // One byte short of what the width, height and pitch call for. The camera still accepts the
    // push; the frame is rejected later, on delivery.
    frame->pixels.resize(frame->pixels.size() - 1);
    LogCapture log;
    EXPECT_TRUE(capture.backend.PushFrame(frame));
    texture.WaitForDeliveredFrames();
    GetIAudio()->UpdateVideoTextures();
    EXPECT_EQ(log.Count("A camera frame whose sizes do not match its bytes was dropped"), 1);
    // A dropped frame is not marked as new, so Update never gets as far as InitVideoMemory.
    EXPECT_EQ(texture.GetImageBuffer(), nullptr);
}

TEST_F(WebCamTextureTest, ReadableFramesArriveOnTheCameraQueue)
{
    WebCamTexture& texture = NewTexture();
    texture.Play();
    // Pushed from this thread, taken on the queue: nothing waits for the main thread.
    ASSERT_TRUE(capture.backend.PushFrame(4, 4));
    texture.WaitForDeliveredFrames();
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 0u);
    GetIAudio()->UpdateVideoTextures();
    EXPECT_TRUE(texture.DidUpdateThisFrame());
}

TEST_F(WebCamTextureTest, NonReadableFramesArriveThroughTheMainThread)
{
    WebCamTexture& texture = NewTexture();
    // Must come before Play, because the switch is refused while the texture is playing.
    texture.SetReadable(false);
    ASSERT_FALSE(texture.IsReadable());
    texture.Play();
    // Pushed from another thread so that the delivery has to be queued for the main thread;
    // joining makes the count below certain.
    std::thread([this] { capture.backend.PushFrame(4, 4); }).join();
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 1u);
    GetIAudio()->UpdateVideoTextures();
    // The frame is still waiting in the main-thread queue, so this pass has nothing to take.
    EXPECT_FALSE(texture.DidUpdateThisFrame());
    RunQueuedMainThreadCalls();
    GetIAudio()->UpdateVideoTextures();
    // No buffer: the frame went to the upload cache.
    EXPECT_TRUE(texture.DidUpdateThisFrame());
    EXPECT_EQ(texture.GetImageBuffer(), nullptr);
    EXPECT_EQ(texture.GetDataWidth(), 4);
    EXPECT_TRUE(texture.IsVideoVerticallyMirrored());
}

TEST_F(WebCamTextureTest, AQueuedMainThreadFrameOutlivesItsStoppedTexture)
{
    WebCamTexture& texture = NewTexture();
    texture.SetReadable(false);
    texture.Play();
    std::thread([this] { capture.backend.PushFrame(4, 4); }).join();
    // The texture and its controller go while the delivery is still queued, so the queued call may
    // not depend on either being alive when it runs.
    Destroy(texture);
    RunQueuedMainThreadCalls();
    EXPECT_EQ(GetQueuedMainThreadCallCount(), 0u);
}

TEST_F(WebCamTextureTest, TheRotationFollowsTheOrientationAndFacing)
{
    struct Case
    {
        int32_t orientation, back, front;
    };
    // The first two orientations ignore the facing, while 3 and 4 swap 0 and 180 between the
    // cameras. The values 0 and 5 are outside the handled range and give 0.
    const Case cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}, {0, 0, 0}, {5, 0, 0}};
    WebCamTexture& back = NewTexture("Back");
    WebCamTexture& front = NewTexture("Front");
    // Named after the front camera but never played, so it has no controller to ask about its
    // facing.
    WebCamTexture& never = NewTexture("Front");
    back.Play();
    front.Play();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.orientation);
        GetScreenManager()->SetScreenOrientation(c.orientation);
        EXPECT_EQ(back.GetVideoRotationAngle(), c.back);
        EXPECT_EQ(front.GetVideoRotationAngle(), c.front);
        // Without a controller: the back camera's.
        EXPECT_EQ(never.GetVideoRotationAngle(), c.back);
    }
}

TEST_F(WebCamTextureTest, TheReadableSwitchRefusesWhilePlayingAndWithoutTheUploadCache)
{
    WebCamTexture& texture = NewTexture();
    LogCapture log;
    texture.Play();
    texture.SetReadable(false);
    EXPECT_EQ(log.Count("Can't change readable state while already playing."), 1);
    EXPECT_TRUE(texture.IsReadable());
    // Ends the playing state, which is checked first; otherwise the upload-cache check would not
    // be reached.
    texture.Stop();
    SetVideoUploadCacheSupported(false);
    texture.SetReadable(false);
    EXPECT_EQ(log.Count("Can't change readable state because CVOpenGLESTextureCache is not supported."), 1);
    EXPECT_TRUE(texture.IsReadable());
    SetVideoUploadCacheSupported(true);
    texture.SetReadable(false);
    EXPECT_FALSE(texture.IsReadable());
    texture.SetReadable(true);
    EXPECT_TRUE(texture.IsReadable());
}

TEST_F(WebCamTextureTest, PauseStopsTheCameraAndStopFreesTheBuffer)
{
    WebCamTexture& texture = NewTexture();
    texture.Play();
    Deliver(texture, 4, 4);
    texture.Pause();
    EXPECT_FALSE(capture.backend.IsRunning());
    // Pausing keeps the controller and its open camera, so the next Play starts the same capture
    // again and the start count reaches 2.
    EXPECT_TRUE(texture.IsCaptureCreated());
    EXPECT_FALSE(capture.backend.PushFrame(4, 4));
    texture.Play();
    EXPECT_TRUE(capture.backend.IsRunning());
    EXPECT_EQ(capture.backend.Record().starts, 2);
    texture.Stop();
    EXPECT_FALSE(texture.IsCaptureCreated());
    EXPECT_EQ(texture.GetImageBuffer(), nullptr);
    EXPECT_FALSE(capture.backend.Record().open);
    // A level load pauses, shutdown stops.
    texture.Play();
    GetIAudio()->VideoTexturesLevelLoaded();
    EXPECT_FALSE(texture.IsPlaying());
    EXPECT_TRUE(texture.IsCaptureCreated());
    GetIAudio()->ShutdownVideoTextures();
    EXPECT_FALSE(texture.IsCaptureCreated());
}

// Frames keep arriving from the camera's thread while the main thread updates and stops:
// the buffer, sizes and flag are only touched under the controller's lock, and Stop returns
// only after the camera and its queue are done (run under ThreadSanitizer too).
TEST_F(WebCamTextureTest, StopWhileFramesArriveFromAnotherThread)
{
    // Even rounds stop the texture and odd rounds delete it, so both ways of ending a capture meet
    // incoming frames.
    for (int round = 0; round < 20; ++round)
    {
        WebCamTexture& texture = NewTexture();
        texture.Play();
        std::atomic<bool> done{false};
        std::thread camera(
            [&]
            {
                // Widths alternate between 8 and 16, which makes the updates resize the buffer
                // while frames arrive. The result is ignored because pushes are refused once the
                // camera has stopped.
                for (int frame = 0; !done; ++frame)
                    capture.backend.PushFrame(8 + (frame & 1) * 8, 8);
            });
        for (int frame = 0; frame < 5; ++frame)
            GetIAudio()->UpdateVideoTextures();
        if (round % 2 == 0)
            texture.Stop();
        else
            Destroy(texture);
        // Set after the stop or deletion, so that the other thread keeps pushing throughout it.
        done = true;
        camera.join();
        if (round % 2 == 0)
            Destroy(texture);
    }
}
} // namespace webcam_texture_tests
