#pragma once

// What the dynamic buffers of both OpenGL ES devices share (DynamicGLES2VBO, DynamicGLES3VBO):
// the mode and capacities of the chunk lent, the commit's check of the counts written against
// them, and the draw of the committed chunk (its topology and vertex colours told to the
// device's record, the draw preparation, the timed and counted draw). Where the chunk's bytes
// live is each device's own. Main thread, with the context current.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxDevice;

class DynamicVBOGLES : public DynamicVBO
{
protected:
    // Ends the loan and keeps the counts as the committed ones; counts above the acquired
    // capacities are clamped to them, with an error.
    void CommitCounts(uint32_t vertexCount, uint32_t indexCount);
    // Whether the committed chunk draws nothing: no vertices, or no indices in a mode that
    // takes them.
    bool IsCommittedChunkEmpty() const;
    // The chunk's topology and vertex colours go to the current device's record, then the
    // device prepares the draw; answers the device.
    GfxDevice& PrepareChunkDraw() const;
    // Draws the committed chunk (indices as DrawDynamicChunkGLES takes them), timed and counted.
    void DrawCommittedChunk(GfxDevice& device, const void* indices) const;

    DynamicVBORenderMode m_RenderMode = kDrawIndexedTriangles;
    uint32_t m_VertexCapacity = 0;
    uint32_t m_IndexCapacity = 0;
};
