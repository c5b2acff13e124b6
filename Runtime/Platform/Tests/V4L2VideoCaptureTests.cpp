// The Video4Linux back-end: the widening of the driver's BGR rows to BGRA frames with its size
// checks, and the camera list of a machine without video devices.

#include <gtest/gtest.h>

#include <glob.h>

#include <vector>

#include "Runtime/Platform/V4L2FrameConversion.h"
#include "Runtime/Platform/V4L2VideoCapture.h"

TEST(V4L2FrameConversionTest, RowsAreWidenedWithOpaqueAlphaWhateverThePitch)
{
    // Two rows of two pixels, a pitch of 8 bytes (2 bytes of padding), the last row short.
    const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12};
    CaptureFrame frame;
    ASSERT_TRUE(WidenBGR24Frame(bytes.data(), bytes.size(), 2, 2, 8, frame));
    EXPECT_EQ(frame.width, 2);
    EXPECT_EQ(frame.height, 2);
    EXPECT_EQ(frame.rowBytes, 8u);
    EXPECT_EQ(frame.pixels,
              (std::vector<uint8_t>{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}));
}

TEST(V4L2FrameConversionTest, SizesThatDoNotHoldTogetherAreRefused)
{
    const std::vector<uint8_t> bytes(64, 0);
    struct Case
    {
        size_t count;
        int64_t width, height, pitch;
    };
    const Case cases[] = {
        {64, 0, 2, 6},         {64, 2, 0, 6},  {64, -1, 2, 6}, {64, 16385, 1, 49155},
        {64, 1, 16385, 3},     {64, 4, 2, 11}, {13, 2, 2, 8},  {64, 2, 2, INT64_MAX / 2},
        {64, 1, INT32_MAX, 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.count << " " << c.width << "x" << c.height << " " << c.pitch);
        CaptureFrame frame;
        EXPECT_FALSE(WidenBGR24Frame(bytes.data(), c.count, c.width, c.height, c.pitch, frame));
        EXPECT_TRUE(frame.pixels.empty());
    }
    CaptureFrame frame;
    EXPECT_FALSE(WidenBGR24Frame(nullptr, 64, 1, 1, 3, frame));
}

// CI's machines have no cameras: the list is empty and nothing opens.
TEST(V4L2VideoCaptureTest, AMachineWithoutVideoDevicesListsNoCamera)
{
    glob_t found{};
    const bool hasDevices = glob("/dev/video*", 0, nullptr, &found) == 0;
    globfree(&found);
    if (hasDevices)
        GTEST_SKIP() << "this machine has video devices";
    VideoCaptureBackend& backend = GetV4L2CaptureBackend();
    EXPECT_TRUE(backend.ListDevices().empty());
    EXPECT_EQ(backend.OpenDevice(0), nullptr);
    EXPECT_EQ(backend.OpenDevice(-1), nullptr);
}
