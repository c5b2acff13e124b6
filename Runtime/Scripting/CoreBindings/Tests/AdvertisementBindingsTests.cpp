// Advertisement banners and interstitials called from scripts over recording shell hooks:
// the calls reach the banner by handle, a null handle is accepted everywhere, and banners
// finalized on the runtime's finalizer thread are destroyed on the main thread only.

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Scripting/CoreBindings/AdvertisementPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/Tests/CoreBindingTesting.h"

namespace
{
using AdTexts = std::vector<std::string>;

// The opaque handle that the bindings pass around is a pointer to one of these. It keeps the last
// layout and shown state, so the visibility hook can answer from what showBanner stored.
struct RecordedAdBanner
{
    int32_t type, layout;
    bool shown = false;
};

// Creating, laying out and showing an interstitial add a line here; showBanner only sets its
// banner's flag, so it leaves no trace in the expected lists.
AdTexts g_AdEvents;
int g_AdsDestroyed = 0;
bool g_AdsDestroyedOffMainThread = false;

RecordedAdBanner& RecordedBanner(void* handle)
{
    // Null is not checked: the hooks that come through here need a handle that createBanner
    // returned.
    return *static_cast<RecordedAdBanner*>(handle);
}

constexpr AdvertisementPlayerHooks kRecordingAds{
    .createBanner = [](int32_t type, int32_t layout) -> void*
    {
        g_AdEvents.push_back("create " + std::to_string(type) + " " + std::to_string(layout));
        return new RecordedAdBanner{type, layout};
    },
    .showBanner = [](void* banner, bool show) { RecordedBanner(banner).shown = show; },
    .layoutBanner =
        [](void* banner, int32_t layout)
    {
        RecordedBanner(banner).layout = layout;
        g_AdEvents.push_back("layout " + std::to_string(layout));
    },
    .bannerTypeAvailable = [](int32_t type) { return type == 0; },
    .bannerAdVisible = [](void* banner) { return RecordedBanner(banner).shown; },
    .destroyBanner =
        [](void* banner)
    {
        // The flag sticks: after one destroy off the main thread, a later one on it cannot turn
        // the flag back to false.
        g_AdsDestroyedOffMainThread = g_AdsDestroyedOffMainThread || !Thread::IsMainThread();
        ++g_AdsDestroyed;
        // Balances the new in createBanner, so the handle must not be used again.
        delete &RecordedBanner(banner);
    },
    .createInterstitial = [](bool) -> void* { return nullptr; },
    .showInterstitial = [](void*) { g_AdEvents.push_back("show"); },
};
} // namespace

TEST(AdvertisementBindings, BannerCallsReachTheirBannerAndTypesAreTheShells)
{
    StartCoreBindingRuntime();
    ScopedHookOverride<AdvertisementPlayerHooks> hooks(kRecordingAds);
    g_AdEvents.clear();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("AdvertisementCases", "Banner")),
              (AdTexts{"False", "True", "Bottom", "False", "True", "False"}));
    // Medium rectangle, centre right (6); then the bottom layout.
    EXPECT_EQ(g_AdEvents, (AdTexts{"create 1 6", "layout 1"}));
}

TEST(AdvertisementBindings, AnUnavailableInterstitialsNullHandleIsAcceptedEverywhere)
{
    StartCoreBindingRuntime();
    ScopedHookOverride<AdvertisementPlayerHooks> hooks(kRecordingAds);
    g_AdEvents.clear();
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("AdvertisementCases", "Interstitial")),
              (AdTexts{"False", "False"}));
    // The show hook would have logged "show", so an empty list means that the null handle never
    // got as far as the shell.
    EXPECT_TRUE(g_AdEvents.empty());
    // Without a shell nothing is made and nothing fails.
    ScopedHookOverride<AdvertisementPlayerHooks> none;
    // Compared with the recording hooks, the second and fifth answers turn from True to False,
    // while "Bottom" stays: that one does not come from the shell.
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("AdvertisementCases", "Banner")),
              (AdTexts{"False", "False", "Bottom", "False", "False", "False"}));
}

TEST(AdvertisementBindings, BannersFinalizedOffTheMainThreadAreDestroyedOnIt)
{
    StartCoreBindingRuntime();
    ScopedHookOverride<AdvertisementPlayerHooks> hooks(kRecordingAds);
    g_AdsDestroyed = 0;
    g_AdsDestroyedOffMainThread = false;
    EXPECT_EQ(FixtureTexts(CallCoreBindingFixture("AdvertisementCases", "Finalized")),
              (AdTexts{"collected"}));
    // Nothing was destroyed by the finalizer thread itself.
    EXPECT_EQ(g_AdsDestroyed, 0);
    // The destroys wait in the main thread's queue until this call, so the count goes from 0 to 2
    // here.
    RunQueuedMainThreadCalls();
    EXPECT_EQ(g_AdsDestroyed, 2);
    EXPECT_FALSE(g_AdsDestroyedOffMainThread);
    // A second run finds nothing left; a banner queued twice would raise the count above 2.
    RunQueuedMainThreadCalls();
    EXPECT_EQ(g_AdsDestroyed, 2);
}
