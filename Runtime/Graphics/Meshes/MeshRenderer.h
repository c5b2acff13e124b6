#pragma once

// The renderer that draws the mesh its game object's MeshFilter holds (class ID 23), one
// sub-mesh per material. It follows its mesh: it joins the mesh's user list, and the mesh's
// modification messages dirty its bounds and node. It stores only the renderer's fields.
// Main thread.

#include <cstdint>

#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Renderer.h"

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
    // Drawing goes through the render loop's batches; a lone draw has no channel set here.
    void Render(int32_t, const VertexChannelMap&) override {}
    int32_t GetStaticBatchKey() const override { return GetStaticBatchIndex(); }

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
    static void HandleTransformChanged(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshBounds(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshDelete(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleMeshModified(Object* receiver, int32_t messageIndex, MessageData& data);

    Mesh::UserNode m_MeshNode{this};
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_Mesh;
    // The scale or the mesh changed since the last check of the scale-baked copy.
    bool m_ScaleCheck = true;
    // The mesh changed: the copy must be rebuilt even at the same scale.
    bool m_RebuildScaled = false;
};

template <class TransferFunction> void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
}
