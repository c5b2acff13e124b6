#pragma once

// One of a renderer's property overrides as the device keeps it until the next draw: the
// property's name, its shape (rows 1 for a float or vector, 4 for a matrix; its columns),
// the texture dimension (0 for a value that is not a texture) and where its values start in
// the float array handed over with it. A texture's value is its TextureID, stored in one
// float word bit for bit.

#include <cstdint>

struct MaterialPropertyRecord
{
    int32_t name;
    uint8_t rowCount;
    uint8_t columnCount;
    uint8_t textureDimension;
    int32_t arraySize;
    int32_t valueIndex;
};
static_assert(sizeof(MaterialPropertyRecord) == 16);
