#pragma once

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <algorithm>
#include <cstdint>

#include "Runtime/Physics/PhysKit.h"

class btCollisionShape;

namespace PhysKit
{
// The cooked form both meshes are read from: "VXCM", the format version, the kind (0
// triangle mesh, 1 convex), the byte length of what follows, then the kind's body. Triangle
// mesh: mesh flags, source triangle count, vertex count, the vertices (three floats each),
// triangle count, the triangles (three 16-bit indices each, flipped already when the flags
// say so). Convex: vertex count, the vertices, hull point count, the hull points.
inline constexpr uint32_t kCookedMagic = 0x4D435856u; // "VXCM" in memory order
inline constexpr uint32_t kCookedVersion = 1;
inline constexpr uint32_t kCookedTriangleMesh = 0;
inline constexpr uint32_t kCookedConvex = 1;

// A triangle mesh: its vertices and 16-bit triangles behind one Bullet mesh interface, and
// the bounding-volume tree over them that every static or kinematic shape on the mesh shares.
class BulletTriangleMesh final : public TriangleMesh
{
public:
    BulletTriangleMesh() = default;
    ~BulletTriangleMesh();
    BulletTriangleMesh(const BulletTriangleMesh&) = delete;
    BulletTriangleMesh& operator=(const BulletTriangleMesh&) = delete;

    // Reads the body of a cooked triangle mesh; false for one cut short or inconsistent.
    bool Read(Stream& stream, uint32_t length);

    uint32_t getNbVertices() const override { return uint32_t(m_Points.size() / 3); }
    uint32_t getNbTriangles() const override { return uint32_t(m_Indices.size() / 3); }

    btBvhTriangleMeshShape& GetTree() { return *m_Tree; }
    btTriangleIndexVertexArray& GetInterface() { return m_Interface; }
    // The smooth-sphere edge data, made on first use.
    void EnsureInternalEdgeInfo();
    // The source triangle number and the barycentric u, v of a hit point (in mesh space) on
    // cooked triangle index, as the source mesh's winding sees them.
    void DescribeHit(int triangle, const btVector3& point, RayHit& hit) const;
    btVector3 Point(int index) const
    {
        return btVector3(m_Points[3 * index], m_Points[3 * index + 1], m_Points[3 * index + 2]);
    }
    void GetBounds(btVector3& minimum, btVector3& maximum) const;

private:
    btAlignedObjectArray<float> m_Points;
    btAlignedObjectArray<uint16_t> m_Indices;
    uint32_t m_Flags = 0;
    uint32_t m_SourceTriangles = 0;
    btTriangleIndexVertexArray m_Interface;
    btBvhTriangleMeshShape* m_Tree = nullptr;
    btTriangleInfoMap* m_EdgeInfo = nullptr;
};

class BulletConvexMesh final : public ConvexMesh
{
public:
    bool Read(Stream& stream, uint32_t length);
    uint32_t getNbVertices() const override { return uint32_t(m_Hull.size() / 3); }
    const float* GetHull() const { return &m_Hull[0]; }

private:
    btAlignedObjectArray<float> m_Hull;
};

// Writes the cooked forms; false for an empty or inconsistent descriptor.
bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream);
bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream);
// Reads a cooked form's header; the kind's body length, or false for another format.
bool ReadCookedHeader(Stream& stream, uint32_t kind, uint32_t& length);

// Reads count elements into the array, which grows only as the stream delivers them: a cooked
// form's counts and lengths are its own word, and a damaged one must not ask for memory its
// bytes do not fill. False when the stream ends first.
template <class T> bool ReadCookedArray(Stream& stream, btAlignedObjectArray<T>& array, uint64_t count)
{
    constexpr uint64_t kChunk = 16384;
    if (count > uint64_t(INT32_MAX))
        return false;
    array.resize(0);
    for (uint64_t done = 0; done < count;)
    {
        const uint64_t n = std::min(kChunk, count - done);
        if (uint64_t(array.capacity()) < done + n)
            array.reserve(int(std::min(count, std::max(done + n, 2 * uint64_t(array.capacity())))));
        array.resize(int(done + n));
        if (!stream.readBuffer(&array[int(done)], uint32_t(n * sizeof(T))))
            return false;
        done += n;
    }
    return true;
}

// The Bullet shapes over the meshes: a convex hull; a triangle mesh as a view of the shared
// tree (static and kinematic actors) or as a moving mesh of its own (dynamic bodies).
btCollisionShape* CreateConvexShape(const ShapeDesc& desc);
btCollisionShape* CreateTriangleMeshShape(const ShapeDesc& desc, bool moving);
// The volume a mesh shape's mass is spread by: its bounding box.
float MeshShapeVolume(const ShapeDesc& desc);
} // namespace PhysKit
