/*
 * Feeds immediate-mode batches to GL: vertices are copied into the dynamic buffer, attributes are
 * pointed at the copy, and the bindings are undone after the draw. Quads also need an element
 * buffer, filled once from an index list built at construction. PrepareImmediateVertices must
 * succeed before a draw, and FinishImmediateDraw follows it.
 */
#include "Runtime/GfxDevice/opengles20/ImmediateModeGLES20.h"

#include <cstring>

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
    // The list has 2,048 * 6 = 12,288 indices. The highest vertex it names is 8,191, which fits
    // uint16_t.
    quadIndices.resize_uninitialized(size_t(kQuadCount) * 6);
    WriteQuadIndexList(quadIndices.data(), kQuadCount);
}

// The batch goes through the dynamic buffer (a ring or client memory) and every attribute
// points into it before the draw preparation.
bool GfxDeviceGLES20::PrepareImmediateVertices()
{
    const GLFunctions& gl = GL();
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Arrays left enabled by an earlier draw could make GL fetch from memory this batch does not
    // supply.
    DisableAllVertexAttributesGLES20();

    DynamicGLES2VBO& dynamic = GetDynamicGLES2VBO();
    const size_t bytes = m_Immediate.vertices.size() * sizeof(ImmediateVertexGLES);
    auto* written = static_cast<uint8_t*>(dynamic.AcquireTransientBuffer(GL_ARRAY_BUFFER, bytes, false));
    if (written == nullptr)
        return false;
    // The copy has to be complete before FinishTransientBuffer, which ends writing and gives the
    // GL buffer to draw from, or 0 for client memory.
    std::memcpy(written, m_Immediate.vertices.data(), bytes);
    const GLuint arrayBuffer = dynamic.FinishTransientBuffer(false);

    const bool quads = m_Immediate.mode == kPrimitiveQuads;
    if (quads && m_ImmediateQuads.quadIndexBuffer == 0)
    {
        gl.glGenBuffers(1, &m_ImmediateQuads.quadIndexBuffer);
        gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ImmediateQuads.quadIndexBuffer);
        // 6,144 two-byte indices make 12,288 bytes, the first half of the list in memory.
        constexpr GLsizeiptr kUploadBytes = ImmediateModeGLES20::kUploadedQuadIndices * sizeof(uint16_t);
        gl.glBufferData(GL_ELEMENT_ARRAY_BUFFER, kUploadBytes, m_ImmediateQuads.quadIndices.data(),
                        GL_STATIC_DRAW);
        RegisterGLBufferMemory(m_ImmediateQuads.quadIndexBuffer, kUploadBytes, this);
    }
    // glVertexAttribPointer captures the array buffer bound at the time of the call, so this bind
    // must precede the PointAttribute calls.
    gl.glBindBuffer(GL_ARRAY_BUFFER, arrayBuffer);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quads ? m_ImmediateQuads.quadIndexBuffer : 0);

    // With a GL buffer bound, the pointer argument is a byte offset, so the base is null. With
    // buffer 0 it is a real address, and the written memory must stay valid until the draw.
    const uint8_t* base = arrayBuffer == 0 ? written : nullptr;
    PointAttribute(0, 3, GL_FLOAT, false, base, 0);
    PointAttribute(2, 3, GL_FLOAT, false, base, kNormalOffset);
    // Normalized bytes reach the shader as 0 to 1, so 255 becomes 1.0.
    PointAttribute(1, 4, GL_UNSIGNED_BYTE, true, base, kColorOffset);
    for (int unit = 0; unit < caps.maxTexCoords && unit < kMaxImmediateTexCoords; ++unit)
    {
        // Each set takes three floats: unit 2 starts 24 bytes after kTexCoordOffset. Sets whose
        // attribute index the driver lacks are skipped.
        const int attribute = kFirstTexCoordAttributeGLES + unit;
        if (attribute < caps.gles.maxAttributes)
            PointAttribute(static_cast<GLuint>(attribute), 3, GL_FLOAT, false, base,
                           kTexCoordOffset + size_t(unit) * 3 * sizeof(float));
    }
    return true;
}

int32_t GfxDeviceGLES20::DrawImmediateQuads(GLsizei vertexCount)
{
    return DrawWholeQuadsGLES20(vertexCount);
}

// A buffer left bound would turn later client-memory pointers into offsets, and enabled arrays
// would keep pointing at transient data.
void GfxDeviceGLES20::FinishImmediateDraw()
{
    const GLFunctions& gl = GL();
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    DisableAllVertexAttributesGLES20();
}
