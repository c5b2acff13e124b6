#pragma once

// Cuts closed 2D contours into convex pieces: the contours are triangulated with the odd
// winding rule (overlaps and inner contours become holes) by the shared polygon tessellator
// (Runtime/Core/Geometry/Tessellation), then
// neighbouring triangles are merged greedily while the result stays convex and within the
// vertex limit. One tessellation per call; main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"

struct ConvexPieces2D
{
    // Every vertex the pieces use.
    dynamic_array<Vector2f> vertices{kMemTempAlloc};
    // Per piece its first entry in `indices` and its vertex count; vertices run
    // counter-clockwise.
    dynamic_array<int32_t> firsts{kMemTempAlloc};
    dynamic_array<int32_t> counts{kMemTempAlloc};
    dynamic_array<int32_t> indices{kMemTempAlloc};
    int32_t GetPieceCount() const { return static_cast<int32_t>(counts.size()); }
};

class PolygonTessellator2D
{
public:
    void AddContour(const Vector2f* points, int32_t count);
    // False when the tessellator reports an error (the pieces are then empty).
    bool Tessellate(int32_t maxVertices, ConvexPieces2D& pieces);

private:
    dynamic_array<Vector2f> m_Points{kMemTempAlloc};
    dynamic_array<int32_t> m_ContourCounts{kMemTempAlloc};
};
