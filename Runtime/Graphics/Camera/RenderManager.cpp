#include "Runtime/Graphics/Camera/RenderManager.h"

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Main thread.
RenderManager* g_RenderManager = nullptr;
} // namespace

RenderManager* GetRenderManager()
{
    return g_RenderManager;
}

void InitializeRenderManager()
{
    if (g_RenderManager == nullptr)
        g_RenderManager = VEXEL_NEW(RenderManager, kMemRenderer);
}

void CleanupRenderManager()
{
    VEXEL_DELETE(g_RenderManager, kMemRenderer);
    g_RenderManager = nullptr;
}
