#pragma once

// The process-wide list of root canvases, kept in descending order of sort key (the world z
// of each canvas): overlay canvases draw in list order, the farthest along +z first. Nested
// canvases are never in it. Made by the canvas class's start-up and freed by its clean-up;
// the three frame hooks do nothing without it. Main thread.

#include "Runtime/Core/Memory/dynamic_array.h"

namespace UI
{
class Canvas;

class CanvasManager
{
public:
    // Before the first canvas with a smaller key; equal keys keep insertion order.
    void Insert(Canvas& canvas);
    // The first occurrence; the rest keep their order.
    void Remove(Canvas& canvas);
    // By descending key; equal keys in no defined order.
    void Sort();
    const dynamic_array<Canvas*>& GetCanvases() const { return m_Canvases; }

private:
    dynamic_array<Canvas*> m_Canvases{kMemDynamicArray};
};

// Null before the canvas class's start-up and after its clean-up.
CanvasManager* GetCanvasManager();
void CreateCanvasManager();
void DestroyCanvasManager();

// The player loop's canvas slots. Early in the frame: the overlay layout of every canvas.
void UpdateLayouts();
// After LateUpdate: camera-mode root canvases queue their batches for every camera.
void SubmitCameraCanvases();
// After the cameras rendered: overlay root canvases draw themselves.
void DrawOverlayCanvases();
} // namespace UI
