/*
 * Keeps the canvas list behind one global pointer and walks it for layout, camera submission and
 * overlay drawing. Insert relies on the list being in order already, so Sort is needed when keys
 * have changed. The two drawing hooks share one global depth test value, which each sets before
 * its canvases.
 */
#include "Runtime/UI/CanvasManager.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasProperties.h"

namespace UI
{
namespace
{
// The device's depth compare functions the canvas shaders test with.
constexpr float kCompareLessEqual = 4.0f;
constexpr float kCompareAlways = 8.0f;

CanvasManager* g_CanvasManager = nullptr;

// The value is global and stays until the other drawing hook replaces it; without a global sheet
// nothing is set.
void SetGUIZTestMode(float mode)
{
    if (ShaderKit::PropertySheet* globals = ShaderKit::GetGlobalPropertySheet())
        globals->SetFloat(GetCanvasProperties().guiZTestMode, mode);
}
} // namespace

// With keys 30, 20, 10, a new 20 goes before the 10 and so after the old 20. When no key is
// smaller the search gives the end, which also covers an empty list.
void CanvasManager::Insert(Canvas& canvas)
{
    auto at =
        std::find_if(m_Canvases.begin(), m_Canvases.end(),
                     [&canvas](const Canvas* other) { return other->GetSortKey() < canvas.GetSortKey(); });
    m_Canvases.insert(at, &canvas);
}

void CanvasManager::Remove(Canvas& canvas)
{
    auto at = std::find(m_Canvases.begin(), m_Canvases.end(), &canvas);
    if (at != m_Canvases.end())
        m_Canvases.erase(at);
}

void CanvasManager::Sort()
{
    // The comparison must stay strict: std::sort requires that equal keys compare false both ways.
    std::sort(m_Canvases.begin(), m_Canvases.end(),
              [](const Canvas* a, const Canvas* b) { return a->GetSortKey() > b->GetSortKey(); });
}

CanvasManager* GetCanvasManager()
{
    return g_CanvasManager;
}

void CreateCanvasManager()
{
    if (g_CanvasManager == nullptr)
        g_CanvasManager = VEXEL_NEW(CanvasManager, kMemManager);
}

void DestroyCanvasManager()
{
    VEXEL_DELETE(g_CanvasManager, kMemManager);
    // Cleared so that the frame hooks turn idle and a later CreateCanvasManager makes a new list.
    g_CanvasManager = nullptr;
}

void UpdateLayouts()
{
    if (g_CanvasManager == nullptr)
        return;
    const dynamic_array<Canvas*>& canvases = g_CanvasManager->GetCanvases();
    for (size_t i = 0; i < canvases.size(); ++i)
        canvases[i]->UpdateOverlayLayout();
}

void SubmitCameraCanvases()
{
    if (g_CanvasManager == nullptr)
        return;
    // Camera canvases can be hidden by nearer scene geometry.
    SetGUIZTestMode(kCompareLessEqual);
    const dynamic_array<Canvas*>& canvases = g_CanvasManager->GetCanvases();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->GetRenderMode() == kRenderModeCamera)
            canvases[i]->SubmitToCameras(nullptr);
}

void DrawOverlayCanvases()
{
    if (g_CanvasManager == nullptr)
        return;
    // Overlays ignore whatever depth the cameras left behind, so list order alone decides what
    // covers what.
    SetGUIZTestMode(kCompareAlways);
    const dynamic_array<Canvas*>& canvases = g_CanvasManager->GetCanvases();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->GetRenderMode() == kRenderModeScreenOverlay)
            canvases[i]->DrawOverlay();
}
} // namespace UI
