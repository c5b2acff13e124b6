/*
 * Turns a mesh into a kit collision mesh in stages: extract and weld the geometry, bake in the
 * scale, cook into a stream, then create the kit mesh from that stream. CookNativeMesh runs the
 * whole chain, while CookMeshIntoStream and CreateKitMesh let a caller hold the cooked bytes in
 * between. A failure in any stage ends the chain with false or null. The shape kind must stay the
 * same from cooking through creation to release, because the opaque handle does not carry it.
 */
#include "Runtime/Physics/MeshCooking.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/WeldVertices.h"

namespace
{
constexpr int32_t kTriangleList = 0;
constexpr int32_t kTriangleStrip = 1;
// Indices 0 to 65535 are all that a uint16_t can name, hence 65536 vertices.
constexpr uint32_t kMostVertices = 65536;
// Cooking's flag bit that turns the triangles' winding over (a mirroring scale).
constexpr int kFlipWinding = 4;

// Appends the sub-meshes one after another, so triangle numbers run on across them. One unsuitable
// sub-mesh fails the whole mesh, and triangles may then hold a partial list.
bool ExtractTriangles(const MeshColliderHooks& hooks, Mesh& mesh, dynamic_array<uint32_t>& triangles)
{
    const uint32_t subMeshes = hooks.getSubMeshCount(mesh);
    for (uint32_t subMesh = 0; subMesh < subMeshes; ++subMesh)
    {
        const int32_t topology = hooks.getSubMeshTopology(mesh, subMesh);
        if (topology != kTriangleList && topology != kTriangleStrip)
        {
            ErrorString("Failed to extract collision data: non-triangle mesh.");
            return false;
        }
        if (!hooks.appendSubMeshTriangles(mesh, subMesh, triangles))
        {
            ErrorString("Failed getting triangles. Submesh index is out of bounds.");
            return false;
        }
    }
    return true;
}
} // namespace

bool ExtractCollisionMeshData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                              dynamic_array<uint16_t>& remap)
{
    const MeshColliderHooks& hooks = HookSlot<MeshColliderHooks>::Get();
    // In a table nobody installed every hook is null, so this one stands for the rest.
    if (hooks.getVertexCount == nullptr)
        return false;
    const uint32_t vertexCount = hooks.getVertexCount(mesh);
    if (vertexCount == 0)
        return false;
    if (!hooks.isReadable(mesh))
    {
        ErrorStringObject(
            "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible",
            hooks.getInstanceID(mesh));
        return false;
    }
    if (vertexCount > kMostVertices)
    {
        ErrorStringObject("A collision mesh cannot have more than 65536 vertices.",
                          hooks.getInstanceID(mesh));
        return false;
    }
    // The contents are undefined until getPositions fills all vertexCount entries.
    vertices.resize_uninitialized(vertexCount);
    hooks.getPositions(mesh, vertices.data());
    dynamic_array<uint32_t> triangles(kMemTempAlloc);
    if (!ExtractTriangles(hooks, mesh, triangles))
        return false;
    indices.resize_uninitialized(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
    {
        // The mesh's own indices are 16-bit: a wider one cannot name a vertex here.
        if (triangles[i] >= vertexCount)
        {
            ErrorStringObject("Failed to extract collision data: an index lies past the vertices.",
                              hooks.getInstanceID(mesh));
            return false;
        }
        // Lossless: the index is below vertexCount, which is at most 65536, so it is 65535 or
        // less.
        indices[i] = static_cast<uint16_t>(triangles[i]);
    }
    WeldVertices(vertices, indices, remap);
    return true;
}

bool CookMeshIntoStream(Mesh& mesh, PhysicsMeshShapeKind kind, const Matrix4x4f& transform, int flags,
                        PhysKit::Stream& stream)
{
    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return false;
    dynamic_array<Vector3f> vertices(kMemDynamicArray);
    dynamic_array<uint16_t> indices(kMemDynamicArray);
    dynamic_array<uint16_t> remap(kMemDynamicArray);
    if (!ExtractCollisionMeshData(mesh, vertices, indices, remap))
        return false;
    // With flags 0 the matrix is ignored. Welding ran earlier on the unscaled positions, so points
    // that the scale brings together are not merged here.
    if (flags != 0)
    {
        for (Vector3f& vertex : vertices)
            vertex = transform.MultiplyVector3(vertex);
    }
    // Counted before the doubling below. A lone triangle 0, 1, 2 becomes 0, 1, 2, 0, 1, 2:
    // numTriangles is 2 but the source count stays 1, so a hit on triangle 1 is reported as 1 % 1
    // = 0, a triangle the mesh really has.
    const uint32_t sourceTriangles = static_cast<uint32_t>(indices.size() / 3);
    // The kit wants two triangles at least: a lone one is given twice.
    if (sourceTriangles == 1)
    {
        for (int k = 0; k < 3; ++k)
            indices.push_back(indices[k]);
    }
    if (kind == kPhysicsConvexShape)
    {
        // Only the points matter for a hull, which the descriptor's default flag asks the kit to
        // compute; the indices go unused.
        PhysKit::ConvexMeshDesc desc;
        desc.numVertices = static_cast<uint32_t>(vertices.size());
        desc.points = vertices.data();
        return sdk->cookConvexMesh(desc, stream);
    }
    PhysKit::TriangleMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(vertices.size());
    desc.numTriangles = static_cast<uint32_t>(indices.size() / 3);
    desc.points = vertices.data();
    desc.triangles = indices.data();
    desc.sourceTriangleCount = sourceTriangles;
    // A mirroring scale turns triangles inside out, and flipping them restores the outward side.
    // Flags 4 gives 2 | 1 = 3; flags without that bit give 2.
    desc.flags = PhysKit::kMesh16BitIndices | ((flags & kFlipWinding) != 0 ? PhysKit::kMeshFlipNormals : 0u);
    return sdk->cookTriangleMesh(desc, stream);
}

PhysicsShape* CookNativeMesh(Mesh& mesh, PhysicsMeshShapeKind kind, const Matrix4x4f& transform, int flags)
{
    // Reading and writing keep separate positions in the stream, so creation reads from the first
    // byte without a rewind.
    MemoryStream stream(0u);
    return CookMeshIntoStream(mesh, kind, transform, flags, stream) ? CreateKitMesh(kind, stream) : nullptr;
}

PhysicsShape* CreateKitMesh(PhysicsMeshShapeKind kind, PhysKit::Stream& stream)
{
    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    return kind == kPhysicsConvexShape ? ToPhysicsShape(sdk->createConvexMesh(stream))
                                       : ToPhysicsShape(sdk->createTriangleMesh(stream));
}

// The kind must be the one the mesh was created with, since it alone selects the cast and the
// release call. Null is accepted. Once the SDK is gone there is nothing to do, because its release
// frees the meshes it still holds.
void ReleaseKitMesh(PhysicsMeshShapeKind kind, PhysicsShape* mesh)
{
    PhysKit::SDK* sdk = GetPhysicsSDK();
    if (mesh == nullptr || sdk == nullptr)
        return;
    if (kind == kPhysicsConvexShape)
        sdk->releaseConvexMesh(*ToConvexMesh(mesh));
    else
        sdk->releaseTriangleMesh(*ToTriangleMesh(mesh));
}
