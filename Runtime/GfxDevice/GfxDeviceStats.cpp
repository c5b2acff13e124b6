#include "Runtime/GfxDevice/GfxDeviceStats.h"

#include <algorithm>
#include <ctime>

#include "Runtime/GfxDevice/ImmediateMode.h"

int32_t GetPrimitiveCount(int32_t topology, int32_t indexCount)
{
    int32_t count = 0;
    switch (topology)
    {
    case kPrimitiveTriangles:
        count = indexCount / 3;
        break;
    case kPrimitiveTriangleStrip:
        count = indexCount - 2;
        break;
    case kPrimitiveQuads:
        count = indexCount / 4 * 2;
        break;
    case kPrimitiveLines:
        count = indexCount / 2;
        break;
    case kPrimitiveLineStrip:
        count = indexCount - 1;
        break;
    case kPrimitivePoints:
        count = indexCount;
        break;
    default:
        break;
    }
    return std::max(count, 0);
}

int64_t GetStatsTicks()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

GfxDeviceStats::GfxDeviceStats()
{
    SetScreenParameters(64, 64, 4, 4, 4, 0);
}

void GfxDeviceStats::SetScreenParameters(int32_t width, int32_t height, int32_t backBufferBytes,
                                         int32_t frontBufferBytes, int32_t depthBytes,
                                         int32_t antiAliasingLevel)
{
    screenWidth = width;
    screenHeight = height;
    if (backBufferBytes >= 0)
        backBufferBytesPerPixel = backBufferBytes;
    if (frontBufferBytes >= 0)
        frontBufferBytesPerPixel = frontBufferBytes;
    if (depthBytes >= 0)
        depthBytesPerPixel = depthBytes;
    if (antiAliasingLevel >= 0)
        antiAliasing = antiAliasingLevel;
    screenBytes = int64_t(width) * height *
                  (frontBufferBytesPerPixel +
                   std::max(antiAliasing, 1) * (backBufferBytesPerPixel + depthBytesPerPixel));
}

void GfxDeviceStats::AddBatch(int32_t topology, int32_t indexCount, int32_t vertexCount, int32_t drawCount,
                              int64_t ticks)
{
    frame.batches += 1;
    frame.batchedDrawCalls += drawCount;
    frame.batchingTime += ticks;
    frame.batchedTriangles += GetPrimitiveCount(topology, indexCount);
    frame.batchedVertices += vertexCount;
}
