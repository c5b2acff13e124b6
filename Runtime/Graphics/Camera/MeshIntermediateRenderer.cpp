/*
 * Queues one-frame mesh draws and carries them out. DrawMeshIntermediate picks the camera's list
 * or the frame's, takes a block, constructs the renderer in it, initializes it and adds it to the
 * list. Render later draws the chosen sub-mesh, and deleting the renderer returns its block
 * through the class's operator delete. The block allocator is shared by all these renderers, so
 * draws can be queued only between the two init and cleanup callbacks.
 */
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"

#include <new>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/BlockAllocator.h"
#include "Runtime/Core/Utilities/InitCleanup.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Meshes/DrawUtilities.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/Renderer.h"

namespace
{
constexpr int32_t kRenderersPerChunk = 64;

// Exists between start-up and shutdown. Main thread only.
BlockAllocator* g_RendererBlocks = nullptr;

void CreateRendererBlocks()
{
    g_RendererBlocks =
        VEXEL_NEW(BlockAllocator, kMemPoolAlloc, static_cast<int32_t>(sizeof(MeshIntermediateRenderer)),
                  static_cast<int32_t>(sizeof(MeshIntermediateRenderer)) * kRenderersPerChunk, kMemRenderer);
}

void DestroyRendererBlocks()
{
    VEXEL_DELETE(g_RendererBlocks, kMemPoolAlloc);
    g_RendererBlocks = nullptr;
}

// Runs during static initialization and only registers the callbacks. The allocator itself does
// not exist until the create callback is called.
const bool g_RendererBlocksRegistered = []
{
    RegisterInitCleanupCallbacks(&CreateRendererBlocks, &DestroyRendererBlocks, 1);
    return true;
}();

// With 3 sub-meshes, 2 stays 2, while 3 and -1 become 0. The sign is tested first, because the
// cast would turn a negative index into a huge one. A mesh without sub-meshes also gives 0, which
// is no valid index there, so Render checks the count before it clamps.
int32_t ClampedSubMesh(const Mesh& mesh, int32_t index)
{
    return index < 0 || static_cast<uint32_t>(index) >= mesh.GetSubMeshCount() ? 0 : index;
}
} // namespace

void MeshIntermediateRenderer::operator delete(void* block)
{
    // Once the allocator is destroyed there is nothing to hand the block back to, so a late delete
    // only runs the destructor.
    if (g_RendererBlocks != nullptr)
        g_RendererBlocks->Deallocate(block);
}

void MeshIntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
                                          int32_t materialInstanceID, int32_t layer, bool castShadows,
                                          bool receiveShadows, int32_t subMeshIndex)
{
    // A plain pointer that OnAssetDeleted clears; Render must therefore test it for null each
    // time.
    m_Mesh = mesh;
    m_SubMeshIndex = subMeshIndex;
    if (mesh != nullptr)
    {
        LinkUser(mesh->GetIntermediateUsers());
        m_SubMeshIndex = ClampedSubMesh(*mesh, subMeshIndex);
    }
    IntermediateRenderer::Initialize(matrix, localBounds, materialInstanceID, layer, castShadows,
                                     receiveShadows);
}

void MeshIntermediateRenderer::Render(int32_t, const VertexChannelMap& channels)
{
    if (m_Mesh == nullptr || m_Mesh->GetSubMeshCount() == 0)
        return;
    // The mesh may have lost sub-meshes since the draw was queued.
    m_SubMeshIndex = ClampedSubMesh(*m_Mesh, m_SubMeshIndex);
    if (GfxDevice* device = GetGfxDevice())
        ApplyRendererProperties(*device, *this);
    DrawMeshSubset(channels, *m_Mesh, m_SubMeshIndex);
}

MeshIntermediateRenderer* DrawMeshIntermediate(const Matrix4x4f& matrix, Mesh* mesh,
                                               int32_t materialInstanceID, int32_t layer, bool castShadows,
                                               bool receiveShadows, int32_t subMeshIndex, Camera* camera)
{
    IntermediateRenderers* list =
        camera != nullptr ? &camera->GetIntermediateRenderers() : GetFrameIntermediateRenderers();
    // Tested before a block is taken, so this early return has nothing to give back.
    if (list == nullptr)
    {
        ErrorString("DrawMeshIntermediate: no renderer scene to queue the draw in");
        return nullptr;
    }
    void* block = g_RendererBlocks != nullptr ? g_RendererBlocks->Allocate() : nullptr;
    if (block == nullptr)
    {
        ErrorString("DrawMeshIntermediate: no block for the renderer");
        return nullptr;
    }
    const AABB localBounds = mesh != nullptr ? mesh->GetLocalAABB() : AABB(Vector3f::zero, Vector3f::zero);
    // The global placement form is required, since the class deletes its own operator new.
    auto* renderer = ::new (block) MeshIntermediateRenderer();
    renderer->Initialize(matrix, mesh, localBounds, materialInstanceID, layer, castShadows, receiveShadows,
                         subMeshIndex);
    // Added only after Initialize, which receives the layer that GetLayer is asked for here.
    list->Add(renderer, renderer->GetLayer());
    return renderer;
}
