// JPEG files through libjpeg (its red-first RGB pixel order, so RGB24 rows go in and come out
// as they are). A library error jumps back to the function that set the jump up, so the
// functions a jump can cross hold only trivially destructible locals.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Image/Internal/JPEGMemory.h"

namespace
{
constexpr size_t kOutputBufferBytes = 65535;
constexpr size_t kOutputBufferAlignment = 16;
// Keeps the byte counts within a signed 32-bit int, so that w * 3 below cannot overflow.
constexpr uint64_t kMaxJPEGImageBytes = 0x7FFFFFFFu;

// Every library call of a decode after the decompressor exists; an error jumps back into
// DecodeJPEGWithJumpTarget.
bool ReadJPEG(jpeg_decompress_struct& decompressor, const uint8_t* data, size_t size,
              ImageDecodeDestination& destination)
{
    SetJPEGMemorySource(&decompressor, data, size);
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    const int components = decompressor.output_components;
    const uint64_t width = decompressor.output_width;
    const uint64_t height = decompressor.output_height;
    // Output sizes are known only once decompression has started. Four-component files, such as
    // CMYK, are refused. The products are taken in 64 bits: 30000 x 30000 pixels would need
    // 2,700,000,000 bytes and are turned away before any image is prepared.
    if ((components != 1 && components != 3) || width * components > kMaxJPEGImageBytes ||
        width * height * 3 > kMaxJPEGImageBytes)
        return false;

    ImageReference image;
    const auto w = static_cast<int>(width), h = static_cast<int>(height);
    if (!destination.PrepareImage(w, h, kTexFormatRGB24, image) || image.GetImageData() == nullptr ||
        image.GetWidth() != w || image.GetHeight() != h || image.GetFormat() != kTexFormatRGB24 ||
        image.GetRowBytes() < w * 3)
        return false;

    // A grey file delivers one byte per pixel, which needs a row of its own before it is widened.
    // The row belongs to the decompressor's image pool, so it is released with it, also after an
    // error jump.
    JSAMPARRAY grey = components == 1
                          ? (*decompressor.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&decompressor),
                                                              JPOOL_IMAGE, static_cast<JDIMENSION>(width), 1)
                          : nullptr;
    while (decompressor.output_scanline < decompressor.output_height)
    {
        // The library delivers the top row first while the image stores the bottom row first: with
        // height 4, scanline 0 goes to row 3. The address is taken before the read, because
        // reading advances output_scanline.
        uint8_t* row = image.GetImageData() +
                       size_t(h - 1 - int(decompressor.output_scanline)) * size_t(image.GetRowBytes());
        if (grey == nullptr)
        {
            jpeg_read_scanlines(&decompressor, &row, 1);
            continue;
        }
        jpeg_read_scanlines(&decompressor, grey, 1);
        for (int x = 0; x < w; ++x)
            std::memset(row + size_t(x) * 3, grey[0][x], 3);
    }
    jpeg_finish_decompress(&decompressor);
    return true;
}

bool DecodeJPEGWithJumpTarget(jpeg_decompress_struct& decompressor, JPEGErrorManager& errors,
                              const uint8_t* data, size_t size, ImageDecodeDestination& destination)
{
    // The jump target is valid only while this function is running, so all the library calls that
    // can fail are made from below it. It is set before the decompressor is created because
    // creation can fail too. A later error arrives here as a second return with a non-zero value.
    if (setjmp(errors.jumpBack) != 0)
        return false;
    jpeg_create_decompress(&decompressor);
    return ReadJPEG(decompressor, data, size, destination);
}

bool WriteJPEG(jpeg_compress_struct& compressor, const ImageReference& rows, uint8_t* buffer,
               dynamic_array<uint8_t>& output, int quality)
{
    SetJPEGMemoryDestination(&compressor, buffer, kOutputBufferBytes, output);
    compressor.image_width = static_cast<JDIMENSION>(rows.GetWidth());
    compressor.image_height = static_cast<JDIMENSION>(rows.GetHeight());
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also install
    // quantization tables, so the quality has to follow them.
    jpeg_set_defaults(&compressor);
    // FALSE lets table entries exceed 255 at very low qualities, where the file is then no longer
    // baseline JPEG.
    jpeg_set_quality(&compressor, quality, FALSE);
    jpeg_start_compress(&compressor, TRUE);
    // Starts at the last row, the top of the picture, since JPEG stores rows from the top down.
    for (int row = rows.GetHeight() - 1; row >= 0; --row)
    {
        JSAMPROW scanline = rows.GetImageData() + size_t(row) * size_t(rows.GetRowBytes());
        jpeg_write_scanlines(&compressor, &scanline, 1);
    }
    jpeg_finish_compress(&compressor);
    return true;
}

bool EncodeJPEGWithJumpTarget(jpeg_compress_struct& compressor, JPEGErrorManager& errors,
                              const ImageReference& rows, uint8_t* buffer, dynamic_array<uint8_t>& output,
                              int quality)
{
    if (setjmp(errors.jumpBack) != 0)
        return false;
    jpeg_create_compress(&compressor);
    return WriteJPEG(compressor, rows, buffer, output, quality);
}
} // namespace

bool DecodeJPEG(const uint8_t* data, size_t size, ImageDecodeDestination& destination)
{
    if (data == nullptr && size != 0)
        return false;
    jpeg_decompress_struct decompressor{};
    JPEGErrorManager errors{};
    // The error manager must be in place before creation, which already reports its failures
    // through it. The zeroed struct lets the destroy call below work even if creation failed
    // early.
    decompressor.err = InitJPEGErrorManager(errors);
    const bool decoded = DecodeJPEGWithJumpTarget(decompressor, errors, data, size, destination);
    jpeg_destroy_decompress(&decompressor);
    return decoded;
}

bool EncodeImageToJPEG(const ImageReference& image, dynamic_array<uint8_t>& output, int quality)
{
    if (image.GetImageData() == nullptr)
        return false;
    // The converted image and the output buffer are held here, outside the functions an error jump
    // can cross, so both are released on success and on failure.
    ImageBuffer converted;
    if (image.GetFormat() != kTexFormatRGB24)
    {
        converted.SetSize(image.GetWidth(), image.GetHeight(), kTexFormatRGB24, true);
        if (converted.GetImageData() == nullptr)
            return false;
        BlitImage(converted, image, 0);
    }
    const ImageReference& rows = image.GetFormat() != kTexFormatRGB24 ? converted : image;
    auto* buffer = static_cast<uint8_t*>(
        AllocateWithLabel(kOutputBufferBytes, kMemTempAlloc, kOutputBufferAlignment, __FILE__, __LINE__));
    if (buffer == nullptr)
        return false;

    jpeg_compress_struct compressor{};
    JPEGErrorManager errors{};
    compressor.err = InitJPEGErrorManager(errors);
    const uint32_t start = output.size();
    const bool written = EncodeJPEGWithJumpTarget(compressor, errors, rows, buffer, output, quality);
    jpeg_destroy_compress(&compressor);
    FreeWithLabel(buffer, kMemTempAlloc);
    // A failed encode drops what it appended and keeps the bytes that were there before. The
    // minimum makes sure that the resize never grows the array into uninitialized bytes.
    if (!written)
        output.resize_uninitialized(std::min(output.size(), start));
    return written;
}
