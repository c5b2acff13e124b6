/*
 * Draws the immediate-mode batch of the OpenGL ES 3.0 device, working on the shared batch in
 * m_Immediate and the two buffers in m_ImmediateQuads. PrepareImmediateVertices has to come first,
 * since it decides between client memory and a pooled buffer and makes the quad indices;
 * SetImmediateAttributes then points the attributes at that choice. DrawImmediateQuads needs the
 * quad indices to exist, and FinishImmediateDraw gives the borrowed vertex buffer back.
 */
#include "Runtime/GfxDevice/opengles30/ImmediateModeGLES30.h"

#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/QuadIndexList.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/opengles30/VertexArrayGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr auto kVertexStride = static_cast<uint16_t>(sizeof(ImmediateVertexGLES));
constexpr int kPositionComponents = 3;
constexpr int kColorComponents = 4;

// The immediate vertex's attributes, from `buffer` (0: client memory).
VertexAttributeLayout ImmediateLayout(GLuint buffer)
{
    VertexAttributeLayout layout;
    layout.Describe(kPositionAttributeGLES, buffer, 0, kAttributeFloat, kPositionComponents, kVertexStride);
    layout.Describe(kColorAttributeGLES, buffer, int32_t(ImmediateBatchGLES::kColorOffset),
                    kAttributeUnsignedByte, kColorComponents, kVertexStride);
    layout.Describe(kNormalAttributeGLES, buffer, int32_t(ImmediateBatchGLES::kNormalOffset), kAttributeFloat,
                    kPositionComponents, kVertexStride);
    const int32_t maxAttributes = GetGraphicsCaps().gles.maxAttributes;
    for (int set = 0; set < kMaxFFTextureUnits; ++set)
    {
        const int location = kFirstTexCoordAttributeGLES + set;
        // Locations rise with the set, so the first one past the context's limit ends the loop and
        // the remaining sets are left out.
        if (location >= maxAttributes)
            break;
        // Each set takes three floats, so set 2 starts 24 bytes after kTexCoordOffset.
        const auto offset =
            static_cast<int32_t>(ImmediateBatchGLES::kTexCoordOffset + size_t(set) * 3 * sizeof(float));
        layout.Describe(location, buffer, offset, kAttributeFloat, kPositionComponents, kVertexStride);
    }
    return layout;
}
} // namespace

void ImmediateModeGLES30::ResetRecord()
{
    GetDataBufferPool().Release(quadIndexBuffer);
    // With the pointer null, the next quad batch takes and fills a new index buffer.
    quadIndexBuffer = nullptr;
}

// Batches from 2,048 bytes go into a pooled buffer; the quad indices are made on the first
// quad batch.
bool GfxDeviceGLES30::PrepareImmediateVertices()
{
    const auto bytes = static_cast<int32_t>(m_Immediate.vertices.size() * sizeof(ImmediateVertexGLES));
    DataBufferPool& pool = GetDataBufferPool();
    m_ImmediateQuads.vertices = nullptr;
    if (size_t(bytes) >= ImmediateModeGLES30::kClientBytesLimit)
    {
        m_ImmediateQuads.vertices = pool.Acquire(bytes, kDataBufferDynamicVertex);
        m_ImmediateQuads.vertices->Update(0, bytes, m_Immediate.vertices.data());
    }
    if (m_Immediate.mode == kPrimitiveQuads && m_ImmediateQuads.quadIndexBuffer == nullptr)
    {
        // 512 quads take 3,072 indices, 6,144 bytes, and reach vertex 2,047, which fits 16 bits.
        dynamic_array<uint16_t> indices(size_t(ImmediateModeGLES30::kQuadCount) * 6, kMemTempAlloc);
        WriteQuadIndexList(indices.data(), ImmediateModeGLES30::kQuadCount);
        const auto indexBytes = static_cast<int32_t>(indices.size() * sizeof(uint16_t));
        m_ImmediateQuads.quadIndexBuffer = pool.Acquire(indexBytes, kDataBufferStaticIndex);
        m_ImmediateQuads.quadIndexBuffer->Specify(indexBytes, indices.data());
    }
    return true;
}

void GfxDeviceGLES30::SetImmediateAttributes()
{
    const DataBufferGLES30* vertices = m_ImmediateQuads.vertices;
    SetVertexAttributesGLES30(ImmediateLayout(vertices != nullptr ? vertices->GetBuffer() : 0),
                              m_Immediate.vertices.data());
}

int32_t GfxDeviceGLES30::DrawImmediateQuads(GLsizei vertexCount)
{
    const GLFunctions& gl = GL();
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ImmediateQuads.quadIndexBuffer->GetBuffer());
    // Four vertices become six indices: 8 vertices draw 12 indices and return 4 triangles.
    gl.glDrawElements(GL_TRIANGLES, (vertexCount / 4) * 6, GL_UNSIGNED_SHORT, nullptr);
    // An index buffer left bound would turn the client index pointer of a later draw into an
    // offset.
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    m_ImmediateQuads.quadIndexBuffer->MarkUsed();
    return vertexCount / 2;
}

void GfxDeviceGLES30::FinishImmediateDraw()
{
    if (m_ImmediateQuads.vertices != nullptr)
    {
        m_ImmediateQuads.vertices->MarkUsed();
        GetDataBufferPool().Release(m_ImmediateQuads.vertices);
        m_ImmediateQuads.vertices = nullptr;
    }
    // Likewise, attribute pointers into client memory are read as such only while no array buffer
    // is bound.
    GL().glBindBuffer(GL_ARRAY_BUFFER, 0);
}
