#pragma once

// The buffer each device keeps for geometry made anew every frame: a caller borrows a chunk
// of vertex and index memory (AcquireChunk), fills it, commits it (CommitChunk) and draws it
// (DrawLastChunk). Each device derives its own and creates one on the first request; the
// device renews it with its other buffers when the rendering context is new. Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/VertexStreams.h"

// How a chunk is drawn.
enum DynamicVBORenderMode : int32_t
{
    // Three indices per triangle.
    kDrawIndexedTriangles = 0,
    // A strip over the vertices in order; no indices.
    kDrawTriangleStrip = 1,
    // Each run of four vertices is two triangles through the device's shared quad indices;
    // no indices.
    kDrawQuads = 2,
    // One index per strip vertex.
    kDrawIndexedTriangleStrip = 3,
    // Two indices per line.
    kDrawIndexedLines = 4,
    // One index per point.
    kDrawIndexedPoints = 5,
    // Quads the caller already turned into triangle indices; drawn as kDrawIndexedTriangles.
    kDrawQuadsAsIndexedTriangles = 6,
};

class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;

    // Lends writable memory for up to vertexCapacity vertices with the channels of the mask,
    // interleaved in channel order, and, for a mode that takes indices, up to indexCapacity
    // 16-bit indices. False when the memory cannot be provided.
    virtual bool AcquireChunk(uint32_t channelMask, uint32_t vertexCapacity, uint32_t indexCapacity,
                              DynamicVBORenderMode renderMode, void** outVertices, void** outIndices) = 0;
    // Ends the loan with the counts written. A chunk without vertices, or without indices in
    // a mode that takes them, is dropped and draws nothing.
    virtual void CommitChunk(uint32_t vertexCount, uint32_t indexCount) = 0;
    // Draws the last committed chunk with the bound shader, its inputs fed as the map says.
    virtual void DrawLastChunk(const VertexChannelMap& channels) = 0;
    // Called when the rendering context is new; the device's buffer objects are gone.
    virtual void RecreateDeviceBuffers() {}

protected:
    // The chunk state of a device that keeps it here (another may keep its own and leave
    // these at 0): the current chunk's channels (bit c for channel c) and vertex size in
    // bytes, the counts of the last committed chunk, and whether a chunk is lent.
    uint32_t m_ChunkChannels = 0;
    uint32_t m_ChunkStride = 0;
    uint32_t m_CommittedVertices = 0;
    uint32_t m_CommittedIndices = 0;
    bool m_ChunkLent = false;
};
