#pragma once

// The index list through which quads are drawn as triangles from consecutive vertices: for
// the quad whose first vertex is v, the triangles (v+1, v+2, v) and (v+2, v+3, v). Shared by
// immediate mode and the dynamic buffer.

#include <cstdint>

// Writes 6 x quadCount indices; quadCount x 4 must fit 16 bits.
void WriteQuadIndexList(uint16_t* out, uint32_t quadCount);
