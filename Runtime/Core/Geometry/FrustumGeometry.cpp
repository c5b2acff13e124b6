/*
 * Turns matrices into the corner points of frustums and pyramids, and corner points into enclosing
 * spheres. Corners come from GetFrustumPoints, can be cut down to a depth range by
 * GetFrustumSlice, and the slice can then go to CalculateBoundingSphereOfFourPoints. That function
 * tries two cheap spheres before it falls back on the determinant solution of
 * CircumsphereOfFourPoints. Nothing is kept between calls, but the order of the eight corners is a
 * contract between these steps.
 */
#include "Runtime/Core/Geometry/FrustumGeometry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"

namespace
{
constexpr float kFrustumProjectionEpsilon = 1e-7f;

// The matrix whose rows are the columns given for each point.
template <typename Row> float DeterminantOfRows(const Vector3f points[4], Row row)
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
    {
        const Vector4f values = row(points[r]);
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = values[c];
    }
    return static_cast<float>(m.GetDeterminant());
}

// Whether p lies within the sphere on a-b as diameter.
bool SphereOnDiameterHolds(const Vector3f& a, const Vector3f& b, const Vector3f& p, const Vector3f& q,
                           Vector3f& center, float& radius)
{
    // The centre is written even when the test below fails, the radius only on success. A caller
    // must therefore overwrite both after a false result.
    center = (a + b) * 0.5f;
    const float sqrRadius = SqrMagnitude(b - center);
    // Squared lengths suffice here, so the root is taken only for a sphere that is kept. A point
    // exactly on the surface counts as held.
    if (SqrMagnitude(p - center) > sqrRadius || SqrMagnitude(q - center) > sqrRadius)
        return false;
    radius = std::sqrt(sqrRadius);
    return true;
}

bool IsFinite(const Vector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

void GetFrustumPoints(const Matrix4x4f& clipToWorld, Vector3f out[8])
{
    // Corners i and i + 4 differ only in z. GetFrustumSlice relies on this pairing to walk along
    // the side edges.
    static const Vector3f kClipCorners[8] = {
        {-1.0f, -1.0f, -1.0f}, {1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, -1.0f}, {-1.0f, 1.0f, -1.0f},
        {-1.0f, -1.0f, 1.0f},  {1.0f, -1.0f, 1.0f},  {1.0f, 1.0f, 1.0f},  {-1.0f, 1.0f, 1.0f},
    };
    const Matrix4x4f& m = clipToWorld;
    for (int i = 0; i < 8; ++i)
    {
        const Vector3f& c = kClipCorners[i];
        const float w = m[3] * c.x + m[7] * c.y + m[11] * c.z + m[15];
        // Written as a negated comparison so that a NaN w also takes the zero branch.
        if (!(std::fabs(w) > kFrustumProjectionEpsilon))
        {
            out[i] = Vector3f::zero;
            continue;
        }
        const Vector3f p = m.MultiplyPoint3(c);
        out[i] = Vector3f(p.x / w, p.y / w, p.z / w);
    }
}

void GetFrustumSlice(const Vector3f points[8], float t0, float t1, Vector3f out[8])
{
    for (int i = 0; i < 4; ++i)
    {
        // Copied, not referenced: when out is points, writing out[i] would otherwise change the
        // start used for out[i + 4]. With a near z of 1, a far z of 11 and fractions 0.2 and 0.5,
        // the results are 3 and 6.
        const Vector3f nearPoint = points[i];
        const Vector3f toFar = points[i + 4] - nearPoint;
        out[i] = nearPoint + toFar * t0;
        out[i + 4] = nearPoint + toFar * t1;
    }
}

void GetPyramidPoints(float a, float k, const Matrix4x4f& matrix, Vector3f out[5])
{
    const Vector3f t = matrix.GetPosition();
    // k is the ratio of depth to half-size and must not be zero: a = 10 with k = 2 gives 5.
    const float h = a / k;
    const Vector3f x = matrix.GetAxisX() * h;
    const Vector3f y = matrix.GetAxisY() * h;
    const Vector3f z = matrix.GetAxisZ() * a;
    out[0] = t;
    out[1] = t - x - y + z;
    out[2] = t + x - y + z;
    out[3] = t + x + y + z;
    out[4] = t - x + y + z;
}

void CalculateBoundingSphereOfFourPoints(const Vector3f points[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f& a = points[0];
    const Vector3f& b = points[3];
    const Vector3f& c = points[5];
    const Vector3f& d = points[7];
    // Points 5 and 7 are a diagonal of the far face, 0 and 3 the ends of one near edge. The second
    // test runs only if the first fails, and replaces the centre it left behind.
    if (SphereOnDiameterHolds(c, d, a, b, outCenter, outRadius) ||
        SphereOnDiameterHolds(a, b, c, d, outCenter, outRadius))
        return;
    const Vector3f four[4] = {a, b, c, d};
    CircumsphereOfFourPoints(four, outCenter, outRadius);
}

void CircumsphereOfFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // Each point satisfies |p|² = 2 center·p + (r² - |center|²), which is linear in four unknowns
    // and solved by Cramer's rule. For (0,0,0), (2,0,0), (0,2,0) and (0,0,2), d is -8 and each dk
    // is -16, so the centre is (1,1,1). A zero d means the points are coplanar.
    const float d = DeterminantOfRows(points, [](const Vector3f& p) { return Vector4f(p, 1.0f); });
    if (d != 0.0f)
    {
        Vector3f center;
        for (int k = 0; k < 3; ++k)
        {
            const float dk = DeterminantOfRows(points,
                                               [k](const Vector3f& p)
                                               {
                                                   Vector4f row(p, 1.0f);
                                                   row[k] = SqrMagnitude(p);
                                                   return row;
                                               });
            center[k] = dk / (2.0f * d);
        }
        // The squared length stands in the first column instead of the last, which flips the
        // determinant's sign. Hence c / d is subtracted below; in the example c is 0 and the
        // radius is sqrt(3).
        const float c = DeterminantOfRows(points, [](const Vector3f& p)
                                          { return Vector4f(SqrMagnitude(p), p.x, p.y, p.z); });
        const float radius = std::sqrt(SqrMagnitude(center) - c / d);
        // Nearly coplanar points can overflow the division or make the root's argument negative.
        // Such results are dropped before the outputs are touched, and the box-based sphere is
        // used.
        if (IsFinite(center) && std::isfinite(radius))
        {
            outCenter = center;
            outRadius = radius;
            return;
        }
    }
    // Points in one plane: no sphere passes through all four.
    MinMaxAABB bounds;
    for (int i = 0; i < 4; ++i)
        bounds.Encapsulate(points[i]);
    outCenter = bounds.GetCenter();
    float sqrRadius = 0.0f;
    for (int i = 0; i < 4; ++i)
        sqrRadius = std::max(sqrRadius, SqrMagnitude(points[i] - outCenter));
    outRadius = std::sqrt(sqrRadius);
}
