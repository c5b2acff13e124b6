// The parameter-driven conversion routines: one per (source bytes, destination bytes) in a
// colour and an intensity family, each in a row (mode 2) and a point-sampled (mode 3) form.

#include <array>
#include <cstddef>
#include <utility>

#include "Runtime/Graphics/Textures/Image/Internal/LuminanceTable.h"
#include "Runtime/Graphics/Textures/Image/Internal/PixelAccess.h"
#include "Runtime/Graphics/Textures/Image/Internal/PixelBlitter.h"

namespace
{
inline uint32_t Move(uint32_t pixel, const ChannelShift& c)
{
    return ((pixel >> c.right) << c.left) & c.mask;
}

template <int SourceBytes, int DestinationBytes, bool Intensity, bool PointSampled>
void ConvertGenericSpan(const PixelBlitter& b, const BlitSpan& span)
{
    // Copied out of the blitter: the row writes could otherwise alias them.
    const ChannelShift red = b.red, green = b.green, blue = b.blue, alpha = b.alpha, intensity = b.intensity;
    const uint32_t constantBits = b.constantBits;
    const uint8_t* __restrict source = span.sourceRow;
    uint8_t* __restrict destination = span.destination;
    const int count = span.count;
    const uint32_t xStep = span.xStep;
    uint32_t x = span.x;
    for (int i = 0; i < count; ++i)
    {
        const ptrdiff_t column = PointSampled ? static_cast<ptrdiff_t>(x >> 16) : i;
        const uint32_t pixel = ReadPixelValue<SourceBytes>(source + column * SourceBytes);
        uint32_t out = constantBits | Move(pixel, alpha);
        if constexpr (Intensity)
            out |= Move(Luminance(Move(pixel, red), Move(pixel, green), Move(pixel, blue)), intensity);
        else
            out |= Move(pixel, red) | Move(pixel, green) | Move(pixel, blue);
        WritePixelValue<DestinationBytes>(destination + static_cast<ptrdiff_t>(i) * DestinationBytes, out);
        x += xStep;
    }
}

template <bool Intensity, bool PointSampled, size_t... I>
constexpr std::array<SpanConverter, 16> MakeGenericTable(std::index_sequence<I...>)
{
    return {ConvertGenericSpan<static_cast<int>(I / 4) + 1, static_cast<int>(I % 4) + 1, Intensity,
                               PointSampled>...};
}

constexpr auto kGenericIndices = std::make_index_sequence<16>();
constexpr std::array<SpanConverter, 16> kGeneric[2][2] = {
    {MakeGenericTable<false, false>(kGenericIndices), MakeGenericTable<false, true>(kGenericIndices)},
    {MakeGenericTable<true, false>(kGenericIndices), MakeGenericTable<true, true>(kGenericIndices)},
};
} // namespace

SpanConverter GetGenericConverter(int sourceBytes, int destinationBytes, bool intensity, bool pointSampled)
{
    return kGeneric[intensity][pointSampled][(sourceBytes - 1) * 4 + destinationBytes - 1];
}
