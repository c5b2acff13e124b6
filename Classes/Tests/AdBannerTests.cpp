// The ad banner's size per device, its placement at the six positions and the tablet answer.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/AdBanner/AdBannerEntryPoints.h"
#include "Classes/AdBanner/AdBannerLayout.h"
#include "Classes/AdBanner/AdViewController.h"
#include "Runtime/Platform/DeviceSettings.h"

TEST(AdBanner, ThePlacementFollowsThePositionTheViewAndTheDevice)
{
    // Centred banners split the spare width: (480 - 320) / 2 = 80 on a phone, (768 - 468) / 2 =
    // 150 on a tablet. Right-aligned ones take all of it, 1024 - 468 = 556, and bottom ones start
    // at 768 - 60 = 708. The last two rows hold positions outside 0 to 5, which fall back to the
    // origin with no flags.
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
        // Names the row in each failure message, since all rows share the same expectations.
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
    // The device description is global, so the default is put back for the tests that follow.
    SetDeviceDescription(DeviceDescription());
}

namespace
{
// The platform clock's one-shot timer, stepped by hand.
struct ManualTimer
{
    // The callback of the pending retry; null before the first schedule and after a cancel.
    void (*fire)() = nullptr;
    double seconds = 0.0;
    // Doubles as the id handed out, so the first timer gets 1.
    int scheduled = 0;
    int cancelled = 0;
};
// Global because the timer's functions capture nothing and have no other way to reach it.
ManualTimer g_Timer;

class AdBannerSlot : public testing::Test
{
protected:
    void SetUp() override
    {
        g_Timer = ManualTimer();
        // Static, because its address is handed over and must stay valid after SetUp returns.
        static constexpr AdRetryTimer kManualTimer{.schedule =
                                                       [](double seconds, void (*fire)())
                                                   {
                                                       g_Timer.fire = fire;
                                                       g_Timer.seconds = seconds;
                                                       return static_cast<uint64_t>(++g_Timer.scheduled);
                                                   },
                                                   .cancel =
                                                       [](uint64_t)
                                                   {
                                                       ++g_Timer.cancelled;
                                                       g_Timer.fire = nullptr;
                                                   }};
        SetAdRetryTimer(&kManualTimer);
        AdViewController::SetGameViewSize(480, 320);
    }
    void TearDown() override
    {
        // Released while the manual timer is still installed, so that a retry left pending by the
        // test is cancelled through it.
        releaseAdMobIOS_();
        SetAdRetryTimer(nullptr);
        AdViewController::SetGameViewSize(0, 0);
    }
};

TEST_F(AdBannerSlot, CallsBeforeInstallDoNothingAndRequestsCarryTheTestDevicesInOrder)
{
    // These run with no controller installed. The "early" id must be dropped, as the device list
    // checked further down shows.
    addTestDeviceIDIOS_("early");
    refreshAdIOS_();
    hideAdIOS_();
    releaseAdMobIOS_();
    EXPECT_EQ(AdViewController::Existing(), nullptr);

    installAdMobIOS_("unit-1", 3);
    AdViewController* c = AdViewController::Existing();
    ASSERT_NE(c, nullptr);
    // A second install changes nothing: the unit stays, and so does x = 480 - 320 = 160, where
    // position 0 would give 80.
    installAdMobIOS_("unit-2", 0);
    EXPECT_EQ(AdViewController::Existing(), c);
    EXPECT_EQ(c->GetBanner().adUnitID, "unit-1");
    EXPECT_EQ(c->GetBanner().placement.frame.x, 160.0f);
    EXPECT_TRUE(c->GetBanner().requests.empty());
    addTestDeviceIDIOS_("a");
    addTestDeviceIDIOS_("b");
    hideAdIOS_();
    // Refreshing a hidden banner still makes a request and does not show it.
    refreshAdIOS_();
    ASSERT_EQ(c->GetBanner().requests.size(), 1u);
    EXPECT_EQ(c->GetBanner().requests[0].testDevices, (std::vector<std::string>{"Simulator", "a", "b"}));
    EXPECT_TRUE(c->GetBanner().hidden);
    showAdIOS_();
    EXPECT_FALSE(c->GetBanner().hidden);
    releaseAdMobIOS_();
    // A second release finds nothing and must do no harm.
    releaseAdMobIOS_();
    EXPECT_EQ(AdViewController::Existing(), nullptr);
}

TEST_F(AdBannerSlot, AFailureRetriesOnceAfterThirtySecondsAndReleaseCancelsIt)
{
    installAdMobIOS_("unit", 0);
    AdViewController* c = AdViewController::Existing();
    refreshAdIOS_();
    c->DidFailToReceiveAd("no fill");
    // A failure while a retry is pending must not schedule another, so the count stays at 1.
    c->DidFailToReceiveAd("no fill");
    EXPECT_EQ(g_Timer.scheduled, 1);
    EXPECT_EQ(g_Timer.seconds, 30.0);
    g_Timer.fire();
    // One request from the refresh and one from the retry.
    EXPECT_EQ(c->GetBanner().requests.size(), 2u);
    EXPECT_FALSE(c->IsRetryPending());

    // Released with a retry pending: the timer goes with it, and a new install keeps its slot.
    c->DidFailToReceiveAd("no fill");
    // The controller is gone after this, so c must not be used again; the lines below fetch the
    // new one.
    releaseAdMobIOS_();
    // The retry that fired earlier does not count as cancelled.
    EXPECT_EQ(g_Timer.cancelled, 1);
    EXPECT_EQ(g_Timer.fire, nullptr);
    installAdMobIOS_("unit", 1);
    EXPECT_NE(AdViewController::Existing(), nullptr);
    EXPECT_TRUE(AdViewController::Existing()->GetBanner().requests.empty());
}
} // namespace
