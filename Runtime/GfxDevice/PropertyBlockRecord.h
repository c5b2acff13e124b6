#pragma once

// One property of a material property block: its name, its shape and where its values start
// in the block's float array. The renderers hand a block's records and values to the device,
// which keeps them as overrides until the next draw. A texture's value is its TextureID,
// stored in one float word bit for bit.

#include <cstdint>

struct PropertyBlockRecord
{
    int32_t nameID = -1;
    // 1 for floats, vectors, colours and textures; 4 for matrices.
    uint8_t rows = 1;
    // 1 for floats and textures; 4 for vectors, colours and matrices.
    uint8_t cols = 1;
    // A TextureDimension for a texture record, 0 for any other.
    uint8_t texDim = 0;
    int32_t arraySize = 1;
    // Index of the record's first word in the value array.
    int32_t offset = 0;
};
static_assert(sizeof(PropertyBlockRecord) == 16);
