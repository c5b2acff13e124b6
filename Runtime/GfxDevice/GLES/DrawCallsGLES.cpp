/*
 * Turns the engine's topologies and dynamic chunk modes into GL draw calls and books each counted
 * draw in the device's frame statistics. The two counted functions read the tick counter on either
 * side of the GL call, then pass primitives, vertices and elapsed ticks to CountDrawGLES.
 * SetDrawInputsGLES is the separate path that writes topology and vertex colour presence into the
 * current device's record, so a caller has to run it itself before the draw that depends on it.
 */
#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"

GLenum TopologyModeGLES(int32_t topology)
{
    switch (topology)
    {
    case 1:
        return GL_TRIANGLE_STRIP;
    case 3:
        return GL_LINES;
    case 4:
        return GL_LINE_STRIP;
    case 5:
        return GL_POINTS;
    default:
        return GL_TRIANGLES;
    }
}

bool DynamicModeTakesIndicesGLES(DynamicVBORenderMode mode)
{
    // Strips draw straight from the vertices and quads from the shared quad index list, so for
    // both modes a chunk's own index count is ignored and may be zero.
    return mode != kDrawTriangleStrip && mode != kDrawQuads;
}

int32_t DynamicModeTopologyGLES(DynamicVBORenderMode mode)
{
    switch (mode)
    {
    case kDrawTriangleStrip:
    case kDrawIndexedTriangleStrip:
        return 1;
    case kDrawIndexedLines:
        return 3;
    case kDrawIndexedPoints:
        return 5;
    // Quads land here too, since they are drawn as indexed triangles.
    default:
        return 0;
    }
}

int32_t DrawDynamicChunkGLES(DynamicVBORenderMode mode, GLsizei vertices, GLsizei indices,
                             const void* indexData)
{
    const GLFunctions& gl = GL();
    switch (mode)
    {
    case kDrawTriangleStrip:
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        // A strip yields one triangle per vertex after the first two: 5 vertices give 3, and 1
        // vertex gives 0 rather than -1.
        return std::max(vertices - 2, 0);
    case kDrawQuads:
        // Each quad takes 4 vertices and 6 indices, read from offset 0 of the bound element
        // buffer. With 10 vertices, 10 / 4 is 2 quads, so 12 indices are drawn, 4 triangles are
        // answered and the last 2 vertices are left out.
        gl.glDrawElements(GL_TRIANGLES, (vertices / 4) * 6, GL_UNSIGNED_SHORT, nullptr);
        return (vertices / 4) * 2;
    case kDrawIndexedTriangleStrip:
        gl.glDrawElements(GL_TRIANGLE_STRIP, indices, GL_UNSIGNED_SHORT, indexData);
        return std::max(indices - 2, 0);
    case kDrawIndexedLines:
        gl.glDrawElements(GL_LINES, indices, GL_UNSIGNED_SHORT, indexData);
        return indices / 2;
    case kDrawIndexedPoints:
        gl.glDrawElements(GL_POINTS, indices, GL_UNSIGNED_SHORT, indexData);
        return indices;
    default:
        gl.glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, indexData);
        return indices / 3;
    }
}

void CountDrawGLES(GfxDeviceStats& stats, int32_t primitives, int32_t vertices, int64_t ticks)
{
    GfxDeviceStats::FrameCounters& frame = stats.frame;
    ++frame.drawCalls;
    frame.triangles += primitives;
    frame.primitives += primitives;
    frame.vertices += vertices;
    frame.drawTime += ticks;
}

bool ChannelsFeedVertexColorsGLES(const VertexChannelMap& channels)
{
    constexpr int kColorTarget = 2;
    // Both tests are needed: the target must be fed at all, and fed by the colour channel. A
    // colour target fed from another channel answers false.
    return (channels.targetMask & (1u << kColorTarget)) != 0 &&
           channels.channelOfTarget[kColorTarget] == kShaderChannelColor;
}

void SetDrawInputsGLES(int32_t topology, bool vertexColors)
{
    if (DeviceCacheGLES* state = GetCurrentDeviceCacheGLES())
    {
        state->shared.fixedFunction.topology = topology;
        state->shared.fixedFunction.vertexColorPresent = vertexColors;
    }
}

void DrawElementsCountedGLES(GfxDevice& device, int32_t topology, uint32_t indexCount, const void* indices,
                             uint32_t vertexCount)
{
    const int64_t start = GetStatsTicks();
    GL().glDrawElements(TopologyModeGLES(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                        indices);
    const int64_t end = GetStatsTicks();
    CountDrawGLES(device.GetFrameStats(), GetPrimitiveCount(topology, static_cast<int32_t>(indexCount)),
                  static_cast<int32_t>(vertexCount), end - start);
}

void DrawDynamicChunkCountedGLES(GfxDevice& device, DynamicVBORenderMode mode, GLsizei vertices,
                                 GLsizei indices, const void* indexData)
{
    // The ticks enclose just the issuing of the call, so drawTime measures CPU time in the driver
    // and not the GPU's work.
    const int64_t start = GetStatsTicks();
    const int32_t primitives = DrawDynamicChunkGLES(mode, vertices, indices, indexData);
    const int64_t end = GetStatsTicks();
    CountDrawGLES(device.GetFrameStats(), primitives, vertices, end - start);
}
