// The image core on 1024 x 1024 RGBA32 images, beside its peers in the same binary: memcpy
// for the plain copy, pixman for bilinear halving, the GL driver (upload and read-back) for
// ETC2 decoding. Items are pixels, so items_per_second is pixels per second.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Graphics/Textures/Image/ImageDecompression.h"
#include "Runtime/Graphics/Textures/Image/ImageOperations.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Image/Testing/GLTextureDecoder.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

namespace
{
// Each benchmark fills its input from RandomBytes, allocates its output before the loop, runs one
// operation per iteration and reports the pixels through SetPixels. BlitBenchmark and
// DecodeBenchmark hold the shared bodies, and thin wrappers pick the formats. The pixman and
// driver peers reuse the size and seed of their counterparts, so the rates can be set side by
// side. ClobberMemory after each operation makes the optimizer treat the written buffer as read.
constexpr int kSize = 1024;
using Bytes = std::vector<uint8_t>;

// Keeps the low eight bits of each 32-bit draw. A fixed seed gives the same bytes on every run, so
// two builds are timed on the same work.
Bytes RandomBytes(size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& b : bytes)
        b = static_cast<uint8_t>(random());
    return bytes;
}

// Must be called after the timing loop, because state.iterations() holds the final count only
// then. For 1024 x 1024 pixels and 100 iterations it reports 104,857,600 items.
void SetPixels(benchmark::State& state, int64_t pixelsPerIteration)
{
    state.SetItemsProcessed(state.iterations() * pixelsPerIteration);
}

void BM_MemcpyImage(benchmark::State& state)
{
    const Bytes source = RandomBytes(kSize * kSize * 4, 1);
    Bytes destination(source.size());
    for (auto _ : state)
    {
        memcpy(destination.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    SetPixels(state, kSize * kSize);
}
BENCHMARK(BM_MemcpyImage);

// Blits between 1024 x 1024 images of two formats at the same size.
void BlitBenchmark(benchmark::State& state, TextureFormat from, TextureFormat to)
{
    // The cast comes first so that the product is computed in size_t. The two buffers differ in
    // size when the formats do: BGRA32 takes 4 bytes a pixel, RGB565 takes 2.
    Bytes source = RandomBytes(static_cast<size_t>(kSize) * kSize * GetBytesPerPixel(from), 2);
    Bytes destination(static_cast<size_t>(kSize) * kSize * GetBytesPerPixel(to));
    const ImageReference src(kSize, kSize, GetRowBytesFromWidthAndFormat(kSize, from), from, source.data());
    const ImageReference dst(kSize, kSize, GetRowBytesFromWidthAndFormat(kSize, to), to, destination.data());
    for (auto _ : state)
    {
        BlitImage(dst, src, 0);
        benchmark::ClobberMemory();
    }
    SetPixels(state, kSize * kSize);
}

// Mode 0: equal layouts, row copies.
void BM_BlitCopyRGBA32(benchmark::State& state)
{
    BlitBenchmark(state, kTexFormatRGBA32, kTexFormatRGBA32);
}
BENCHMARK(BM_BlitCopyRGBA32);

// Unlisted layouts: the generic routine.
void BM_BlitGenericRGBA32ToARGB32(benchmark::State& state)
{
    BlitBenchmark(state, kTexFormatRGBA32, kTexFormatARGB32);
}
BENCHMARK(BM_BlitGenericRGBA32ToARGB32);

// BGRA32 is A8R8G8B8 and RGB565 is R5G6B5: the direct routine.
void BM_BlitDirectA8R8G8B8ToR5G6B5(benchmark::State& state)
{
    BlitBenchmark(state, kTexFormatBGRA32, kTexFormatRGB565);
}
BENCHMARK(BM_BlitDirectA8R8G8B8ToR5G6B5);

// Halves each side, so four source pixels go into one result pixel. The rate counts the 1,048,576
// pixels written, not the 4,194,304 read, and the pixman version counts the same way.
void BM_BilinearHalf2048RGBA32(benchmark::State& state)
{
    Bytes source = RandomBytes(2048 * 2048 * 4, 3);
    Bytes destination(kSize * kSize * 4);
    const ImageReference src(2048, 2048, 2048 * 4, kTexFormatRGBA32, source.data());
    const ImageReference dst(kSize, kSize, kSize * 4, kTexFormatRGBA32, destination.data());
    for (auto _ : state)
    {
        BlitImage(dst, src, 2);
        benchmark::ClobberMemory();
    }
    SetPixels(state, kSize * kSize);
}
BENCHMARK(BM_BilinearHalf2048RGBA32);

// The same halving by pixman: bilinear filter, PIXMAN_OP_SRC, samples at pixel centres.
void BM_PixmanBilinearHalf2048RGBA32(benchmark::State& state)
{
    Bytes source = RandomBytes(2048 * 2048 * 4, 3);
    Bytes destination(kSize * kSize * 4);
    // The pixman images borrow the vectors' memory, so the vectors must outlive them. On a
    // little-endian machine a8b8g8r8 lies in memory as R, G, B, A bytes, which matches RGBA32. The
    // last argument is the stride in bytes.
    pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8b8g8r8, 2048, 2048,
                                                   reinterpret_cast<uint32_t*>(source.data()), 2048 * 4);
    pixman_image_t* dst = pixman_image_create_bits(
        PIXMAN_a8b8g8r8, kSize, kSize, reinterpret_cast<uint32_t*>(destination.data()), kSize * 4);
    pixman_transform_t transform;
    // Pixman's transform maps destination to source, hence 2.0 for halving. The centre of
    // destination pixel 0 at 0.5 lands on 1.0, midway between the centres of source pixels 0 and
    // 1, so the bilinear weights are equal.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(2.0), pixman_double_to_fixed(2.0));
    pixman_image_set_transform(src, &transform);
    pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state)
    {
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0, kSize, kSize);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(src);
    pixman_image_unref(dst);
    SetPixels(state, kSize * kSize);
}
BENCHMARK(BM_PixmanBilinearHalf2048RGBA32);

// The whole chain below a 1024 x 1024 RGBA32 level.
void BM_CreateMipMapsRGBA32(benchmark::State& state)
{
    Bytes chain = RandomBytes(CalculateImageMipMapSize(kSize, kSize, kTexFormatRGBA32), 4);
    for (auto _ : state)
    {
        CreateMipMaps(chain.data(), kSize, kSize, 1, kTexFormatRGBA32);
        benchmark::ClobberMemory();
    }
    // Counts base-level pixels only; the levels below hold about a third more, which the rate does
    // not show.
    SetPixels(state, kSize * kSize);
}
BENCHMARK(BM_CreateMipMapsRGBA32)->Unit(benchmark::kMillisecond);

void DecodeBenchmark(benchmark::State& state, TextureFormat format)
{
    // Random blocks instead of an encoded picture, so the block modes come as the bits fall. Seed
    // 5 gives BM_DriverDecodeETC2RGB identical input for ETC2_RGB.
    const Bytes data = RandomBytes(CalculateImageSize(kSize, kSize, format), 5);
    Bytes decoded(kSize * kSize * 4);
    for (auto _ : state)
    {
        DecompressImage(format, kSize, kSize, data.data(), data.size(), kSize, kSize, decoded.data());
        benchmark::ClobberMemory();
    }
    SetPixels(state, kSize * kSize);
}

void BM_DecodeETC2RGB(benchmark::State& state)
{
    DecodeBenchmark(state, kTexFormatETC2_RGB);
}
BENCHMARK(BM_DecodeETC2RGB);

void BM_DecodeETC2RGBA8(benchmark::State& state)
{
    DecodeBenchmark(state, kTexFormatETC2_RGBA8);
}
BENCHMARK(BM_DecodeETC2RGBA8);

void BM_DecodePVRTC4(benchmark::State& state)
{
    DecodeBenchmark(state, kTexFormatPVRTC_RGBA4);
}
BENCHMARK(BM_DecodePVRTC4);

// The GL driver's decode of the same image: upload, a texel-fetch pass and the read-back.
void BM_DriverDecodeETC2RGB(benchmark::State& state)
{
    // Static, because the library may call this function several times while it settles the
    // iteration count; the decoder is then set up once, outside the loop. The order matters: ready
    // comes last, since its initializer uses both decoder and error.
    static GLTextureDecoder decoder;
    static std::string error;
    static const bool ready = decoder.Initialize(error);
    if (!ready)
    {
        state.SkipWithError(("no EGL context: " + error).c_str());
        return;
    }
    state.SetLabel(decoder.Renderer());
    const Bytes data = RandomBytes(CalculateImageSize(kSize, kSize, kTexFormatETC2_RGB), 5);
    Bytes decoded(kSize * kSize * 4);
    for (auto _ : state)
    {
        decoder.Decode(GL_COMPRESSED_RGB8_ETC2, kSize, kSize, data.data(), data.size(), decoded.data());
        benchmark::ClobberMemory();
    }
    SetPixels(state, kSize * kSize);
}
BENCHMARK(BM_DriverDecodeETC2RGB)->Unit(benchmark::kMillisecond);
} // namespace
