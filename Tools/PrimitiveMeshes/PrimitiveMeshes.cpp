#include "Tools/PrimitiveMeshes/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace
{
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kPi = std::numbers::pi_v<float>;

// Segments around the round primitives, and rings from pole to pole of the sphere (the
// capsule has half of them on each cap).
constexpr int kSegments = 24;
constexpr int kRings = 16;

struct Vertex
{
    Vector3f position;
    Vector3f normal;
    Vector2f uv;
    // The directions in which u and v grow on the surface.
    Vector3f uDirection;
    Vector3f vDirection;
};

void AddVertex(PrimitiveMesh& mesh, const Vertex& vertex)
{
    const Vector3f tangent = Normalize(vertex.uDirection);
    const float sign = Dot(Cross(vertex.normal, tangent), vertex.vDirection) >= 0.0f ? 1.0f : -1.0f;
    mesh.positions.push_back(vertex.position);
    mesh.normals.push_back(vertex.normal);
    mesh.uvs.push_back(vertex.uv);
    mesh.tangents.emplace_back(tangent, sign);
}

// Appends the triangle wound so that its face normal points the way of the vertex normals;
// a triangle of no area (at a pole) is left out.
void AddTriangle(PrimitiveMesh& mesh, uint16_t a, uint16_t b, uint16_t c)
{
    const std::vector<Vector3f>& p = mesh.positions;
    const Vector3f face = Cross(p[b] - p[a], p[c] - p[a]);
    if (SqrMagnitude(face) < 1e-12f)
        return;
    if (Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) < 0.0f)
        std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A grid of (columns + 1) x (rows + 1) vertices from vertexAt(column, row), two triangles
// for each cell.
template <typename VertexAt> void AddGrid(PrimitiveMesh& mesh, int columns, int rows, VertexAt vertexAt)
{
    const auto first = static_cast<uint16_t>(mesh.positions.size());
    for (int row = 0; row <= rows; ++row)
        for (int column = 0; column <= columns; ++column)
            AddVertex(mesh, vertexAt(column, row));
    const auto index = [&](int column, int row)
    { return static_cast<uint16_t>(first + row * (columns + 1) + column); };
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            AddTriangle(mesh, index(column, row), index(column + 1, row), index(column + 1, row + 1));
            AddTriangle(mesh, index(column, row), index(column + 1, row + 1), index(column, row + 1));
        }
}

// The point of the unit sphere at polar angle theta from the bottom pole and turn phi.
Vector3f SpherePoint(float theta, float phi)
{
    return Vector3f(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
}

Vector3f AroundDirection(float phi)
{
    return Vector3f(-std::sin(phi), 0.0f, std::cos(phi));
}

// A round body of radius 0.5 around the y axis, ring by ring: ring k at polar angle
// thetas[k] with its centre moved along y by offsets[k]; v runs from the lowest point to
// the highest.
PrimitiveMesh RoundBody(const char* name, const std::vector<std::pair<float, float>>& rings, float height)
{
    PrimitiveMesh mesh{name, {}, {}, {}, {}, {}};
    AddGrid(mesh, kSegments, static_cast<int>(rings.size()) - 1,
            [&](int column, int row)
            {
                const auto [theta, offset] = rings[static_cast<size_t>(row)];
                const float phi = kTwoPi * static_cast<float>(column) / kSegments;
                const Vector3f normal = SpherePoint(theta, phi);
                Vector3f position = normal * 0.5f;
                position.y += offset;
                const Vector3f along(std::cos(theta) * std::cos(phi), std::sin(theta),
                                     std::cos(theta) * std::sin(phi));
                return Vertex{position, normal,
                              Vector2f(static_cast<float>(column) / kSegments, position.y / height + 0.5f),
                              AroundDirection(phi), along};
            });
    return mesh;
}

PrimitiveMesh Sphere()
{
    std::vector<std::pair<float, float>> rings;
    for (int ring = 0; ring <= kRings; ++ring)
        rings.emplace_back(kPi * static_cast<float>(ring) / kRings, 0.0f);
    return RoundBody("New-Sphere.fbx", rings, 1.0f);
}

// Two half spheres 1 apart: the cells between the two middle rings are the side.
PrimitiveMesh Capsule()
{
    std::vector<std::pair<float, float>> rings;
    for (int ring = 0; ring <= kRings / 2; ++ring)
        rings.emplace_back(kPi * static_cast<float>(ring) / kRings, -0.5f);
    for (int ring = kRings / 2; ring <= kRings; ++ring)
        rings.emplace_back(kPi * static_cast<float>(ring) / kRings, 0.5f);
    return RoundBody("New-Capsule.fbx", rings, 2.0f);
}

// A flat rectangle of columns x rows cells centred on `centre`, spanning `uAxis` and `vAxis`
// (their full lengths), facing `normal`; u and v run along the axes.
void AddRectangle(PrimitiveMesh& mesh, int columns, int rows, const Vector3f& centre, const Vector3f& uAxis,
                  const Vector3f& vAxis, const Vector3f& normal)
{
    AddGrid(mesh, columns, rows,
            [&](int column, int row)
            {
                const float u = static_cast<float>(column) / static_cast<float>(columns);
                const float v = static_cast<float>(row) / static_cast<float>(rows);
                return Vertex{centre + uAxis * (u - 0.5f) + vAxis * (v - 0.5f), normal, Vector2f(u, v), uAxis,
                              vAxis};
            });
}

// A disc of radius 0.5 at height y facing `normal` (straight up or down), its texture
// coordinates a top view of the unit square.
void AddDisc(PrimitiveMesh& mesh, float y, const Vector3f& normal)
{
    const auto centre = static_cast<uint16_t>(mesh.positions.size());
    const Vector3f uAxis(1.0f, 0.0f, 0.0f);
    const Vector3f vAxis(0.0f, 0.0f, 1.0f);
    AddVertex(mesh, {Vector3f(0.0f, y, 0.0f), normal, Vector2f(0.5f, 0.5f), uAxis, vAxis});
    for (int column = 0; column <= kSegments; ++column)
    {
        const float phi = kTwoPi * static_cast<float>(column) / kSegments;
        const float x = 0.5f * std::cos(phi);
        const float z = 0.5f * std::sin(phi);
        AddVertex(mesh, {Vector3f(x, y, z), normal, Vector2f(x + 0.5f, z + 0.5f), uAxis, vAxis});
    }
    for (int column = 0; column < kSegments; ++column)
        AddTriangle(mesh, centre, static_cast<uint16_t>(centre + 1 + column),
                    static_cast<uint16_t>(centre + 2 + column));
}

PrimitiveMesh Cylinder()
{
    PrimitiveMesh mesh{"New-Cylinder.fbx", {}, {}, {}, {}, {}};
    AddGrid(mesh, kSegments, 1,
            [](int column, int row)
            {
                const float phi = kTwoPi * static_cast<float>(column) / kSegments;
                const Vector3f normal(std::cos(phi), 0.0f, std::sin(phi));
                return Vertex{Vector3f(normal.x * 0.5f, row == 0 ? -1.0f : 1.0f, normal.z * 0.5f), normal,
                              Vector2f(static_cast<float>(column) / kSegments, static_cast<float>(row)),
                              AroundDirection(phi), Vector3f(0.0f, 1.0f, 0.0f)};
            });
    AddDisc(mesh, 1.0f, Vector3f(0.0f, 1.0f, 0.0f));
    AddDisc(mesh, -1.0f, Vector3f(0.0f, -1.0f, 0.0f));
    return mesh;
}

PrimitiveMesh Cube()
{
    PrimitiveMesh mesh{"Cube.fbx", {}, {}, {}, {}, {}};
    const Vector3f x(1.0f, 0.0f, 0.0f), y(0.0f, 1.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
    // Each face's normal with the axes its u and v follow.
    const Vector3f faces[][3] = {{z, -x, y}, {-z, x, y}, {x, z, y}, {-x, -z, y}, {y, x, z}, {-y, x, -z}};
    for (const auto& face : faces)
        AddRectangle(mesh, 1, 1, face[0] * 0.5f, face[1], face[2], face[0]);
    return mesh;
}

PrimitiveMesh Plane()
{
    PrimitiveMesh mesh{"New-Plane.fbx", {}, {}, {}, {}, {}};
    AddRectangle(mesh, 10, 10, Vector3f::zero, Vector3f(10.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 10.0f),
                 Vector3f(0.0f, 1.0f, 0.0f));
    return mesh;
}

PrimitiveMesh Quad()
{
    PrimitiveMesh mesh{"Quad.fbx", {}, {}, {}, {}, {}};
    AddRectangle(mesh, 1, 1, Vector3f::zero, Vector3f(1.0f, 0.0f, 0.0f), Vector3f(0.0f, 1.0f, 0.0f),
                 Vector3f(0.0f, 0.0f, -1.0f));
    return mesh;
}
} // namespace

std::vector<PrimitiveMesh> MakePrimitiveMeshes()
{
    std::vector<PrimitiveMesh> meshes;
    meshes.push_back(Sphere());
    meshes.push_back(Capsule());
    meshes.push_back(Cylinder());
    meshes.push_back(Cube());
    meshes.push_back(Plane());
    meshes.push_back(Quad());
    return meshes;
}
