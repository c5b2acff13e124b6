#pragma once

// The quad indices of the OpenGL ES 2.0 device's immediate mode (the batch itself is the
// shared one, GLES/ImmediateBatchGLES.h): the quad index list (2,048 quads: six indices v+1,
// v+2, v, v+2, v+3, v for the quad whose first vertex is v) with the element buffer it is
// uploaded to on the first quad draw. Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

struct ImmediateModeGLES20
{
    static constexpr int32_t kQuadCount = 2048;
    // The element buffer holds the first 1,024 quads.
    static constexpr int32_t kUploadedQuadIndices = 6144;

    ImmediateModeGLES20();

    dynamic_array<uint16_t> quadIndices{kMemGfxDevice};
    GLuint quadIndexBuffer = 0;
};
