/*
 * Builds and parses PNG and JPEG files in memory by driving libpng and libjpeg directly. PNG data
 * passes through small callbacks over a byte vector, while JPEG data uses libjpeg's own memory
 * source and destination. Both libraries report fatal errors through a callback that must not
 * return, so the PNG functions and the JPEG reader set a jump point first, and a failure lands
 * there, destroys the library's state and returns an empty result. Each call is independent and
 * shares no state with another.
 */
#include "Runtime/Graphics/Textures/Image/Testing/ImageFileFixtures.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace
{
// libpng calls this with pieces of varying length, so the file grows by appending; the io pointer
// is the vector given to png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + length);
}

// A null flush callback would make libpng use its default, which treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

struct VectorReader
{
    // Borrowed, so the vector must outlive the read; position is the offset of the next unread
    // byte.
    const std::vector<uint8_t>* file;
    size_t position;
};

void ReadFromVector(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<VectorReader*>(png_get_io_ptr(png));
    // A truncated file ends here. png_error does not return: it jumps to the setjmp in
    // ReadPNGWithLibpng, so the copy below is never reached.
    if (reader->position + length > reader->file->size())
        png_error(png, "read past the end");
    std::memcpy(out, reader->file->data() + reader->position, length);
    reader->position += length;
}

struct JPEGErrors
{
    // Must stay the first member: libjpeg holds only a pointer to the manager, and JumpOnJPEGError
    // casts it back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's standard handler, which would exit the process.
[[noreturn]] void JumpOnJPEGError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JPEGErrors*>(info->err)->jump, 1);
}

void NoJPEGMessage(j_common_ptr) {}
} // namespace

std::vector<uint8_t> WritePNGFixture(const PNGFixture& fixture)
{
    std::vector<uint8_t> file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // Dividing the data by the height gives the packed row size for any bit depth and channel
    // count: 12 bytes over 3 rows is 4 bytes a row. The height must not be 0.
    const size_t rowBytes = fixture.rows.size() / static_cast<size_t>(fixture.height);
    std::vector<png_bytep> rows;
    for (int y = 0; y < fixture.height; ++y)
        rows.push_back(const_cast<png_bytep>(fixture.rows.data()) + static_cast<size_t>(y) * rowBytes);
    std::vector<png_color> palette;
    // Only complete triples become entries, so 7 bytes give 2 colours.
    for (size_t i = 0; i + 2 < fixture.palette.size(); i += 3)
        palette.push_back(png_color{fixture.palette[i], fixture.palette[i + 1], fixture.palette[i + 2]});
    // The row pointers and palette are filled before this point, so an error jump passes over
    // libpng calls only, and the vectors are still destroyed normally on return.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, &AppendToVector, &FlushNothing);
    // The header, palette, transparency and gamma must all be set before png_write_info, which
    // writes them out ahead of the pixels.
    png_set_IHDR(png, info, static_cast<png_uint_32>(fixture.width), static_cast<png_uint_32>(fixture.height),
                 fixture.bitDepth, fixture.colorType,
                 fixture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!fixture.transparency.empty())
        png_set_tRNS(png, info, fixture.transparency.data(), static_cast<int>(fixture.transparency.size()),
                     nullptr);
    if (fixture.gamma != 0.0)
        png_set_gAMA(png, info, fixture.gamma);
    png_write_info(png, info);
    // Takes full-size rows even for an interlaced file, as libpng runs the Adam7 passes over them
    // itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return file;
}

DecodedImageFile ReadPNGWithLibpng(const std::vector<uint8_t>& file)
{
    DecodedImageFile decoded;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    VectorReader reader{&file, 0};
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &reader, &ReadFromVector);
    png_read_info(png, info);
    decoded.width = static_cast<int>(png_get_image_width(png, info));
    decoded.height = static_cast<int>(png_get_image_height(png, info));
    decoded.format = png_get_color_type(png, info);
    decoded.channels = png_get_channels(png, info);
    // One byte per sample, as in 8-bit files: 5 x 2 RGB pixels take 30 bytes. The buffer gets its
    // final size before the row pointers are taken, because a later resize could move it.
    decoded.rows.resize(static_cast<size_t>(decoded.width) * decoded.height * decoded.channels);
    for (int y = 0; y < decoded.height; ++y)
        rows.push_back(decoded.rows.data() + static_cast<size_t>(y) * decoded.width * decoded.channels);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return decoded;
}

DecodedImageFile ReadJPEGWithLibjpeg(const std::vector<uint8_t>& file)
{
    DecodedImageFile decoded;
    // Zeroed so that jpeg_destroy_decompress finds no memory manager to release if creation itself
    // fails.
    jpeg_decompress_struct decompressor{};
    JPEGErrors errors{};
    decompressor.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = &JumpOnJPEGError;
    errors.manager.output_message = &NoJPEGMessage;
    // Set before jpeg_create_decompress, since that call can already raise an error.
    if (setjmp(errors.jump) != 0)
    {
        jpeg_destroy_decompress(&decompressor);
        return {};
    }
    jpeg_create_decompress(&decompressor);
    // Reads straight from the vector, which must stay unchanged until decoding ends.
    jpeg_mem_src(&decompressor, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&decompressor, TRUE);
    jpeg_start_decompress(&decompressor);
    // The output size and component count are final only after jpeg_start_decompress.
    decoded.width = static_cast<int>(decompressor.output_width);
    decoded.height = static_cast<int>(decompressor.output_height);
    decoded.format = decoded.channels = decompressor.output_components;
    decoded.rows.resize(static_cast<size_t>(decoded.width) * decoded.height * decoded.channels);
    // jpeg_read_scanlines advances output_scanline, which both ends the loop and selects the
    // destination row.
    while (decompressor.output_scanline < decompressor.output_height)
    {
        JSAMPROW row = decoded.rows.data() +
                       static_cast<size_t>(decompressor.output_scanline) * decoded.width * decoded.channels;
        jpeg_read_scanlines(&decompressor, &row, 1);
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    return decoded;
}

std::vector<uint8_t> WriteJPEGFixture(int width, int height, JPEGFixtureColors colors,
                                      const std::vector<uint8_t>& rows, int quality)
{
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    // This is the standard handler, so a libjpeg error while writing ends the process instead of
    // returning an empty file.
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = static_cast<JDIMENSION>(width);
    compressor.image_height = static_cast<JDIMENSION>(height);
    compressor.input_components = colors == JPEGFixtureColors::kGrey  ? 1
                                  : colors == JPEGFixtureColors::kRGB ? 3
                                                                      : 4;
    compressor.in_color_space = colors == JPEGFixtureColors::kGrey  ? JCS_GRAYSCALE
                                : colors == JPEGFixtureColors::kRGB ? JCS_RGB
                                                                    : JCS_CMYK;
    // Needs in_color_space already set, as it picks the file's colour space from it: RGB input is
    // stored as YCbCr, while grey and CMYK stay as they are.
    jpeg_set_defaults(&compressor);
    // TRUE limits the quantiser values to 8 bits, which a baseline file requires.
    jpeg_set_quality(&compressor, quality, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * compressor.input_components;
    for (int y = 0; y < height; ++y)
    {
        JSAMPROW row = const_cast<JSAMPROW>(rows.data()) + static_cast<size_t>(y) * rowBytes;
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    // libjpeg allocates and grows the buffer; the pointer and size are final only after
    // jpeg_finish_compress. Destroying the compressor does not release it, hence the free below.
    std::vector<uint8_t> file(buffer, buffer + size);
    jpeg_destroy_compress(&compressor);
    std::free(buffer);
    return file;
}
