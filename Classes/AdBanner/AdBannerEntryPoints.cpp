/*
 * Forwards C-linkage calls to the single AdViewController. Installing reads the game view size
 * stored there, so that size must be set before the install for the banner to be placed against
 * real bounds. The calls that act on a banner look the controller up each time and keep no
 * pointer, so a release between two calls leaves nothing dangling.
 */
#include "Classes/AdBanner/AdBannerEntryPoints.h"

#include "Classes/AdBanner/AdViewController.h"
#include "Runtime/Platform/DeviceSettings.h"

extern "C"
{
    void installAdMobIOS_(const char* adUnitID, int32_t position)
    {
        const Vector2f view = AdViewController::GetGameViewSize();
        AdViewController::Install(adUnitID, position, view.x, view.y);
    }

    void addTestDeviceIDIOS_(const char* deviceID)
    {
        if (AdViewController* c = AdViewController::Existing())
            c->AddTestDeviceID(deviceID);
    }

    void hideAdIOS_()
    {
        if (AdViewController* c = AdViewController::Existing())
            c->HideAd();
    }

    void showAdIOS_()
    {
        if (AdViewController* c = AdViewController::Existing())
            c->ShowAd();
    }

    void refreshAdIOS_()
    {
        if (AdViewController* c = AdViewController::Existing())
            c->RefreshBanner();
    }

    void releaseAdMobIOS_()
    {
        AdViewController::Release();
    }

    // The device profile's idiom: "pad" is a tablet.
    bool isIpadAdMob_()
    {
        // Asks the device description rather than the controller, so the answer does not depend on
        // a banner being installed.
        return GetDeviceDescription().isTablet;
    }
}
