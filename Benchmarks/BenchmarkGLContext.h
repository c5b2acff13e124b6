#pragma once

// What the OpenGL ES 2.0 benchmarks share: a test context of a given size with the driver's
// GL table in use, the manual time of one iteration, and the state of blended flat drawing.

#include <chrono>
#include <string>

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

inline double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// False, with the benchmark skipped, when no context of that size can be made.
inline bool CreateBenchmarkContext(benchmark::State& state, GLTestContext& context, int width, int height)
{
    std::string error;
    if (context.Create(2, width, height, error))
    {
        // Raw GL peers call GL through the table in use, which no device may have made
        // current yet (benchmarks can run alone or in any order): the capabilities' fill
        // makes the driver's current.
        InitGraphicsCapsGLES20(GetGraphicsCaps());
        return true;
    }
    state.SkipWithError(error.c_str());
    return false;
}

// No depth writes, no culling, colour and alpha blended with the two factors.
inline void SetBlendedFlatDrawing(GfxDevice& device, int32_t sourceFactor, int32_t destinationFactor)
{
    GfxDepthStateDesc noDepth;
    noDepth.depthWrite = false;
    device.SetDepthState(device.CreateDepthState(noDepth));
    GfxRasterStateDesc noCull;
    noCull.cullMode = 0;
    device.SetRasterState(device.CreateRasterState(noCull));
    GfxBlendStateDesc blend;
    blend.srcBlend = blend.srcBlendAlpha = sourceFactor;
    blend.dstBlend = blend.dstBlendAlpha = destinationFactor;
    device.SetBlendState(device.CreateBlendState(blend), 0.0f);
}
