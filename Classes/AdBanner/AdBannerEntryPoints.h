#pragma once

// The seven entry points of the game's ad-network banner, which the game's ad script calls
// by name, over the one AdViewController (AdViewController.h). All but the install and the
// tablet answer do nothing while no banner is installed.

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
