// Arbitrary bytes as the bundle's launch image: the splash screen reads them through libpng
// and either holds an image of the size it reports or stays empty.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/UI/SplashScreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = []
    {
        char pattern[] = "/tmp/vexel-launch-image-fuzz-XXXXXX";
        return std::string(mkdtemp(pattern) != nullptr ? pattern : "/tmp");
    }();
    const LaunchImageDevice device{.iOS7 = false, .tablet = false, .screenHeight = 480.0f, .scale = 1.0f};
    FILE* file = fopen((folder + "/LaunchImage.png").c_str(), "wb");
    if (file == nullptr)
        return 0;
    fwrite(data, 1, size, file);
    fclose(file);
    SplashScreen splash(folder.c_str(), device, BundleInterfaceInfo(), 320.0f, 480.0f);
    splash.UpdateOrientation(1);
    if (splash.HasImage() && splash.GetPixels().size() !=
                                 static_cast<size_t>(splash.GetImageWidth()) * splash.GetImageHeight() * 4)
        abort();
    return 0;
}
