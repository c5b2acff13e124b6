// Feeds arbitrary compressed data to the software decoders: the first bytes choose the
// format and the image and destination sizes, the rest is the image data. The decoders must
// never read past the data nor write outside the destination (the sanitizers watch both),
// and must refuse data too short for the image.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    constexpr TextureFormat kFormats[] = {kTexFormatPVRTC_RGB2,  kTexFormatPVRTC_RGBA2, kTexFormatPVRTC_RGB4,
                                          kTexFormatPVRTC_RGBA4, kTexFormatETC2_RGB,    kTexFormatETC2_RGBA1,
                                          kTexFormatETC2_RGBA8,  kTexFormatDXT1};
    const TextureFormat format = kFormats[data[0] % 8];
    // Sizes up to 128 (with 0 and non-powers of two), the destination up to the same.
    const int width = data[1] % 129, height = data[2] % 129;
    const int destinationWidth = data[3] % 129, destinationHeight = data[4] % 129;
    const std::vector<uint8_t> source(data + 5, data + size);
    std::vector<uint8_t> destination(static_cast<size_t>(destinationWidth) * destinationHeight * 4);
    const bool decoded = DecompressImage(format, width, height, source.data(), source.size(),
                                         destinationWidth, destinationHeight, destination.data());
    if (decoded && format == kTexFormatDXT1)
        std::abort();
    return 0;
}
