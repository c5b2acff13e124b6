#include "Runtime/Terrain/QuadTreeNodeRenderer.h"

#include <new>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"

namespace
{
constexpr int32_t kPatchRendererChunkBytes = 65536;

// Exists between start-up and shutdown. Main thread only.
BlockAllocator* g_PatchRendererBlocks = nullptr;
int32_t g_LivePatchRenderers = 0;

void CreatePatchRendererBlocks()
{
    g_PatchRendererBlocks =
        VEXEL_NEW(BlockAllocator, kMemPoolAlloc, static_cast<int32_t>(sizeof(QuadTreeNodeRenderer)),
                  kPatchRendererChunkBytes, kMemTerrain);
}

void DestroyPatchRendererBlocks()
{
    VEXEL_DELETE(g_PatchRendererBlocks, kMemPoolAlloc);
    g_PatchRendererBlocks = nullptr;
}

const bool g_PatchRendererBlocksRegistered = []
{
    RegisterInitCleanupCallbacks(&CreatePatchRendererBlocks, &DestroyPatchRendererBlocks, 1);
    return true;
}();
} // namespace

QuadTreeNodeRenderer::~QuadTreeNodeRenderer()
{
    if (m_Terrain != nullptr)
        m_Terrain->ForgetQueuedRenderer(*this, m_Slot);
    --g_LivePatchRenderers;
}

void QuadTreeNodeRenderer::operator delete(void* block)
{
    if (g_PatchRendererBlocks != nullptr)
        g_PatchRendererBlocks->Deallocate(block);
}

int32_t QuadTreeNodeRenderer::GetLiveCount()
{
    return g_LivePatchRenderers;
}

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Matrix4x4f& matrix, const AABB& localBounds,
                                                   int32_t materialInstanceID, int32_t layer,
                                                   bool castShadows, IntermediateRenderers& list)
{
    void* block = g_PatchRendererBlocks != nullptr ? g_PatchRendererBlocks->Allocate() : nullptr;
    if (block == nullptr)
        return nullptr;
    auto* renderer = ::new (block) QuadTreeNodeRenderer();
    ++g_LivePatchRenderers;
    renderer->Initialize(matrix, nullptr, localBounds, materialInstanceID, layer, castShadows, true, 0);
    list.Add(renderer, renderer->GetLayer());
    return renderer;
}

void QuadTreeNodeRenderer::Render(int32_t, const VertexChannelMap& channels)
{
    if (m_Terrain == nullptr || m_Node == nullptr)
        return;
    if (!m_Terrain->PreparePatch(*m_Node) || m_Node->vbo == nullptr || m_Node->indexCount == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    ApplyRendererProperties(*device, *this);
    m_Node->vbo->DrawVBO(channels, 0, uint32_t(m_Node->indexCount), kPrimitiveTriangleStrip, 0,
                         uint32_t(m_Node->vertexCount));
}
