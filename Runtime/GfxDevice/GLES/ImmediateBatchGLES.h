#pragma once

// The immediate-mode batch both OpenGL ES devices collect: the vertices since ImmediateBegin
// in the layout GL reads them in (220 bytes each), the vertex the immediate operations fill,
// and the batch's primitive mode. A batch holding more than 2,043 vertices is drawn at the
// next primitive boundary (a multiple of 3 vertices for triangles, of 4 otherwise), so a quad
// batch never passes 511 quads. A strip goes on in the next batch from its last two vertices
// (three after an odd count, so that its winding holds): no triangle across the split is
// lost. Main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/ImmediateMode.h"

struct ImmediateVertexGLES
{
    float position[3];
    float normal[3];
    // Red in the lowest byte.
    uint8_t color[4];
    float texCoords[kMaxImmediateTexCoords][3];
};
static_assert(sizeof(ImmediateVertexGLES) == 220);

struct ImmediateBatchGLES
{
    static constexpr uint32_t kFlushThreshold = 2043;
    static constexpr size_t kNormalOffset = offsetof(ImmediateVertexGLES, normal);
    static constexpr size_t kColorOffset = offsetof(ImmediateVertexGLES, color);
    static constexpr size_t kTexCoordOffset = offsetof(ImmediateVertexGLES, texCoords);

    dynamic_array<ImmediateVertexGLES> vertices{kMemImmediateGeometry};
    ImmediateVertexGLES current = {};
    GfxPrimitiveType mode = kPrimitiveTriangles;

    // Stores the mode and drops the vertices, keeping their storage.
    void Begin(GfxPrimitiveType type);
    // Whether the batch is to be drawn (and begun again) before the next vertex.
    bool IsFullBeforeVertex() const;
    // Draw the batch, then begin it again with these: the vertices a strip's next batch
    // starts from (the last two, or the last three after an odd count, which keeps the
    // winding), into tail; none for the other modes. Returns how many.
    size_t GetContinuation(ImmediateVertexGLES (&tail)[3]) const;
    // Appends vertices as they are, after a Begin.
    void Continue(const ImmediateVertexGLES* tail, size_t count);
    // Appends the current vertex at this position.
    void AddVertex(float x, float y, float z);
    void SetNormal(float x, float y, float z);
    // Each component 0 below 0, 255 above 1, else truncated c x 255.
    void SetColor(float r, float g, float b, float a);
    // The first maxTexImageUnits sets.
    void SetAllTexCoords(float x, float y, float z);
    // Units 0-7; any other logs "Invalid unit for texcoord" and changes nothing.
    void SetTexCoord(int32_t unit, float x, float y, float z);
    // Drops the vertices and zeroes the current one.
    void Reset();
};
