#pragma once

// The one-frame renderer of a mesh (Graphics.DrawMesh and engine parts that draw without a
// game object) and the call that makes and queues one. The renderers live in the blocks of
// one fixed-size allocator, made at start-up and freed at shutdown. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"

class Camera;
class Mesh;

class MeshIntermediateRenderer : public IntermediateRenderer
{
public:
    MeshIntermediateRenderer() = default;

    // Made in the blocks of the renderers' allocator only (DrawMeshIntermediate); the
    // deleting destructor hands the block back.
    static void* operator new(size_t size) = delete;
    static void operator delete(void* block);

    // Links into the mesh's users; a negative sub-mesh index, or one not below the mesh's
    // count, becomes 0 (a null mesh keeps it).
    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, int32_t materialInstanceID,
                    int32_t layer, bool castShadows, bool receiveShadows, int32_t subMeshIndex);

    // Nothing without the mesh or its sub-meshes; a sub-mesh index the mesh no longer has
    // draws sub-mesh 0.
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;
    void OnAssetDeleted() override { m_Mesh = nullptr; }

    Mesh* GetMesh() const { return m_Mesh; }
    int32_t GetSubMeshIndex() const { return m_SubMeshIndex; }

private:
    Mesh* m_Mesh = nullptr;
    int32_t m_SubMeshIndex = 0;
};

// Makes a renderer of the mesh (null: a box of zero size at the matrix's origin that draws
// nothing) and queues it for the camera only, or, without a camera, for every camera of this
// frame. Null when there is nowhere to queue it (no renderer scene) or no block.
MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh,
                                               int32_t materialInstanceID, int32_t layer, bool castShadows,
                                               bool receiveShadows, int32_t subMeshIndex, Camera* camera);
