#include "Runtime/GfxDevice/opengles20/ImmediateModeGLES20.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLObjectMemory.h"
#include "Runtime/GfxDevice/GLES/GlslAttributes.h"
#include "Runtime/GfxDevice/GLES/QuadIndexList.h"
#include "Runtime/GfxDevice/opengles20/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/VertexInputGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
constexpr GLsizei kVertexStride = sizeof(ImmediateVertexGLES);
constexpr size_t kNormalOffset = ImmediateBatchGLES::kNormalOffset;
constexpr size_t kColorOffset = ImmediateBatchGLES::kColorOffset;
constexpr size_t kTexCoordOffset = ImmediateBatchGLES::kTexCoordOffset;

void PointAttribute(GLuint attribute, GLint components, GLenum type, bool normalized, const uint8_t* base,
                    size_t offset)
{
    const GLFunctions& gl = GL();
    gl.glEnableVertexAttribArray(attribute);
    gl.glVertexAttribPointer(attribute, components, type, normalized ? GL_TRUE : GL_FALSE, kVertexStride,
                             base + offset);
}
} // namespace

ImmediateModeGLES20::ImmediateModeGLES20()
{
    quadIndices.resize_uninitialized(size_t(kQuadCount) * 6);
    WriteQuadIndexList(quadIndices.data(), kQuadCount);
}

void GfxDeviceGLES20::ImmediateBegin(GfxPrimitiveType type)
{
    m_Immediate.Begin(type);
}

void GfxDeviceGLES20::ImmediateVertex(float x, float y, float z)
{
    if (m_Immediate.IsFullBeforeVertex())
    {
        const GfxPrimitiveType mode = m_Immediate.mode;
        ImmediateEnd();
        ImmediateBegin(mode);
    }
    m_Immediate.AddVertex(x, y, z);
}

void GfxDeviceGLES20::ImmediateNormal(float x, float y, float z)
{
    m_Immediate.SetNormal(x, y, z);
}

void GfxDeviceGLES20::ImmediateColor(float r, float g, float b, float a)
{
    m_Immediate.SetColor(r, g, b, a);
}

void GfxDeviceGLES20::ImmediateTexCoordAll(float x, float y, float z)
{
    m_Immediate.SetAllTexCoords(x, y, z);
}

void GfxDeviceGLES20::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    m_Immediate.SetTexCoord(unit, x, y, z);
}

void GfxDeviceGLES20::ImmediateEnd()
{
    const auto count = static_cast<uint32_t>(m_Immediate.vertices.size());
    if (count == 0)
        return;
    const GLFunctions& gl = GL();
    const GraphicsCaps& caps = GetGraphicsCaps();
    DisableAllVertexAttributesGLES20();

    DynamicGLES2VBO& dynamic = GetDynamicGLES2VBO();
    const size_t bytes = size_t(count) * sizeof(ImmediateVertexGLES);
    auto* written = static_cast<uint8_t*>(dynamic.AcquireTransientBuffer(GL_ARRAY_BUFFER, bytes, false));
    if (written == nullptr)
    {
        m_Immediate.vertices.clear();
        return;
    }
    std::memcpy(written, m_Immediate.vertices.data(), bytes);
    const GLuint arrayBuffer = dynamic.FinishTransientBuffer(false);

    const bool quads = m_Immediate.mode == kPrimitiveQuads;
    if (quads && m_Immediate.quadIndexBuffer == 0)
    {
        gl.glGenBuffers(1, &m_Immediate.quadIndexBuffer);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_Immediate.quadIndexBuffer);
        constexpr GLsizeiptr kUploadBytes = ImmediateModeGLES20::kUploadedQuadIndices * sizeof(uint16_t);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, kUploadBytes, m_Immediate.quadIndices.data(),
                        GL_STATIC_DRAW);
        RegisterGLBufferMemory(m_Immediate.quadIndexBuffer, kUploadBytes, this);
    }
    gl.glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? m_Immediate.quadIndexBuffer : 0);

    const uint8_t* base = arrayBuffer == 0 ? written : nullptr;
    PointAttribute(0, 3, GL_FLOAT, false, base, 0);
    PointAttribute(2, 3, GL_FLOAT, false, base, kNormalOffset);
    PointAttribute(1, 4, GL_UNSIGNED_BYTE, true, base, kColorOffset);
    for (int unit = 0; unit < caps.maxTexCoords && unit < kMaxImmediateTexCoords; ++unit)
    {
        const int attribute = kFirstTexCoordAttributeGLES + unit;
        if (attribute < caps.gles.maxAttributes)
            PointAttribute(static_cast<GLuint>(attribute), 3, GL_FLOAT, false, base,
                           kTexCoordOffset + size_t(unit) * 3 * sizeof(float));
    }
    FFStateGLES& ff = m_State.shared.fixedFunction;
    ff.vertexColorPresent = true;
    ff.topology = kPrimitiveTriangles;
    BeforeDrawCall(true);

    const auto n = static_cast<GLsizei>(count);
    int32_t primitives = 0;
    bool drawn = true;
    switch (m_Immediate.mode)
    {
    case kPrimitiveTriangles:
        gl.glDrawArrays(GL_TRIANGLES, 0, n);
        primitives = n / 3;
        break;
    case kPrimitiveTriangleStrip:
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, n);
        primitives = std::max(n - 2, 0);
        break;
    case kPrimitiveQuads:
        primitives = DrawWholeQuadsGLES20(n);
        break;
    case kPrimitiveLines:
        gl.glDrawArrays(GL_LINES, 0, n);
        primitives = n / 2;
        break;
    default:
        drawn = false;
        break;
    }
    if (drawn)
        CountDrawGLES(m_Stats, primitives, n, 0);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttributesGLES20();
    m_Immediate.vertices.clear();
}
