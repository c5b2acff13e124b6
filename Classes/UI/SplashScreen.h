#pragma once

// The splash screen that covers the window during start-up: the bundle's launch image for
// the device and orientation, "<bundle>/LaunchImage<...>.png". A missing or unreadable image
// leaves the splash empty. The window host shows the pixels before the graphics context
// exists; the headless host only keeps the name. Main thread.

#include <cstdint>

#include "Classes/UI/BundleInterfaceInfo.h"
#include "Classes/UI/Orientation.h"
#include "Runtime/Core/Utilities/CoreString.h"

// Launch images larger than this many pixels are refused before any is allocated.
constexpr uint32_t kMaxLaunchImagePixels = 4096u * 4096u;

struct LaunchImageDevice
{
    bool iOS7 = false;
    bool tablet = false;
    // The main screen's bounds height in points, and its scale.
    float screenHeight = 0.0f;
    float scale = 1.0f;
};

// "LaunchImage%s%s%s%s": "-700" on iOS7; on a tablet "-Portrait" when portrait is supported
// and o is not landscape or no landscape is supported, else "-Landscape"; on a phone "-568h"
// for a 568-point screen; "@2x" above scale 1; "~ipad" on a tablet. The type is "png".
core::string LaunchImageName(const LaunchImageDevice& device, const BundleInterfaceInfo& info,
                             int32_t orientation);

class SplashScreen
{
public:
    // Covers a screen of the given size in points.
    SplashScreen(core::string bundlePath, const LaunchImageDevice& device, const BundleInterfaceInfo& info,
                 float width, float height);

    // Loads the launch image for the orientation in place of the previous one.
    void UpdateOrientation(int32_t orientation);
    void UnloadImage();

    int32_t GetSplashImageOrient() const { return m_SplashImageOrient; }
    // The splash view's bounds in points (the main screen's) and transform.
    OrientedView& GetBounds() { return m_Bounds; }
    // The name of the image last asked for, loaded or not.
    const core::string& GetImageName() const { return m_ImageName; }
    bool HasImage() const { return !m_Pixels.empty(); }
    uint32_t GetImageWidth() const { return m_Width; }
    uint32_t GetImageHeight() const { return m_Height; }
    // Rows top first, 4 bytes a pixel in the order blue, green, red, unused (a 24-bit
    // X11 visual's).
    const core::vector<uint8_t>& GetPixels() const { return m_Pixels; }

private:
    const core::string m_BundlePath;
    const LaunchImageDevice m_Device;
    const BundleInterfaceInfo m_Info;
    OrientedView m_Bounds;
    core::string m_ImageName;
    core::vector<uint8_t> m_Pixels;
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    int32_t m_SplashImageOrient = 0;
};
