#include "Runtime/GfxDevice/GLES/DrawCallsGLES.h"

#include "Runtime/GfxDevice/GfxDeviceStats.h"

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
    default:
        return 0;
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
