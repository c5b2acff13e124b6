#include "Runtime/GfxDevice/opengles30/ImmediateModeGLES30.h"

#include <algorithm>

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
        if (location >= maxAttributes)
            break;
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
    quadIndexBuffer = nullptr;
    Reset();
}

void GfxDeviceGLES30::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate.Begin(type);
}

void GfxDeviceGLES30::ImmediateVertex(float x, float y, float z)
{
    if (m_Immediate.IsFullBeforeVertex())
    {
        const GfxPrimitiveType mode = m_Immediate.mode;
        ImmediateEnd();
        ImmediateBegin(mode);
    }
    m_Immediate.AddVertex(x, y, z);
}

void GfxDeviceGLES30::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.SetNormal(x, y, z);
}

void GfxDeviceGLES30::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate.SetColor(r, g, b, a);
}

void GfxDeviceGLES30::ImmediateTexCoordAll(float x, float y, float z)
{
    m_Immediate.SetAllTexCoords(x, y, z);
}

void GfxDeviceGLES30::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    m_Immediate.SetTexCoord(unit, x, y, z);
}

void GfxDeviceGLES30::ImmediateEnd()
{
    const auto count = static_cast<GLsizei>(m_Immediate.vertices.size());
    if (count == 0)
        return;
    const auto bytes = static_cast<int32_t>(size_t(count) * sizeof(ImmediateVertexGLES));
    DataBufferPool& pool = GetDataBufferPool();
    DataBufferGLES30* vertices = nullptr;
    if (size_t(bytes) >= ImmediateModeGLES30::kClientBytesLimit)
    {
        vertices = pool.Acquire(bytes, kDataBufferDynamicVertex);
        vertices->Update(0, bytes, m_Immediate.vertices.data());
    }
    const bool quads = m_Immediate.mode == kPrimitiveQuads;
    if (quads && m_Immediate.quadIndexBuffer == nullptr)
    {
        dynamic_array<uint16_t> indices(size_t(ImmediateModeGLES30::kQuadCount) * 6, kMemTempAlloc);
        WriteQuadIndexList(indices.data(), ImmediateModeGLES30::kQuadCount);
        const auto indexBytes = static_cast<int32_t>(indices.size() * sizeof(uint16_t));
        m_Immediate.quadIndexBuffer = pool.Acquire(indexBytes, kDataBufferStaticIndex);
        m_Immediate.quadIndexBuffer->Specify(indexBytes, indices.data());
    }

    FFStateGLES& ff = m_State.shared.fixedFunction;
    ff.vertexColorPresent = true;
    ff.topology = kPrimitiveTriangles;
    BeforeDrawCall(true);
    SetVertexAttributesGLES30(ImmediateLayout(vertices != nullptr ? vertices->GetBuffer() : 0),
                              m_Immediate.vertices.data());

    const GLFunctions& gl = GL();
    int32_t primitives = 0;
    bool drawn = true;
    switch (m_Immediate.mode)
    {
    case kPrimitiveTriangles:
        gl.glDrawArrays(GL_TRIANGLES, 0, count);
        primitives = count / 3;
        break;
    case kPrimitiveTriangleStrip:
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, count);
        primitives = std::max(count - 2, 0);
        break;
    case kPrimitiveQuads:
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate.quadIndexBuffer->GetBuffer());
        gl.glDrawElements(GL_TRIANGLES, (count / 4) * 6, GL_UNSIGNED_SHORT, nullptr);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_Immediate.quadIndexBuffer->MarkUsed();
        primitives = count / 2;
        break;
    case kPrimitiveLines:
        gl.glDrawArrays(GL_LINES, 0, count);
        primitives = count / 2;
        break;
    default:
        drawn = false;
        break;
    }
    if (drawn)
        CountDrawGLES(m_Stats, primitives, count, 0);
    if (vertices != nullptr)
    {
        vertices->MarkUsed();
        pool.Release(vertices);
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_Immediate.vertices.clear();
}
