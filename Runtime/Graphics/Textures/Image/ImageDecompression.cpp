/*
 * Routes a compressed image to the PVRTC or ETC2 decoder once its data is known to cover its size.
 * DecompressImage picks the family from the format, refuses negative sizes and hands on to one
 * helper per family, which works out the bytes needed, compares them with the data held and only
 * then runs the decoder. Because the checks come before the decoder call, a refused image leaves
 * the destination unwritten. DecompressTextureImage forwards to the same path, and no state is
 * kept between calls.
 */
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Image/Internal/ETC2Decoder.h"
#include "Runtime/Graphics/Textures/Image/Internal/PVRTCDecoder.h"

namespace
{
bool IsPowerOfTwo(int v)
{
    // Subtracting one flips the lowest set bit and the zeros below it, so the AND is zero only
    // when a single bit was set: 8 & 7 is 0, 6 & 5 is 4. The test for v > 0 is needed because 0 &
    // -1 is also 0.
    return v > 0 && (v & (v - 1)) == 0;
}

bool HasEnoughData(TextureFormat format, int width, int height, size_t needed, size_t sourceSize)
{
    if (needed <= sourceSize)
        return true;
    ErrorString(
        Format("Compressed image data too small: %zu bytes for a %d x %d image in format %d (%zu needed)",
               sourceSize, width, height, format, needed));
    return false;
}

bool DecompressPVRTC(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                     int destinationWidth, int destinationHeight, uint8_t* destination)
{
    // Block coordinates wrap by masking with the size, so only power-of-two sizes stay
    // inside the data.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
    {
        ErrorString(Format("PVRTC image of %d x %d pixels cannot be decoded: sizes must be powers of two",
                           width, height));
        return false;
    }
    const bool twoBitsPerPixel = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    if (!HasEnoughData(format, width, height, PVRTCImageBytes(width, height, twoBitsPerPixel), sourceSize))
        return false;
    DecodePVRTCImage(width, height, twoBitsPerPixel, source, destinationWidth, destinationHeight,
                     destination);
    return true;
}

bool DecompressETC2(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                    int destinationWidth, int destinationHeight, uint8_t* destination)
{
    const size_t blockBytes = format == kTexFormatETC2_RGBA8 ? 16 : 8;
    // Width 5 and height 5 round up to 2 x 2 blocks: 32 bytes at 8 a block, 64 for RGBA8 at 16. A
    // size of 0 needs no bytes.
    const size_t needed =
        static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4) * blockBytes;
    if (!HasEnoughData(format, width, height, needed, sourceSize))
        return false;
    if (format == kTexFormatETC2_RGB)
        DecodeETC2RGBImage(width, height, source, destinationWidth, destinationHeight, destination);
    else if (format == kTexFormatETC2_RGBA1)
        DecodeETC2PunchThroughImage(width, height, source, destinationWidth, destinationHeight, destination);
    else
        DecodeETC2RGBAImage(width, height, source, destinationWidth, destinationHeight, destination);
    return true;
}
} // namespace

bool DecompressImage(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                     int destinationWidth, int destinationHeight, uint8_t* destination)
{
    // Both range tests rely on each family's values standing together in TextureFormat.
    const bool pvrtc = format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4;
    const bool etc2 = format >= kTexFormatETC2_RGB && format <= kTexFormatETC2_RGBA8;
    if (!pvrtc && !etc2)
        return false;
    // Must come before the size arithmetic: -8 x -8 would give -1 x -1 blocks, which as size_t
    // multiply to 1, and 8 bytes of data would pass as enough.
    if (width < 0 || height < 0 || destinationWidth < 0 || destinationHeight < 0)
    {
        ErrorString(Format("Compressed image of %d x %d pixels into %d x %d cannot be decoded", width, height,
                           destinationWidth, destinationHeight));
        return false;
    }
    if (pvrtc)
        return DecompressPVRTC(format, width, height, source, sourceSize, destinationWidth, destinationHeight,
                               destination);
    return DecompressETC2(format, width, height, source, sourceSize, destinationWidth, destinationHeight,
                          destination);
}

bool DecompressTextureImage(TextureFormat format, int width, int height, int /*unused*/,
                            const uint8_t* source, size_t sourceSize, int destinationWidth,
                            int destinationHeight, uint8_t* destination)
{
    return DecompressImage(format, width, height, source, sourceSize, destinationWidth, destinationHeight,
                           destination);
}
