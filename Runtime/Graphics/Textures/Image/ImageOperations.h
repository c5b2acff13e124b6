#pragma once

// Whole-image operations on pixel memory: mip-map generation, border filling, and copying
// of compressed blocks into larger block images.

#include <cstdint>

#include "Runtime/Graphics/Textures/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Image/TextureFormat.h"

// Fills every level after the first of a chain stored level after level (for depth above 1
// each level holds its slices one after the other): each level the bilinear half of the one
// before, volume slices pairwise averaged. The format must have a pixel layout.
void CreateMipMaps(uint8_t* pixels, int width, int height, int depth, TextureFormat format);

// Fills the image outside its top-left usedWidth x usedHeight rectangle by repeating the
// rectangle's right column and bottom row; 1 <= used sizes <= image sizes.
void PadImageBorder(const ImageReference& image, int usedWidth, int usedHeight);

// Copies the block rows of a block-compressed image to the start of the rows of a larger
// one; with clearRest the rest of each row and the remaining rows are zeroed.
void CopyCompressedImageBlocks(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                               uint8_t* destination, int destinationWidth, int destinationHeight,
                               bool clearRest);

// Writes each DXT1 block as an opaque DXT5 block: eight 0xFF bytes of alpha, then the block.
void ExpandDXT1BlocksToDXT5(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                            int destinationWidth);
