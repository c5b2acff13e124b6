#pragma once

// Turns a canvas's render entries into one batched mesh, the "BatchedMesh", with one
// sub-mesh per batch. Entries are ordered so that overlapping ones keep their drawing order
// while apart ones of equal material and texture come together; runs of equal material and
// texture merge into one batch; a nested canvas's placeholder is an empty sub-mesh of its own
// that the canvas replaces by drawing the nested canvas. Vertices are written in canvas
// space, tinted by the entry colour and the canvas alpha. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/UI/CanvasRenderList.h"

class Mesh;
class MaterialPropertyBlock;

namespace UI
{
struct CanvasBatchedGeometry
{
    CanvasBatchedGeometry() = default;
    ~CanvasBatchedGeometry() { Clear(); }
    CanvasBatchedGeometry(const CanvasBatchedGeometry&) = delete;
    CanvasBatchedGeometry& operator=(const CanvasBatchedGeometry&) = delete;

    // Destroys the mesh and the property blocks and frees the per-batch arrays; the
    // placeholder flags stay until the next build overwrites them.
    void Clear();
    int32_t GetBatchCount() const { return static_cast<int32_t>(materials.size()); }

    // Per batch: the material (0 for a placeholder), the block with "_MainTex" (null
    // without a texture; owned), 1 when it stands for a nested canvas.
    dynamic_array<int32_t> materials{kMemDynamicArray};
    dynamic_array<MaterialPropertyBlock*> propertyBlocks{kMemDynamicArray};
    dynamic_array<uint8_t> placeholders{kMemDynamicArray};
    // Owned; made anew by every build.
    Mesh* mesh = nullptr;
    float builtAlpha = 0.0f;
};

// Indices are 16-bit: one batched mesh holds at most this many vertices.
constexpr int32_t kMaxCanvasVertices = 65536;

// Rebuilds the geometry from `count` entries with the canvas alpha and the root canvas's
// vertex-channel options. Batches that would end past kMaxCanvasVertices are left out, with
// one logged error.
void BuildCanvasBatches(const CanvasRenderEntry* entries, int32_t count, float alpha, bool normals,
                        bool positionUVs, CanvasBatchedGeometry& geometry);

// The depth of each entry: one more than the deepest earlier entry whose rect overlaps it
// (touching rects and NaN rects overlap). Every pair is compared.
void ComputeCanvasDepths(const CanvasRenderEntry* entries, int32_t count, int32_t* depths);
// The same depths through a uniform grid over the rects: each entry is compared with the
// earlier entries of the cells it covers, and with every rect whose edges are not finite.
// The batch builder's pass.
void ComputeCanvasDepthsGrid(const CanvasRenderEntry* entries, int32_t count, int32_t* depths);

// The canvas alpha as the byte the tint multiplies with.
uint8_t CanvasAlphaByte(float alpha);
// One vertex colour tinted by an entry colour and the alpha byte.
ColorRGBA32 TintCanvasColor(ColorRGBA32 vertex, ColorRGBA32 tint, uint8_t alphaByte);
} // namespace UI
