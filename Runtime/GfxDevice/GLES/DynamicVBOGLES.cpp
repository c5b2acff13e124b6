/*
 * Carries a dynamic chunk from commit to draw: CommitCounts fixes the counts,
 * IsCommittedChunkEmpty tells whether there is anything to draw, PrepareChunkDraw readies the
 * device and DrawCommittedChunk issues the draw with the stored mode and counts.
 */
#include "Runtime/GfxDevice/GLES/DynamicVBOGLES.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"

void DynamicVBOGLES::CommitCounts(uint32_t vertexCount, uint32_t indexCount)
{
    m_ChunkLent = false;
    if (vertexCount > m_VertexCapacity || indexCount > m_IndexCapacity)
    {
        ErrorString(
            "Dynamic vertex buffer chunk committed with more vertices or indices than it was acquired for");
        // Each count is clamped by itself: 120 vertices against a capacity of 100 become 100,
        // while an index count within its capacity stays.
        vertexCount = std::min(vertexCount, m_VertexCapacity);
        indexCount = std::min(indexCount, m_IndexCapacity);
    }
    m_CommittedVertices = vertexCount;
    m_CommittedIndices = indexCount;
}

bool DynamicVBOGLES::IsCommittedChunkEmpty() const
{
    return m_CommittedVertices == 0 || (DynamicModeTakesIndicesGLES(m_RenderMode) && m_CommittedIndices == 0);
}

GfxDevice& DynamicVBOGLES::PrepareChunkDraw() const
{
    // Told before BeforeDrawCall, so the record already describes this chunk while the device
    // prepares.
    SetDrawInputsGLES(DynamicModeTopologyGLES(m_RenderMode),
                      (m_ChunkChannels & (1u << kShaderChannelColor)) != 0);
    GfxDevice& device = *GetRealGfxDevice();
    device.BeforeDrawCall(false);
    return device;
}

void DynamicVBOGLES::DrawCommittedChunk(GfxDevice& device, const void* indices) const
{
    DrawDynamicChunkCountedGLES(device, m_RenderMode, static_cast<GLsizei>(m_CommittedVertices),
                                static_cast<GLsizei>(m_CommittedIndices), indices);
}
