// The ad banner's size per device, its placement at the six positions and the tablet answer.

#include <gtest/gtest.h>

#include "Classes/AdBanner/AdBannerEntryPoints.h"
#include "Classes/AdBanner/AdBannerLayout.h"
#include "Runtime/Platform/DeviceSettings.h"

TEST(AdBanner, ThePlacementFollowsThePositionTheViewAndTheDevice)
{
    const struct
    {
        bool tablet;
        float width, height;
        int32_t position;
        Rectf frame;
        int32_t flags;
    } kCases[] = {
        {false, 320, 480, 0, {0, 0, 320, 50}, 37},   {false, 320, 480, 2, {0, 0, 320, 50}, 36},
        {false, 320, 480, 3, {0, 0, 320, 50}, 33},   {false, 480, 320, 0, {80, 0, 320, 50}, 37},
        {false, 568, 320, 0, {124, 0, 320, 50}, 37}, {false, 480, 320, 3, {160, 0, 320, 50}, 33},
        {false, 568, 320, 3, {248, 0, 320, 50}, 33}, {true, 768, 1024, 1, {150, 964, 468, 60}, 13},
        {true, 1024, 768, 4, {0, 708, 468, 60}, 12}, {true, 1024, 768, 5, {556, 708, 468, 60}, 9},
        {false, 320, 480, 6, {0, 0, 320, 50}, 0},    {false, 320, 480, -1, {0, 0, 320, 50}, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " position " << c.position);
        const AdBannerPlacement p = LayoutAdBanner(c.position, c.width, c.height, DetermineAdSize(c.tablet));
        EXPECT_EQ(p.frame.x, c.frame.x);
        EXPECT_EQ(p.frame.y, c.frame.y);
        EXPECT_EQ(p.frame.width, c.frame.width);
        EXPECT_EQ(p.frame.height, c.frame.height);
        EXPECT_EQ(p.autoresizing, c.flags);
    }
}

TEST(AdBanner, TheTabletAnswerComesFromTheDeviceProfile)
{
    DeviceDescription device;
    SetDeviceDescription(device);
    EXPECT_FALSE(isIpadAdMob_());
    device.isTablet = true;
    SetDeviceDescription(device);
    EXPECT_TRUE(isIpadAdMob_());
    SetDeviceDescription(DeviceDescription());
}
