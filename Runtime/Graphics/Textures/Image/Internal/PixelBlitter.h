#pragma once

// The row routines of the blitter and the record that selects them. For a pair of layouts
// and a blit mode SelectPixelBlitter picks one routine; BlitSurfaces runs it once per
// destination row with a BlitSpan.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/PixelLayout.h"

enum BlitMode
{
    kBlitModeScale = 1,
    kBlitModeConvert = 2,
    kBlitModeFilter = 4,
};

// One channel's move from the source pixel to the destination: ((pixel >> right) << left)
// AND mask. A channel that contributes nothing has mask 0 (and shifts 0), so that every
// routine runs the same branch-free code for every channel.
struct ChannelShift
{
    uint32_t left = 0;
    uint32_t right = 0;
    uint32_t mask = 0;
};

struct PixelBlitter;

// One destination row.
struct BlitSpan
{
    uint8_t* destination = nullptr;
    const uint8_t* sourceRow = nullptr;
    // The row below the source row, or the source row itself at the last row; read only by
    // the bilinear routines.
    const uint8_t* nextSourceRow = nullptr;
    int32_t count = 0;
    // Source position of the first destination pixel and advance per pixel, 16.16.
    uint32_t x = 0;
    uint32_t xStep = 0;
    uint32_t yFraction = 0;
    // Pixels in the source row: the bilinear routines read column i + 1 only below it.
    int32_t sourceWidth = 0;
};

using SpanConverter = void (*)(const PixelBlitter& blitter, const BlitSpan& span);

struct PixelBlitter
{
    ChannelShift red;
    ChannelShift green;
    ChannelShift blue;
    ChannelShift alpha;
    // Used when the destination (or, filtering, the source) is an intensity layout.
    ChannelShift intensity;
    // OR-ed into every converted pixel: the destination alpha when the source has none.
    uint32_t constantBits = 0;
    PixelLayout destination;
    PixelLayout source;
    int mode = 0;
    SpanConverter routine = nullptr;
};

void SelectPixelBlitter(PixelBlitter& blitter, const PixelLayout& destination, const PixelLayout& source,
                        int mode);

// The routine families, indexed by bytes per pixel - 1 (source, destination where two).
SpanConverter GetPointCopyConverter(int bytesPerPixel);
SpanConverter GetDirectConverter(KnownPixelLayout destination, KnownPixelLayout source, bool pointSampled);
SpanConverter GetGenericConverter(int sourceBytes, int destinationBytes, bool intensity, bool pointSampled);
SpanConverter GetDirectBilinearConverter(KnownPixelLayout layout);
// byteChannels: every channel mask is empty or one whole byte.
SpanConverter GetGenericBilinearConverter(int bytesPerPixel, bool byteChannels);
