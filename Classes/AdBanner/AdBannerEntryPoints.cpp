#include "Classes/AdBanner/AdBannerEntryPoints.h"

extern "C"
{
    void installAdMobIOS_(const char*, int32_t) {}

    void addTestDeviceIDIOS_(const char*) {}

    void hideAdIOS_() {}

    void showAdIOS_() {}

    void refreshAdIOS_() {}

    void releaseAdMobIOS_() {}

    bool isIpadAdMob_()
    {
        return false;
    }
}
