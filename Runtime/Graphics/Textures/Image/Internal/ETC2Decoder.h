#pragma once

// ETC2 and EAC block decoding (the ETC2_RGB, ETC2_RGBA1 and ETC2_RGBA8 formats). Blocks
// are 4x4 pixels stored row by row; each 8-byte unit is a big-endian 64-bit number. The
// callers have checked that the source holds every block.

#include <cstdint>

// The 16 pixels of one colour block in block order (pixel i at column i / 4, row i % 4), as
// RGBA32 values (bytes R, G, B, A; alpha 255). With punchThrough the differential bit is
// the opaque flag: in a non-opaque block pixel index 2 is transparent, written (0, 0, 0, 0).
void DecodeETC2ColorBlock(uint64_t block, bool punchThrough, uint32_t pixels[16]);

void DecodeETC2RGBImage(int width, int height, const uint8_t* source, int destinationWidth,
                        int destinationHeight, uint8_t* destination);
void DecodeETC2PunchThroughImage(int width, int height, const uint8_t* source, int destinationWidth,
                                 int destinationHeight, uint8_t* destination);
void DecodeETC2RGBAImage(int width, int height, const uint8_t* source, int destinationWidth,
                         int destinationHeight, uint8_t* destination);
