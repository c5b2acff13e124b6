#pragma once

#include <cfloat>
#include <cmath>

#include "Runtime/NavMesh/Core/NavMeshQuery.h"

// Helpers the query's files share: polygons copied to the stack, edge points and area costs.
namespace queryhelpers
{
// Copies the polygon's vertices (at most kMaxPolyVerts) to out; answers their count.
inline int copyPolyVerts(const dtMeshTile* tile, const dtMeshPoly* poly, float* out)
{
    const int n = poly->vertCount;
    for (int i = 0; i < n; ++i)
    {
        const float* v = &tile->verts[poly->verts[i] * 3];
        out[i * 3 + 0] = v[0];
        out[i * 3 + 1] = v[1];
        out[i * 3 + 2] = v[2];
    }
    return n;
}

inline void lerp(float* out, const float* a, const float* b, float t)
{
    out[0] = a[0] + (b[0] - a[0]) * t;
    out[1] = a[1] + (b[1] - a[1]) * t;
    out[2] = a[2] + (b[2] - a[2]) * t;
}

// Positions from callers must be finite: a NaN would defeat every comparison of a search.
inline bool finite3(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// An area outside the filter's table costs the largest float; no read past it.
inline float areaCost(const dtQueryFilter& filter, uint8_t area)
{
    return area < kAreaCount ? filter.areaCost[area] : FLT_MAX;
}

// (ez, 0, -ex) / |e| in 2D for the edge a -> b; zero for a degenerate edge.
void edgeNormal(const float* a, const float* b, float* out);
// The 2D projection parameter of p on the segment a -> b, limited to [0, 1].
float projectOnEdge2D(const float* p, const float* a, const float* b);
} // namespace queryhelpers
