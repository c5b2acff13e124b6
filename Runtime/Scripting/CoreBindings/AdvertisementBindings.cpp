// VexelEngine.ADBannerView and VexelEngine.ADInterstitialAd over the shell's advertisement
// views (AdvertisementPlayerHooks.h). Null handles are accepted everywhere and ignored. The
// managed finalizers run on the runtime's finalizer thread: a destruction asked there is
// queued for the main thread (Runtime/Core/Threads/MainThreadCalls.h), never done beside the
// main thread's use of the view tree and the touch-view sets.

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Threads/MainThreadCalls.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/CoreBindings/AdvertisementPlayerHooks.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
const AdvertisementPlayerHooks& Hooks()
{
    return HookSlot<AdvertisementPlayerHooks>::Get();
}

// The hooks are read when the destruction runs: the shell may have gone meanwhile.
void DestroyBannerNow(void* banner)
{
    if (Hooks().destroyBanner != nullptr)
        Hooks().destroyBanner(banner);
}

void DestroyInterstitialNow(void* interstitial)
{
    if (Hooks().destroyInterstitial != nullptr)
        Hooks().destroyInterstitial(interstitial);
}

void Destroy(void* handle, void (*destroy)(void*))
{
    if (handle != nullptr)
        CallOnMainThread(destroy, handle);
}

// The hook's answer for a handle, or the fallback without one.
template <class Result, class Hook, class... Arguments>
Result Ask(Hook hook, Result fallback, void* handle, Arguments... arguments)
{
    if (handle == nullptr || hook == nullptr)
        return fallback;
    return hook(handle, arguments...);
}

void* CreateBanner(int32_t type, int32_t layout)
{
    const auto create = Hooks().createBanner;
    return create != nullptr ? create(type, layout) : nullptr;
}

void ShowBanner(void* banner, bool show)
{
    if (banner != nullptr && Hooks().showBanner != nullptr)
        Hooks().showBanner(banner, show);
}

void MoveBanner(void* banner, const Vector2f& position)
{
    if (banner != nullptr && Hooks().moveBanner != nullptr)
        Hooks().moveBanner(banner, position);
}

void LayoutBanner(void* banner, int32_t layout)
{
    if (banner != nullptr && Hooks().layoutBanner != nullptr)
        Hooks().layoutBanner(banner, layout);
}

void BannerPosition(void* banner, Vector2f* position)
{
    *position = Ask(Hooks().bannerPosition, Vector2f(0.0f, 0.0f), banner);
}

void BannerSize(void* banner, Vector2f* size)
{
    *size = Ask(Hooks().bannerSize, Vector2f(0.0f, 0.0f), banner);
}

void* CreateInterstitial(bool autoReload)
{
    const auto create = Hooks().createInterstitial;
    return create != nullptr ? create(autoReload) : nullptr;
}

const ScriptingClassCalls kBanner("VexelEngine.ADBannerView");
const ScriptingClassCalls kInterstitial("VexelEngine.ADInterstitialAd");

const ScriptingInternalCall kAdvertisementCalls[] = {
    kBanner.Call("Native_CreateBanner", &CreateBanner),
    kBanner.Call("Native_ShowBanner", &ShowBanner),
    kBanner.Call("INTERNAL_CALL_Native_MoveBanner", &MoveBanner),
    kBanner.Call("Native_LayoutBanner", &LayoutBanner),
    kBanner.Call("Native_BannerTypeAvailable",
                 [](int32_t type)
                 {
                     const auto available = Hooks().bannerTypeAvailable;
                     return available != nullptr && available(type);
                 }),
    kBanner.Call("Native_BannerPosition", &BannerPosition),
    kBanner.Call("Native_BannerSize", &BannerSize),
    kBanner.Call("Native_BannerAdLoaded",
                 [](void* banner) { return Ask(Hooks().bannerAdLoaded, false, banner); }),
    kBanner.Call("Native_BannerAdVisible",
                 [](void* banner) { return Ask(Hooks().bannerAdVisible, false, banner); }),
    kBanner.Call("Native_DestroyBanner", [](void* banner) { Destroy(banner, &DestroyBannerNow); }),
    kInterstitial.Call("Native_CreateInterstitial", &CreateInterstitial),
    kInterstitial.Call("Native_ShowInterstitial",
                       [](void* ad)
                       {
                           if (ad != nullptr && Hooks().showInterstitial != nullptr)
                               Hooks().showInterstitial(ad);
                       }),
    kInterstitial.Call("Native_ReloadInterstitial",
                       [](void* ad)
                       {
                           if (ad != nullptr && Hooks().reloadInterstitial != nullptr)
                               Hooks().reloadInterstitial(ad);
                       }),
    kInterstitial.Call("Native_InterstitialAdLoaded",
                       [](void* ad) { return Ask(Hooks().interstitialAdLoaded, false, ad); }),
    kInterstitial.Call("Native_InterstitialAvailable",
                       []
                       {
                           const auto available = Hooks().interstitialAvailable;
                           return available != nullptr && available();
                       }),
    kInterstitial.Call("Native_DestroyInterstitial", [](void* ad) { Destroy(ad, &DestroyInterstitialNow); }),
};
} // namespace

void AddAdvertisementInternalCalls()
{
    AddScriptingInternalCalls(kAdvertisementCalls);
}
