// Texture2D's upload: the device images (the data itself, or a scaled and a padded copy of
// the device size), the device calls, and the extraction of a best-fitting level.

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// The index of the highest set bit; 0 for 0.
int32_t HighestBit(int32_t value)
{
    // Gives 8 for 256 and also for 300. The test keeps a negative value from turning into a huge
    // unsigned one.
    return value > 0 ? std::bit_width(static_cast<uint32_t>(value)) - 1 : 0;
}

int32_t RoundUpToMultipleOf4(int32_t value)
{
    // Adding 3 and clearing the two low bits turns 5 into 8 and leaves 8 as it is.
    return (value + 3) & ~3;
}

int32_t ChainBytes(int32_t width, int32_t height, TextureFormat format, bool mipMaps)
{
    // Bytes of one image: the whole mip chain, or level 0 alone.
    return mipMaps ? CalculateImageMipMapSize(width, height, format)
                   : CalculateImageSize(width, height, format);
}

ImageReference LevelReference(uint8_t* chain, int32_t width, int32_t height, TextureFormat format,
                              int32_t level)
{
    // Each side stops at 1: level 3 of a 16 x 2 image is 2 x 1, not 2 x 0.
    const int32_t levelWidth = std::max(1, width >> level);
    const int32_t levelHeight = std::max(1, height >> level);
    // Only a view is made, so chain must outlive it. It must point at level 0 of one image, since
    // the offset is counted from there.
    return ImageReference(levelWidth, levelHeight, GetRowBytesFromWidthAndFormat(levelWidth, format), format,
                          chain + CalculateMipMapOffset(width, height, format, level));
}

// A converted image of the device size in its own block, freed with the upload.
struct ConvertedImage
{
    // The allocation may leave data null; PrepareUploadImages tests for that before writing.
    explicit ConvertedImage(size_t size)
        : data(static_cast<uint8_t*>(AllocateWithLabel(size, kMemTexture, 32, __FILE__, __LINE__)))
    {
    }
    ~ConvertedImage() { FreeWithLabel(data, kMemTexture); }
    // A copy would free the same block twice.
    ConvertedImage(const ConvertedImage&) = delete;
    ConvertedImage& operator=(const ConvertedImage&) = delete;

    uint8_t* data;
};
} // namespace

// The two images handed to the device: the texture's own data when no conversion is
// needed, else the scaled main image and the padded one.
struct Texture2D::UploadImages
{
    // Neither pointer owns its bytes: they lead into m_ImageData or into the two blocks below. A
    // null main tells UploadTexture that preparation failed.
    const uint8_t* main = nullptr;
    // The size of one image's chain, not of all images together.
    size_t mainSize = 0;
    TextureFormat mainFormat = 0;
    const uint8_t* padded = nullptr;
    size_t paddedSize = 0;
    // Moving this struct moves only the ownership; the bytes stay in place, so main and padded
    // remain valid.
    std::unique_ptr<ConvertedImage> mainBlock;
    std::unique_ptr<ConvertedImage> paddedBlock;
};

int32_t Texture2D::ChooseSourceLevel(int32_t destinationWidth, int32_t destinationHeight) const
{
    // The side that must shrink most decides. From 1024 x 512 to 256 x 256 the differences are 10
    // - 8 = 2 and 9 - 8 = 1, so level 2 (256 x 128) is chosen. A larger destination gives 0.
    const int32_t fitting = std::max({0, HighestBit(m_Width) - HighestBit(destinationWidth),
                                      HighestBit(m_Height) - HighestBit(destinationHeight)});
    // Stays within the levels the data holds; without mipmaps, level 0 serves every destination
    // size.
    const int32_t highest = m_MipMap ? CountDataMipmaps() - 1 : 0;
    return std::min(highest, fitting);
}

bool Texture2D::ExtractImage(ImageReference& destination, int32_t imageIndex)
{
    return ExtractImage(destination, true, imageIndex);
}

bool Texture2D::ExtractImage(const ImageReference& destination, bool scale, int32_t imageIndex) const
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return false;
    // Has to run before any byte is read, as part of the data may still be waiting to be filled.
    FillPendingImageData();
    const int32_t level = ChooseSourceLevel(destination.GetWidth(), destination.GetHeight());
    // Images lie m_CompleteImageSize bytes apart. Both factors are widened first so that a large
    // array does not overflow 32 bits.
    uint8_t* image = m_ImageData + static_cast<size_t>(imageIndex) * static_cast<size_t>(m_CompleteImageSize);
    const auto blit = [&](const ImageReference& source)
    {
        // Scaling stretches the source over the whole destination. Otherwise it is copied at its
        // own size and the rest is padded: 100 x 60 in 128 x 64 leaves 28 columns and 4 rows to
        // PadImageBorder.
        if (scale)
        {
            BlitImage(destination, source, 2);
            return;
        }
        BlitImage(destination, source, 0);
        PadImageBorder(destination, std::min(source.GetWidth(), destination.GetWidth()),
                       std::min(source.GetHeight(), destination.GetHeight()));
    };
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        blit(LevelReference(image, m_Width, m_Height, m_TextureFormat, level));
        return true;
    }

    const int32_t levelWidth = std::max(1, m_Width >> level);
    const int32_t levelHeight = std::max(1, m_Height >> level);
    // The decoder is given whole 4 x 4 blocks to write, so a 2 x 1 level gets a 4 x 4 buffer.
    const int32_t decodedWidth = RoundUpToMultipleOf4(levelWidth);
    const int32_t decodedHeight = RoundUpToMultipleOf4(levelHeight);
    ImageBuffer decoded(decodedWidth, decodedHeight, kTexFormatRGBA32);
    const size_t offset =
        static_cast<size_t>(CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level));
    const size_t imageStart = static_cast<size_t>(image - m_ImageData);
    // The comparison comes first because the unsigned subtraction would wrap to a huge count when
    // the level starts past the data.
    const size_t available =
        m_ImageDataBytes > imageStart + offset ? m_ImageDataBytes - imageStart - offset : 0;
    // On failure the destination has not been touched; PrepareUploadImages then clears it to
    // black.
    if (decoded.GetImageData() == nullptr ||
        !DecompressTextureImage(m_TextureFormat, levelWidth, levelHeight, 0, image + offset, available,
                                decodedWidth, decodedHeight, decoded.GetImageData()))
        return false;
    // Drops the columns and rows added by the rounding, which would otherwise be scaled into the
    // picture.
    blit(decoded.ClipImage(0, 0, levelWidth, levelHeight));
    return true;
}

// Copies whole blocks without decoding them, so the destination must have room for width x height
// in the texture's own format. With no data or a bad index it is left untouched.
void Texture2D::ExtractCompressedImage(uint8_t* destination, int32_t width, int32_t height,
                                       int32_t imageIndex) const
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("Texture data can not be accessed", GetInstanceID());
        return;
    }
    if (imageIndex < 0 || imageIndex >= m_ImageCount)
        return;
    FillPendingImageData();
    const int32_t level = ChooseSourceLevel(width, height);
    const size_t offset =
        static_cast<size_t>(imageIndex) * static_cast<size_t>(m_CompleteImageSize) +
        static_cast<size_t>(CalculateMipMapOffset(m_Width, m_Height, m_TextureFormat, level));
    const int32_t sourceWidth = std::max(1, m_Width >> level);
    // A source level taller than the destination copies only the rows that fit.
    const int32_t sourceHeight = std::min(height, std::max(1, m_Height >> level));
    // The block copy knows rows of 4 x 4 blocks of 8 or 16 bytes only: a format laid out
    // otherwise, or a level past the data, leaves the destination zero.
    const int64_t blockBytes = CalculateImageSize64(4, 4, m_TextureFormat);
    // Partial blocks count as whole ones: 10 x 6 pixels make 3 * 2 = 6 blocks, or 48 bytes at 8
    // bytes each.
    const auto blockImageBytes = [blockBytes](int32_t w, int32_t h)
    { return int64_t((w + 3) / 4) * ((h + 3) / 4) * blockBytes; };
    const int64_t sourceBytes = blockImageBytes(sourceWidth, sourceHeight);
    // The 4 x 4 size alone is not enough: one byte per pixel also gives 16, but 5 x 4 pixels then
    // take 20 bytes where two blocks take 32. The last condition keeps the read inside the data.
    const bool copyable =
        (blockBytes == 8 || blockBytes == 16) &&
        sourceBytes == CalculateImageSize64(sourceWidth, sourceHeight, m_TextureFormat) &&
        blockImageBytes(width, height) == CalculateImageSize64(width, height, m_TextureFormat) &&
        int64_t(offset) + sourceBytes <= int64_t(m_ImageDataBytes);
    if (!copyable)
    {
        std::memset(destination, 0, static_cast<size_t>(CalculateImageSize(width, height, m_TextureFormat)));
        return;
    }
    CopyCompressedImageBlocks(m_TextureFormat, m_ImageData + offset, sourceWidth, sourceHeight, destination,
                              width, height, true);
}

Texture2D::UploadImages Texture2D::PrepareUploadImages()
{
    UploadImages images;
    FillPendingImageData();
    const int32_t multiple = GetSizeRoundingMultiple(m_TextureFormat);
    const bool deviceSizeIsDataSize = m_GLWidth == m_Width && m_GLHeight == m_Height;
    // The data goes to the device unconverted only if its size is the device size, fits the
    // format's rounding multiple, and is a power of two or allowed not to be.
    if (deviceSizeIsDataSize && m_Width % multiple == 0 && m_Height % multiple == 0 &&
        (m_PowerOfTwo || CanUseNonPowerOfTwo()))
    {
        // Both images share the texture's own bytes and the blocks stay empty, so m_ImageData must
        // live until the upload is done.
        images.main = images.padded = m_ImageData;
        images.mainSize = images.paddedSize = static_cast<size_t>(m_CompleteImageSize);
        images.mainFormat = m_TextureFormat;
        m_TexelSize = Vector2f(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
        return images;
    }

    const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
    // Compressed data has to be decoded before it can be scaled, so the main image becomes RGBA32.
    // The padded one keeps the texture's format because its blocks are copied.
    images.mainFormat = compressed ? kTexFormatRGBA32 : m_TextureFormat;
    const size_t mainChain =
        static_cast<size_t>(ChainBytes(m_GLWidth, m_GLHeight, images.mainFormat, m_MipMap));
    const size_t paddedChain =
        static_cast<size_t>(ChainBytes(m_GLWidth, m_GLHeight, m_TextureFormat, m_MipMap));
    const size_t imageCount = static_cast<size_t>(std::max(1, m_ImageCount));
    images.mainBlock = std::make_unique<ConvertedImage>(mainChain * imageCount);
    images.paddedBlock = std::make_unique<ConvertedImage>(paddedChain * imageCount);
    // Returns an empty result; whichever block was allocated is freed with images.
    if (images.mainBlock->data == nullptr || images.paddedBlock->data == nullptr)
        return UploadImages();

    const int32_t levels = CountMipmaps();
    for (int32_t image = 0; image < m_ImageCount; ++image)
    {
        // Images are packed one chain apart, matching the sizes reported to the device below.
        uint8_t* main = images.mainBlock->data + static_cast<size_t>(image) * mainChain;
        uint8_t* padded = images.paddedBlock->data + static_cast<size_t>(image) * paddedChain;
        for (int32_t level = 0; level < levels; ++level)
        {
            // A level without a decoder is uploaded black rather than as the block's old bytes.
            ImageReference mainLevel = LevelReference(main, m_GLWidth, m_GLHeight, images.mainFormat, level);
            // Each level is extracted anew from the best-fitting source level instead of being
            // reduced from the level before it.
            if (!ExtractImage(mainLevel, true, image))
                mainLevel.ClearImage(ColorRGBA32{0}, 3);
            if (compressed)
                ExtractCompressedImage(
                    padded + CalculateMipMapOffset(m_GLWidth, m_GLHeight, m_TextureFormat, level),
                    std::max(1, m_GLWidth >> level), std::max(1, m_GLHeight >> level), image);
            else
                ExtractImage(LevelReference(padded, m_GLWidth, m_GLHeight, m_TextureFormat, level), false,
                             image);
        }
    }
    images.main = images.mainBlock->data;
    images.mainSize = mainChain;
    images.padded = images.paddedBlock->data;
    images.paddedSize = paddedChain;
    // The main image is stretched over the device size, so a texel is measured in that: 100 pixels
    // stored as 128 give 1/128.
    m_TexelSize = Vector2f(1.0f / static_cast<float>(m_GLWidth), 1.0f / static_cast<float>(m_GLHeight));
    return images;
}

void Texture2D::UploadImage(TextureID id, const uint8_t* data, size_t size, TextureFormat format,
                            bool created, bool dontUseSubImage)
{
    // Relies on UploadTexture having already returned when there is no device.
    GfxDevice& device = *GetGfxDevice();
    const int32_t mipCount = CountMipmaps();
    // At least one level is always left to upload: a limit of 3 with 2 levels skips 1, and a
    // single level skips none.
    const int32_t skippedLevels = std::min(GetMasterTextureLimit(), mipCount - 1);
    uint32_t uploadFlags = 0;
    // An ID not uploaded before sets this bit, whatever the caller asked for.
    if (dontUseSubImage || !created)
        uploadFlags |= 1;
    if ((m_InitFlags & kTextureInitDeviceFlag) != 0)
        uploadFlags |= 2;
    // A stored dimension of 1 is uploaded as 2D.
    const int32_t dimension = m_TextureDimension == kTexDim1D ? kTexDim2D : m_TextureDimension;
    device.UploadTexture2D(id, dimension, data, size, m_GLWidth, m_GLHeight, format, mipCount, uploadFlags,
                           skippedLevels, m_LightmapFormat, GetActiveTextureColorSpace());
    GetTextureIDToTextureMap()[id] = this;
    m_TextureSettings.Apply(id, dimension, m_MipMap, GetActiveTextureColorSpace());
}

void Texture2D::UploadTexture(bool dontUseSubImage)
{
    if (m_ImageData == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    if (m_Width == 0 || m_Height == 0 || m_ImageCount < 1 || GetGfxDevice() == nullptr)
        return;

    // Holds the converted blocks, so it has to stay in scope until both uploads have returned.
    const UploadImages images = PrepareUploadImages();
    if (images.main == nullptr)
        return;
    // m_Uploaded is passed before it is set, so the first upload is seen as not yet created.
    UploadImage(m_TexID, images.main, images.mainSize, images.mainFormat, m_Uploaded, dontUseSubImage);
    m_Uploaded = true;
    // A padded image is needed only when the device size differs. PrepareUploadImages has then
    // taken the converting path, so this is a separate block in the texture's own format.
    if (m_GLWidth != m_Width || m_GLHeight != m_Height)
    {
        // Keeps the old value, since the flag is set before the call that needs it.
        const bool created = m_PaddedUploaded;
        m_PaddedUploaded = true;
        UploadImage(m_PaddedTexID, images.padded, images.paddedSize, m_TextureFormat, created,
                    dontUseSubImage);
    }
    // Must stay last: an unconverted upload reads directly from m_ImageData, which this call may
    // release.
    DropPixelsIfUnreadable();
}
