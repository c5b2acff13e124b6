/*
 * Connects the scripts' advertisement hooks to banner and interstitial objects that live on the
 * heap behind opaque handles. The create hooks give a handle out, the per-object hooks cast it
 * back, and the destroy hooks delete it. Banners measure themselves against one shared parent that
 * reads the game view through g_AdController, the same pointer the pause and resume callbacks use.
 * Installing sets that pointer before the table goes in, and removal clears it after the table is
 * out.
 */
#include "Classes/Vexel/AdvertisementServices.h"

#include "Classes/UI/VexelADBanner.h"
#include "Classes/UI/VexelInterstitialAd.h"
#include "Classes/UI/VexelView.h"
#include "Classes/Vexel/AppController.h"
#include "Classes/Vexel/EngineFacade.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Scripting/CoreBindings/AdvertisementPlayerHooks.h"

namespace
{
AppController* g_AdController = nullptr;

// The game view as the banners' parent.
class AdGameViewParent final : public ADBannerParent
{
public:
    // Read afresh on each call, so a caller gets the new size after the view turns. The size is 0
    // x 0 while no controller is installed or its view has not been made.
    Vector2f GetBoundsSize() const override
    {
        VexelView* view = g_AdController != nullptr ? g_AdController->GetVexelView() : nullptr;
        if (view == nullptr)
            return Vector2f(0.0f, 0.0f);
        return Vector2f(view->GetBounds().width, view->GetBounds().height);
    }
    void LayoutSubviews() override {}
    bool IsOrientationAllowed(int32_t bit) const override
    {
        return g_AdController != nullptr && g_AdController->GetEngine().IsOrientationAllowed(bit);
    }
    int32_t GetContentOrientation() const override
    {
        VexelView* view = g_AdController != nullptr ? g_AdController->GetVexelView() : nullptr;
        // Without a view the answer is 1, the orientation the controller itself starts with.
        return view != nullptr ? view->GetContentOrientation() : 1;
    }
};

AdGameViewParent g_AdParent;

VexelADBanner::EngineControl BannerEngine()
{
    // The lambdas capture nothing and look g_AdController up when they run, with no null test, so
    // they may run only between install and removal.
    return {[] { g_AdController->GetEngine().SetPlayerPaused(true); },
            [] { g_AdController->GetEngine().SetPlayerPaused(false); }};
}

VexelADBanner& Banner(void* handle)
{
    // The handle must be one that createBanner returned and destroyBanner has not yet deleted.
    return *static_cast<VexelADBanner*>(handle);
}

VexelInterstitialAd& Interstitial(void* handle)
{
    return *static_cast<VexelInterstitialAd*>(handle);
}

// The createBanner hook receives type before layout, while the banner's constructor takes layout
// before type.
constexpr AdvertisementPlayerHooks kAdvertisements{
    .createBanner = [](int32_t type, int32_t layout) -> void*
    { return new VexelADBanner(g_AdParent, layout, type, BannerEngine()); },
    .showBanner = [](void* banner, bool show) { Banner(banner).ShowBanner(show); },
    .moveBanner = [](void* banner, Vector2f position) { Banner(banner).MoveBanner(position); },
    .layoutBanner = [](void* banner, int32_t layout) { Banner(banner).LayoutBanner(layout); },
    .bannerTypeAvailable = &ADBannerTypeAvailable,
    .bannerPosition = [](void* banner) { return Banner(banner).NormalisedPosition(); },
    .bannerSize = [](void* banner) { return Banner(banner).NormalisedSize(); },
    .bannerAdLoaded = [](void* banner) { return Banner(banner).GetView().loaded; },
    .bannerAdVisible = [](void* banner) { return Banner(banner).IsAdVisible(); },
    .destroyBanner = [](void* banner) { delete &Banner(banner); },
    .createInterstitial = [](bool autoReload) -> void*
    {
        VexelInterstitialAd::EngineControl engine{[] { g_AdController->GetEngine().SetPlayerPaused(true); },
                                                  [] { g_AdController->GetEngine().SetPlayerPaused(false); }};
        // release() gives up ownership to the handle's holder; the object then lives until
        // destroyInterstitial deletes it.
        return VexelInterstitialAd::Create(autoReload, std::move(engine)).release();
    },
    .showInterstitial = [](void* ad) { Interstitial(ad).Show(); },
    .reloadInterstitial = [](void* ad) { Interstitial(ad).ReloadAD(); },
    .interstitialAdLoaded = [](void* ad) { return Interstitial(ad).IsLoaded(); },
    .interstitialAvailable = &ADInterstitialAvailable,
    .destroyInterstitial = [](void* ad) { delete &Interstitial(ad); },
};
} // namespace

void InstallAdvertisementServices(AppController& controller)
{
    g_AdController = &controller;
    HookSlot<AdvertisementPlayerHooks>::Install(kAdvertisements);
}

void RemoveAdvertisementServices()
{
    // The views finalized scripts left for the main thread go while the hooks can reach them.
    RunQueuedMainThreadCalls();
    HookSlot<AdvertisementPlayerHooks>::Remove(kAdvertisements);
    g_AdController = nullptr;
}
