/*
 * Builds light-probe sets by filling the positions and hull rays, numbering the coefficients,
 * adding cells that refer to probes by index, and linking the cells last. Adding a cell reads the
 * positions at once to compute its matrix, so the probes must be in place first. Cells start with
 * no neighbours, and the linking pass pairs those whose faces have the same three probes. One
 * builder makes a single tetrahedron with outer cells around it, the other a grid of split cubes
 * without outer cells.
 */
#include "Runtime/Graphics/Camera/Testing/LightProbeMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace
{
// The columns must be linearly independent: coplanar vectors give a zero determinant and a
// division by zero. The fourth column is not written here.
Matrix3x4f InverseOfColumns(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    // The rows of the inverse of the matrix with columns a, b, c are the cross products of
    // the other two columns over the determinant.
    const float determinant = Dot(a, Cross(b, c));
    const Vector3f rows[3] = {Cross(b, c) / determinant, Cross(c, a) / determinant,
                              Cross(a, b) / determinant};
    Matrix3x4f matrix;
    for (int row = 0; row < 3; ++row)
    {
        matrix.Get(row, 0) = rows[row].x;
        matrix.Get(row, 1) = rows[row].y;
        matrix.Get(row, 2) = rows[row].z;
    }
    return matrix;
}

void SetRow(Matrix3x4f& matrix, int row, const Vector3f& factors, float constant)
{
    matrix.Get(row, 0) = factors.x;
    matrix.Get(row, 1) = factors.y;
    matrix.Get(row, 2) = factors.z;
    matrix.Get(row, 3) = constant;
}
} // namespace

void LightProbeSet::AddInnerCell(int32_t i0, int32_t i1, int32_t i2, int32_t i3)
{
    Tetrahedron cell;
    const int32_t indices[4] = {i0, i1, i2, i3};
    std::copy_n(indices, 4, cell.indices);
    std::fill_n(cell.neighbors, 4, -1);
    const Vector3f& p3 = positions[static_cast<size_t>(i3)];
    // Applied to p - P3, the matrix gives the weights of the first three probes; the fourth is 1
    // minus their sum. With corners (0, 0, 0), (4, 0, 0), (0, 4, 0), (0, 0, 4) and p = (1, 1, 1),
    // row 0 is (-0.25, -0.25, -0.25) and p - P3 is (1, 1, -3), so the first weight is 0.25.
    cell.matrix =
        InverseOfColumns(positions[static_cast<size_t>(i0)] - p3, positions[static_cast<size_t>(i1)] - p3,
                         positions[static_cast<size_t>(i2)] - p3);
    tetrahedra.push_back(cell);
}

void LightProbeSet::AddOuterCell(int32_t i0, int32_t i1, int32_t i2)
{
    // The point lies in the triangle Qi = Pi + t Ri when
    // (p - Q0) . ((Q1 - Q0) x (Q2 - Q0)) = 0, a cubic in t whose coefficients are affine in p.
    const Vector3f& p0 = positions[static_cast<size_t>(i0)];
    const Vector3f& r0 = hullRays[static_cast<size_t>(i0)];
    const Vector3f a1 = positions[static_cast<size_t>(i1)] - p0;
    const Vector3f a2 = positions[static_cast<size_t>(i2)] - p0;
    const Vector3f b1 = hullRays[static_cast<size_t>(i1)] - r0;
    const Vector3f b2 = hullRays[static_cast<size_t>(i2)] - r0;
    // The moving triangle's normal is (a1 + t b1) x (a2 + t b2) = n0 + t n1 + t^2 n2.
    const Vector3f n0 = Cross(a1, a2);
    const Vector3f n1 = Cross(a1, b2) + Cross(b1, a2);
    const Vector3f n2 = Cross(b1, b2);
    // f(t) = k3 t^3 + k2 t^2 + k1 t + k0 with k2 = (p - P0).n2 - R0.n1, k1 = (p - P0).n1 - R0.n0,
    // k0 = (p - P0).n0 and k3 = -R0.n2.
    const float k3 = -Dot(r0, n2);
    Tetrahedron cell;
    cell.indices[0] = i0;
    cell.indices[1] = i1;
    cell.indices[2] = i2;
    std::fill_n(cell.neighbors, 4, -1);
    if (std::fabs(k3) > 1e-6f)
    {
        // Dividing by k3 makes the cubic start with a plain t^3, so the three rows, applied to p,
        // yield the factors of t^2, t and 1 and k3 need not be stored.
        cell.indices[3] = -1;
        SetRow(cell.matrix, 0, n2 / k3, (-Dot(p0, n2) - Dot(r0, n1)) / k3);
        SetRow(cell.matrix, 1, n1 / k3, (-Dot(p0, n1) - Dot(r0, n0)) / k3);
        SetRow(cell.matrix, 2, n0 / k3, -Dot(p0, n0) / k3);
    }
    else
    {
        // With no usable t^3 term the rows stay undivided, and -2 in place of -1 tells a reader to
        // solve a quadratic. Both markers are negative, which is how ConnectCells knows an outer
        // cell.
        cell.indices[3] = -2;
        SetRow(cell.matrix, 0, n2, -Dot(p0, n2) - Dot(r0, n1));
        SetRow(cell.matrix, 1, n1, -Dot(p0, n1) - Dot(r0, n0));
        SetRow(cell.matrix, 2, n0, -Dot(p0, n0));
    }
    tetrahedra.push_back(cell);
}

// Runs after the last cell is added. A face may belong to two cells at most: a third one would
// find the entry erased and stay unlinked.
void LightProbeSet::ConnectCells()
{
    // A face is the sorted triple of its probes; an outer cell's open side has none.
    std::map<std::array<int32_t, 3>, std::pair<int32_t, int32_t>> open;
    for (size_t cell = 0; cell < tetrahedra.size(); ++cell)
    {
        Tetrahedron& tet = tetrahedra[cell];
        const int faces = tet.indices[3] >= 0 ? 4 : 1;
        for (int opposite = 0; opposite < 4; ++opposite)
        {
            // An outer cell has only its hull face, opposite its open vertex 3.
            if (faces == 1 && opposite != 3)
                continue;
            std::array<int32_t, 3> face{};
            int k = 0;
            for (int i = 0; i < 4 && k < 3; ++i)
                if (i != opposite)
                    face[k++] = tet.indices[i];
            // Sorting drops the winding, so two cells that list a shared face in different orders
            // still get the same key.
            std::sort(face.begin(), face.end());
            const auto found = open.find(face);
            if (found == open.end())
            {
                open.emplace(face, std::make_pair(static_cast<int32_t>(cell), opposite));
                continue;
            }
            // Links both sides at once. In the tetrahedron set, face {1, 2, 3} gives cell 0
            // neighbour 1 opposite probe 0, and cell 1 neighbour 0 opposite its open vertex.
            tet.neighbors[opposite] = found->second.first;
            tetrahedra[static_cast<size_t>(found->second.first)].neighbors[found->second.second] =
                static_cast<int32_t>(cell);
            open.erase(found);
        }
    }
}

void LightProbeSet::NumberCoefficients()
{
    // Sized from the positions, so those must be complete before this is called.
    coefficients.resize_initialized(positions.size());
    for (size_t probe = 0; probe < positions.size(); ++probe)
        for (int k = 0; k < LightProbeCoefficients::kCount; ++k)
            coefficients[probe].sh[k] = static_cast<float>(probe * 100 + static_cast<size_t>(k));
}

LightProbeSet MakeTetrahedronProbeSet()
{
    LightProbeSet set;
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(4, 0, 0), Vector3f(0, 4, 0), Vector3f(0, 0, 4)};
    const Vector3f tilts[4] = {Vector3f(0.1f, 0, 0), Vector3f(0, 0.2f, 0), Vector3f(0, 0, 0.15f),
                               Vector3f(0.05f, 0.05f, 0)};
    // The mean of the four corners, hence inside the tetrahedron; both the rays and the winding
    // test below rely on that.
    const Vector3f center(1, 1, 1);
    for (int i = 0; i < 4; ++i)
    {
        set.positions.push_back(corners[i]);
        set.hullRays.push_back(Normalize(corners[i] - center) + tilts[i]);
    }
    set.NumberCoefficients();
    set.AddInnerCell(0, 1, 2, 3);
    // The faces opposite probes 0 to 3, each wound to face outwards.
    const int32_t faces[4][3] = {{1, 3, 2}, {0, 2, 3}, {0, 3, 1}, {0, 1, 2}};
    for (const auto& face : faces)
    {
        const Vector3f& p0 = set.positions[static_cast<size_t>(face[0])];
        const Vector3f outward = Cross(set.positions[static_cast<size_t>(face[2])] - p0,
                                       set.positions[static_cast<size_t>(face[1])] - p0);
        // A normal pointing away from the centre keeps the order; otherwise the last two probes
        // swap. Face {1, 3, 2} gives (16, 16, 16), whose dot product with (3, -1, -1) is 16, so it
        // stays.
        if (Dot(p0 - center, outward) > 0.0f)
            set.AddOuterCell(face[0], face[1], face[2]);
        else
            set.AddOuterCell(face[0], face[2], face[1]);
    }
    set.ConnectCells();
    return set;
}

LightProbeSet MakeProbeGrid(int32_t cubesX, int32_t cubesY, int32_t cubesZ)
{
    LightProbeSet set;
    // x runs fastest, matching the order of the loops that add the positions. In a 2 x 1 x 1 grid,
    // probe (1, 1, 0) has index (0 * 2 + 1) * 3 + 1 = 4.
    const auto probe = [=](int32_t x, int32_t y, int32_t z)
    { return (z * (cubesY + 1) + y) * (cubesX + 1) + x; };
    for (int32_t z = 0; z <= cubesZ; ++z)
        for (int32_t y = 0; y <= cubesY; ++y)
            for (int32_t x = 0; x <= cubesX; ++x)
            {
                set.positions.push_back(Vector3f(float(x), float(y), float(z)));
                set.hullRays.push_back(Vector3f(0, 0, 0));
            }
    set.NumberCoefficients();
    for (int32_t z = 0; z < cubesZ; ++z)
        for (int32_t y = 0; y < cubesY; ++y)
            for (int32_t x = 0; x < cubesX; ++x)
            {
                const auto corner = [&](int32_t i, int32_t j, int32_t k)
                { return probe(x + i, y + j, z + k); };
                // The four corners of one parity make the middle cell; each corner of the
                // other parity makes a cell with its three neighbours.
                const int32_t parity = (x + y + z) & 1;
                // Equal parity means that the corner's grid coordinates add up to an even number,
                // whichever cube asks, so two cubes pick the same diagonal on their shared face.
                // The cube at the origin takes (0, 0, 0), (1, 1, 0), (1, 0, 1) and (0, 1, 1).
                const auto middle = [&](int32_t i, int32_t j, int32_t k)
                { return ((i + j + k) & 1) == parity; };
                int32_t centre[4];
                int32_t count = 0;
                for (int32_t c = 0; c < 8; ++c)
                    if (middle(c & 1, c >> 1 & 1, c >> 2 & 1))
                        centre[count++] = corner(c & 1, c >> 1 & 1, c >> 2 & 1);
                set.AddInnerCell(centre[0], centre[1], centre[2], centre[3]);
                for (int32_t c = 0; c < 8; ++c)
                {
                    const int32_t i = c & 1, j = c >> 1 & 1, k = c >> 2 & 1;
                    if (middle(i, j, k))
                        continue;
                    set.AddInnerCell(corner(i, j, k), corner(1 - i, j, k), corner(i, 1 - j, k),
                                     corner(i, j, 1 - k));
                }
            }
    set.ConnectCells();
    return set;
}
