#pragma once

// What the bundle's information dictionary says about the interface: the orientations it
// supports ("UISupportedInterfaceOrientations") and the status bar ("UIStatusBarHidden",
// "UIStatusBarStyle"). Read once at launch. This platform draws no status bar: its height
// is 0 whatever the answers.

#include <cstdint>

struct PropertyListValue;

struct BundleInterfaceInfo
{
    bool portrait = false;
    bool portraitUpsideDown = false;
    bool landscapeRight = false;
    bool landscapeLeft = false;
    // "UIStatusBarHidden", true when absent.
    bool prefersStatusBarHidden = true;
    // 1 (light content) for "UIStatusBarStyleBlackOpaque" and
    // "UIStatusBarStyleBlackTranslucent", else 0.
    int32_t preferredStatusBarStyle = 0;
    // The loading activity indicator's style; -1 (none) when absent.
    int32_t activityIndicatorStyle = -1;
};

BundleInterfaceInfo ReadBundleInterfaceInfo(const PropertyListValue& info);

// The splash controller's mask: 2 portrait, 4 upside down, 8 landscape right, 16 landscape
// left, of those supported.
int32_t SplashSupportedInterfaceOrientations(const BundleInterfaceInfo& info);
