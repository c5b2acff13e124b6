// PNG files through libpng. The library reports errors by a long jump back to the function
// that set it up, so the functions a jump can cross hold only trivially destructible locals,
// and everything with a destructor lives in the callers.

#include <png.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Image/Internal/ByteArrayAppend.h"

namespace
{
constexpr size_t kSignatureBytes = 8;
// Stored assets were made for this screen gamma.
constexpr double kScreenGamma = 2.0;
constexpr int kCompressionLevel = 1;
constexpr uint32_t kInitialOutputReserve = 4096;
// Deflate packs at most about 1032 bytes into one: data shorter than the image's rows over
// this cannot hold them, and is refused before the image is allocated.
constexpr uint64_t kMaxDeflateRatio = 1032;

[[noreturn]] void JumpBackOnPNGError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void IgnorePNGWarning(png_structp, png_const_charp) {}

struct PNGReadSource
{
    const uint8_t* next;
    size_t remaining;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PNGReadSource*>(png_get_io_ptr(png));
    if (length > source->remaining)
        png_error(png, "Read Error");
    std::memcpy(out, source->next, length);
    source->next += length;
    source->remaining -= length;
}

// Sets up the transformations to 8-bit A, R, G, B pixels after the header and answers the
// number of interlace passes; 0 when the rows that result are not that or the data is too
// short for the image.
int SetUpARGBTransformations(png_structp png, png_infop info, size_t dataRemaining)
{
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    // Before any transformation the row bytes are the file's.
    const uint64_t fileRowBytes = png_get_rowbytes(png, info);
    if (dataRemaining * kMaxDeflateRatio < uint64_t{height} * (fileRowBytes + 1))
        return 0;

    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma) != 0)
        png_set_gamma(png, kScreenGamma, fileGamma);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const bool argb = png_get_channels(png, info) == 4 && png_get_bit_depth(png, info) == 8 &&
                      png_get_rowbytes(png, info) == size_t{width} * 4;
    return argb ? passes : 0;
}

// Every library call of a decode; a library error jumps back into DecodePNGWithJumpTarget.
bool ReadPNG(png_structp png, png_infop info, const PNGReadSource& source,
             ImageDecodeDestination& destination)
{
    png_read_info(png, info);
    const int passes = SetUpARGBTransformations(png, info, source.remaining);
    if (passes == 0)
        return false;
    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    ImageReference image;
    if (!destination.PrepareImage(width, height, kTexFormatARGB32, image) ||
        image.GetImageData() == nullptr || image.GetWidth() != width || image.GetHeight() != height ||
        image.GetFormat() != kTexFormatARGB32 || image.GetRowBytes() < width * 4)
        return false;
    // Each interlace pass reads the whole image again, adding its pixels to the rows.
    for (int pass = 0; pass < passes; ++pass)
    {
        for (int row = 0; row < height; ++row)
            png_read_row(png, image.GetImageData() + size_t(height - 1 - row) * size_t(image.GetRowBytes()),
                         nullptr);
    }
    png_read_end(png, nullptr);
    return true;
}

bool DecodePNGWithJumpTarget(png_structp png, png_infop info, PNGReadSource& source,
                             ImageDecodeDestination& destination)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_read_fn(png, &source, &ReadFromMemory);
    png_set_sig_bytes(png, static_cast<int>(kSignatureBytes));
    return ReadPNG(png, info, source, destination);
}

// libpng writes a file in many small pieces.
void AppendToArray(png_structp png, png_bytep data, png_size_t length)
{
    if (!AppendToByteArray(*static_cast<dynamic_array<uint8_t>*>(png_get_io_ptr(png)), data, length))
        png_error(png, "Write Error");
}

void FlushNothingToPNG(png_structp) {}

bool WritePNGRows(png_structp png, png_infop info, const ImageReference& rows, int colorType)
{
    png_set_compression_level(png, kCompressionLevel);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rows.GetWidth()),
                 static_cast<png_uint_32>(rows.GetHeight()), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int row = rows.GetHeight() - 1; row >= 0; --row)
        png_write_row(png, rows.GetImageData() + size_t(row) * size_t(rows.GetRowBytes()));
    png_write_end(png, info);
    return true;
}

bool EncodePNGWithJumpTarget(png_structp png, png_infop info, dynamic_array<uint8_t>& output,
                             const ImageReference& rows, int colorType)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, &output, &AppendToArray, &FlushNothingToPNG);
    return WritePNGRows(png, info, rows, colorType);
}
} // namespace

bool DecodePNG(const uint8_t* data, size_t size, ImageDecodeDestination& destination)
{
    if (data == nullptr || size < kSignatureBytes || png_sig_cmp(data, 0, kSignatureBytes) != 0)
        return false;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpBackOnPNGError, &IgnorePNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    PNGReadSource source{data + kSignatureBytes, size - kSignatureBytes};
    const bool decoded = info != nullptr && DecodePNGWithJumpTarget(png, info, source, destination);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return decoded;
}

bool EncodeImageToPNG(const ImageReference& image, dynamic_array<uint8_t>& output)
{
    if (image.GetImageData() == nullptr)
        return false;
    const TextureFormat source = image.GetFormat();
    const bool rgb = source == kTexFormatRGB24 || source == kTexFormatRGB565 || source == kTexFormatBGR24;
    const TextureFormat fileFormat = rgb ? kTexFormatRGB24 : kTexFormatRGBA32;
    // Rows already in the file's layout are written as they are.
    ImageBuffer converted;
    if (source != fileFormat)
    {
        converted.SetSize(image.GetWidth(), image.GetHeight(), fileFormat, true);
        if (converted.GetImageData() == nullptr)
            return false;
        BlitImage(converted, image, 0);
    }
    const ImageReference& rows = source != fileFormat ? converted : image;

    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &JumpBackOnPNGError, &IgnorePNGWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    const uint32_t start = output.size();
    output.reserve(std::max(output.capacity(), kInitialOutputReserve));
    const bool written =
        info != nullptr &&
        EncodePNGWithJumpTarget(png, info, output, rows, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    if (!written)
        output.resize_uninitialized(std::min(output.size(), start));
    return written && output.size() > start;
}

bool EncodeImageToPNGString(const ImageReference& image, core::string& output)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    if (!EncodeImageToPNG(image, bytes))
        return false;
    output.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}
