#pragma once

// Software decoders for the compressed formats a device may not sample: PVRTC (2 and 4 bits
// per pixel) and ETC2 (RGB, punch-through alpha, EAC alpha). The destination is RGBA32 with
// rows destinationWidth x 4 bytes apart; only pixels inside the destination size are
// written. No allocation; any thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

// True when the format is one of the seven decoded here and the image was decoded. False,
// the destination untouched, for every other format (silently: DXT and the rest have no
// decoder, and callers rely on the answer), and, after an error, for data shorter than the
// image needs or a PVRTC image whose sizes are not powers of two.
bool DecompressImage(TextureFormat format, int width, int height, const uint8_t* source, size_t sourceSize,
                     int destinationWidth, int destinationHeight, uint8_t* destination);
// The same for the texture's callers, whose calls carry a word the decoders do not use.
bool DecompressTextureImage(TextureFormat format, int width, int height, int unused, const uint8_t* source,
                            size_t sourceSize, int destinationWidth, int destinationHeight,
                            uint8_t* destination);
