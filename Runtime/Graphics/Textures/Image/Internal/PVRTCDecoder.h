#pragma once

// PVRTC decoding at 2 and 4 bits per pixel. Blocks of 8 bytes (a little-endian modulation
// word, then a colour word) cover 8x4 or 4x4 pixels and are stored in twiddled order; each
// pixel blends the colours of the four blocks around it. The sizes must be powers of two and
// the source must hold PVRTCImageBytes bytes (the caller checks both).

#include <cstddef>
#include <cstdint>

constexpr int kPVRTCMinimumBlocks = 2;

// Blocks across and down: at least 2 each.
int PVRTCBlocksAcross(int width, bool twoBitsPerPixel);
int PVRTCBlocksDown(int height);
size_t PVRTCImageBytes(int width, int height, bool twoBitsPerPixel);

// The twiddled index of a block is PVRTCTwiddleY(by) + PVRTCTwiddleX(bx): the bits of the
// two coordinates interleaved (by in the even bits) over the shorter side, the remaining
// high bits of the longer coordinate above them.
uint32_t PVRTCTwiddleY(uint32_t by, int blocksAcross, int blocksDown);
uint32_t PVRTCTwiddleX(uint32_t bx, int blocksAcross, int blocksDown);

// The two colours of a block: red, green, blue in 5 bits, alpha in 4.
struct PVRTCColors
{
    int a[4];
    int b[4];
};
PVRTCColors UnpackPVRTCColors(uint32_t colorWord);

// Writes the overlap of the image and the destination, rows destinationWidth x 4 bytes.
void DecodePVRTCImage(int width, int height, bool twoBitsPerPixel, const uint8_t* source,
                      int destinationWidth, int destinationHeight, uint8_t* destination);
