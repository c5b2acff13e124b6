/*
 * Expands quad indices into triangle-list indices, stopping where the destination's room or the
 * quads end.
 */
#include "Runtime/GfxDevice/QuadIndices.h"

#include <algorithm>

void ConvertQuadIndicesToTriangles(uint16_t* destination, int32_t capacityBytes, const uint16_t* source,
                                   int32_t quadCount)
{
    // Six 16-bit indices take 12 bytes: 30 bytes hold two quads and the last 6 stay unwritten.
    const int32_t quads = std::min(capacityBytes / 12, quadCount);
    for (int32_t q = 0; q < quads; ++q)
    {
        const uint16_t* quad = source + 4 * q;
        uint16_t* triangles = destination + 6 * q;
        triangles[0] = quad[0];
        triangles[1] = quad[1];
        triangles[2] = quad[2];
        triangles[3] = quad[0];
        triangles[4] = quad[2];
        triangles[5] = quad[3];
    }
}
