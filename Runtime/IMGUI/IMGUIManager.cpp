#include "Runtime/IMGUI/IMGUIManager.h"

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Main thread.
IMGUIManager* g_IMGUIManager = nullptr;
} // namespace

void CreateIMGUIManager()
{
    if (g_IMGUIManager == nullptr)
        g_IMGUIManager = VEXEL_NEW(IMGUIManager, kMemDefault);
}

void DestroyIMGUIManager()
{
    VEXEL_DELETE(g_IMGUIManager, kMemDefault);
    g_IMGUIManager = nullptr;
}

IMGUIManager* GetIMGUIManager()
{
    return g_IMGUIManager;
}

void CleanupUnusedTextGenerators(int) {}
