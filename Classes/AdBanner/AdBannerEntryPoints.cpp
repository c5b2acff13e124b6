#include "Classes/AdBanner/AdBannerEntryPoints.h"

#include "Runtime/Platform/DeviceSettings.h"

extern "C"
{
    void installAdMobIOS_(const char*, int32_t) {}

    void addTestDeviceIDIOS_(const char*) {}

    void hideAdIOS_() {}

    void showAdIOS_() {}

    void refreshAdIOS_() {}

    void releaseAdMobIOS_() {}

    // The device profile's idiom: "pad" is a tablet.
    bool isIpadAdMob_()
    {
        return GetDeviceDescription().isTablet;
    }
}
