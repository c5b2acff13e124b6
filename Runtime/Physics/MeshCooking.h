#pragma once

// Turning an engine mesh into the kit's collision meshes: the collision data taken from the
// mesh (positions, triangles of every sub-mesh, equal positions merged), its cooking into a
// stream, and the kit mesh made from a stream. The core holds the results as opaque
// PhysicsShape and CookedShapeStream pointers. Cooking runs on any thread (the loading thread
// cooks while the main thread may cook other meshes); making and releasing kit meshes on the
// main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Physics/MemoryStream.h"

struct Matrix4x4f;

// The stream the core passes back and forth.
class CookedShapeStream final : public MemoryStream
{
public:
    CookedShapeStream() : MemoryStream(0u) {}
};

// The collision data of a mesh: positions, 16-bit triangle indices (three per triangle) and
// the remap of each original vertex to its merged one. False, with the reason logged, for an
// empty or unreadable mesh, a sub-mesh that is not triangles, or more than 65,536 vertices.
bool ExtractCollisionMeshData(Mesh& mesh, dynamic_array<Vector3f>& vertices, dynamic_array<uint16_t>& indices,
                              dynamic_array<uint16_t>& remap);
// Cooks the mesh into the stream; on failure the stream is left empty.
bool CookMeshIntoStream(Mesh& mesh, PhysicsMeshShapeKind kind, const Matrix4x4f& transform, int flags,
                        PhysKit::Stream& stream);

// Cooks into a stream of its own and makes the kit mesh from it; null when either fails.
PhysicsShape* CookNativeMesh(Mesh& mesh, PhysicsMeshShapeKind kind, const Matrix4x4f& transform, int flags);
// The kit mesh of a stream (from its start); null for a stream the kit did not write.
PhysicsShape* CreateKitMesh(PhysicsMeshShapeKind kind, PhysKit::Stream& stream);
void ReleaseKitMesh(PhysicsMeshShapeKind kind, PhysicsShape* mesh);

// The opaque handles are the kit's meshes.
inline PhysKit::TriangleMesh* ToTriangleMesh(PhysicsShape* shape)
{
    return reinterpret_cast<PhysKit::TriangleMesh*>(shape);
}
inline PhysKit::ConvexMesh* ToConvexMesh(PhysicsShape* shape)
{
    return reinterpret_cast<PhysKit::ConvexMesh*>(shape);
}
inline PhysicsShape* ToPhysicsShape(void* kitMesh)
{
    return static_cast<PhysicsShape*>(kitMesh);
}
