#pragma once

// A collision shape made from a Mesh: its triangles, or their convex hull. Unscaled, the
// collider borrows the collision mesh the Mesh caches; scaled (or when the cache is stale) it
// cooks a private one with the scale baked in and releases it with its shape. It is a user of
// its mesh, so deleting the mesh takes the shape away. Main thread.

#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Physics/Collider.h"

class Mesh;
template <> struct PPtrClassName<Mesh>
{
    static const char* Get() { return "Mesh"; }
};

// What the physics module needs of a Mesh, which lies above it. The meshes subsystem owns the
// table (InstallMeshClasses); without it no mesh resolves, so no mesh collider builds a shape
// and nothing is cooked.
struct MeshColliderHooks
{
    // The live mesh of an instance ID; null for none or another class.
    Mesh* (*resolveMesh)(int32_t instanceID) = nullptr;
    int32_t (*getInstanceID)(const Mesh& mesh) = nullptr;
    // False when the mesh's data is not kept for the engine to read.
    bool (*isReadable)(const Mesh& mesh) = nullptr;
    uint32_t (*getVertexCount)(const Mesh& mesh) = nullptr;
    // Writes getVertexCount positions.
    void (*getPositions)(const Mesh& mesh, Vector3f* out) = nullptr;
    uint32_t (*getSubMeshCount)(const Mesh& mesh) = nullptr;
    // The sub-mesh's topology (kPrimitiveTriangles 0, kPrimitiveTriangleStrip 1, ...).
    int32_t (*getSubMeshTopology)(const Mesh& mesh, uint32_t subMesh) = nullptr;
    // Appends a triangle-list or strip sub-mesh as whole triangles (strips expanded, their
    // degenerate triangles dropped, every odd one's first two indices swapped), in the
    // order the mesh numbers its triangles; false for a sub-mesh out of range.
    bool (*appendSubMeshTriangles)(const Mesh& mesh, uint32_t subMesh,
                                   dynamic_array<uint32_t>& triangles) = nullptr;
    // The primitives of every sub-mesh, each topology counted its own way.
    uint32_t (*getPrimitiveCount)(const Mesh& mesh) = nullptr;
    // Triangle n's three vertex indices; false past the last triangle.
    bool (*getTriangle)(const Mesh& mesh, uint32_t n, uint32_t* indices) = nullptr;
    // Texture-coordinate set 0 or 1, one per vertex; false when the mesh has no such set.
    bool (*getTexCoords)(const Mesh& mesh, int set, dynamic_array<Vector2f>& out) = nullptr;
    // The collision mesh the Mesh caches, made on first request.
    PhysicsShape* (*getCachedShape)(Mesh& mesh, PhysicsMeshShapeKind kind) = nullptr;
    // The mesh changed since it cached a collision mesh.
    bool (*isCollisionCacheStale)(const Mesh& mesh) = nullptr;
    // Links the node at the end of the mesh's users (told "OnDidModifyMeshDelete").
    void (*addUser)(Mesh& mesh, ListNode<Object>& node) = nullptr;
    // The mesh reference of the game object's mesh filter; 0 without one.
    int32_t (*getMeshFilterMesh)(GameObject& gameObject) = nullptr;
};

class MeshCollider final : public Collider
{
public:
    static constexpr int32_t kClassID = ClassID::MeshCollider;

    explicit MeshCollider(MemoryLabel label) : Collider(label) {}
    ~MeshCollider() override;

    // Stored (version 2): m_SmoothSphereCollisions, m_Convex, m_Mesh.
    DECLARE_OBJECT_SERIALIZE(MeshCollider)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    // Takes the mesh filter's mesh when none is set; clears both flags.
    void Reset() override;
    void ResetWithScripts() override;
    // "OnDidModifyMeshDelete" releases the shape.
    static void InitializeClass();

    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    // The mesh the shape was built from does nothing; otherwise stored and, on an active game
    // object, built (also while the collider is disabled).
    void SetSharedMesh(PPtr<Mesh> mesh);
    bool GetConvex() const { return m_Convex; }
    // Store; a collider with a shape builds it again.
    void SetConvex(bool convex);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    void SetSmoothSphereCollisions(bool smooth);
    // Whether the current collision mesh is the Mesh's cached one.
    bool IsKitMeshShared() const { return m_KitMeshShared; }

    // Unlinks from the mesh, releases the shape and a private collision mesh.
    void Cleanup() override;
    // Builds the shape again on the same collision mesh, without cooking.
    void ReCreate() override;
    void TransformChanged(int32_t mask) override;

protected:
    void Create() override;
    // Rebuilds completely: the scale is baked into the collision mesh.
    void ScaleChanged() override { Create(); }

private:
    // The shape around m_KitMesh; false (nothing built) when the kit refuses it.
    bool BuildOnKitMesh();
    void TakeMeshFilterMesh();

    bool m_SmoothSphereCollisions = false;
    bool m_Convex = false;
    bool m_KitMeshShared = false;
    PPtr<Mesh> m_Mesh;
    int32_t m_BuiltFromMesh = 0;
    // The collision mesh of the shape and its kind (the kind m_Convex had when it was got: a
    // rebuild on the same mesh keeps it); null without a shape.
    PhysicsShape* m_KitMesh = nullptr;
    bool m_KitMeshIsConvex = false;
    ListNode<Object> m_MeshNode{this};
};

// The texture coordinate of a ray hit on a collider: on a mesh collider the hit triangle's
// coordinates of set `channel` (1: the second set when the mesh has it, else the first)
// weighted by the barycentric u, v; on a terrain collider the hit point across the terrain.
// (0, 0) for anything else or anything missing.
Vector2f CalculateRaycastTexCoord(const Component* collider, uint32_t triangleIndex, const Vector2f& uv,
                                  const Vector3f& point, int channel);
