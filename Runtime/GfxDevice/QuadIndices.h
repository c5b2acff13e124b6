#pragma once

// OpenGL ES draws no quads: a sub-mesh of quads is drawn as a triangle list made from its
// 16-bit quad indices, two triangles per quad, both keeping the quad's winding.

#include <cstdint>

// Writes the six triangle indices (a, b, c, a, c, d) of each quad (a, b, c, d) for
// min(capacityBytes / 12, quadCount) quads; nothing when that is below 1. Indices are
// copied unchanged. source and destination must not overlap.
void ConvertQuadIndicesToTriangles(uint16_t* destination, int32_t capacityBytes, const uint16_t* source,
                                   int32_t quadCount);
