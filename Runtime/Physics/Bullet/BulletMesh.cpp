// The kit's collision meshes: cooking into the kit's own format, reading it back (every
// count checked against the bytes the header declares before anything is allocated), and
// the Bullet shapes over the meshes.

#include "Runtime/Physics/Bullet/Internal/BulletMesh.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/Gimpact/btGImpactShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include <cmath>

#include "Runtime/Physics/Bullet/Internal/BulletAllocation.h"

namespace PhysKit
{
namespace
{
// Turns mesh descriptors into a binary stream and back into data Bullet can collide with. Cooking
// validates the descriptor first, then writes a header of four 32-bit words (magic, version, kind,
// body length) and a body of counted arrays. ReadCookedHeader checks the header and yields the
// length that the Read methods count down as they take each part in the order it was written. A
// read triangle mesh keeps its arrays, the Bullet view over them and one tree, which the shapes
// made from it refer to, so the mesh must outlive them.
constexpr uint32_t kHeaderBytes = 16;

bool FinitePoints(const Vector3f* points, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z))
            return false;
    }
    return true;
}

// Callers have already checked that body plus header fits in 32 bits, so the narrowing cast loses
// nothing. The same check keeps the byte count in StorePoints from wrapping.
void StoreHeader(Stream& stream, uint32_t kind, uint64_t bodyLength)
{
    stream.storeDword(kCookedMagic).storeDword(kCookedVersion).storeDword(kind);
    stream.storeDword(static_cast<uint32_t>(bodyLength));
}

void StorePoints(Stream& stream, const float* coordinates, uint32_t count)
{
    stream.storeDword(count);
    stream.storeBuffer(coordinates, count * 12u);
}

// Reads count points of 12 bytes, after checking them against the bytes left of the body.
bool ReadPoints(Stream& stream, uint32_t& left, btAlignedObjectArray<float>& points)
{
    if (left < 4)
        return false;
    const uint32_t count = stream.readDword();
    left -= 4;
    // Multiplied in 64 bits: a count of 357913942 needs 4294967304 bytes, which would wrap to 8 in
    // 32 bits and pass. With 24 bytes left, 2 points fit exactly and 3 are refused.
    if (uint64_t(count) * 12u > left)
        return false;
    if (!ReadCookedArray(stream, points, uint64_t(count) * 3))
        return false;
    left -= count * 12u;
    for (int i = 0; i < points.size(); ++i)
    {
        if (!std::isfinite(points[i]))
            return false;
    }
    return true;
}
} // namespace

bool ReadCookedHeader(Stream& stream, uint32_t kind, uint32_t& length)
{
    uint32_t header[4] = {};
    if (!stream.readBuffer(header, sizeof(header)))
        return false;
    // The length is handed out even if the checks below fail, so it means something only when the
    // result is true.
    length = header[3];
    return header[0] == kCookedMagic && header[1] == kCookedVersion && header[2] == kind;
}

// Accepts only tightly packed points and 16-bit indices. The refusals all come before the first
// write, so a rejected descriptor leaves the stream untouched.
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream)
{
    if (desc.numVertices == 0 || desc.numTriangles == 0 || desc.points == nullptr ||
        desc.triangles == nullptr || desc.pointStrideBytes != 12 || desc.triangleStrideBytes != 6 ||
        (desc.flags & kMesh16BitIndices) == 0 || desc.numVertices > 65536 ||
        !FinitePoints(desc.points, desc.numVertices))
        return false;
    for (uint64_t i = 0; i < uint64_t(desc.numTriangles) * 3; ++i)
    {
        if (desc.triangles[i] >= desc.numVertices)
            return false;
    }
    // The leading 12 bytes are flags, source triangle count and vertex count; the 4 are the
    // triangle count. With 4 vertices and 2 triangles that makes 12 + 48 + 4 + 12 = 76.
    const uint64_t body = 12 + uint64_t(desc.numVertices) * 12 + 4 + uint64_t(desc.numTriangles) * 6;
    if (body + kHeaderBytes > 0xFFFFFFFFu)
        return false;
    StoreHeader(stream, kCookedTriangleMesh, body);
    stream.storeDword(desc.flags & kMeshFlipNormals);
    // Never stored as 0, since DescribeHit takes the remainder by it and Read refuses a zero.
    stream.storeDword(desc.sourceTriangleCount != 0 ? desc.sourceTriangleCount : desc.numTriangles);
    StorePoints(stream, &desc.points[0].x, desc.numVertices);
    stream.storeDword(desc.numTriangles);
    const bool flip = (desc.flags & kMeshFlipNormals) != 0;
    for (uint32_t t = 0; t < desc.numTriangles; ++t)
    {
        const uint16_t* triangle = desc.triangles + 3 * size_t(t);
        // Swapping the last two corners reverses the winding: (5, 6, 7) is stored as (5, 7, 6).
        const uint16_t words[3] = {triangle[0], flip ? triangle[2] : triangle[1],
                                   flip ? triangle[1] : triangle[2]};
        stream.storeBuffer(words, sizeof(words));
    }
    return true;
}

bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream)
{
    if (desc.numVertices < 4 || desc.points == nullptr || desc.pointStrideBytes != 12 ||
        (desc.flags & kConvexComputeHull) == 0 || !FinitePoints(desc.points, desc.numVertices))
        return false;
    btConvexHullComputer hull;
    // Fewer than four hull vertices can't enclose a volume, so such input is refused.
    if (hull.compute(&desc.points[0].x, 12, int(desc.numVertices), 0.0f, 0.0f) < 0.0f ||
        hull.vertices.size() < 4)
        return false;
    btAlignedObjectArray<float> hullPoints;
    hullPoints.resize(hull.vertices.size() * 3);
    for (int i = 0; i < hull.vertices.size(); ++i)
    {
        // A btVector3 carries a fourth, padding float, so the vertices are packed to three floats
        // to match the 12-byte points of the format.
        for (int k = 0; k < 3; ++k)
            hullPoints[3 * i + k] = hull.vertices[i][k];
    }
    const uint64_t body = 4 + uint64_t(desc.numVertices) * 12 + 4 + uint64_t(hull.vertices.size()) * 12;
    if (body + kHeaderBytes > 0xFFFFFFFFu)
        return false;
    StoreHeader(stream, kCookedConvex, body);
    // The source points come first and the hull second; BulletConvexMesh::Read depends on this
    // order.
    StorePoints(stream, &desc.points[0].x, desc.numVertices);
    StorePoints(stream, &hullPoints[0], uint32_t(hull.vertices.size()));
    return true;
}

BulletTriangleMesh::~BulletTriangleMesh()
{
    KitDelete(m_Tree);
    KitDelete(m_EdgeInfo);
}

// Takes the parts in the order CookTriangleMesh stored them. A false result can leave the arrays
// partly filled and no tree, so the mesh isn't usable then.
bool BulletTriangleMesh::Read(Stream& stream, uint32_t length)
{
    uint32_t left = length;
    if (left < 8)
        return false;
    m_Flags = stream.readDword();
    m_SourceTriangles = stream.readDword();
    left -= 8;
    if (!ReadPoints(stream, left, m_Points) || m_Points.size() == 0 || left < 4)
        return false;
    const uint32_t triangles = stream.readDword();
    left -= 4;
    if (triangles == 0 || m_SourceTriangles == 0 || uint64_t(triangles) * 6 > left)
        return false;
    if (!ReadCookedArray(stream, m_Indices, uint64_t(triangles) * 3))
        return false;
    const uint32_t vertices = getNbVertices();
    for (int i = 0; i < m_Indices.size(); ++i)
    {
        // Bullet follows indices without checking them, so one past the vertices would read
        // outside m_Points.
        if (m_Indices[i] >= vertices)
            return false;
    }
    // Bullet keeps these pointers and copies nothing, so m_Points and m_Indices mustn't be resized
    // once the part is added.
    btIndexedMesh part;
    part.m_numTriangles = int(triangles);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(&m_Indices[0]);
    part.m_triangleIndexStride = 6;
    part.m_numVertices = int(vertices);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(&m_Points[0]);
    part.m_vertexStride = 12;
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    m_Interface.addIndexedMesh(part, PHY_SHORT);
    // Built last because the constructor walks the triangles straight away: the two flags ask for
    // quantized bounds and an immediate tree.
    m_Tree = KitNew<btBvhTriangleMeshShape>(&m_Interface, true, true);
    return m_Tree != nullptr;
}

void BulletTriangleMesh::EnsureInternalEdgeInfo()
{
    if (m_EdgeInfo != nullptr)
        return;
    m_EdgeInfo = KitNew<btTriangleInfoMap>();
    // The call also attaches the map to the shared tree, so it's built once however many shapes
    // ask for it.
    btGenerateInternalEdgeInfo(m_Tree, m_EdgeInfo);
}

void BulletTriangleMesh::GetBounds(btVector3& minimum, btVector3& maximum) const
{
    m_Tree->getAabb(btTransform::getIdentity(), minimum, maximum);
}

// An index outside the mesh leaves the hit as it was.
void BulletTriangleMesh::DescribeHit(int triangle, const btVector3& point, RayHit& hit) const
{
    if (triangle < 0 || triangle >= int(getNbTriangles()))
        return;
    const btVector3 a = Point(m_Indices[3 * triangle]);
    const btVector3 b = Point(m_Indices[3 * triangle + 1]);
    const btVector3 c = Point(m_Indices[3 * triangle + 2]);
    // Barycentric coordinates of the point from the two edges out of a.
    const btVector3 e1 = b - a, e2 = c - a, d = point - a;
    const float d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2);
    const float d1 = d.dot(e1), d2 = d.dot(e2);
    const float denominator = d11 * d22 - d12 * d12;
    float u = 0.0f, v = 0.0f;
    // A triangle without area has a zero denominator and keeps u and v at 0. For a = (0, 0, 0), b
    // = (1, 0, 0), c = (0, 1, 0) and the point (0.25, 0.5, 0), u is 0.25 and v is 0.5.
    if (denominator != 0.0f)
    {
        u = (d22 * d1 - d12 * d2) / denominator;
        v = (d11 * d2 - d12 * d1) / denominator;
    }
    // A flipped triangle was stored as (a, c, b).
    const bool flipped = (m_Flags & kMeshFlipNormals) != 0;
    // Swapping u and v gives them in terms of the corner order the descriptor had before cooking.
    hit.u = flipped ? v : u;
    hit.v = flipped ? u : v;
    // Triangles beyond the source count wrap round to source faces: with 10 source triangles,
    // triangle 13 reports face 3.
    hit.faceID = uint32_t(triangle) % m_SourceTriangles;
}

bool BulletConvexMesh::Read(Stream& stream, uint32_t length)
{
    uint32_t left = length;
    btAlignedObjectArray<float> points;
    // The source points are read only to get past them and are dropped; the hull needs at least 12
    // floats, which is four vertices.
    return ReadPoints(stream, left, points) && ReadPoints(stream, left, m_Hull) && m_Hull.size() >= 12;
}

btCollisionShape* CreateConvexShape(const ShapeDesc& desc)
{
    const auto& mesh = *static_cast<const BulletConvexMesh*>(desc.convexMesh);
    return KitNew<btConvexHullShape>(mesh.GetHull(), int(mesh.getNbVertices()), 12);
}

btCollisionShape* CreateTriangleMeshShape(const ShapeDesc& desc, bool moving)
{
    auto& mesh = *static_cast<BulletTriangleMesh*>(desc.triangleMesh);
    // Bullet's tree-based mesh shape serves static objects only, so a moving mesh gets a GImpact
    // shape over the same triangles. Its bounds must be updated once before use.
    if (moving)
    {
        auto* shape = KitNew<btGImpactMeshShape>(&mesh.GetInterface());
        if (shape != nullptr)
            shape->updateBound();
        return shape;
    }
    if ((desc.meshFlags & kShapeSmoothSphereCollisions) != 0)
        mesh.EnsureInternalEdgeInfo();
    // Each shape gets its own unscaled wrapper, while the tree underneath is shared and stays the
    // mesh's property.
    return KitNew<btScaledBvhTriangleMeshShape>(&mesh.GetTree(), btVector3(1.0f, 1.0f, 1.0f));
}

// Gives the volume of the axis-aligned box around the mesh in its own space, not of the mesh
// itself: bounds of 2 by 3 by 4 give 24. Other shape types and missing meshes give 0.
float MeshShapeVolume(const ShapeDesc& desc)
{
    btVector3 low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    if (desc.type == kShapeTriangleMesh && desc.triangleMesh != nullptr)
        static_cast<const BulletTriangleMesh*>(desc.triangleMesh)->GetBounds(low, high);
    else if (desc.type == kShapeConvex && desc.convexMesh != nullptr)
    {
        const auto* mesh = static_cast<const BulletConvexMesh*>(desc.convexMesh);
        btConvexHullShape hull(mesh->GetHull(), int(mesh->getNbVertices()), 12);
        hull.setMargin(0.0f);
        hull.getAabb(btTransform::getIdentity(), low, high);
    }
    const btVector3 size = high - low;
    return size.x() * size.y() * size.z();
}
} // namespace PhysKit
