#pragma once

// The immediate-mode record of the OpenGL ES 2.0 device: the batch both devices collect
// (GLES/ImmediateBatchGLES.h) and the quad index list (2,048 quads: six indices v+1, v+2, v,
// v+2, v+3, v for the quad whose first vertex is v) with the element buffer it is uploaded
// to on the first quad draw. Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/ImmediateBatchGLES.h"

struct ImmediateModeGLES20 : ImmediateBatchGLES
{
    static constexpr int32_t kQuadCount = 2048;
    // The element buffer holds the first 1,024 quads.
    static constexpr int32_t kUploadedQuadIndices = 6144;

    ImmediateModeGLES20();

    dynamic_array<uint16_t> quadIndices{kMemGfxDevice};
    GLuint quadIndexBuffer = 0;
};
