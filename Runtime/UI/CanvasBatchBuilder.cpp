/*
 * Rebuilds a canvas's mesh from scratch in one pass: entries are sorted by overlap depth and
 * material, cut into batches, then written out as vertices, indices and per-batch records. The
 * batch list is the shared plan for all the writers, and each walks it in the same order, so batch
 * b, sub-mesh b and record b describe the same thing. Placeholders stay in that list with no
 * vertices, which keeps the numbering intact. The colour helpers at the end do the tinting in
 * integer arithmetic.
 */
#include "Runtime/UI/CanvasBatchBuilder.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/UI/CanvasProperties.h"

namespace UI
{
namespace
{
constexpr uint32_t kBatchedMeshHideFlags = 13;
constexpr uint32_t kStream0Channels =
    (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
constexpr uint32_t kNormalChannels = (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);
constexpr uint32_t kPositionUVChannel = 1u << kShaderChannelTexCoord1;

// The index leads back to the entry after sorting and takes no part in the comparison.
struct CanvasBatchSortKey
{
    int32_t depth;
    int32_t index;
    int32_t material;
    int32_t texture;
};

struct CanvasBatch
{
    int32_t vertexCount;
    // Points into the sorted array, so that array must outlive the batches and must not grow once
    // they are made. The batch is the run of entryCount entries from here.
    const CanvasRenderEntry* first;
    int32_t entryCount;
    uint8_t isReal;
};

// Tests only the second entry for being a placeholder, as SplitBatches never extends a batch that
// begins with one. Depth is left out on purpose: the last run of one depth can join the first run
// of the next, and the order inside the mesh still draws the deeper entries later.
bool SameBatch(const CanvasRenderEntry& a, const CanvasRenderEntry& b)
{
    return b.isPlaceholder == 0 && a.material == b.material && a.texture == b.texture;
}

// The entries in drawing order: by depth, then material, then texture.
void SortEntries(const CanvasRenderEntry* entries, int32_t count, dynamic_array<CanvasRenderEntry>& sorted)
{
    dynamic_array<int32_t> depths(count, kMemTempAlloc);
    ComputeCanvasDepthsGrid(entries, count, depths.data());
    dynamic_array<CanvasBatchSortKey> keys(kMemTempAlloc);
    keys.reserve(count);
    for (int32_t i = 0; i < count; ++i)
        keys.push_back(CanvasBatchSortKey{depths[i], i, entries[i].material, entries[i].texture});
    // The sort is not stable, which does no harm: an entry overlapping an earlier one is always
    // deeper, so entries of equal depth do not overlap and may be drawn in any order.
    std::sort(keys.begin(), keys.end(),
              [](const CanvasBatchSortKey& a, const CanvasBatchSortKey& b)
              {
                  if (a.depth != b.depth)
                      return a.depth < b.depth;
                  if (a.material != b.material)
                      return a.material < b.material;
                  return a.texture < b.texture;
              });
    sorted.reserve(count);
    for (const CanvasBatchSortKey& key : keys)
        sorted.push_back(entries[key.index]);
}

// Splits the sorted entries into batches, leaving out the real batches that would end past
// what 16-bit indices reach.
void SplitBatches(const dynamic_array<CanvasRenderEntry>& sorted, dynamic_array<CanvasBatch>& batches)
{
    int32_t total = 0;
    bool overflowed = false;
    for (size_t at = 0; at < sorted.size();)
    {
        const CanvasRenderEntry& first = sorted[at];
        CanvasBatch batch{0, &first, 1, static_cast<uint8_t>(first.isPlaceholder == 0)};
        if (batch.isReal)
        {
            batch.vertexCount = first.vertexCount;
            // Grows the batch while the following entries match its first one; entryCount serves
            // as both the length so far and the offset of the next candidate.
            while (at + batch.entryCount < sorted.size() && SameBatch(first, sorted[at + batch.entryCount]))
                batch.vertexCount += sorted[at + batch.entryCount++].vertexCount;
        }
        at += static_cast<size_t>(batch.entryCount);
        // Compares with the room left. At a total of 65000 there is room for 536 vertices, so a
        // batch of 600 is dropped whole. From then on every real batch is dropped, even one that
        // would fit, so nothing is drawn on top of a gap; placeholders are still kept, and nested
        // canvases go on being drawn.
        if (overflowed || batch.vertexCount > kMaxCanvasVertices - total)
        {
            overflowed = true;
            if (batch.isReal)
                continue;
        }
        total += batch.vertexCount;
        batches.push_back(batch);
    }
    if (overflowed)
        ErrorString(
            "A canvas's geometry holds more than 65536 vertices; the batches past them are not drawn");
}

// An iterator for a channel the mesh was created without is null; WriteEntry tests the position
// UVs and the normals. Tangents need no test of their own because CreateBatchedMesh adds them
// together with the normals.
struct BatchedStreams
{
    StrideIterator<Vector3f> positions;
    StrideIterator<ColorRGBA32> colors;
    StrideIterator<Vector2f> uvs;
    StrideIterator<Vector2f> positionUVs;
    StrideIterator<Vector3f> normals;
    StrideIterator<Vector4f> tangents;
};

void WriteEntry(const CanvasRenderEntry& entry, uint8_t alphaByte, const BatchedStreams& out, int32_t o)
{
    for (int32_t v = 0; v < entry.vertexCount; ++v)
    {
        const UIVertex& vertex = entry.vertices[v];
        out.positions[o + v] = entry.matrix.MultiplyPoint3(vertex.position);
        out.colors[o + v] = TintCanvasColor(vertex.color, entry.color, alphaByte);
        out.uvs[o + v] = vertex.uv;
    }
    // Takes the position before the entry's matrix is applied, so these UVs are in the renderer's
    // own space, unlike the positions written above.
    if (!out.positionUVs.IsNull())
        for (int32_t v = 0; v < entry.vertexCount; ++v)
            out.positionUVs[o + v] = Vector2f(entry.vertices[v].position.x, entry.vertices[v].position.y);
    if (!out.normals.IsNull())
    {
        // One normal and tangent serve the whole entry, since its vertices are taken to face along
        // local negative z with x running along the surface.
        const Vector3f n = entry.matrix.MultiplyVector3(Vector3f(0.0f, 0.0f, -1.0f));
        const Vector3f t = entry.matrix.MultiplyVector3(Vector3f(1.0f, 0.0f, 0.0f));
        for (int32_t v = 0; v < entry.vertexCount; ++v)
        {
            out.normals[o + v] = n;
            out.tangents[o + v] = Vector4f(t.x, t.y, t.z, -1.0f);
        }
    }
}

// Writes the real batches back to back, so the running offset o has to advance exactly as the
// vertex counts were summed; WriteIndices finds each batch's quads by that order alone.
void WriteVertices(Mesh& mesh, const dynamic_array<CanvasBatch>& batches, uint8_t alphaByte)
{
    const VertexData& data = mesh.GetVertexData();
    const BatchedStreams out{data.MakeStrideIterator<Vector3f>(kShaderChannelVertex),
                             data.MakeColorIterator(),
                             data.MakeUVIterator(kShaderChannelTexCoord0),
                             data.MakeUVIterator(kShaderChannelTexCoord1),
                             data.MakeStrideIterator<Vector3f>(kShaderChannelNormal),
                             data.MakeTangentIterator()};
    int32_t o = 0;
    for (const CanvasBatch& batch : batches)
    {
        if (!batch.isReal)
            continue;
        for (int32_t e = 0; e < batch.entryCount; ++e)
        {
            const CanvasRenderEntry& entry = batch.first[e];
            if (entry.vertexCount <= 0)
                continue;
            WriteEntry(entry, alphaByte, out, o);
            o += entry.vertexCount;
        }
    }
}

void WriteIndices(Mesh& mesh, const dynamic_array<CanvasBatch>& batches, int32_t vertexTotal)
{
    dynamic_array<uint16_t> indices(kMemTempAlloc);
    indices.reserve(static_cast<size_t>(vertexTotal / 4) * 6);
    // Four vertices make a quad of two triangles, 0-1-2 and 2-3-0. The total never exceeds 65536,
    // so the highest index is 65535 and the cast to 16 bits loses nothing.
    for (int32_t v = 0; v + 3 < vertexTotal; v += 4)
        for (const int32_t corner : {0, 1, 2, 2, 3, 0})
            indices.push_back(static_cast<uint16_t>(v + corner));
    mesh.SetSubMeshCount(static_cast<uint32_t>(batches.size()));
    size_t first = 0;
    for (uint32_t b = 0; b < batches.size(); ++b)
    {
        // Each sub-mesh takes the next slice of the shared index array. Batches of 8 and 4
        // vertices take 12 indices from 0 and 6 from 12. A placeholder takes none but still uses
        // up a sub-mesh number. The slices line up with the vertices as long as each batch holds a
        // multiple of four.
        const uint32_t count = static_cast<uint32_t>(batches[b].vertexCount / 4) * 6;
        mesh.ReplaceSubMeshIndices(b, count, indices.data() + first, kPrimitiveTriangles, kIndicesFrom16Bit);
        mesh.ComputeSubMeshVertexRange(b);
        first += count;
    }
}

// An ID that finds no object, or one that is not a texture, gives no block. Otherwise the caller
// owns the block, and CanvasBatchedGeometry::Clear releases it.
MaterialPropertyBlock* MakeTextureBlock(int32_t textureID)
{
    Object* object = FindObjectInInstanceIDMap(textureID);
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::Texture))
        return nullptr;
    const auto& texture = static_cast<const Texture&>(*object);
    auto* block = VEXEL_NEW(MaterialPropertyBlock, kMemShader);
    block->AddTexture(GetCanvasProperties().mainTex, texture.GetDimension(), texture.GetTextureID());
    return block;
}

Mesh& CreateBatchedMesh(int32_t vertexTotal, bool normals, bool positionUVs)
{
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
    mesh->SetHideFlags(kBatchedMeshHideFlags);
    mesh->SetName("BatchedMesh");
    StreamsLayout streams{};
    streams.channelMasks[0] = kStream0Channels;
    // The optional streams are packed without gaps: position UVs go to stream 2 when there are
    // normals, and to stream 1 when there are none.
    int32_t next = 1;
    if (normals)
        streams.channelMasks[next++] = kNormalChannels;
    if (positionUVs)
        streams.channelMasks[next] = kPositionUVChannel;
    const uint32_t channels =
        kStream0Channels | (normals ? kNormalChannels : 0u) | (positionUVs ? kPositionUVChannel : 0u);
    mesh->ResizeVertices(static_cast<uint32_t>(vertexTotal), channels, streams, kFullPrecisionChannelsLayout);
    return *mesh;
}

// Appends one record per batch to all three arrays, so they must be empty on entry for their
// indices to match the sub-meshes.
void FillBatchRecords(const dynamic_array<CanvasBatch>& batches, CanvasBatchedGeometry& geometry)
{
    for (const CanvasBatch& batch : batches)
    {
        geometry.materials.push_back(batch.isReal ? batch.first->material : 0);
        geometry.propertyBlocks.push_back(batch.isReal ? MakeTextureBlock(batch.first->texture) : nullptr);
        geometry.placeholders.push_back(static_cast<uint8_t>(1 - batch.isReal));
    }
}
} // namespace

// Rounds to the nearest step: 1.0 gives 255.5 and so 255, 0.5 gives 128. The cast cuts toward
// zero, so negative values are first moved down by just under one to round downwards. The upper
// bound is the largest float below 2^31, which keeps the cast defined. Values past the range wrap
// instead of saturating: 2.0 gives 510, whose low byte is 254.
uint8_t CanvasAlphaByte(float alpha)
{
    float x = alpha * 255.0f + 0.5f;
    if (x < 0.0f)
        x -= 0.99999994f;
    // Only the low byte counts; out-of-range and NaN values saturate before the conversion.
    const float clamped = std::isnan(x) ? 0.0f : std::clamp(x, -2147483648.0f, 2147483520.0f);
    return static_cast<uint8_t>(static_cast<int32_t>(clamped) & 0xFF);
}

// Adding one to the multiplier lets a shift by 8 stand in for a division by 255: 255 leaves a
// channel unchanged and 0 clears it. For alpha, a tint of 255 with an alpha byte of 128 gives 255
// * 129 >> 8 = 128, and a vertex alpha of 200 then becomes 200 * 129 >> 8 = 100. The canvas alpha
// touches only the top byte, not the colours.
ColorRGBA32 TintCanvasColor(ColorRGBA32 vertex, ColorRGBA32 tint, uint8_t alphaByte)
{
    const auto byte = [](uint32_t word, int k) { return (word >> (8 * k)) & 0xFFu; };
    uint32_t result = 0;
    for (int k = 0; k < 3; ++k)
        result |= ((byte(vertex.rgba, k) * (byte(tint.rgba, k) + 1)) >> 8) << (8 * k);
    const uint32_t s = (byte(tint.rgba, 3) * (alphaByte + 1u)) >> 8;
    result |= ((byte(vertex.rgba, 3) * (s + 1)) >> 8) << 24;
    return ColorRGBA32{result};
}

void CanvasBatchedGeometry::Clear()
{
    if (mesh != nullptr)
        DeleteObject(mesh);
    // Resetting the pointer makes a second Clear harmless, which matters because both the build
    // and the destructor call it.
    mesh = nullptr;
    materials.clear();
    for (MaterialPropertyBlock* block : propertyBlocks)
        if (block != nullptr)
            block->Release();
    propertyBlocks.clear();
}

void BuildCanvasBatches(const CanvasRenderEntry* entries, int32_t count, float alpha, bool normals,
                        bool positionUVs, CanvasBatchedGeometry& geometry)
{
    geometry.Clear();
    // A negative count is treated as zero. An empty canvas still gets a mesh, with no vertices and
    // no sub-meshes, and a batch count of 0.
    count = std::max(count, 0);
    dynamic_array<CanvasRenderEntry> sorted(kMemTempAlloc);
    SortEntries(entries, count, sorted);
    dynamic_array<CanvasBatch> batches(kMemTempAlloc);
    SplitBatches(sorted, batches);
    int32_t vertexTotal = 0;
    for (const CanvasBatch& batch : batches)
        vertexTotal += batch.vertexCount;
    // The vertex total counts only the batches that were kept, so the mesh has no room for dropped
    // ones and the writers must work from the same list.
    Mesh& mesh = CreateBatchedMesh(vertexTotal, normals, positionUVs);
    geometry.mesh = &mesh;
    WriteVertices(mesh, batches, CanvasAlphaByte(alpha));
    WriteIndices(mesh, batches, vertexTotal);
    mesh.RecalculateBounds();
    // The vertices were written straight into the mesh's memory through iterators, so the mesh has
    // to be told that its channels changed.
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), true);
    // Clear leaves the old flags in place, so they are emptied here; otherwise the new ones would
    // be appended after them and no longer match the materials by index.
    geometry.placeholders.resize_uninitialized(0);
    FillBatchRecords(batches, geometry);
    geometry.builtAlpha = alpha;
}
} // namespace UI
