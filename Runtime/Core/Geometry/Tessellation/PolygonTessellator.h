#pragma once

// Triangulates closed 2D contours with GLU's tessellator (no GL context needed): add the
// contours, tessellate under a winding rule, then read the vertices (the contours' points in
// order, then the points made where edges cross) and the elements (three vertex indices per
// triangle, counter-clockwise with y up). One tessellation per object at a time; any thread
// (each call makes and deletes its own GLU tessellator).

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"

enum class TessWindingRule
{
    kOdd,     // overlaps and inner contours are holes
    kNonZero, // a contour wound against its outer contour is a hole
};

class PolygonTessellator
{
public:
    // Contours without points are ignored; degenerate ones add no triangles.
    void AddContour(const Vector2f* points, int32_t count);
    // False when the tessellator reports an error; vertices and elements are then empty.
    bool Tessellate(TessWindingRule rule);

    const dynamic_array<Vector2f>& GetVertices() const { return m_Vertices; }
    const dynamic_array<int32_t>& GetElements() const { return m_Elements; }
    int32_t GetTriangleCount() const { return static_cast<int32_t>(m_Elements.size() / 3); }

private:
    dynamic_array<Vector2f> m_Points{kMemTempAlloc};
    dynamic_array<int32_t> m_ContourCounts{kMemTempAlloc};
    dynamic_array<Vector2f> m_Vertices{kMemTempAlloc};
    dynamic_array<int32_t> m_Elements{kMemTempAlloc};
};
