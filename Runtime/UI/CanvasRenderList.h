#pragma once

// A canvas's render list: one entry per piece of geometry it draws, in drawing order, and
// the back-pointers to the renderer links that refer to the entries. A UI renderer writes its
// data straight into its entries whenever it changes (UIRenderer.h); the batch builder reads
// them (CanvasBatchBuilder.h); the canvas's collection refills the list when the hierarchy
// changed (Canvas::CollectRenderers). Main thread.

#include <cstdint>

#include "Runtime/Core/GUI/UIVertex.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/dynamic_array.h"

namespace UI
{
class CanvasRenderList;

enum CanvasStencilMode : int32_t
{
    kStencilPlain = 0,
    kStencilMaskOpen = 1,
    kStencilMaskClose = 2,
};

// A renderer's reference to one of its entries; (null, -1) while unlinked.
struct CanvasRendererLink
{
    CanvasRenderList* list = nullptr;
    int32_t index = -1;

    bool IsLinked() const { return list != nullptr; }
};

struct CanvasRenderEntry
{
    // The renderer's material or one of its stencil copies, by stencilMode; 0 for a placeholder.
    int32_t material = 0;
    int32_t texture = 0;
    // Renderer space to canvas space.
    Matrix4x4f matrix = Matrix4x4f::identity;
    // The renderer's vertex positions in its own space; empty without vertices.
    MinMaxAABB localBounds;
    // Canvas-space bounds from localBounds through matrix; NaN for an empty box, which
    // overlaps everything.
    Rectf rect;
    ColorRGBA32 color{0xFFFFFFFFu};
    // The renderer's array, not owned.
    const UIVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t stencilMode = kStencilPlain;
    // The entry stands for a nested canvas.
    uint8_t isPlaceholder = 0;
};

// The canvas-space rectangle of a box through a matrix (all eight corners).
Rectf ComputeEntryRect(const MinMaxAABB& localBounds, const Matrix4x4f& matrix);

class CanvasRenderList
{
public:
    CanvasRenderList() = default;
    ~CanvasRenderList() { Release(); }
    CanvasRenderList(const CanvasRenderList&) = delete;
    CanvasRenderList& operator=(const CanvasRenderList&) = delete;

    // Points the link at a new entry at the end; the renderer fills the entry right after.
    void Link(CanvasRendererLink& link);
    // Resets a linked link and forgets its back-pointer; marks the list dirty either way.
    void Unlink(CanvasRendererLink& link);
    // Resets every link that still points here and empties both arrays, keeping storage.
    void Clear();
    // As Clear, freeing the storage.
    void Release();

    CanvasRenderEntry& GetEntry(const CanvasRendererLink& link) { return m_Entries[link.index]; }
    dynamic_array<CanvasRenderEntry>& GetEntries() { return m_Entries; }
    const dynamic_array<CanvasRenderEntry>& GetEntries() const { return m_Entries; }
    CanvasRenderEntry& AppendEntry() { return m_Entries.emplace_back(); }

    // World-to-local of the canvas Transform; entries are expressed in this space.
    Matrix4x4f matrix = Matrix4x4f::identity;
    // The batched geometry must be rebuilt.
    uint8_t batchesDirty = 0;
    // The entry set must be collected again.
    uint8_t needsCollect = 0;

private:
    void ResetLinks();

    dynamic_array<CanvasRendererLink*> m_Links{kMemDynamicArray};
    dynamic_array<CanvasRenderEntry> m_Entries{kMemDynamicArray};
};
} // namespace UI
