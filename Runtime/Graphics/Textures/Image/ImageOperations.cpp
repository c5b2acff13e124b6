/*
 * Builds mip chains, pads partly used images and moves compressed blocks between images of
 * different size. CreateMipMaps views each level's slices as images and scales them with
 * BlitImage, the result of one level being the input of the next. The compressed copies never
 * decode; they step through rows of 4 x 4 blocks whose length follows from the rounded-up width.
 * The pixel buffers belong to the caller and must be large enough, as their sizes are neither
 * passed in nor checked.
 */
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Textures/Image/BlitSurface.h"

namespace
{
int BlockCount(int size)
{
    return (size + 3) / 4;
}

int CompressedBlockBytes(TextureFormat format)
{
    // A format missing from this list counts as 16 bytes a block, so a new 8-byte format must be
    // added here or the copy would step twice too far.
    switch (format)
    {
    case kTexFormatDXT1:
    case kTexFormatETC_RGB4:
    case kTexFormatATC_RGB4:
    case kTexFormatEAC_R:
    case kTexFormatEAC_R_SIGNED:
    case kTexFormatETC2_RGB:
    case kTexFormatETC2_RGBA1:
        return 8;
    default:
        return 16;
    }
}

ImageReference Slice(uint8_t* pixels, int width, int height, TextureFormat format, int index)
{
    const int rowBytes = GetRowBytesFromWidthAndFormat(width, format);
    return ImageReference(width, height, rowBytes, format,
                          pixels + static_cast<ptrdiff_t>(index) * height * rowBytes);
}

void AverageBytes(uint8_t* destination, const uint8_t* a, const uint8_t* b, size_t count)
{
    // The sum is an int, so 255 + 255 does not wrap; halves round down, (3 + 4) >> 1 being 3. The
    // destination may be one of the inputs.
    for (size_t i = 0; i < count; ++i)
        destination[i] = static_cast<uint8_t>((a[i] + b[i]) >> 1);
}
} // namespace

void CreateMipMaps(uint8_t* pixels, int width, int height, int depth, TextureFormat format)
{
    const int levels = CalculateMipMapCount3D(width, height, depth);
    const int pixelBytes = GetBytesPerPixel(format);
    uint8_t* scratch = nullptr;
    uint8_t* level = pixels;
    for (int i = 0; i + 1 < levels; ++i)
    {
        const int nextWidth = std::max(1, width / 2);
        const int nextHeight = std::max(1, height / 2);
        const int nextDepth = std::max(1, depth / 2);
        uint8_t* next = level + static_cast<ptrdiff_t>(width) * height * depth * pixelBytes;
        if (depth < 2)
        {
            BlitImage(Slice(next, nextWidth, nextHeight, format, 0), Slice(level, width, height, format, 0),
                      kBlitBilinearScaling);
        }
        else
        {
            const size_t sliceBytes = static_cast<size_t>(nextWidth) * nextHeight * pixelBytes;
            // Allocated at the first volume level, whose slices are the largest the loop makes,
            // and reused for the smaller ones.
            if (scratch == nullptr)
                scratch = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemTempAlloc, sliceBytes, 16));
            const ImageReference temporary(nextWidth, nextHeight, nextWidth * pixelBytes, format, scratch);
            // Source slices 2v and 2v + 1 make slice v. With depth 5, nextDepth is 2 and slices 0
            // to 3 are used, so 2v + 1 stays below depth.
            for (int v = 0; v < nextDepth; ++v)
            {
                const ImageReference output = Slice(next, nextWidth, nextHeight, format, v);
                BlitImage(output, Slice(level, width, height, format, 2 * v), kBlitBilinearScaling);
                BlitImage(temporary, Slice(level, width, height, format, 2 * v + 1), kBlitBilinearScaling);
                AverageBytes(output.GetImageData(), output.GetImageData(), scratch, sliceBytes);
            }
        }
        level = next;
        width = nextWidth;
        height = nextHeight;
        depth = nextDepth;
    }
    VEXEL_FREE(kMemTempAlloc, scratch);
}

void PadImageBorder(const ImageReference& image, int usedWidth, int usedHeight)
{
    uint8_t* pixels = image.GetImageData();
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    if (pixels == nullptr || usedWidth < 1 || usedHeight < 1 || usedWidth > width || usedHeight > height)
        return;
    const int pixelBytes = GetBytesPerPixel(image.GetFormat());
    const ptrdiff_t rowBytes = image.GetRowBytes();
    for (int y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = pixels + y * rowBytes;
        const uint8_t* edge = row + static_cast<ptrdiff_t>(usedWidth - 1) * pixelBytes;
        for (int x = usedWidth; x < width; ++x)
            memcpy(row + static_cast<ptrdiff_t>(x) * pixelBytes, edge, pixelBytes);
    }
    // Copied after the right side is filled, so the rows bring their padding along and the
    // bottom-right corner repeats the rectangle's last pixel.
    const uint8_t* lastRow = pixels + (usedHeight - 1) * rowBytes;
    for (int y = usedHeight; y < height; ++y)
        memcpy(pixels + y * rowBytes, lastRow, static_cast<size_t>(width) * pixelBytes);
}

void CopyCompressedImageBlocks(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight,
                               bool clearRest)
{
    if (sourceHeight <= 0)
        return;
    const size_t blockBytes = static_cast<size_t>(CompressedBlockBytes(format));
    const size_t sourceRow = BlockCount(sourceWidth) * blockBytes;
    const size_t destinationRow = BlockCount(destinationWidth) * blockBytes;
    // A 5 pixel wide DXT1 source has 2 blocks, 16 bytes; a 16 pixel wide destination row has 4, 32
    // bytes, of which the last 16 are cleared on request. A narrower destination cuts the row
    // short.
    const size_t copied = std::min(sourceRow, destinationRow);
    const int sourceRows = BlockCount(sourceHeight);
    for (int y = 0; y < sourceRows; ++y)
    {
        memcpy(destination, source, copied);
        if (clearRest)
            memset(destination + copied, 0, destinationRow - copied);
        source += sourceRow;
        destination += destinationRow;
    }
    if (clearRest)
    {
        const int remaining = BlockCount(destinationHeight) - sourceRows;
        if (remaining > 0)
            memset(destination, 0, remaining * destinationRow);
    }
}

void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth)
{
    const int blocksAcross = BlockCount(sourceWidth);
    const int rows = BlockCount(sourceHeight);
    // The source runs on without gaps, while each output row starts afresh at the destination's
    // width: 5 pixels into 16 write 32 of 64 bytes and leave the rest as it was.
    const ptrdiff_t destinationRow = static_cast<ptrdiff_t>(BlockCount(destinationWidth)) * 16;
    for (int y = 0; y < rows; ++y)
    {
        uint8_t* out = destination + y * destinationRow;
        for (int x = 0; x < blocksAcross; ++x, source += 8, out += 16)
        {
            // Both alpha endpoints become 255 and every 3-bit index 7, which DXT5 reads as 255
            // when the first endpoint is not above the second.
            memset(out, 0xFF, 8);
            memcpy(out + 8, source, 8);
        }
    }
}
