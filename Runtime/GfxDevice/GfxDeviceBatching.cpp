// The device base's static and dynamic batching slots. One static and one dynamic batch can
// be open at a time, each strictly inside one draw. Main thread.

#include <algorithm>
#include <cstring>
#include <emmintrin.h>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/IndexCopy.h"
#include "Runtime/GfxDevice/QuadIndices.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/GfxDevice/VertexTransform.h"

namespace
{
constexpr size_t kStaticIndexBufferBytes = 0x18000;
static_assert(kStaticIndexBufferBytes / sizeof(uint16_t) == GfxDevice::kStaticBatchIndexLimit);

DynamicVBORenderMode RenderModeForTopology(int32_t topology)
{
    switch (topology)
    {
    case kPrimitiveTriangleStrip:
        return kDrawIndexedTriangleStrip;
    case kPrimitiveQuads:
        return kDrawQuadsAsIndexedTriangles;
    case kPrimitiveLines:
        return kDrawIndexedLines;
    case kPrimitivePoints:
        return kDrawIndexedPoints;
    default:
        // Triangles, and line strips, which no chunk mode draws: their indices go unchanged.
        return kDrawIndexedTriangles;
    }
}

// The indices an append writes: the joins before a strip that follows another (the last
// index written, then the first new one) and the pad after a strip of odd length, which
// keeps the next strip's winding.
uint32_t StripIndexCount(uint32_t indexCount, bool joined)
{
    if (indexCount == 0)
        return 0;
    return indexCount + (joined ? 2 : 0) + (indexCount & 1);
}

// Appends `count` indices plus `offset`, with the strip joins and pad when `strip`; returns
// the new end.
uint16_t* AppendIndices(uint16_t* out, const uint16_t* source, uint32_t count, int32_t offset, bool strip,
                        bool joined)
{
    if (count == 0)
        return out;
    if (strip && joined)
    {
        out[0] = out[-1];
        out[1] = static_cast<uint16_t>(source[0] + offset);
        out += 2;
    }
    CopyIndicesWithOffset(out, source, count, offset);
    out += count;
    if (strip && (count & 1) != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return out;
}

// The sprite routine of position, colour and first texture coordinates (24 bytes a vertex)
// written in line for the multi-sprite loop, with the routine's arithmetic:
// position' = (C3 + x·C0) + (y·C1 + z·C2), each product rounded before it is added.
struct SpritePosColorUVWriter
{
    __m128 c0, c1, c2, c3;
    uint32_t color;

    SpritePosColorUVWriter(const Matrix4x4f& matrix, uint32_t packedColor)
        : c0(_mm_loadu_ps(matrix.m_Data)), c1(_mm_loadu_ps(matrix.m_Data + 4)),
          c2(_mm_loadu_ps(matrix.m_Data + 8)), c3(_mm_loadu_ps(matrix.m_Data + 12)), color(packedColor)
    {
    }

    void Vertex(const float* p, uint8_t* out) const
    {
        // x, y, z and u of the 20-byte vertex, each spread over the four lanes.
        const __m128i xyzu = _mm_castps_si128(_mm_loadu_ps(p));
        const __m128 x = _mm_castsi128_ps(_mm_shuffle_epi32(xyzu, _MM_SHUFFLE(0, 0, 0, 0)));
        const __m128 y = _mm_castsi128_ps(_mm_shuffle_epi32(xyzu, _MM_SHUFFLE(1, 1, 1, 1)));
        const __m128 z = _mm_castsi128_ps(_mm_shuffle_epi32(xyzu, _MM_SHUFFLE(2, 2, 2, 2)));
        const __m128 r =
            _mm_add_ps(_mm_add_ps(c3, _mm_mul_ps(x, c0)), _mm_add_ps(_mm_mul_ps(y, c1), _mm_mul_ps(z, c2)));
        // Four lanes stored, the fourth then overwritten by the colour; then the texture
        // coordinates.
        _mm_storeu_ps(reinterpret_cast<float*>(out), r);
        std::memcpy(out + 12, &color, 4);
        std::memcpy(out + 16, p + 3, 8);
    }
};

inline void WriteSpritesPosColorUV(const SpriteVertex* vertices, uint32_t vertexCount,
                                   const Matrix4x4f& matrix, uint8_t* out, uint32_t color)
{
    const SpritePosColorUVWriter writer(matrix, color);
    const float* p = &vertices->pos.x;
    for (uint32_t i = 0; i < vertexCount; ++i, p += 5, out += 24)
        writer.Vertex(p, out);
}

// A quad's six indices plus the offset held in every 16-bit lane of `offset` (wrapping to 16
// bits, as CopyIndicesWithOffset does): four and two indices, each one load, add and store.
inline void WriteQuadIndices(uint16_t* out, const uint16_t* indices, __m128i offset)
{
    uint32_t lastTwo;
    std::memcpy(&lastTwo, indices + 4, 4);
    const __m128i first = _mm_add_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices)), offset);
    const __m128i last = _mm_add_epi16(_mm_cvtsi32_si128(static_cast<int>(lastTwo)), offset);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), first);
    lastTwo = static_cast<uint32_t>(_mm_cvtsi128_si32(last));
    std::memcpy(out + 4, &lastTwo, 4);
}

// A quad: 4 vertices and 6 indices.
inline bool IsQuad(const DynamicBatchSpriteRecord& sprite)
{
    return sprite.vertexCount == 4 && sprite.indexCount == 6;
}

// Where a run of quads goes: its vertices, its indices and the vertices before it (the
// offset of its indices).
struct QuadWriteCursor
{
    uint8_t* vertexWrite;
    uint16_t* indexWrite;
    uint32_t verticesWritten;
};

// Writes the quads from `sprite` on, up to `end` (which the chunk holds); returns the first
// record that is not a quad, or `end`.
const DynamicBatchSpriteRecord* WriteQuads(const DynamicBatchSpriteRecord* sprite,
                                           const DynamicBatchSpriteRecord* end, QuadWriteCursor& cursor)
{
    uint8_t* vertexWrite = cursor.vertexWrite;
    uint16_t* indexWrite = cursor.indexWrite;
    __m128i offset = _mm_set1_epi16(static_cast<short>(cursor.verticesWritten));
    const DynamicBatchSpriteRecord* const first = sprite;
    for (; sprite != end && IsQuad(*sprite); ++sprite, vertexWrite += 4 * 24, indexWrite += 6)
    {
        const SpritePosColorUVWriter writer(*sprite->matrix, sprite->color.rgba);
        const float* p = &sprite->vertices->pos.x;
        writer.Vertex(p, vertexWrite);
        writer.Vertex(p + 5, vertexWrite + 24);
        writer.Vertex(p + 10, vertexWrite + 48);
        writer.Vertex(p + 15, vertexWrite + 72);
        WriteQuadIndices(indexWrite, sprite->indices, offset);
        offset = _mm_add_epi16(offset, _mm_set1_epi16(4));
    }
    cursor = {vertexWrite, indexWrite, cursor.verticesWritten + 4 * static_cast<uint32_t>(sprite - first)};
    return sprite;
}

// Where the next sprite of an open batch goes.
struct SpriteWriteCursor
{
    uint8_t* vertexWrite;
    uint16_t* indexWrite;
    uint32_t verticesWritten;
    uint32_t indicesWritten;
    int32_t draws;
};

// Writes sprites from `sprite` on while they fit the chunk; returns the first that does not,
// or `end`. InLine: the batch's routine is the position, colour and texture coordinate one,
// written in line (stride 24), and nothing in the loop calls out of line, so the cursor
// stays in registers; runs of quads go to WriteQuads, as many as the chunk has room for.
// Else `routine` is called per sprite.
template <bool InLine>
const DynamicBatchSpriteRecord* WriteSprites(const DynamicBatchSpriteRecord* sprite,
                                             const DynamicBatchSpriteRecord* end, SpriteWriteCursor& cursor,
                                             uint64_t maxVertices, uint64_t indexCapacity, size_t stride,
                                             TransformSpriteVerticesFunc routine)
{
    SpriteWriteCursor c = cursor;
    const DynamicBatchSpriteRecord* const first = sprite;
    while (sprite != end)
    {
        const uint32_t vertexCount = sprite->vertexCount;
        const uint32_t indexCount = sprite->indexCount;
        if (uint64_t(c.verticesWritten) + vertexCount > maxVertices ||
            uint64_t(c.indicesWritten) + indexCount > indexCapacity)
            break;
        if constexpr (InLine)
        {
            if (IsQuad(*sprite))
            {
                const uint64_t room =
                    std::min((maxVertices - c.verticesWritten) / 4, (indexCapacity - c.indicesWritten) / 6);
                const DynamicBatchSpriteRecord* const last =
                    uint64_t(end - sprite) > room ? sprite + room : end;
                QuadWriteCursor quads{c.vertexWrite, c.indexWrite, c.verticesWritten};
                const DynamicBatchSpriteRecord* const next = WriteQuads(sprite, last, quads);
                const uint32_t written = static_cast<uint32_t>(next - sprite);
                c.vertexWrite = quads.vertexWrite;
                c.indexWrite = quads.indexWrite;
                c.verticesWritten = quads.verticesWritten;
                c.indicesWritten += 6 * written;
                sprite = next;
                continue;
            }
            WriteSpritesPosColorUV(sprite->vertices, vertexCount, *sprite->matrix, c.vertexWrite,
                                   sprite->color.rgba);
            c.vertexWrite += size_t(vertexCount) * 24;
        }
        else
        {
            if (vertexCount != 0)
                routine(sprite->vertices, sprite->vertices + vertexCount, *sprite->matrix, c.vertexWrite,
                        sprite->color.rgba);
            c.vertexWrite += size_t(vertexCount) * stride;
        }
        CopyIndicesWithOffset(c.indexWrite, sprite->indices, indexCount,
                              static_cast<int32_t>(c.verticesWritten));
        c.indexWrite += indexCount;
        c.indicesWritten += indexCount;
        c.verticesWritten += vertexCount;
        ++sprite;
    }
    c.draws += static_cast<int32_t>(sprite - first);
    cursor = c;
    return sprite;
}
} // namespace

struct GfxDevice::BatchingState
{
    // Static batch.
    uint16_t* staticIndices = nullptr;
    VertexChannelMap staticChannels;
    int32_t staticTopology = 0;
    uint32_t staticIndexCount = 0;
    uint32_t staticVertexTotal = 0;
    int32_t staticDraws = 0;
    uint32_t staticFirstVertex = 0;
    uint32_t staticEndVertex = 0;
    int64_t staticStart = 0;
    bool staticOpen = false;
    bool staticOverflowLogged = false;

    // Dynamic batch.
    VertexChannelMap dynamicChannels;
    uint32_t dynamicMask = 0;
    uint32_t maxVertices = 0;
    uint32_t indexCapacity = 0;
    int32_t dynamicTopology = 0;
    uint32_t stride = 0;
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
    // For sprites: the routine of dynamicMask, null when sprites cannot fill the mask.
    TransformSpriteVerticesFunc spriteRoutine = nullptr;
    // For meshes: the plan of the channel table last seen, kept while the tables match (a
    // batch is mostly one mesh, or meshes of one layout).
    ChannelInfo plannedChannels[kVertexChannelCount];
    VertexTransformPlan meshPlan;
    bool meshPlanned = false;
    uint32_t verticesWritten = 0;
    uint32_t indicesWritten = 0;
    int32_t dynamicDraws = 0;
    int64_t dynamicStart = 0;
    bool dynamicOpen = false;
    bool dynamicOverflowLogged = false;
};

GfxDevice::BatchingState& GfxDevice::Batching()
{
    if (m_Batching == nullptr)
        m_Batching = VEXEL_NEW(BatchingState, kMemBatchedGeometry);
    return *m_Batching;
}

void GfxDevice::ReleaseBatching()
{
    if (m_Batching == nullptr)
        return;
    VEXEL_FREE(kMemBatchedGeometry, m_Batching->staticIndices);
    VEXEL_DELETE(m_Batching, kMemBatchedGeometry);
    m_Batching = nullptr;
}

const uint16_t* GfxDevice::GetStaticBatchIndices() const
{
    return m_Batching != nullptr ? m_Batching->staticIndices : nullptr;
}

bool GfxDevice::BeginStaticBatching(const VertexChannelMap& channels, int32_t topology)
{
    BatchingState& state = Batching();
    if (state.staticIndices == nullptr)
        state.staticIndices =
            static_cast<uint16_t*>(VEXEL_MALLOC_ALIGNED(kMemBatchedGeometry, kStaticIndexBufferBytes, 32));
    state.staticStart = GetStatsTicks();
    state.staticChannels = channels;
    state.staticIndexCount = 0;
    state.staticVertexTotal = 0;
    state.staticDraws = 0;
    state.staticTopology = topology;
    state.staticFirstVertex = std::numeric_limits<uint32_t>::max();
    state.staticEndVertex = 0;
    state.staticOpen = true;
    return true;
}

int32_t GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                                   uint32_t firstIndexByte, uint32_t indexCount)
{
    BatchingState& state = Batching();
    if (!state.staticOpen)
        return 0;
    const bool strip = state.staticTopology == kPrimitiveTriangleStrip;
    const bool joined = strip && state.staticIndexCount > 0;
    const uint32_t appended = strip ? StripIndexCount(indexCount, joined) : indexCount;
    if (uint64_t(state.staticIndexCount) + appended > kStaticBatchIndexLimit)
    {
        if (!state.staticOverflowLogged)
            ErrorString("Static batch is full: 49152 indices; a mesh was left out of the batch");
        state.staticOverflowLogged = true;
        return state.staticDraws;
    }
    state.staticVertexTotal += vertexCount;
    state.staticFirstVertex = std::min(state.staticFirstVertex, firstVertex);
    state.staticEndVertex = std::max(state.staticEndVertex, firstVertex + vertexCount);
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
    uint16_t* end =
        AppendIndices(state.staticIndices + state.staticIndexCount, source, indexCount, 0, strip, joined);
    state.staticIndexCount = static_cast<uint32_t>(end - state.staticIndices);
    return ++state.staticDraws;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int32_t transformType)
{
    BatchingState& state = Batching();
    if (!state.staticOpen)
        return;
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawCustomIndexed(state.staticChannels, state.staticIndices, state.staticIndexCount,
                          state.staticTopology, state.staticFirstVertex, state.staticEndVertex,
                          state.staticVertexTotal);
    m_Stats.AddBatch(state.staticTopology, static_cast<int32_t>(state.staticIndexCount),
                     static_cast<int32_t>(state.staticVertexTotal), state.staticDraws,
                     GetStatsTicks() - state.staticStart);
    state.staticOpen = false;
}

bool GfxDevice::BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask,
                                     uint32_t maxVertices, uint32_t maxIndices, int32_t topology)
{
    BatchingState& state = Batching();
    state.dynamicStart = GetStatsTicks();
    state.dynamicChannels = channels;
    state.dynamicMask = channelMask;
    state.maxVertices = maxVertices;
    state.indexCapacity = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    state.verticesWritten = 0;
    state.indicesWritten = 0;
    state.dynamicDraws = 0;
    state.dynamicTopology = topology;
    state.stride = static_cast<uint32_t>(GetVertexStride(channelMask));
    state.spriteRoutine = SpriteVertexRoutineForChannels(channelMask);
    state.meshPlanned = false;
    void* vertices = nullptr;
    void* indices = nullptr;
    state.dynamicOpen = GetDynamicVBO().AcquireChunk(channelMask, maxVertices, state.indexCapacity,
                                                     RenderModeForTopology(topology), &vertices, &indices);
    state.vertexWrite = static_cast<uint8_t*>(vertices);
    state.indexWrite = static_cast<uint16_t*>(indices);
    return state.dynamicOpen;
}

bool GfxDevice::DynamicBatchFits(uint32_t vertexCount, uint32_t indexCount)
{
    BatchingState& state = *m_Batching;
    if (uint64_t(state.verticesWritten) + vertexCount <= state.maxVertices &&
        uint64_t(state.indicesWritten) + indexCount <= state.indexCapacity)
        return true;
    if (!state.dynamicOverflowLogged)
        ErrorString("Dynamic batch is full: a mesh was left out of the batch");
    state.dynamicOverflowLogged = true;
    return false;
}

void GfxDevice::PlanDynamicMeshes(const VertexUploadRecord& vertices)
{
    BatchingState& state = *m_Batching;
    if (state.meshPlanned &&
        std::memcmp(state.plannedChannels, vertices.channels, sizeof(vertices.channels)) == 0)
        return;
    std::memcpy(state.plannedChannels, vertices.channels, sizeof(vertices.channels));
    state.meshPlan = PlanVertexTransform(vertices.channels, state.dynamicMask);
    state.meshPlanned = true;
}

inline void GfxDevice::AppendDynamicMesh(const VertexUploadRecord& vertices, const Matrix4x4f& matrix,
                                         uint32_t firstVertex, uint32_t vertexCount, const uint16_t* source,
                                         uint32_t indexCount)
{
    BatchingState& state = *m_Batching;
    const bool quads = state.dynamicTopology == kPrimitiveQuads;
    const bool strip = state.dynamicTopology == kPrimitiveTriangleStrip;
    const bool joined = strip && state.verticesWritten > 0;
    const uint32_t appended = quads   ? indexCount / 4 * 6
                              : strip ? StripIndexCount(indexCount, joined)
                                      : indexCount;
    if (!DynamicBatchFits(vertexCount, appended))
        return;
    if (!TransformVertexRange(vertices, state.meshPlan, firstVertex, vertexCount, matrix, state.vertexWrite))
    {
        ErrorString("Dynamic batching: the mesh's vertex layout cannot be batched; the mesh was left out");
        return;
    }
    const int32_t offset = static_cast<int32_t>(state.verticesWritten) - static_cast<int32_t>(firstVertex);
    uint16_t* end;
    if (quads)
    {
        // Converted in place, then offset in place: no temporary array.
        const uint32_t quadCount = indexCount / 4;
        ConvertQuadIndicesToTriangles(state.indexWrite, static_cast<int32_t>(quadCount * 12), source,
                                      static_cast<int32_t>(quadCount));
        CopyIndicesWithOffset(state.indexWrite, state.indexWrite, appended, offset);
        end = state.indexWrite + appended;
    }
    else
        end = AppendIndices(state.indexWrite, source, indexCount, offset, strip, joined);
    state.indicesWritten += static_cast<uint32_t>(end - state.indexWrite);
    state.indexWrite = end;
    state.vertexWrite += size_t(vertexCount) * state.stride;
    state.verticesWritten += vertexCount;
    ++state.dynamicDraws;
}

int32_t GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexUploadRecord& vertices,
                                    uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                                    uint32_t firstIndexByte, uint32_t indexCount)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen)
        return 0;
    PlanDynamicMeshes(vertices);
    const uint16_t* source =
        reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(indexData) + firstIndexByte);
    AppendDynamicMesh(vertices, matrix, firstVertex, vertexCount, source, indexCount);
    return state.dynamicDraws;
}

int32_t GfxDevice::DynamicBatchMeshes(const VertexUploadRecord& vertices,
                                      const DynamicBatchMeshRecord* meshes, uint32_t count)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen)
        return 0;
    PlanDynamicMeshes(vertices);
    for (const DynamicBatchMeshRecord* mesh = meshes; mesh != meshes + count; ++mesh)
        AppendDynamicMesh(vertices, *mesh->matrix, mesh->firstVertex, mesh->vertexCount, mesh->indices,
                          mesh->indexCount);
    return state.dynamicDraws;
}

void GfxDevice::AppendDynamicSprites(const DynamicBatchSpriteRecord* sprites, uint32_t count)
{
    BatchingState& state = *m_Batching;
    const TransformSpriteVerticesFunc routine = state.spriteRoutine;
    const bool inLine = routine == TransformSpriteVertexRoutines[kSpritePosColorUV];
    SpriteWriteCursor cursor{state.vertexWrite, state.indexWrite, state.verticesWritten, state.indicesWritten,
                             state.dynamicDraws};
    const DynamicBatchSpriteRecord* const end = sprites + count;
    for (const DynamicBatchSpriteRecord* sprite = sprites;; ++sprite)
    {
        sprite = inLine ? WriteSprites<true>(sprite, end, cursor, state.maxVertices, state.indexCapacity,
                                             state.stride, routine)
                        : WriteSprites<false>(sprite, end, cursor, state.maxVertices, state.indexCapacity,
                                              state.stride, routine);
        if (sprite == end)
            break;
        // This sprite passes the chunk: left out, logged once; the rest may still fit.
        state.verticesWritten = cursor.verticesWritten;
        state.indicesWritten = cursor.indicesWritten;
        DynamicBatchFits(sprite->vertexCount, sprite->indexCount);
    }
    state.vertexWrite = cursor.vertexWrite;
    state.indexWrite = cursor.indexWrite;
    state.verticesWritten = cursor.verticesWritten;
    state.indicesWritten = cursor.indicesWritten;
    state.dynamicDraws = cursor.draws;
}

int32_t GfxDevice::DynamicBatchSprite(const Matrix4x4f& matrix, const SpriteVertex* vertices,
                                      uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount,
                                      ColorRGBA32 color)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen)
        return state.dynamicDraws;
    if (state.spriteRoutine == nullptr)
    {
        ErrorString("Dynamic batching: sprites need position, colour and texture coordinates; the sprite was "
                    "left out");
        return state.dynamicDraws;
    }
    const DynamicBatchSpriteRecord sprite{&matrix, vertices, indices, vertexCount, indexCount, color};
    AppendDynamicSprites(&sprite, 1);
    return state.dynamicDraws;
}

int32_t GfxDevice::DynamicBatchSprites(const DynamicBatchSpriteRecord* sprites, uint32_t count)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen || count == 0)
        return state.dynamicDraws;
    if (state.spriteRoutine == nullptr)
    {
        ErrorString("Dynamic batching: sprites need position, colour and texture coordinates; the sprites "
                    "were left out");
        return state.dynamicDraws;
    }
    AppendDynamicSprites(sprites, count);
    return state.dynamicDraws;
}

void GfxDevice::EndDynamicBatching(int32_t transformType)
{
    BatchingState& state = Batching();
    if (!state.dynamicOpen)
        return;
    DynamicVBO& buffer = GetDynamicVBO();
    buffer.CommitChunk(state.verticesWritten, state.indicesWritten);
    Matrix4x4f identity;
    identity.SetIdentity();
    SetWorldMatrixAndType(identity, transformType);
    buffer.DrawLastChunk(state.dynamicChannels);
    // The chunk holds quads as triangles already, six indices for each.
    const int32_t drawnTopology =
        state.dynamicTopology == kPrimitiveQuads ? kPrimitiveTriangles : state.dynamicTopology;
    m_Stats.AddBatch(drawnTopology, static_cast<int32_t>(state.indicesWritten),
                     static_cast<int32_t>(state.verticesWritten), state.dynamicDraws,
                     GetStatsTicks() - state.dynamicStart);
    state.dynamicOpen = false;
}

void GfxDevice::AddBatchingStats(int32_t batchedTriangles, int32_t batchedVertices, int32_t batchedCalls)
{
    m_Stats.frame.batches += 1;
    m_Stats.frame.batchedDrawCalls += batchedCalls;
    m_Stats.frame.batchedTriangles += batchedTriangles;
    m_Stats.frame.batchedVertices += batchedVertices;
}
