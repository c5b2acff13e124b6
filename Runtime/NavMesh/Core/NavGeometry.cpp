/*
 * Computes closest points, clips, projections and inside tests for triangles and polygons without
 * stored state; results leave through return values and caller-owned outputs. The 2D routines drop
 * y, while heightOnTriangle interpolates it back at the end and closestPointOnTriangle works in
 * full 3D. segmentPolyIntersect2D and pointInConvexPoly2D rely on one winding, with the interior
 * where perp2D(edge, point - start) is not negative, such as (0,0), (0,1), (1,1), (1,0) in x/z.
 */
#include "Runtime/NavMesh/Core/NavGeometry.h"

#include <cmath>

#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace
{
float dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

float dot2D(const float* a, const float* b)
{
    return a[0] * b[0] + a[2] * b[2];
}

// u.z v.x - u.x v.z: the sign tells on which side of u the vector v lies.
float perp2D(const float* u, const float* v)
{
    return u[2] * v[0] - u[0] * v[2];
}

void sub(float* out, const float* a, const float* b)
{
    out[0] = a[0] - b[0];
    out[1] = a[1] - b[1];
    out[2] = a[2] - b[2];
}

void along(float* out, const float* a, const float* ab, float t)
{
    out[0] = a[0] + ab[0] * t;
    out[1] = a[1] + ab[1] * t;
    out[2] = a[2] + ab[2] * t;
}

constexpr float kHeightTolerance = 0.0001f;
constexpr float kOverlapTolerance = 0.0001f;
constexpr float kParallel = 1e-8f;
} // namespace

// Tests the vertex regions, then the edge regions, then the face, in that order.
void closestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* out)
{
    float ab[3], ac[3], ap[3], bp[3], cp[3];
    sub(ab, b, a);
    sub(ac, c, a);
    sub(ap, p, a);
    const float d1 = dot(ab, ap), d2 = dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return navmath::copy(out, a);
    sub(bp, p, b);
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return navmath::copy(out, b);
    // vc, vb and va are the unscaled weights of c, b and a at the projection of p; one that is not
    // positive puts p beyond the opposite edge. With a = (0,0,0), b = (4,0,0), c = (0,0,4) and p =
    // (1,5,-2), d1 = 4, d2 = -8, d3 = -12 and d4 = -8, so vc = -128 and t = 4 / 16 gives (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return along(out, a, ab, d1 / (d1 - d3));
    sub(cp, p, c);
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return navmath::copy(out, c);
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return along(out, a, ac, d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        float bc[3];
        sub(bc, c, b);
        return along(out, b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    out[0] = a[0] + ab[0] * v + ac[0] * w;
    out[1] = a[1] + ab[1] * v + ac[1] * w;
    out[2] = a[2] + ab[2] * v + ac[2] * w;
}

bool segmentPolyIntersect2D(const float* p0, const float* p1, const float* verts, int n, float* outTmin,
                            float* outTmax, int* outSegMin, int* outSegMax)
{
    *outTmin = 0.0f;
    *outTmax = 1.0f;
    *outSegMin = -1;
    *outSegMax = -1;
    float dir[3];
    sub(dir, p1, p0);
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        float edge[3], diff[3];
        sub(edge, &verts[i * 3], &verts[j * 3]);
        sub(diff, p0, &verts[j * 3]);
        const float num = perp2D(edge, diff);
        const float den = perp2D(dir, edge);
        // A parallel edge has no crossing to divide for: the whole segment lies on one side of it,
        // so a negative num rejects it and otherwise the edge sets no limit. A zero-length segment
        // takes this branch for each edge and becomes a point test.
        if (std::fabs(den) < kParallel)
        {
            if (num < 0.0f)
                return false;
            continue;
        }
        const float t = num / den;
        // A negative den means the segment crosses this edge inwards, so it can only raise the
        // entry; a positive one can only lower the exit. In the unit square, from (-1, 0.5) to (3,
        // 0.5) in x/z, the edge at x = 0 gives -1 / -4 = 0.25 and the edge at x = 1 gives 2 / 4 =
        // 0.5.
        if (den < 0.0f)
        {
            if (t > *outTmin)
            {
                *outTmin = t;
                *outSegMin = j;
                if (*outTmin > *outTmax)
                    return false;
            }
        }
        else if (t < *outTmax)
        {
            *outTmax = t;
            *outSegMax = j;
            if (*outTmax < *outTmin)
                return false;
        }
    }
    return true;
}

float pointSegmentDistSqr2D(const float* pt, const float* p, const float* q, float* outT)
{
    const float pqx = q[0] - p[0], pqz = q[2] - p[2];
    float dx = pt[0] - p[0], dz = pt[2] - p[2];
    const float d = pqx * pqx + pqz * pqz;
    float t = 0.0f;
    if (d > 0.0f)
    {
        t = (pqx * dx + pqz * dz) / d;
        t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    }
    *outT = t;
    dx = p[0] + t * pqx - pt[0];
    dz = p[2] + t * pqz - pt[2];
    return dx * dx + dz * dz;
}

bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float* outHeight)
{
    float ca[3], ba[3], pa[3];
    sub(ca, c, a);
    sub(ba, b, a);
    sub(pa, p, a);
    const float dotCC = dot2D(ca, ca), dotCB = dot2D(ca, ba), dotCP = dot2D(ca, pa);
    const float dotBB = dot2D(ba, ba), dotBP = dot2D(ba, pa);
    // u weighs c - a and v weighs b - a. A triangle of exactly zero area makes this infinite; u
    // and v then turn infinite or NaN and cannot pass the range test, so the answer is false.
    const float inverse = 1.0f / (dotCC * dotBB - dotCB * dotCB);
    const float u = (dotBB * dotCP - dotCB * dotBP) * inverse;
    const float v = (dotCC * dotBP - dotCB * dotCP) * inverse;
    if (u >= -kHeightTolerance && v >= -kHeightTolerance && (u + v) <= 1.0f + kHeightTolerance)
    {
        *outHeight = a[1] + ca[1] * u + ba[1] * v;
        return true;
    }
    return false;
}

bool pointInConvexPoly2D(const float* pt, const float* verts, int n)
{
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        if ((pt[0] - vj[0]) * (vi[2] - vj[2]) < (pt[2] - vj[2]) * (vi[0] - vj[0]))
            return false;
    }
    return true;
}

bool pointInPolyByCrossings2D(const float* pt, const float* verts, int n)
{
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
    {
        const float* vi = &verts[i * 3];
        const float* vj = &verts[j * 3];
        // The half-open test on z counts a vertex shared by two edges once and skips level edges,
        // which also keeps the divisor below from being zero.
        if (((vi[2] > pt[2]) != (vj[2] > pt[2])) &&
            (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
    }
    return inside;
}

bool pointPolyEdgeDistances(const float* pt, const float* verts, int n, float* outDist, float* outT)
{
    // The walk starts with the closing edge, n - 1 to 0. Results are stored under j, the edge's
    // first vertex, so both arrays need n entries.
    for (int i = 0, j = n - 1; i < n; j = i++)
        outDist[j] = pointSegmentDistSqr2D(pt, &verts[j * 3], &verts[i * 3], &outT[j]);
    return pointInPolyByCrossings2D(pt, verts, n);
}

void projectPoly(const float* axis, const float* verts, int n, float* outMin, float* outMax)
{
    float lo = dot2D(axis, &verts[0]), hi = lo;
    for (int i = 1; i < n; ++i)
    {
        const float d = dot2D(axis, &verts[i * 3]);
        lo = std::fmin(lo, d);
        hi = std::fmax(hi, d);
    }
    *outMin = lo;
    *outMax = hi;
}

bool polysOverlap2D(const float* a, int na, const float* b, int nb)
{
    const float* polys[2] = {a, b};
    const int counts[2] = {na, nb};
    for (int p = 0; p < 2; ++p)
    {
        const float* verts = polys[p];
        for (int i = 0, j = counts[p] - 1; i < counts[p]; j = i++)
        {
            const float* va = &verts[j * 3];
            const float* vb = &verts[i * 3];
            // The edge turned by a quarter but not normalised, so projections scale with its
            // length. Unit squares that share the side x = 1 give maxA = 1 and minB = 1, which
            // counts as separated.
            const float axis[3] = {vb[2] - va[2], 0.0f, -(vb[0] - va[0])};
            float minA, maxA, minB, maxB;
            projectPoly(axis, a, na, &minA, &maxA);
            projectPoly(axis, b, nb, &minB, &maxB);
            if (maxB < minA + kOverlapTolerance || minB > maxA - kOverlapTolerance)
                return false;
        }
    }
    return true;
}
