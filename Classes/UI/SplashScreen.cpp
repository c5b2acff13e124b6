/*
 * Picks a launch image name from the device, the supported orientations and the current
 * orientation, then loads that PNG from the bundle as 4-byte BGRA pixels. Each orientation update
 * replaces the previous image.
 */
#include "Classes/UI/SplashScreen.h"

#include <png.h>

#include "Classes/UI/Orientation.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Utilities/Format.h"

core::string LaunchImageName(const LaunchImageDevice& device, const BundleInterfaceInfo& info,
                             int32_t orientation)
{
    const char* shape = "";
    if (device.tablet)
    {
        const bool portraitSupported = info.portrait || info.portraitUpsideDown;
        const bool landscapeSupported = info.landscapeLeft || info.landscapeRight;
        // A tablet held in landscape still gets the portrait image when only portrait is
        // supported; one that supports neither falls to landscape.
        shape = portraitSupported && (!IsLandscapeOrientation(orientation) || !landscapeSupported)
                    ? "-Portrait"
                    : "-Landscape";
    }
    else if (device.screenHeight == 568.0f)
        shape = "-568h";
    // An iOS 7 tablet at scale 2 in portrait yields "LaunchImage-700-Portrait@2x~ipad".
    return Format("LaunchImage%s%s%s%s", device.iOS7 ? "-700" : "", shape, device.scale > 1.0f ? "@2x" : "",
                  device.tablet ? "~ipad" : "");
}

SplashScreen::SplashScreen(core::string bundlePath, const LaunchImageDevice& device, const BundleInterfaceInfo& info,
                           float width, float height)
    : m_BundlePath(std::move(bundlePath)), m_Device(device), m_Info(info), m_Bounds{width, height, {}}
{
}

void SplashScreen::UpdateOrientation(int32_t orientation)
{
    // Unloading first means a failed load leaves no pixels and a zero size, not the previous
    // orientation's picture.
    UnloadImage();
    m_ImageName = LaunchImageName(m_Device, m_Info, orientation);
    m_SplashImageOrient = orientation;

    const core::string path = AppendPathName(m_BundlePath, m_ImageName + ".png");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // The size comes from the PNG header and is checked before the buffer is allocated; the 64-bit
    // product cannot wrap.
    if (png_image_begin_read_from_file(&png, path.c_str()) != 0 && png.width > 0 && png.height > 0 &&
        static_cast<uint64_t>(png.width) * png.height <= kMaxLaunchImagePixels)
    {
        png.format = PNG_FORMAT_BGRA;
        core::vector<uint8_t> pixels(static_cast<size_t>(png.width) * png.height * 4);
        if (png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) != 0)
        {
            // Members change only after a full decode, so pixels and size always match.
            m_Pixels = std::move(pixels);
            m_Width = png.width;
            m_Height = png.height;
        }
    }
    // Also releases libpng's read state when the size check stopped the load before decoding.
    png_image_free(&png);
}

void SplashScreen::UnloadImage()
{
    // Swapping with an empty temporary frees the memory, whereas clear() would keep the capacity.
    core::vector<uint8_t>().swap(m_Pixels);
    m_Width = 0;
    m_Height = 0;
}
