#include "Runtime/Physics2D/PolygonTessellator2D.h"

#include <GL/glu.h>

#include <vector>

namespace
{
struct TessState
{
    std::vector<Vector2f> vertices;
    // Each vertex handed to GLU carries its index; combined vertices are appended.
    std::vector<std::vector<GLdouble>> extra;
    std::vector<int32_t> triangle;
    std::vector<std::vector<int32_t>> polygons;
    bool failed = false;
};

void OnVertex(void* data, void* user)
{
    auto& state = *static_cast<TessState*>(user);
    state.triangle.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(data)));
    if (state.triangle.size() == 3)
    {
        state.polygons.push_back(state.triangle);
        state.triangle.clear();
    }
}

void OnBegin(GLenum, void* user)
{
    static_cast<TessState*>(user)->triangle.clear();
}

// Its presence makes GLU emit plain triangles.
void OnEdgeFlag(GLboolean, void*) {}

void OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    auto& state = *static_cast<TessState*>(user);
    state.vertices.push_back(Vector2f(static_cast<float>(coords[0]), static_cast<float>(coords[1])));
    *out = reinterpret_cast<void*>(static_cast<intptr_t>(state.vertices.size() - 1));
}

void OnError(GLenum, void* user)
{
    static_cast<TessState*>(user)->failed = true;
}

float Cross(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool IsConvex(const std::vector<int32_t>& polygon, const std::vector<Vector2f>& v)
{
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i)
    {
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
    m_ContourCounts.push_back(count);
}

bool PolygonTessellator2D::Tessellate(int32_t maxVertices, ConvexPieces2D& pieces)
{
    TessState state;
    state.vertices.assign(m_Points.begin(), m_Points.end());
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return false;
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    std::vector<GLdouble> coords(m_Points.size() * 3);
    gluTessBeginPolygon(tess, &state);
    size_t next = 0;
    for (int32_t count : m_ContourCounts)
    {
        gluTessBeginContour(tess);
        for (int32_t i = 0; i < count; ++i, ++next)
        {
            GLdouble* c = &coords[next * 3];
            c[0] = m_Points[next].x;
            c[1] = m_Points[next].y;
            c[2] = 0.0;
            gluTessVertex(tess, c, reinterpret_cast<void*>(static_cast<intptr_t>(next)));
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (state.failed)
        return false;

    std::vector<std::vector<int32_t>>& polygons = state.polygons;
    // Counter-clockwise throughout (the normal +z gives that already; degenerate ones stay).
    for (std::vector<int32_t>& polygon : polygons)
    {
        if (Cross(state.vertices[polygon[0]], state.vertices[polygon[1]], state.vertices[polygon[2]]) < 0.0f)
            std::swap(polygon[1], polygon[2]);
    }
    for (bool merged = true; merged;)
    {
        merged = false;
        for (size_t i = 0; i < polygons.size() && !merged; ++i)
        {
            for (size_t j = i + 1; j < polygons.size() && !merged; ++j)
            {
                if (polygons[i].size() + polygons[j].size() - 2 > static_cast<size_t>(maxVertices))
                    continue;
                std::vector<int32_t> joined = MergeOverSharedEdge(polygons[i], polygons[j]);
                if (joined.empty() || !IsConvex(joined, state.vertices))
                    continue;
                polygons[i] = std::move(joined);
                polygons.erase(polygons.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
            }
        }
    }
    pieces.vertices.assign(state.vertices.begin(), state.vertices.end());
    for (const std::vector<int32_t>& polygon : polygons)
    {
        pieces.firsts.push_back(static_cast<int32_t>(pieces.indices.size()));
        pieces.counts.push_back(static_cast<int32_t>(polygon.size()));
        for (int32_t index : polygon)
            pieces.indices.push_back(index);
    }
    return true;
}
