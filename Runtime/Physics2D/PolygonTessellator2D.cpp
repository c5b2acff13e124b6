/*
 * Cuts the collected contours into convex polygons small enough for Box2D. AddContour must be
 * called for each contour first; Tessellate then feeds them to the shared PolygonTessellator,
 * turns its triangles counter-clockwise, and joins neighbours while IsConvex and the vertex limit
 * allow it. The pieces refer to one shared vertex array by index, which is what lets
 * MergeOverSharedEdge recognise a common edge.
 */
#include "Runtime/Physics2D/PolygonTessellator2D.h"

#include "Runtime/Core/Geometry/Tessellation/PolygonTessellator.h"

#include <vector>

namespace
{
float Cross(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    // Twice the signed area of triangle abc: positive when it turns counter-clockwise, zero when
    // the points lie on a line.
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool IsConvex(const std::vector<int32_t>& polygon, const std::vector<Vector2f>& v)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
        // The small tolerance lets collinear corners pass despite rounding, so pieces that meet
        // along a straight side can still merge.
        if (Cross(v[polygon[i]], v[polygon[(i + 1) % n]], v[polygon[(i + 2) % n]]) < -1e-7f)
            return false;
    }
    return true;
}

// The merge of p and q over an edge p has as (a -> b) and q as (b -> a), or empty.
std::vector<int32_t> MergeOverSharedEdge(const std::vector<int32_t>& p, const std::vector<int32_t>& q)
{
    const size_t np = p.size();
    const size_t nq = q.size();
    for (size_t i = 0; i < np; ++i)
    {
        const int32_t a = p[i];
        const int32_t b = p[(i + 1) % np];
        for (size_t j = 0; j < nq; ++j)
        {
            if (q[j] != b || q[(j + 1) % nq] != a)
                continue;
            // With p = {0, 1, 2} and q = {2, 1, 3} the shared edge is 1 -> 2, and the result is
            // {2, 0, 1, 3}: np + nq - 2 vertices, still in p's winding.
            std::vector<int32_t> merged;
            // p from b round to a, then q's vertices strictly between a and b.
            for (size_t k = 0; k < np; ++k)
                merged.push_back(p[(i + 1 + k) % np]);
            for (size_t k = 2; k < nq; ++k)
                merged.push_back(q[(j + k) % nq]);
            return merged;
        }
    }
    return {};
}
} // namespace

void PolygonTessellator2D::AddContour(const Vector2f* points, int32_t count)
{
    if (points == nullptr || count < 3)
        return;
    for (int32_t i = 0; i < count; ++i)
        m_Points.push_back(points[i]);
    // The contours lie back to back in m_Points, and these counts are what Tessellate uses to
    // split them again.
    m_ContourCounts.push_back(count);
}

bool PolygonTessellator2D::Tessellate(int32_t maxVertices, ConvexPieces2D& pieces)
{
    PolygonTessellator tessellator;
    size_t next = 0;
    for (const int32_t count : m_ContourCounts)
    {
        tessellator.AddContour(&m_Points[next], count);
        next += static_cast<size_t>(count);
    }
    if (!tessellator.Tessellate(TessWindingRule::kOdd))
        return false;
    const std::vector<Vector2f> vertices(tessellator.GetVertices().begin(), tessellator.GetVertices().end());
    const dynamic_array<int32_t>& elements = tessellator.GetElements();
    std::vector<std::vector<int32_t>> polygons;
    for (size_t i = 0; i + 2 < elements.size(); i += 3)
        polygons.push_back({elements[i], elements[i + 1], elements[i + 2]});
    // Counter-clockwise throughout (the normal +z gives that already; degenerate ones stay).
    for (std::vector<int32_t>& polygon : polygons)
    {
        // MergeOverSharedEdge depends on a common winding, because only then do two neighbours run
        // their shared edge in opposite directions.
        if (Cross(vertices[polygon[0]], vertices[polygon[1]], vertices[polygon[2]]) < 0.0f)
            std::swap(polygon[1], polygon[2]);
    }
    // The search starts over after each merge, since the grown polygon may now fit an earlier one.
    // It ends because a merge leaves one polygon fewer.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t i = 0; i < polygons.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < polygons.size() && !merged; ++j)
            {
                // Both polygons count the two shared vertices, hence the 2: with a limit of 8,
                // sizes 6 and 4 may join (8), 6 and 5 may not (9).
                if (polygons[i].size() + polygons[j].size() - 2 > static_cast<size_t>(maxVertices))
                    continue;
                std::vector<int32_t> joined = MergeOverSharedEdge(polygons[i], polygons[j]);
                if (joined.empty() || !IsConvex(joined, vertices))
                    continue;
                polygons[i] = std::move(joined);
                polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    // The vertices are replaced while the three index arrays are appended to, so pieces must come
    // in empty.
    pieces.vertices.assign(vertices.begin(), vertices.end());
    for (const std::vector<int32_t>& polygon : polygons)
    {
        pieces.firsts.push_back(static_cast<int32_t>(pieces.indices.size()));
        pieces.counts.push_back(static_cast<int32_t>(polygon.size()));
        for (int32_t index : polygon)
            pieces.indices.push_back(index);
    }
    return true;
}
