#pragma once

// The immediate-mode record of the OpenGL ES 2.0 device: the vertices of the open batch in
// the layout GL reads them in (220 bytes each), the vertex the immediate operations fill, the
// batch's primitive mode, and the quad index list (2,048 quads: six indices v+1, v+2, v,
// v+2, v+3, v for the quad whose first vertex is v) with the element buffer it is uploaded
// to on the first quad draw. Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/ImmediateMode.h"

struct ImmediateVertexGLES20
{
    float position[3];
    float normal[3];
    // Red in the lowest byte.
    uint8_t color[4];
    float texCoords[kMaxImmediateTexCoords][3];
};
static_assert(sizeof(ImmediateVertexGLES20) == 220);

struct ImmediateModeGLES20
{
    static constexpr int32_t kQuadCount = 2048;
    // The element buffer holds the first 1,024 quads.
    static constexpr int32_t kUploadedQuadIndices = 6144;
    // A batch holding more vertices is drawn at the next primitive boundary.
    static constexpr uint32_t kFlushThreshold = 2043;

    ImmediateModeGLES20();

    dynamic_array<ImmediateVertexGLES20> vertices{kMemImmediateGeometry};
    ImmediateVertexGLES20 current = {};
    GfxPrimitiveType mode = kPrimitiveTriangles;
    dynamic_array<uint16_t> quadIndices{kMemGfxDevice};
    GLuint quadIndexBuffer = 0;
};
