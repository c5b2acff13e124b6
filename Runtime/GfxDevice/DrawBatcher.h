#pragma once

// Collects consecutive draws of one pass that share a channel map object and a renderer
// family, and hands them to that family's batch renderer in one go; a draw that cannot be
// batched is drawn at once. The renderers sit above the device and are reached through
// DrawBatcherHooks. Main thread; after warm-up Add allocates nothing.

#include <cstdint>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class Renderer;
class VertexChannelMap;

// Renderer families the batcher knows.
enum BatchRendererType : int32_t
{
    kBatchRendererNone = 0,
    kBatchRendererMesh = 1,
    kBatchRendererSprite = 4,
    kBatchRendererParticle = 8,
};

// The particle render mode that draws renderer by renderer.
constexpr int32_t kParticleRenderModeUnbatched = 4;

struct DrawBatchEntry
{
    Matrix4x4f matrix;
    Renderer* renderer;
    int32_t subsetIndex;
    int32_t transformType;
};
static_assert(sizeof(DrawBatchEntry) == 80);

// Owner: the renderer families (meshes, sprites and particles; not installed yet). An empty
// getRendererType makes every draw unbatched (type 0); an empty draw entry draws nothing.
struct DrawBatcherHooks
{
    int32_t (*getRendererType)(const Renderer& renderer) = nullptr;
    // The particle renderer's render-mode field.
    int32_t (*getParticleRenderMode)(const Renderer& renderer) = nullptr;
    // The renderer's own draw of one subset, with its matrix applied already.
    void (*renderSubset)(Renderer& renderer, int32_t subsetIndex, const VertexChannelMap& channels) = nullptr;
    // The family batch renderers: `count` entries (at least two), one channel map.
    using BatchRender = void (*)(const DrawBatchEntry* entries, int32_t count,
                                 const VertexChannelMap& channels);
    BatchRender batchRenderMeshRenderers = nullptr;
    BatchRender batchRenderSpriteRenderers = nullptr;
    BatchRender batchRenderParticleRenderers = nullptr;
};

// Hands an object's matrix and transform type to the current device's SetWorldMatrixAndType.
void ApplyObjectMatrix(const Matrix4x4f& matrix, int32_t transformType);

class DrawBatcher
{
public:
    // Room for 128 entries, in temporary memory, or (for a batcher kept between frames) in
    // memory of the label.
    DrawBatcher();
    explicit DrawBatcher(MemoryLabel label);

    // Flushes first when the channel map is another object (contents are not compared: the
    // map must outlive the next Flush) or the renderer family differs. Batched: mesh and
    // sprite renderers, and particle renderers not of the unbatched render mode, while the
    // device's fixed-function texture generation needs neither positions nor normals and the
    // map feeds the position input; anything else is drawn at once.
    void Add(Renderer& renderer, int32_t subsetIndex, const VertexChannelMap* channels,
             const Matrix4x4f& matrix, int32_t transformType);
    // One entry is drawn by its renderer; more go to the family's batch renderer. Empties the
    // batcher.
    void Flush();

    int32_t GetCount() const { return static_cast<int32_t>(m_Entries.size()); }

private:
    dynamic_array<DrawBatchEntry> m_Entries;
    const VertexChannelMap* m_Channels = nullptr;
    int32_t m_RendererType = kBatchRendererNone;
};
