#include "Runtime/Graphics/Textures/RenderTexturePool.h"

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Main thread.
RenderTexturePool* g_RenderTexturePool = nullptr;
} // namespace

void RenderTexturePool::GarbageCollect(int) {}

void RenderTexturePool::Cleanup() {}

void CreateRenderTexturePool()
{
    if (g_RenderTexturePool == nullptr)
        g_RenderTexturePool = VEXEL_NEW(RenderTexturePool, kMemDefault);
}

void DestroyRenderTexturePool()
{
    if (g_RenderTexturePool != nullptr)
        g_RenderTexturePool->Cleanup();
    VEXEL_DELETE(g_RenderTexturePool, kMemDefault);
    g_RenderTexturePool = nullptr;
}

RenderTexturePool* GetRenderTexturePool()
{
    return g_RenderTexturePool;
}
