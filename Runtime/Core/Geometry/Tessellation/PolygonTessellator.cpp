/*
 * Runs GLU's callback-driven tessellator over the stored contours and collects its triangles as
 * vertex indices. The vertex list starts as a copy of the input points, so an input point's
 * position is also its index, and the callbacks reach the output lists through a TessState passed
 * as user data. The points and contour counts stay after a run, so the same contours can be
 * tessellated again under another rule.
 */
#include "Runtime/Core/Geometry/Tessellation/PolygonTessellator.h"

#include <GL/glu.h>

#include <vector>

namespace
{
struct TessState
{
    dynamic_array<Vector2f>& vertices;
    dynamic_array<int32_t>& elements;
    bool failed = false;
};

// Each vertex handed to GLU carries its index as its data pointer; combined vertices are
// appended to the vertex list and carry theirs.
void OnVertex(void* data, void* user)
{
    static_cast<TessState*>(user)->elements.push_back(static_cast<int32_t>(reinterpret_cast<intptr_t>(data)));
}

void OnBegin(GLenum, void*) {}

// Its presence makes GLU emit plain triangles (no fans or strips).
void OnEdgeFlag(GLboolean, void*) {}

void OnCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* user)
{
    auto& state = *static_cast<TessState*>(user);
    // With 8 input points the first crossing is appended as vertex 8; later triangles refer to it
    // by that index.
    state.vertices.push_back(Vector2f(static_cast<float>(coords[0]), static_cast<float>(coords[1])));
    *out = reinterpret_cast<void*>(static_cast<intptr_t>(state.vertices.size() - 1));
}

void OnError(GLenum, void* user)
{
    // A callback cannot stop GLU, so the error is only noted and Tessellate discards the output
    // afterwards.
    static_cast<TessState*>(user)->failed = true;
}
} // namespace

void PolygonTessellator::AddContour(const Vector2f* points, int32_t count)
{
    if (points == nullptr || count < 1)
        return;
    for (int32_t i = 0; i < count; ++i)
        m_Points.push_back(points[i]);
    m_ContourCounts.push_back(count);
}

bool PolygonTessellator::Tessellate(TessWindingRule rule)
{
    m_Vertices.assign(m_Points.begin(), m_Points.end());
    m_Elements.clear();
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
    {
        m_Vertices.clear();
        return false;
    }
    TessState state{m_Vertices, m_Elements};
    gluTessProperty(tess, GLU_TESS_WINDING_RULE,
                    rule == TessWindingRule::kOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(&OnBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(&OnVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(&OnEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(&OnCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(&OnError));
    // Giving the normal spares GLU from estimating a plane and fixes which way counts as
    // counter-clockwise.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    // GLU keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> coords(m_Points.size() * 3);
    gluTessBeginPolygon(tess, &state);
    size_t next = 0;
    for (const int32_t count : m_ContourCounts)
    {
        gluTessBeginContour(tess);
        for (int32_t i = 0; i < count; ++i, ++next)
        {
            // The index next runs on across contours, since they share one flat point list; coords
            // was sized beforehand and never moves under GLU's pointers.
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
    if (state.failed || m_Elements.size() % 3 != 0)
    {
        m_Vertices.clear();
        m_Elements.clear();
        return false;
    }
    return true;
}
