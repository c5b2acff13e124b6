#pragma once

// What VexelEngine.ADBannerView and VexelEngine.ADInterstitialAd ask of the platform shell: its
// banners in the game view and its interstitials, by opaque handle. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the shell's application controller
// (Classes/Vexel/AppController.cpp), installed while it lives. An empty entry: no banner or
// interstitial is made (a null handle), every call on a null handle does nothing and answers
// false or zero, no type is available. Main thread; destruction may be asked from the
// runtime's finalizer thread and is then queued for the main thread
// (Runtime/Core/Threads/MainThreadCalls.h).

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"

struct AdvertisementPlayerHooks
{
    void* (*createBanner)(int32_t type, int32_t layout) = nullptr;
    void (*showBanner)(void* banner, bool show) = nullptr;
    // Normalised (x, y) in the game view.
    void (*moveBanner)(void* banner, Vector2f position) = nullptr;
    void (*layoutBanner)(void* banner, int32_t layout) = nullptr;
    bool (*bannerTypeAvailable)(int32_t type) = nullptr;
    // Each normalised by the game view's size.
    Vector2f (*bannerPosition)(void* banner) = nullptr;
    Vector2f (*bannerSize)(void* banner) = nullptr;
    bool (*bannerAdLoaded)(void* banner) = nullptr;
    bool (*bannerAdVisible)(void* banner) = nullptr;
    void (*destroyBanner)(void* banner) = nullptr;

    // Null where interstitials are unavailable.
    void* (*createInterstitial)(bool autoReload) = nullptr;
    void (*showInterstitial)(void* interstitial) = nullptr;
    void (*reloadInterstitial)(void* interstitial) = nullptr;
    bool (*interstitialAdLoaded)(void* interstitial) = nullptr;
    bool (*interstitialAvailable)() = nullptr;
    void (*destroyInterstitial)(void* interstitial) = nullptr;
};
