// The scripts' advertisement banner and interstitial over the stand-in platform views:
// layout in the parent by code, manual placement, the type and interstitial availability by
// system and device, the engine paused around actions and the events raised for the next
// frame.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/UI/VexelADBanner.h"
#include "Classes/UI/VexelInterstitialAd.h"
#include "Classes/Vexel/NotificationCenter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Platform/Device/DeferredScriptEvents.h"
#include "Runtime/Platform/DeviceSettings.h"
#include "Runtime/Platform/OSVersionFlags.h"

namespace
{
// Stands in for the view that holds the banner. Its fields are public because the tests change
// them after the banner has been built; the banner works through this same object, so it must
// outlive the banner.
class FakeParent final : public ADBannerParent
{
public:
    Vector2f GetBoundsSize() const override { return size; }
    void LayoutSubviews() override { ++layouts; }
    // The argument is a bit, not an orientation number: with 15, bits 1, 2, 4 and 8 are allowed,
    // and 16 would give 16 & 15 = 0, not allowed.
    bool IsOrientationAllowed(int32_t bit) const override { return (allowed & bit) != 0; }
    int32_t GetContentOrientation() const override { return orientation; }

    Vector2f size{768.0f, 1024.0f};
    int32_t allowed = 15;
    int32_t orientation = 1;
    int layouts = 0;
};

// Device description, version flags and deferred events belong to the process rather than to a
// banner, so each test starts from a known set: a tablet on system 6.0 with nothing raised.
class ADBannerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        DeviceDescription tablet;
        tablet.isTablet = true;
        SetDeviceDescription(tablet);
        SetOSVersionFlags(ComputeOSVersionFlags("6.0"));
        // Firing here clears whatever an earlier test left raised; otherwise the checks that an
        // event is not yet raised could fail.
        FireDeferredScriptEvents();
    }
    void TearDown() override
    {
        // Puts the default description back, so that later tests in the same process don't find
        // themselves on a tablet.
        SetDeviceDescription(DeviceDescription{});
        FireDeferredScriptEvents();
    }

    // Records the callbacks in order, so that a comparison with {"pause", "resume"} checks
    // sequence as well as number.
    std::vector<std::string> engine;
    // The callbacks capture the fixture and write to its list, so a banner made with them must not
    // outlive the test. The pause callback comes first in the pair.
    VexelADBanner::EngineControl Control()
    {
        return {[this] { engine.push_back("pause"); }, [this] { engine.push_back("resume"); }};
    }
};
} // namespace

TEST_F(ADBannerTest, ABannerSitsByItsLayoutCodeAndHiddenOneHeightBelowTheParent)
{
    FakeParent parent;
    const struct
    {
        int32_t type, layout;
        bool shown;
        // The expected centre of the view, not its corner. A bottom banner 66 high has its centre
        // at 1024 - 33 = 991. A hidden one has it at 1024 + 66 = 1090, so its top edge is at 1057,
        // below the parent's 1024; x stays what the layout code gives.
        float x, y;
    } cases[] = {
        // Standard banners (768 x 66 on a tablet in portrait): code 1 bottom, 0 top, centred;
        // only bit 0 counts.
        {kADBannerStandard, 1, true, 384.0f, 1024.0f - 33.0f},
        {kADBannerStandard, 0, true, 384.0f, 33.0f},
        {kADBannerStandard, 6, true, 384.0f, 33.0f},
        {kADBannerStandard, 1, false, 384.0f, 1024.0f + 66.0f},
        // Medium rectangles (300 x 250): code 6 right and vertically centred; 8 centre top;
        // 1 left bottom.
        {kADBannerMediumRect, 6, true, 768.0f - 150.0f, 512.0f},
        {kADBannerMediumRect, 8, true, 384.0f, 125.0f},
        {kADBannerMediumRect, 1, true, 150.0f, 1024.0f - 125.0f},
        {kADBannerMediumRect, 6, false, 618.0f, 1024.0f + 250.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.layout << " shown " << c.shown);
        // A new banner for each case, so that the check before ShowBanner sees the initial state:
        // not visible until the script shows it.
        VexelADBanner banner(parent, c.layout, c.type, Control());
        EXPECT_FALSE(banner.IsAdVisible());
        banner.ShowBanner(c.shown);
        // Exact comparison works because the sizes are whole numbers and their halves have exact
        // float values.
        EXPECT_EQ(banner.GetView().center.x, c.x);
        EXPECT_EQ(banner.GetView().center.y, c.y);
        EXPECT_EQ(banner.IsAdVisible(), c.shown);
    }
}

TEST_F(ADBannerTest, MovingPlacesTheCentreByTheNormalisedHeightAndKeepsItCentred)
{
    FakeParent parent;
    VexelADBanner banner(parent, 0, kADBannerStandard, Control());
    banner.ShowBanner(true);
    // The height given is that of the top edge: 0.5 * 1024 = 512, and half the banner's 66 brings
    // the centre to 545. The 0.9 has no effect, as x stays at 768 / 2 = 384.
    banner.MoveBanner(Vector2f(0.9f, 0.5f));
    EXPECT_EQ(banner.GetLayout(), kADBannerManualLayout);
    EXPECT_EQ(banner.GetView().center.x, 384.0f);
    EXPECT_EQ(banner.GetView().center.y, 545.0f);
    // Reading the position back undoes the half height: (545 - 33) / 1024 = 0.5, the value passed
    // to MoveBanner.
    EXPECT_FLOAT_EQ(banner.NormalisedPosition().y, 512.0f / 1024.0f);
    EXPECT_FLOAT_EQ(banner.NormalisedSize().x, 1.0f);
    EXPECT_FLOAT_EQ(banner.NormalisedSize().y, 66.0f / 1024.0f);
    // A parent with no size gives zeros rather than infinities.
    parent.size = Vector2f(0.0f, 0.0f);
    // No layout call comes between the resize and these reads, so the normalised values follow the
    // parent's size at the time of the call.
    EXPECT_EQ(banner.NormalisedPosition().x, 0.0f);
    EXPECT_EQ(banner.NormalisedSize().y, 0.0f);
}

TEST_F(ADBannerTest, TypesAvailableBySystem)
{
    const struct
    {
        // The version is turned into flags before each query. Type 1 is refused on 5.1 and
        // accepted on 6.0, while 2 and -1 lie outside the known types and are refused even there.
        const char* version;
        int32_t type;
        bool available;
    } cases[] = {
        {"5.1", 0, true}, {"5.1", 1, false}, {"6.0", 1, true}, {"6.0", 2, false}, {"6.0", -1, false}};
    for (const auto& c : cases)
    {
        SetOSVersionFlags(ComputeOSVersionFlags(c.version));
        EXPECT_EQ(ADBannerTypeAvailable(c.type), c.available) << c.version << " " << c.type;
    }
}

TEST_F(ADBannerTest, LoadsFireOnceNextFrameAndActionsPauseTheEngine)
{
    FakeParent parent;
    VexelADBanner banner(parent, 1, kADBannerStandard, Control());
    banner.ShowBanner(true);
    banner.BannerDidLoad();
    // A second load in the same frame adds nothing to wait for: one firing below leaves the event
    // no longer raised.
    banner.BannerDidLoad();
    EXPECT_TRUE(banner.GetView().loaded);
    EXPECT_TRUE(IsDeferredScriptEventRaised(DeferredScriptEvent::kBannerLoaded));
    FireDeferredScriptEvents();
    EXPECT_FALSE(IsDeferredScriptEventRaised(DeferredScriptEvent::kBannerLoaded));

    banner.ActionDidBegin();
    // Beginning an action only pauses the engine. The click is raised at the finish, when the
    // engine runs again and scripts can receive it.
    EXPECT_FALSE(IsDeferredScriptEventRaised(DeferredScriptEvent::kBannerClicked));
    banner.ActionDidFinish();
    EXPECT_EQ(engine, (std::vector<std::string>{"pause", "resume"}));
    EXPECT_TRUE(IsDeferredScriptEventRaised(DeferredScriptEvent::kBannerClicked));

    // A failed load moves it off screen until the script shows it again.
    LogCapture log;
    // The capture starts just before the failure, so the console must hold exactly this one line.
    banner.BannerDidFailToLoad("no fill");
    EXPECT_EQ(log.Console(), "ADBannerView error: no fill\n");
    EXPECT_FALSE(banner.IsAdVisible());
    EXPECT_EQ(banner.GetView().center.y, 1024.0f + 66.0f);
}

TEST_F(ADBannerTest, RotationHidesTheBannerAndLaysItOutForTheNewOrientation)
{
    FakeParent parent;
    VexelADBanner banner(parent, 1, kADBannerStandard, Control());
    banner.ShowBanner(true);
    // The banner is reached through the default notification centre, not by a direct call;
    // building it is enough to make it listen.
    NotificationCenter::Default().Post(kVexelViewWillRotate, nullptr);
    EXPECT_TRUE(banner.GetView().hidden);
    // The parent takes its new size and orientation between the two notifications, because the
    // layout after the turn is worked out from them when the second one arrives.
    parent.size = Vector2f(1024.0f, 768.0f);
    parent.orientation = 3;
    NotificationCenter::Default().Post(kVexelViewDidRotate, nullptr);
    EXPECT_FALSE(banner.GetView().hidden);
    EXPECT_EQ(banner.GetView().currentSize, ADBannerSizeIdentifier::kLandscape);
    EXPECT_EQ(banner.GetView().center.x, 512.0f);
    // The bottom layout code survives the turn: 768 - 33 = 735, with the tablet banner still 66
    // high in landscape.
    EXPECT_EQ(banner.GetView().center.y, 768.0f - 33.0f);
}

TEST_F(ADBannerTest, InterstitialsOnlyOnTabletsFromSystem43)
{
    LogCapture log;
    // The system is still 6.0 from the set-up, so the device alone causes the refusal. Create then
    // returns null and logs one line per call, whatever the reload flag.
    SetDeviceDescription(DeviceDescription{});
    EXPECT_FALSE(ADInterstitialAvailable());
    EXPECT_EQ(VexelInterstitialAd::Create(false, {}), nullptr);
    EXPECT_EQ(VexelInterstitialAd::Create(true, {}), nullptr);
    EXPECT_EQ(log.Console(), "ADInterstitialAd is not available.\nADInterstitialAd is not available.\n");

    DeviceDescription tablet;
    tablet.isTablet = true;
    SetDeviceDescription(tablet);
    // Now the device qualifies and only the version decides: 4.2 is refused and 4.3 is the first
    // accepted here.
    SetOSVersionFlags(ComputeOSVersionFlags("4.2"));
    EXPECT_FALSE(ADInterstitialAvailable());
    SetOSVersionFlags(ComputeOSVersionFlags("4.3"));
    EXPECT_TRUE(ADInterstitialAvailable());
}

// Showing pauses the engine only once loaded; the finish resumes it and reloads or unloads; a
// failure reloads at once. A finish of an advertisement never shown resumes nothing.
TEST_F(ADBannerTest, AnInterstitialPausesWhileShownAndReloadsOrUnloads)
{
    // Both modes run the same steps, and the recorded calls are cleared for each pass so the
    // counts start from zero.
    for (const bool autoReload : {false, true})
    {
        SCOPED_TRACE(autoReload);
        engine.clear();
        auto ad = VexelInterstitialAd::Create(
            autoReload, {[this] { engine.push_back("pause"); }, [this] { engine.push_back("resume"); }});
        ASSERT_NE(ad, nullptr);
        ad->Show();
        EXPECT_TRUE(engine.empty());
        ad->AdDidLoad();
        EXPECT_TRUE(ad->IsLoaded());
        EXPECT_TRUE(IsDeferredScriptEventRaised(DeferredScriptEvent::kInterstitialLoaded));
        ad->Show();
        // Showing an advertisement already on screen must not pause again, since the single finish
        // gives only one resume.
        ad->Show();
        ad->AdDidFinish();
        EXPECT_EQ(engine, (std::vector<std::string>{"pause", "resume"}));
        // After the finish, automatic reload holds a new advertisement that is not loaded yet;
        // without it the advertisement is gone. IsLoaded is false either way.
        EXPECT_EQ(ad->HasAd(), autoReload);
        EXPECT_FALSE(ad->IsLoaded());
        ad->AdDidFinish();
        EXPECT_EQ(engine.size(), 2u);

        LogCapture log;
        // Taken after the finish, which may itself have reloaded, so that the check below measures
        // the failure alone.
        const int32_t reloads = ad->GetReloadCount();
        ad->AdDidFailToLoad("offline");
        EXPECT_EQ(log.Console(), "ADInterstitialAd error: offline\n");
        EXPECT_EQ(ad->GetReloadCount(), reloads + 1);
        // Holds without automatic reload too: the finish had dropped the advertisement, and the
        // failure's reload brings one back.
        EXPECT_TRUE(ad->HasAd());
    }
}
