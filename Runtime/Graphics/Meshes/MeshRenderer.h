#pragma once

// The renderer that draws the mesh its game object's MeshFilter holds (class ID 23), one
// sub-mesh per material. It follows its mesh: it joins the mesh's user list, and the mesh's
// modification messages dirty its bounds and node. Under non-uniform scale it draws a private
// copy of the mesh with the residual scale baked in, so the device gets a scale-free matrix.
// Runs of mesh renderers the draw batcher hands over go as static batches (index ranges of
// one combined mesh) or dynamic batches (small meshes transformed on the CPU), else one by
// one. It stores only the renderer's fields. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Renderer.h"

struct DrawBatchEntry;

class MeshRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID::MeshRenderer;

    explicit MeshRenderer(MemoryLabel label);
    ~MeshRenderer() override;
    DECLARE_OBJECT_SERIALIZE(MeshRenderer)
    int32_t GetClassID() const override { return kClassID; }
    // Its mesh messages, and the transform handler in place of the renderer's.
    static void InitializeClass();

    void PostLoad(int32_t mode) override;
    // Both drop the scale-baked copy.
    void Deactivate(int32_t operation) override;
    void SetSubsetIndex(int32_t slot, int32_t subMesh) override;
    // Draws one sub-mesh of the mesh for rendering with the renderer's own properties; the
    // caller has applied the object matrix. Nothing without a mesh or sub-meshes.
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;
    int32_t GetStaticBatchKey() const override { return GetStaticBatchIndex(); }

    // The draw batcher's entry for two or more mesh renderers sharing material and pass.
    static void RenderBatched(const DrawBatchEntry* entries, int32_t count, const VertexChannelMap& channels);
    BatchRender GetBatchRender() const override { return &RenderBatched; }
    // Whether a sub-mesh may join a dynamic batch for a pass reading `channelMask`: an
    // uncompressed mesh with its vertices in memory and indices, at most 300 vertices and 900
    // vertex-channel units, every channel the pass reads in full precision.
    static bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t subMesh, uint32_t channelMask);

    // The cached mesh, or the scale-baked copy under non-uniform scale (rebuilt when the
    // residual scale moves by more than 1e-5 or the mesh changed); null without a mesh.
    Mesh* GetMeshForRendering();
    // The scale-baked copy while there is one.
    Mesh* GetScaledMesh() const { return m_ScaledMesh; }

    // The mesh given by the filter (an instance ID, 0 for none); not stored by the renderer.
    void SetSharedMesh(int32_t mesh);
    int32_t GetSharedMesh() const { return m_Mesh.GetInstanceID(); }
    // The followed mesh's instance ID while statically batched, else 0.
    int32_t GetStaticBatchIndex() const;
    // The followed mesh's mesh ID, 0 without a mesh.
    uint32_t GetMeshID() const { return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }

protected:
    void UpdateLocalAABB() override;

private:
    void UpdateCachedMesh();
    void DestroyScaledMesh();
    static void HandleTransformChanged(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshBounds(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshDelete(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshModified(Object* receiver, int32_t messageIndex, MessageData& data);

    Mesh::UserNode m_MeshNode{this};
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    // The private copy with the residual scale baked in, and that scale.
    Mesh* m_ScaledMesh = nullptr;
    Matrix4x4f m_ScaledMatrix;
    // The scale or the mesh changed since the last check of the scale-baked copy.
    bool m_ScaleCheck = true;
    // The mesh changed: the copy must be rebuilt even at the same scale.
    bool m_RebuildScaled = false;
};

template <class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
}
