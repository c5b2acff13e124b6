/*
 * Expands quads into triangle indices: quad 2 starts at v = 8 and gives 9, 10, 8 and 10, 11, 8.
 */
#include "Runtime/GfxDevice/GLES/QuadIndexList.h"

void WriteQuadIndexList(uint16_t* out, uint32_t quadCount)
{
    for (uint32_t quad = 0; quad < quadCount; ++quad, out += 6)
    {
        const auto v = static_cast<uint16_t>(quad * 4);
        out[0] = static_cast<uint16_t>(v + 1);
        out[1] = static_cast<uint16_t>(v + 2);
        out[2] = v;
        out[3] = static_cast<uint16_t>(v + 2);
        out[4] = static_cast<uint16_t>(v + 3);
        out[5] = v;
    }
}
