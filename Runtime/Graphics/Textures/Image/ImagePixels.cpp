// Rectangle reads and writes of float colours and bilinear samples of one image level.

#include "Runtime/Graphics/Textures/Image/ImagePixels.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <emmintrin.h>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
constexpr const char* kUnsupportedReadFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT";
constexpr const char* kUnsupportedWriteFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
constexpr ColorRGBAf kWhiteColor{1.0f, 1.0f, 1.0f, 1.0f};

// byte / 255 for every byte: the division done once, exactly, at compile time.
constexpr std::array<float, 256> kByteToUnit = []
{
    std::array<float, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
    return table;
}();

float Unit(uint32_t byte)
{
    // The mask lets callers pass a packed colour shifted right with higher channels still
    // attached, and keeps the index inside the table: 0x80402010 >> 8 looks up 0x20.
    return kByteToUnit[byte & 0xFF];
}

bool IsDXT(TextureFormat format)
{
    return format >= kTexFormatDXT1 && format <= kTexFormatDXT5;
}

void LogError(const char* message)
{
    DebugStringToFile(message, 0, "", 0, kLogError, 0, 0);
}

// The one message of a rectangle outside the image: the last of the four tests that fails.
bool RectangleInsideImage(int imageWidth, int imageHeight, int x, int y, int width, int height)
{
    // Stays empty unless a test fails, and so doubles as the result. The caller has already
    // refused sizes below 1, which these tests could let through.
    core::string message;
    if (x < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        message = Format("Texture rectangle is out of bounds (%d < 0)", y);
    if (int64_t{x} + width > imageWidth)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", x, width, imageWidth);
    if (int64_t{y} + height > imageHeight)
        message = Format("Texture rectangle is out of bounds (%d + %d > %d)", y, height, imageHeight);
    if (message.empty())
        return true;
    LogError(message.c_str());
    return false;
}

// Runs `pixel` (source bytes, destination colour) over the rectangle, row by row.
template <int kBytesPerPixel, class PixelFunction>
void ReadRows(const uint8_t* pixels, int imageWidth, int x, int y, int width, int height, ColorRGBAf* colors,
              PixelFunction pixel)
{
    // The image's rows are spaced by its full width, the colours by the rectangle's. In a 10 pixel
    // wide RGB24 image a rectangle at (2, 1) starts at byte 1 x 30 + 2 x 3 = 36, while its colours
    // start at 0.
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(imageWidth) * kBytesPerPixel;
    for (int row = 0; row < height; ++row)
    {
        const uint8_t* source = pixels + (y + row) * rowBytes + static_cast<ptrdiff_t>(x) * kBytesPerPixel;
        ColorRGBAf* destination = colors + static_cast<ptrdiff_t>(row) * width;
        for (int column = 0; column < width; ++column, source += kBytesPerPixel)
            pixel(source, destination[column]);
    }
}

// The mirror of ReadRows, with the colour first and the bytes second for `pixel`. The byte count
// must match what that function writes, or pixels would overlap or leave gaps.
template <int kBytesPerPixel, class PixelFunction>
void WriteRows(uint8_t* pixels, int imageWidth, int x, int y, int width, int height, const ColorRGBAf* colors,
               PixelFunction pixel)
{
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(imageWidth) * kBytesPerPixel;
    for (int row = 0; row < height; ++row)
    {
        uint8_t* destination = pixels + (y + row) * rowBytes + static_cast<ptrdiff_t>(x) * kBytesPerPixel;
        const ColorRGBAf* source = colors + static_cast<ptrdiff_t>(row) * width;
        for (int column = 0; column < width; ++column, destination += kBytesPerPixel)
            pixel(source[column], destination);
    }
}

// The 4-byte layouts, four channels at a time: the bytes widened to integers, reordered to
// r, g, b, a by kOrder (a _mm_shuffle_epi32 selector) and divided by 255, exactly as the
// scalar byte / 255.
static_assert(sizeof(ColorRGBAf) == 4 * sizeof(float), "a colour is its four channels, r first");

template <int kOrder>
void ReadFourByteRows(const uint8_t* pixels, int imageWidth, int x, int y, int width, int height,
                      ColorRGBAf* colors)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128 divisor = _mm_set1_ps(255.0f);
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(imageWidth) * 4;
    for (int row = 0; row < height; ++row)
    {
        const uint8_t* source = pixels + (y + row) * rowBytes + static_cast<ptrdiff_t>(x) * 4;
        float* destination = reinterpret_cast<float*>(colors + static_cast<ptrdiff_t>(row) * width);
        for (int column = 0; column < width; ++column)
        {
            int32_t bytes;
            std::memcpy(&bytes, source + static_cast<ptrdiff_t>(column) * 4, 4);
            // Interleaving with zero widens the four bytes to 16 and then to 32 bits: 0x80 becomes
            // 0x00000080, never negative, so the signed conversion to float keeps its value.
            const __m128i wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);
            // An unaligned store, as the colours need not start on a 16-byte boundary. Dividing,
            // instead of multiplying by a rounded 1 / 255, gives the same floats as the Unit
            // table.
            _mm_storeu_ps(destination + static_cast<ptrdiff_t>(column) * 4,
                          _mm_div_ps(_mm_cvtepi32_ps(_mm_shuffle_epi32(wide, kOrder)), divisor));
        }
    }
}

// The 4-byte writes, four channels at a time: reordered from r, g, b, a by kOrder (a
// _mm_shuffle_ps selector), clamped to 0..1 (NaN to 0: the maximum answers its second
// operand), times 255 plus one half, truncated; the scalar quantisation exactly.
template <int kOrder>
void WriteFourByteRows(uint8_t* pixels, int imageWidth, int x, int y, int width, int height,
                       const ColorRGBAf* colors)
{
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(255.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(imageWidth) * 4;
    for (int row = 0; row < height; ++row)
    {
        uint8_t* destination = pixels + (y + row) * rowBytes + static_cast<ptrdiff_t>(x) * 4;
        const float* source = reinterpret_cast<const float*>(colors + static_cast<ptrdiff_t>(row) * width);
        for (int column = 0; column < width; ++column)
        {
            __m128 v = _mm_loadu_ps(source + static_cast<ptrdiff_t>(column) * 4);
            // Reordered before the clamp, so from here on lane 0 is the pixel's first byte in
            // memory, whatever channel that is.
            v = _mm_shuffle_ps(v, v, kOrder);
            // The order of the operands matters: with zero first, a NaN would come out of the
            // maximum and reach the integer conversion.
            v = _mm_min_ps(_mm_max_ps(v, zero), one);
            // 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255. A rounding conversion
            // here would add a second rounding on top of the half.
            const __m128i q = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, scale), half));
            // Both narrowing steps saturate, which cannot alter values of 0..255. The low four
            // bytes of the result are the pixel; the rest are copies that are not used.
            const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(q, q), q);
            const int32_t bytes = _mm_cvtsi128_si32(packed);
            std::memcpy(destination + static_cast<ptrdiff_t>(column) * 4, &bytes, 4);
        }
    }
}

uint8_t Quantize(float value)
{
    return static_cast<uint8_t>(QuantizeUnitFloat(value, 255.0f));
}

// Truncation of fx, or of fx - 0.99999994 when fx is negative: the floor for every fraction
// a float can hold below one. Saturated, so that huge coordinates stay defined.
int FloorCoordinate(float value)
{
    // -0.25 becomes about -1.25 and truncates to -1. A positive value needs no shift, since
    // truncation is already its floor.
    const double shifted =
        value < 0.0f ? static_cast<double>(value - 0.99999994f) : static_cast<double>(value);
    return DoubleToIntSaturated(shifted);
}

// The weight of the second sample: the fraction past the floor, 0 where the floor saturated
// or the coordinate is not a number.
float Fraction(float value, int floor)
{
    const float fraction = value - static_cast<float>(floor);
    // A fraction of 1 is accepted because a negative whole coordinate can produce it: -2.0 -
    // 0.99999994 rounds to -3.0 as a float, the floor is -3, and the full weight goes to the
    // second sample, at -2. A NaN fails both comparisons and yields 0.
    return fraction >= 0.0f && fraction <= 1.0f ? fraction : 0.0f;
}
} // namespace

bool GetImagePixels(const uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x,
                    int y, int width, int height, ColorRGBAf* colors)
{
    if (width < 1 || height < 1)
    {
        LogError("Width and height must be positive");
        return false;
    }
    if (!RectangleInsideImage(imageWidth, imageHeight, x, y, width, height))
        return false;
    // The format is chosen once for the whole rectangle, so the loops carry no switch per pixel.
    // Up to here nothing has been written to colors.
    switch (format)
    {
    case kTexFormatAlpha8:
        ReadRows<1>(pixels, imageWidth, x, y, width, height, colors,
                    [](const uint8_t* p, ColorRGBAf& c) {
                        c = {1.0f, 1.0f, 1.0f, Unit(p[0])};
                    });
        return true;
    case kTexFormatRGB24:
        ReadRows<3>(pixels, imageWidth, x, y, width, height, colors,
                    [](const uint8_t* p, ColorRGBAf& c) {
                        c = {Unit(p[0]), Unit(p[1]), Unit(p[2]), 1.0f};
                    });
        return true;
    case kTexFormatRGBA32:
        ReadFourByteRows<_MM_SHUFFLE(3, 2, 1, 0)>(pixels, imageWidth, x, y, width, height, colors);
        return true;
    case kTexFormatARGB32:
        // The selector's arguments run from the last lane to the first: red is taken from byte 1,
        // green from 2, blue from 3 and alpha from byte 0.
        ReadFourByteRows<_MM_SHUFFLE(0, 3, 2, 1)>(pixels, imageWidth, x, y, width, height, colors);
        return true;
    case kTexFormatBGRA32:
        ReadFourByteRows<_MM_SHUFFLE(3, 0, 1, 2)>(pixels, imageWidth, x, y, width, height, colors);
        return true;
    case kTexFormatRGB565:
        // Each channel widened by repeating its top bits, as a single-pixel read does.
        ReadRows<2>(pixels, imageWidth, x, y, width, height, colors,
                    [](const uint8_t* p, ColorRGBAf& c)
                    {
                        // The low byte comes first in memory. Red 16 widens to 128 | 4 = 132 and
                        // red 31 to 255, so a full channel reads exactly 1.
                        const uint32_t v = p[0] | uint32_t{p[1]} << 8;
                        const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
                        c = {Unit(r << 3 | r >> 2), Unit(g << 2 | g >> 4), Unit(b << 3 | b >> 2), 1.0f};
                    });
        return true;
    default:
        break;
    }
    // No error is logged on this path, unlike for the other formats without a case above.
    if (IsDXT(format))
    {
        // No DXT decoder here: a defined colour, and the answer that nothing was decoded.
        for (int64_t i = 0, count = int64_t{width} * height; i < count; ++i)
            colors[i] = kWhiteColor;
        return false;
    }
    LogError(kUnsupportedReadFormat);
    return false;
}

bool SetImagePixels(uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format, int x, int y,
                    int width, int height, int arraySize, const ColorRGBAf* colors)
{
    // Tested first, so a compressed image gets the format error even when its rectangle is wrong
    // too. The checks all come before the first write, and a refused call leaves the pixels as
    // they were.
    if (IsCompressedTextureFormat(format))
    {
        LogError(kUnsupportedWriteFormat);
        return false;
    }
    if (width < 1 || height < 1)
    {
        LogError("Width and height must be positive");
        return false;
    }
    if (int64_t{width} * height > arraySize)
    {
        LogError("Array size must be at least width*height");
        return false;
    }
    if (x < 0 || y < 0 || int64_t{x} + width > imageWidth || int64_t{y} + height > imageHeight)
    {
        LogError("Texture rectangle is out of bounds");
        return false;
    }
    switch (format)
    {
    case kTexFormatAlpha8:
        WriteRows<1>(pixels, imageWidth, x, y, width, height, colors,
                     [](const ColorRGBAf& c, uint8_t* p) { p[0] = Quantize(c.a); });
        return true;
    case kTexFormatRGB24:
        WriteRows<3>(pixels, imageWidth, x, y, width, height, colors,
                     [](const ColorRGBAf& c, uint8_t* p)
                     { p[0] = Quantize(c.r), p[1] = Quantize(c.g), p[2] = Quantize(c.b); });
        return true;
    case kTexFormatRGBA32:
        WriteFourByteRows<_MM_SHUFFLE(3, 2, 1, 0)>(pixels, imageWidth, x, y, width, height, colors);
        return true;
    case kTexFormatARGB32:
        // The inverse of the read selector: byte 0 takes lane 3, alpha, and bytes 1 to 3 take red,
        // green and blue.
        WriteFourByteRows<_MM_SHUFFLE(2, 1, 0, 3)>(pixels, imageWidth, x, y, width, height, colors);
        return true;
    case kTexFormatRGB565:
        WriteRows<2>(pixels, imageWidth, x, y, width, height, colors,
                     [](const ColorRGBAf& c, uint8_t* p)
                     {
                         // r = 1, g = 0.5, b = 0 gives 31 << 11 | 32 << 5 = 0xFC00; 0.5 x 63 is
                         // 31.5 and rounds up to 32.
                         const uint16_t v = static_cast<uint16_t>(QuantizeUnitFloat(c.r, 31.0f) << 11 |
                                                                  QuantizeUnitFloat(c.g, 63.0f) << 5 |
                                                                  QuantizeUnitFloat(c.b, 31.0f));
                         std::memcpy(p, &v, 2);
                     });
        return true;
    default:
        LogError(kUnsupportedWriteFormat);
        return false;
    }
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* pixels, int imageWidth, int imageHeight, TextureFormat format,
                                 bool clamp, float u, float v)
{
    if (IsDXT(format))
        return kWhiteColor;
    // RGB565 is refused here although GetPixel and the rectangle read accept it. Sorting formats
    // out first also keeps GetPixel from logging once for each of the four samples.
    if (format != kTexFormatAlpha8 && format != kTexFormatRGB24 && format != kTexFormatRGBA32 &&
        format != kTexFormatARGB32 && format != kTexFormatBGRA32)
    {
        LogError(kUnsupportedReadFormat);
        return kWhiteColor;
    }
    // No half-pixel shift is applied: with 4 columns, u = 0.5 gives 2.0 and returns column 2
    // unmixed, while u = 0.625 gives 2.5 and mixes columns 2 and 3 equally.
    const float fx = static_cast<float>(imageWidth) * u;
    const float fy = static_cast<float>(imageHeight) * v;
    const int x0 = FloorCoordinate(fx);
    const int y0 = FloorCoordinate(fy);
    const float tx = Fraction(fx, x0);
    const float ty = Fraction(fy, y0);
    // The neighbours of a saturated coordinate stay in range; GetPixel wraps or clamps each.
    const int x1 = x0 == INT32_MAX ? x0 : x0 + 1;
    const int y1 = y0 == INT32_MAX ? y0 : y0 + 1;
    // Each corner is wrapped or clamped by itself: in a 4 pixel wide image x1 = 4 becomes column 0
    // when repeating and column 3 when clamping.
    const auto sample = [&](int x, int y)
    { return ImageReference::GetPixel(pixels, imageWidth, imageHeight, format, clamp, x, y).rgba; };
    const uint32_t c00 = sample(x0, y0), c10 = sample(x1, y0), c01 = sample(x0, y1), c11 = sample(x1, y1);
    const auto blend = [&](int shift)
    {
        // Blends along x within each of the two rows, then along y. With tx = 0.5 and ty = 0 the
        // result is the mean of the two pixels of row y0, and row y1 has no weight.
        const float top = (1.0f - tx) * Unit(c00 >> shift) + tx * Unit(c10 >> shift);
        const float bottom = (1.0f - tx) * Unit(c01 >> shift) + tx * Unit(c11 >> shift);
        return (1.0f - ty) * top + ty * bottom;
    };
    return {blend(0), blend(8), blend(16), blend(24)};
}
