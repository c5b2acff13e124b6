// Image files beside the bare libraries, and atlas packing:
// - loading a 2048 x 2048 PNG and JPEG into a texture (LoadImageIntoTexture: the JPEG attempt,
//   the decode into the texture's pixels, the upload on the null device) beside a bare libpng
//   and libjpeg loop into a buffer of their own; goal at most 1.1 times the peer;
// - EncodeToPNG of a 2048 x 2048 RGBA32 texture beside bare libpng writing into a reserved
//   buffer at the same level; goal at most 1.2 times the peer;
// - the JPEG decoder's failed attempt on PNG data, beside creating and destroying a bare
//   decompressor (its header read is all the attempt should cost);
// - PackTexturesIntoAtlas of 256 textures of random sides 8-128 into an atlas of at most
//   2048, without upload; goal at most 5 ms.
// The images are a gradient with noise, so both codecs work as on a photograph-like picture.

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include <jpeglib.h>
#include <png.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageFileCodecs.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureAtlas.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Graphics/Textures/TextureImageFiles.h"

namespace
{
// Builds one picture, encodes it to PNG and JPEG in memory, and times the engine's codecs and bare
// library loops on that same data. GetEnvironment makes the shared Environment at its first call;
// benchmarks that touch a texture call it before their loop, which keeps the set-up out of the
// measured time and starts the runtime that NewTexture needs. Textures made inside a benchmark are
// deleted at its end, while the picture stays for the encoders.
constexpr const EngineSubsystem* kImageFileBenchmarkRows[] = {&kTexturesSubsystem};

constexpr int kSize = 2048;
// Reaches only the bare encoder: EncodeToPNG is given no level, so a change of the engine's level
// has to be repeated here to keep the comparison even.
constexpr int kPNGLevel = 1;

Texture2D* NewTexture()
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    return texture;
}

// The scene runtime with the texture classes, a null device and the picture's files, made
// once for the program.
struct Environment
{
    Environment() : png(kMemDefault), jpeg(kMemDefault)
    {
        // The runtime and the device come before the first texture, and the pixels are filled
        // before the two encodes, whose output the benchmarks only read.
        StartSceneRuntime(kImageFileBenchmarkRows);
        SetGfxDevice(&device);
        GetGraphicsCaps().maxTextureSize = 4096;
        picture = NewTexture();
        picture->InitTexture(kSize, kSize, kTexFormatRGBA32, 0, 1);
        std::mt19937 random(1);
        uint8_t* pixel = picture->GetRawImageData();
        for (int y = 0; y < kSize; ++y)
        {
            for (int x = 0; x < kSize; ++x, pixel += 4)
            {
                const int noise = static_cast<int>(random() % 16);
                // The cast keeps the low eight bits, so the gradient can wrap near its end: x =
                // 2047 gives 255, and with noise 15 the sum 270 is stored as 14. One noise value
                // serves all three channels.
                pixel[0] = static_cast<uint8_t>(x / 8 + noise);
                pixel[1] = static_cast<uint8_t>(y / 8 + noise);
                pixel[2] = static_cast<uint8_t>((x + y) / 16 + noise);
                pixel[3] = 255;
            }
        }
        picture->EncodeToPNG(png);
        picture->EncodeToJPG(jpeg, 90);
    }

    // SetGfxDevice receives this member's address, so the Environment must stay in place; as a
    // function-local static it does.
    NullGfxDevice device;
    Texture2D* picture = nullptr;
    dynamic_array<uint8_t> png;
    dynamic_array<uint8_t> jpeg;
};

Environment& GetEnvironment()
{
    static Environment environment;
    return environment;
}

void LoadIntoTexture(benchmark::State& state, const dynamic_array<uint8_t>& file)
{
    Texture2D* texture = NewTexture();
    for (auto _ : state)
    {
        const bool loaded = LoadImageIntoTexture(*texture, file.data(), file.size(), false, false);
        benchmark::DoNotOptimize(loaded);
    }
    // Counts decoded RGBA bytes, 16,777,216 per image, not the size of the file, so PNG, JPEG and
    // the bare loops share one scale.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 4);
    DeleteObject(texture);
}

void BM_LoadImageIntoTexture_PNG(benchmark::State& state)
{
    LoadIntoTexture(state, GetEnvironment().png);
}
BENCHMARK(BM_LoadImageIntoTexture_PNG)->Unit(benchmark::kMillisecond);

void BM_LoadImageIntoTexture_JPEG(benchmark::State& state)
{
    LoadIntoTexture(state, GetEnvironment().jpeg);
}
BENCHMARK(BM_LoadImageIntoTexture_JPEG)->Unit(benchmark::kMillisecond);

struct MemoryReader
{
    const uint8_t* data;
    size_t remaining;
};

// libpng expects exactly length bytes or an error. png_error does not return: it jumps to the
// setjmp in BareLibpngDecode, so nothing is copied when too few bytes remain.
void ReadMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->remaining)
        png_error(png, "read past the end");
    std::memcpy(out, reader->data, length);
    reader->data += length;
    reader->remaining -= length;
}

// The bare peer: libpng's own loop with the same transformations to A, R, G, B rows.
bool BareLibpngDecode(const dynamic_array<uint8_t>& file, std::vector<uint8_t>& pixels)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{file.data(), file.size()};
    // An error in the libpng calls below returns here a second time with a nonzero value. Create
    // nothing with a destructor after this point, because the jump would skip it.
    if (setjmp(png_jmpbuf(png)) != 0)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &reader, &ReadMemory);
    png_read_info(png, info);
    // Moves alpha from last to first. The filler set next acts only on files without alpha and
    // puts 0xFF first, so either kind yields four bytes a pixel.
    png_set_swap_alpha(png);
    png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    // Must follow the transformations and precede png_get_rowbytes, which then returns the size of
    // the converted row, here 2048 * 4 = 8192.
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    // PNG delivers the top row first; row 0 goes to offset 2047 * 8192 = 16,769,024, the last row
    // of the buffer.
    for (int row = 0; row < kSize; ++row)
        png_read_row(png, pixels.data() + static_cast<size_t>(kSize - 1 - row) * rowBytes, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void BM_BareLibpngDecode(benchmark::State& state)
{
    const dynamic_array<uint8_t>& file = GetEnvironment().png;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(BareLibpngDecode(file, pixels));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_BareLibpngDecode)->Unit(benchmark::kMillisecond);

void BM_BareLibjpegDecode(benchmark::State& state)
{
    const dynamic_array<uint8_t>& file = GetEnvironment().jpeg;
    std::vector<uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 3);
    for (auto _ : state)
    {
        jpeg_decompress_struct decompressor{};
        jpeg_error_mgr errors{};
        // The error manager must be set before jpeg_create_decompress, which may already report
        // through it. The standard one exits the program on a fatal error, so there is no jump
        // target here.
        decompressor.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompressor);
        jpeg_mem_src(&decompressor, file.data(), file.size());
        jpeg_read_header(&decompressor, TRUE);
        jpeg_start_decompress(&decompressor);
        while (decompressor.output_scanline < decompressor.output_height)
        {
            // Computed anew for each pass, because jpeg_read_scanlines advances output_scanline.
            // Scanline 0 goes to offset 2047 * 6144 = 12,576,768, at three bytes a pixel.
            JSAMPROW row =
                pixels.data() +
                static_cast<size_t>(kSize - 1 - static_cast<int>(decompressor.output_scanline)) * kSize * 3;
            jpeg_read_scanlines(&decompressor, &row, 1);
        }
        jpeg_finish_decompress(&decompressor);
        jpeg_destroy_decompress(&decompressor);
        benchmark::DoNotOptimize(pixels.data());
    }
    // Scaled by four bytes a pixel although the loop writes three, to match the figure of the
    // texture loads.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize * kSize * 4);
}
BENCHMARK(BM_BareLibjpegDecode)->Unit(benchmark::kMillisecond);

void BM_EncodeToPNG(benchmark::State& state)
{
    const Texture2D& picture = *GetEnvironment().picture;
    for (auto _ : state)
    {
        // A new array for each iteration, so its growth and release are part of the time; the bare
        // encoder reuses a reserved buffer.
        dynamic_array<uint8_t> file(kMemDefault);
        benchmark::DoNotOptimize(picture.EncodeToPNG(file));
    }
}
BENCHMARK(BM_EncodeToPNG)->Unit(benchmark::kMillisecond);

void AppendToReserved(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    file->insert(file->end(), data, data + length);
}

// Passed so that libpng does not install its default flush, which would treat the io pointer as a
// FILE.
void FlushNothing(png_structp) {}

void BM_BareLibpngEncode(benchmark::State& state)
{
    const Texture2D& picture = *GetEnvironment().picture;
    std::vector<uint8_t> file;
    // Five bytes a pixel make 20,971,520, more than the 16,779,264 bytes of raw rows with their
    // filter bytes, which leaves room to append without reallocating. clear() keeps the capacity
    // between iterations.
    file.reserve(static_cast<size_t>(kSize) * kSize * 5);
    for (auto _ : state)
    {
        file.clear();
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(png, &file, &AppendToReserved, &FlushNothing);
        png_set_compression_level(png, kPNGLevel);
        png_set_IHDR(png, info, kSize, kSize, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        // Walks the picture backwards, since PNG wants the top row first and the texture holds the
        // bottom row first.
        for (int row = kSize - 1; row >= 0; --row)
            png_write_row(png, picture.GetRawImageData() + static_cast<size_t>(row) * kSize * 4);
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        benchmark::DoNotOptimize(file.data());
    }
}
BENCHMARK(BM_BareLibpngEncode)->Unit(benchmark::kMillisecond);

// A PNG signature is not the JPEG start marker, so the attempt ends at the header. The result is
// consumed but not checked.
void BM_JPEGAttemptOnPNG(benchmark::State& state)
{
    const dynamic_array<uint8_t>& png = GetEnvironment().png;
    Texture2D* texture = NewTexture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeJPEGIntoTexture(*texture, png.data(), png.size()));
    DeleteObject(texture);
}
BENCHMARK(BM_JPEGAttemptOnPNG)->Unit(benchmark::kMicrosecond);

void BM_BareJPEGDecompressorCreation(benchmark::State& state)
{
    for (auto _ : state)
    {
        jpeg_decompress_struct decompressor{};
        jpeg_error_mgr errors{};
        decompressor.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&decompressor);
        jpeg_destroy_decompress(&decompressor);
        benchmark::DoNotOptimize(&decompressor);
    }
}
BENCHMARK(BM_BareJPEGDecompressorCreation)->Unit(benchmark::kMicrosecond);

void BM_PackAtlas256Textures(benchmark::State& state)
{
    GetEnvironment();
    std::mt19937 random(256);
    std::vector<Texture2D*> textures;
    for (int i = 0; i < 256; ++i)
    {
        Texture2D* texture = NewTexture();
        // random() % 121 gives 0 to 120, hence sides of 8 to 128. With a mean side of 68 the 256
        // textures cover about 1,183,744 pixels, under a third of a 2048 x 2048 atlas.
        texture->InitTexture(8 + static_cast<int>(random() % 121), 8 + static_cast<int>(random() % 121),
                             kTexFormatARGB32, 0, 1);
        textures.push_back(texture);
    }
    std::vector<Rectf> rects(textures.size());
    Texture2D* atlas = NewTexture();
    for (auto _ : state)
    {
        const bool packed = PackTexturesIntoAtlas(*atlas, 2048, static_cast<int>(textures.size()),
                                                  textures.data(), rects.data(), 2, false, false);
        benchmark::DoNotOptimize(packed);
    }
    // Read after the loop, so the counters show the size left by the last pack.
    state.counters["atlas_width"] = atlas->GetDataWidth();
    state.counters["atlas_height"] = atlas->GetDataHeight();
    DeleteObject(atlas);
    for (Texture2D* texture : textures)
        DeleteObject(texture);
}
BENCHMARK(BM_PackAtlas256Textures)->Unit(benchmark::kMillisecond);
} // namespace
