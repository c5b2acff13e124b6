/*
 * Turns a position into 27 blended spherical-harmonics floats. GetInterpolatedLightProbe picks a
 * starting cell, FindCell walks from neighbour to neighbour using the signs of the weights, and
 * the probes of the final cell are summed by weight. An inner cell gets its weights from its
 * matrix alone; an outer cell first solves for a ray parameter, slides its hull triangle out to
 * the position and takes the weights there. The walk indexes the probe arrays without range tests,
 * so it relies on CheckLoadedData having dropped the cells of an inconsistent set. Neighbour
 * indices are not part of that check; the walk tests them itself.
 */
#include "Runtime/Graphics/Camera/LightProbes.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"

IMPLEMENT_OBJECT_SERIALIZE(LightProbes)

namespace
{
constexpr int32_t kCubicCell = -1;

// The barycentric coordinates of `point` in the triangle (q0, q1, q2), projected onto the
// coordinate plane that drops the axis of the normal's largest component (x on ties, then y).
Vector4f TriangleWeights(const Vector3f& point, const Vector3f& q0, const Vector3f& q1, const Vector3f& q2)
{
    // Dropping the axis where the normal is largest keeps the projected triangle's area, and so
    // the determinant, as far from zero as possible. A normal of (0, -5, 2) drops y and works in x
    // and z.
    const Vector3f normal = Cross(q1 - q0, q2 - q0);
    const float nx = std::fabs(normal.x);
    const float ny = std::fabs(normal.y);
    const float nz = std::fabs(normal.z);
    int u = 1;
    int v = 2;
    if (!(nx >= ny && nx >= nz))
    {
        u = 0;
        v = ny >= nz ? 2 : 1;
    }
    const auto at = [](const Vector3f& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
    const float a1 = at(q0, u) - at(q2, u);
    const float b1 = at(q1, u) - at(q2, u);
    const float a2 = at(q0, v) - at(q2, v);
    const float b2 = at(q1, v) - at(q2, v);
    const float pu = at(point, u) - at(q2, u);
    const float pv = at(point, v) - at(q2, v);
    const float determinant = a1 * b2 - b1 * a2;
    const float w0 = (pu * b2 - b1 * pv) / determinant;
    const float w1 = (a1 * pv - pu * a2) / determinant;
    // The fourth weight of 0 passes the walk's sign test and is never the smallest while another
    // weight is negative, so an outer cell that misses sideways is left through a side face, not
    // through face 3.
    return Vector4f(w0, w1, 1.0f - w0 - w1, 0.0f);
}

// The face opposite the smallest weight; on ties the later vertex.
int SmallestWeightFace(const Vector4f& w)
{
    // The comparisons are strict, so a tie falls through to the later vertex: (-0.2, 0.5, 0.9,
    // -0.2) gives 3.
    if (w.x < w.y && w.x < w.z && w.x < w.w)
        return 0;
    if (w.y < w.z && w.y < w.w)
        return 1;
    if (w.z < w.w)
        return 2;
    return 3;
}

float WeightOf(const Vector4f& weights, int i)
{
    return i == 0 ? weights.x : i == 1 ? weights.y : i == 2 ? weights.z : weights.w;
}
} // namespace

// Substituting t = x - a/3 removes the square term and leaves x^3 + 3Qx + 2R = 0; the sign of D
// then tells how many real roots there are.
float SolveLightProbeCubic(float a, float b, float c)
{
    const double da = a;
    const double db = b;
    const double dc = c;
    const double A = da / 3.0;
    const double Q = db / 3.0 - A * A;
    const double R = A * A * A - da * db / 6.0 + dc / 2.0;
    const double D = Q * Q * Q + R * R;
    // A negative D means three distinct real roots, and Q is then negative, so both square roots
    // are defined. The cosine form gives the largest: a = -6, b = 11, c = -6 has the roots 1, 2
    // and 3, and yields 3.
    if (D < 0.0)
    {
        // Rounding can push the ratio just past 1 in magnitude, where acos would give NaN.
        const double cosine = std::clamp(-R / std::sqrt(-Q * Q * Q), -1.0, 1.0);
        return static_cast<float>(2.0 * std::sqrt(-Q) * std::cos(std::acos(cosine) / 3.0) - A);
    }
    // The cube root must accept a negative argument, which std::cbrt does. With a = 0, b = 0, c =
    // -8, R is -4 and D is 16, so S is 2 and the root is 2.
    const double S = std::cbrt(std::sqrt(D) - R);
    // S is 0 only when Q is 0 too: the triple root -A.
    if (S == 0.0)
        return static_cast<float>(-A);
    return static_cast<float>(S - Q / S - A);
}

float SolveLightProbeQuadratic(float a, float b, float c)
{
    constexpr float kEpsilon = 1e-5f;
    // With almost no square term the division by 2a would blow up, so the equation is solved as a
    // linear one: a = 0, b = 2, c = -6 gives 3. If b vanishes too, the answer is 0.
    if (std::fabs(a) < kEpsilon)
        return std::fabs(b) > kEpsilon ? -c / b : 0.0f;
    const float discriminant = b * b - 4.0f * a * c;
    return discriminant >= 0.0f ? (-b + std::sqrt(discriminant)) / (2.0f * a) : 0.0f;
}

bool IsLightProbeDataConsistent(const dynamic_array<Vector3f>& positions,
                                const dynamic_array<LightProbeCoefficients>& coefficients,
                                const dynamic_array<Tetrahedron>& tetrahedra,
                                const dynamic_array<Vector3f>& hullRays)
{
    const size_t probes = positions.size();
    if (coefficients.size() != probes || hullRays.size() != probes)
        return false;
    // The sign is tested before the cast, because a negative index would become a huge unsigned
    // value.
    const auto isProbe = [probes](int32_t index)
    { return index >= 0 && static_cast<size_t>(index) < probes; };
    for (const Tetrahedron& cell : tetrahedra)
    {
        if (!isProbe(cell.indices[0]) || !isProbe(cell.indices[1]) || !isProbe(cell.indices[2]))
            return false;
        // A negative fourth index is valid: it marks an outer cell, which has only three probes.
        if (cell.indices[3] >= 0 && !isProbe(cell.indices[3]))
            return false;
    }
    return true;
}

LightProbes::LightProbes(MemoryLabel label)
    : NamedObject(label), m_BakedPositions(label), m_BakedCoefficients(label), m_Tetrahedra(label),
      m_HullRays(label)
{
}

void LightProbes::CheckLoadedData()
{
    if (IsLightProbeDataConsistent(m_BakedPositions, m_BakedCoefficients, m_Tetrahedra, m_HullRays))
        return;
    ErrorString(
        Format("The light probes \"%s\" are inconsistent (%i probes, %i coefficient sets, %i hull rays, "
               "%i tetrahedra); they light nothing.",
               GetName(), static_cast<int32_t>(m_BakedPositions.size()),
               static_cast<int32_t>(m_BakedCoefficients.size()), static_cast<int32_t>(m_HullRays.size()),
               static_cast<int32_t>(m_Tetrahedra.size())));
    // Clearing the cells alone is enough, since queries reach the other arrays only through a
    // cell. It comes after the message, which reports the number of cells.
    m_Tetrahedra.clear();
}

void LightProbes::SetBakedData(const dynamic_array<Vector3f>& positions,
                               const dynamic_array<LightProbeCoefficients>& coefficients,
                               const dynamic_array<Tetrahedron>& tetrahedra,
                               const dynamic_array<Vector3f>& hullRays)
{
    m_BakedPositions = positions;
    m_BakedCoefficients = coefficients;
    m_Tetrahedra = tetrahedra;
    m_HullRays = hullRays;
    // The check compares the arrays with one another, so it must wait until all four are replaced.
    CheckLoadedData();
}

// The cell must be within range. An inner cell leaves t untouched, so after a walk t has a meaning
// only when the walk ended in an outer cell.
Vector4f LightProbes::GetBarycentricWeights(const Vector3f& position, int32_t cell, float& t) const
{
    const Tetrahedron& tet = m_Tetrahedra[static_cast<size_t>(cell)];
    if (tet.indices[3] < 0)
        return GetOuterCellWeights(position, tet, t);
    // Inline: the hinted look-up of a renderer that stays in its cell is this and a test.
    const Matrix3x4f& m = tet.matrix;
    // The matrix works relative to probe 3: at that probe d is zero and the weights are (0, 0, 0,
    // 1). The fourth weight is the remainder, so the four sum to one.
    const Vector3f d = position - m_BakedPositions[static_cast<size_t>(tet.indices[3])];
    const float w0 = m.Get(0, 0) * d.x + m.Get(0, 1) * d.y + m.Get(0, 2) * d.z;
    const float w1 = m.Get(1, 0) * d.x + m.Get(1, 1) * d.y + m.Get(1, 2) * d.z;
    const float w2 = m.Get(2, 0) * d.x + m.Get(2, 1) * d.y + m.Get(2, 2) * d.z;
    return Vector4f(w0, w1, w2, 1.0f - w0 - w1 - w2);
}

Vector4f LightProbes::GetOuterCellWeights(const Vector3f& position, const Tetrahedron& tet, float& t) const
{
    const Matrix3x4f& m = tet.matrix;
    const Vector3f& p0 = m_BakedPositions[static_cast<size_t>(tet.indices[0])];
    const Vector3f& p1 = m_BakedPositions[static_cast<size_t>(tet.indices[1])];
    const Vector3f& p2 = m_BakedPositions[static_cast<size_t>(tet.indices[2])];
    // Behind the hull face: across face 3 into the mesh.
    if (Dot(position - p0, Cross(p2 - p0, p1 - p0)) < 0.0f)
        return Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
    // Rows 0, 1 and 2 give a, b and c for this position; column 3 is the constant term.
    float coefficient[3];
    for (int row = 0; row < 3; ++row)
        coefficient[row] = m.Get(row, 0) * position.x + m.Get(row, 1) * position.y +
                           m.Get(row, 2) * position.z + m.Get(row, 3);
    t = tet.indices[3] == kCubicCell
            ? SolveLightProbeCubic(coefficient[0], coefficient[1], coefficient[2])
            : SolveLightProbeQuadratic(coefficient[0], coefficient[1], coefficient[2]);
    // Each hull vertex moves t along its own ray, which brings the triangle's plane through the
    // position, so that the weights can be taken within the triangle.
    const Vector3f q0 = p0 + t * m_HullRays[static_cast<size_t>(tet.indices[0])];
    const Vector3f q1 = p1 + t * m_HullRays[static_cast<size_t>(tet.indices[1])];
    const Vector3f q2 = p2 + t * m_HullRays[static_cast<size_t>(tet.indices[2])];
    return TriangleWeights(position, q0, q1, q2);
}

int32_t LightProbes::FindCell(const Vector3f& position, int32_t& cell, Vector4f& weights, float& t) const
{
    const auto cells = static_cast<int32_t>(m_Tetrahedra.size());
    int32_t current = cell >= 0 && cell < cells ? cell : 0;
    int32_t steps = 0;
    int32_t previous = -1;
    int32_t beforePrevious = -1;
    Vector4f w(0.0f, 0.0f, 0.0f, 0.0f);
    // The step limit ends the walk even if the neighbour links form a loop.
    while (steps < cells)
    {
        w = GetBarycentricWeights(position, current, t);
        ++steps;
        if (w.x >= 0.0f && w.y >= 0.0f && w.z >= 0.0f && w.w >= 0.0f)
            break;
        // Rounding near a shared face can make two cells each point to the other. Going 5, 6, 5
        // stops at the third step, and cell 5 is accepted although one of its weights is negative.
        if (current == beforePrevious)
            break;
        const int32_t next = m_Tetrahedra[static_cast<size_t>(current)].neighbors[SmallestWeightFace(w)];
        beforePrevious = previous;
        previous = current;
        current = next;
        if (current < 0 || current >= cells)
            break;
    }
    cell = current;
    weights = w;
    return steps;
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, BaseRenderer* renderer,
                                            float* coefficients, int32_t& cell, Vector4f& weights,
                                            float& t) const
{
    // Zeroed first because the blend below adds to it, and because both early returns must answer
    // zero.
    std::fill(coefficients, coefficients + LightProbeCoefficients::kCount, 0.0f);
    const auto cells = static_cast<int32_t>(m_Tetrahedra.size());
    if (cells == 0)
    {
        cell = -1;
        weights = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    // A valid hint from the caller wins over the renderer's. The remembered cell may itself be out
    // of range; FindCell then starts at cell 0.
    if ((cell < 0 || cell >= cells) && renderer != nullptr)
        cell = renderer->GetLastLightProbeCell();
    FindCell(position, cell, weights, t);
    // The walk left the mesh. The renderer keeps its earlier cell as the hint for next time.
    if (cell < 0 || cell >= cells)
        return;
    if (renderer != nullptr)
        renderer->SetLastLightProbeCell(cell);
    const Tetrahedron& tet = m_Tetrahedra[static_cast<size_t>(cell)];
    // An outer cell's fourth index is negative and must not be used to index the coefficients.
    const int probes = tet.indices[3] >= 0 ? 4 : 3;
    for (int i = 0; i < probes; ++i)
    {
        const float weight = WeightOf(weights, i);
        const float* source = m_BakedCoefficients[static_cast<size_t>(tet.indices[i])].sh;
        for (int k = 0; k < LightProbeCoefficients::kCount; ++k)
            coefficients[k] += weight * source[k];
    }
}

bool LightProbes::SetBakedCoefficients(const float* coefficients, int32_t count)
{
    const auto probes = static_cast<int32_t>(m_BakedPositions.size());
    if (coefficients == nullptr || count != probes * LightProbeCoefficients::kCount)
    {
        ErrorString(
            Format("Number of coefficient sets (%i) has to be equal to current light probe count (%i).",
                   count / LightProbeCoefficients::kCount, probes));
        return false;
    }
    // Every float is overwritten by the loop, so the new elements need no initial values. Ten
    // probes take exactly 270 floats.
    m_BakedCoefficients.resize_uninitialized(static_cast<size_t>(probes));
    for (LightProbeCoefficients& probe : m_BakedCoefficients)
    {
        std::copy_n(coefficients, LightProbeCoefficients::kCount, probe.sh);
        coefficients += LightProbeCoefficients::kCount;
    }
    return true;
}
