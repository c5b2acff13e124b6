// The meshes' answers to the immediate mesh draws of the layer below (MeshDrawHooks): the
// sub-mesh ranges and the device buffer of a mesh; and to the device's draw batcher
// (DrawBatcherHooks): mesh and sprite renderers batch, other renderers draw one by one.

#include "Runtime/Graphics/Meshes/MeshClasses.h"

#include "Runtime/GfxDevice/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Textures/MeshDrawHooks.h"

namespace
{
MeshDrawRange SubMeshRange(const Mesh& mesh, uint32_t subMesh)
{
    const SubMesh& sub = mesh.GetSubMesh(subMesh);
    return MeshDrawRange{sub.firstByte, sub.indexCount, sub.topology, sub.firstVertex, sub.vertexCount};
}

constexpr MeshDrawHooks kMeshDrawHooks{
    .getSubMeshCount = [](const Mesh& mesh) { return mesh.GetSubMeshCount(); },
    .getSubMeshRange = &SubMeshRange,
    .getVertexBuffer = [](Mesh& mesh, uint32_t channelMask) { return mesh.GetVertexBuffer(channelMask); },
};
constexpr DrawBatcherHooks kDrawBatcherHooks{
    .getRendererType = [](const Renderer& renderer) -> int32_t
    {
        switch (renderer.GetRendererType())
        {
        case kRendererMesh:
            return kBatchRendererMesh;
        case kRendererSprite:
            return kBatchRendererSprite;
        default:
            return kBatchRendererNone;
        }
    },
    .getParticleRenderMode = nullptr,
    .renderSubset = [](Renderer& renderer, int32_t subsetIndex, const VertexChannelMap& channels)
    { renderer.Render(subsetIndex, channels); },
    .batchRenderMeshRenderers = &MeshRenderer::RenderBatched,
    .batchRenderSpriteRenderers = &SpriteRenderer::RenderBatched,
    .batchRenderParticleRenderers = nullptr,
};
} // namespace

void InstallMeshDrawHooks()
{
    HookSlot<MeshDrawHooks>::Install(kMeshDrawHooks);
    HookSlot<DrawBatcherHooks>::Install(kDrawBatcherHooks);
}
