#pragma once

// The seven entry points of the game's ad-network banner, which the game's ad script calls
// by name. This platform has no ad network yet: they do nothing but answer whether the
// device profile is a tablet. The banner's size and placement are AdBannerLayout.h.

#include <cstdint>

extern "C"
{
    // Creates the banner for the ad unit at one of the six screen positions.
    void installAdMobIOS_(const char* adUnitID, int32_t position);
    void addTestDeviceIDIOS_(const char* deviceID);
    void hideAdIOS_();
    void showAdIOS_();
    // Asks for a new ad.
    void refreshAdIOS_();
    void releaseAdMobIOS_();
    // 1 on a tablet, else 0.
    bool isIpadAdMob_();
}
