/*
 * Finds the point of a triangle nearest to p by comparing dot products against its corners, sides
 * and face, and writes it to out. The vector helpers are private to this source, nothing is kept
 * between calls, and each return path writes out once.
 */
#include "Runtime/NavMesh/Core/Internal/NavMath.h"

namespace navmath
{
namespace
{
float dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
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
        return copy(out, a);
    sub(bp, p, b);
    const float d3 = dot(ab, bp), d4 = dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
        return copy(out, b);
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return along(out, a, ab, d1 / (d1 - d3));
    sub(cp, p, c);
    const float d5 = dot(ab, cp), d6 = dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
        return copy(out, c);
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
    // Here p projects inside the face, and the weights are scaled to sum to 1. With a = (0,0,0), b
    // = (4,0,0), c = (0,0,4) and p = (1,5,1), va = 128 and vb = vc = 64, so v = w = 0.25 and out
    // is (1,0,1).
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom, w = vc * denom;
    out[0] = a[0] + ab[0] * v + ac[0] * w;
    out[1] = a[1] + ab[1] * v + ac[1] * w;
    out[2] = a[2] + ab[2] * v + ac[2] * w;
}
} // namespace navmath
