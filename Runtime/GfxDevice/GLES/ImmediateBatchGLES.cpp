/*
 * Collects immediate-mode vertices on the CPU: the setters change one current vertex and AddVertex
 * appends a copy of it, so colour, normal and texture coordinates persist until they are set
 * again. Before a vertex the caller asks IsFullBeforeVertex; to split a batch it takes
 * GetContinuation, draws, calls Begin and hands the tail to Continue. GetContinuation has to come
 * before Begin, which empties the array it reads.
 */
#include "Runtime/GfxDevice/GLES/ImmediateBatchGLES.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
uint8_t ColorByte(float c)
{
    if (c < 0.0f)
        return 0;
    if (c > 1.0f)
        return 255;
    // Truncates, so 0.5 gives 127.
    return static_cast<uint8_t>(c * 255.0f);
}

void Store(float (&out)[3], float x, float y, float z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}
} // namespace

void ImmediateBatchGLES::Begin(GfxPrimitiveType type)
{
    mode = type;
    // The storage stays for the next batch, so that steady frames allocate nothing.
    vertices.resize_uninitialized(0);
}

bool ImmediateBatchGLES::IsFullBeforeVertex() const
{
    const size_t count = vertices.size();
    // Triangles are first full at 2046 vertices (682 x 3), the other modes at 2044 (511 x 4).
    const size_t boundary = mode == kPrimitiveTriangles ? 3 : 4;
    return count > kFlushThreshold && count % boundary == 0;
}

size_t ImmediateBatchGLES::GetContinuation(ImmediateVertexGLES (&tail)[3]) const
{
    const size_t count = vertices.size();
    if (mode != kPrimitiveTriangleStrip || count < 2)
        return 0;
    // The tail starts at an even index, so the alternating winding carries over: 8 vertices pass
    // on 6 and 7, while 7 pass on 4, 5 and 6 and draw their last triangle again.
    const size_t carried = count % 2 == 0 || count < 3 ? 2 : 3;
    for (size_t i = 0; i < carried; ++i)
        tail[i] = vertices[count - carried + i];
    return carried;
}

void ImmediateBatchGLES::Continue(const ImmediateVertexGLES* tail, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        vertices.push_back(tail[i]);
}

void ImmediateBatchGLES::AddVertex(float x, float y, float z)
{
    Store(current.position, x, y, z);
    vertices.push_back(current);
}

void ImmediateBatchGLES::SetNormal(float x, float y, float z)
{
    Store(current.normal, x, y, z);
}

void ImmediateBatchGLES::SetColor(float r, float g, float b, float a)
{
    current.color[0] = ColorByte(r);
    current.color[1] = ColorByte(g);
    current.color[2] = ColorByte(b);
    current.color[3] = ColorByte(a);
}

void ImmediateBatchGLES::SetAllTexCoords(float x, float y, float z)
{
    // The clamp keeps a larger unit count from writing past the array.
    const int32_t units = std::clamp(GetGraphicsCaps().maxTexImageUnits, 0, kMaxImmediateTexCoords);
    for (int32_t unit = 0; unit < units; ++unit)
        Store(current.texCoords[unit], x, y, z);
}

void ImmediateBatchGLES::SetTexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit >= kMaxImmediateTexCoordUnits)
    {
        ErrorString("Invalid unit for texcoord");
        return;
    }
    Store(current.texCoords[unit], x, y, z);
}

void ImmediateBatchGLES::Reset()
{
    vertices.clear();
    current = ImmediateVertexGLES{};
}
