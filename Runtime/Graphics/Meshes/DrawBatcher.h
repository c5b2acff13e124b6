#pragma once

// Collects consecutive draws of one pass that share a channel map object and a renderer
// family, and hands them to that family's batch renderer in one go; a draw that cannot be
// batched is drawn at once. A renderer's class names its family's batch renderer
// (Renderer::GetBatchRender: MeshRenderer::RenderBatched, SpriteRenderer::RenderBatched),
// which puts the run on the device. Main thread; after warm-up Add allocates nothing.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Meshes/Renderer.h"

class VertexChannelMap;

struct DrawBatchEntry
{
    Matrix4x4f matrix;
    Renderer* renderer;
    int32_t subsetIndex;
    int32_t transformType;
};
static_assert(sizeof(DrawBatchEntry) == 80);

class DrawBatcher
{
public:
    // Room for 128 entries, in temporary memory, or (for a batcher kept between frames) in
    // memory of the label.
    DrawBatcher();
    explicit DrawBatcher(MemoryLabel label);

    // Flushes first when the channel map is another object (contents are not compared: the
    // map must outlive the next Flush), or the renderer type or its batch renderer differs.
    // Batched: renderers whose class has a batch renderer, while the device's fixed-function
    // texture generation needs neither positions nor normals and the map feeds the position
    // input; anything else is drawn at once with the renderer's own Render.
    void Add(Renderer& renderer, int32_t subsetIndex, const VertexChannelMap* channels,
             const Matrix4x4f& matrix, int32_t transformType);
    // One entry is drawn by its renderer; more go to the family's batch renderer. Empties the
    // batcher.
    void Flush();

    int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }

private:
    dynamic_array<DrawBatchEntry> m_Entries;
    const VertexChannelMap* m_Channels = nullptr;
    // The family of the entries: their renderers' type (0 for none) and batch renderer.
    int32_t m_RendererType = 0;
    Renderer::BatchRender m_BatchRender = nullptr;
};
