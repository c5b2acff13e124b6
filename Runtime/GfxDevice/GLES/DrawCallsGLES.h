#pragma once

// What the draws of both OpenGL ES devices share: the GL mode of a topology (0 triangles, 1
// strip, 2 quads drawn from already triangulated indices, 3 lines, 4 line strip, 5 points),
// what a dynamic chunk's mode means, and the counting of a draw in the device's statistics. Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxDeviceStats;

GLenum TopologyModeGLES(int32_t topology);
// Whether a dynamic chunk of the mode draws through indices of its own (strips and quads do
// not), and the topology the fixed-function key sees for it.
bool DynamicModeTakesIndicesGLES(DynamicVBORenderMode mode);
int32_t DynamicModeTopologyGLES(DynamicVBORenderMode mode);
// Draws a dynamic chunk of `vertices` and `indices` (16-bit, a pointer or an offset into the
// bound element buffer; for quads the bound quad index list) by its mode; answers the
// primitives drawn.
int32_t DrawDynamicChunkGLES(DynamicVBORenderMode mode, GLsizei vertices, GLsizei indices,
                             const void* indexData);
// One draw of `primitives` (counted as triangles too), `vertices` and `ticks` of draw time.
void CountDrawGLES(GfxDeviceStats& stats, int32_t primitives, int32_t vertices, int64_t ticks);
