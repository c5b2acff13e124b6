#pragma once

// What the draws of both OpenGL ES devices share: the GL mode of a topology (0 triangles, 1
// strip, 2 quads drawn from already triangulated indices, 3 lines, 4 line strip, 5 points),
// what a dynamic chunk's mode means, what a draw tells the fixed-function key, the timed
// draw calls of the vertex buffers and the counting of a draw in the device's statistics.
// Main thread.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxDevice;
class GfxDeviceStats;
class VertexChannelMap;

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

// Whether the draw's colour input is fed from the vertex colour channel.
bool ChannelsFeedVertexColorsGLES(const VertexChannelMap& channels);
// The draw's topology and whether it has vertex colours, into the fixed-function record of the
// current device (nothing without one).
void SetDrawInputsGLES(int32_t topology, bool vertexColors);
// glDrawElements of `indexCount` 16-bit indices (a pointer or an offset into the bound element
// buffer) by the topology, timed and counted on the device with `vertexCount` vertices.
void DrawElementsCountedGLES(GfxDevice& device, int32_t topology, uint32_t indexCount, const void* indices,
                             uint32_t vertexCount);
// DrawDynamicChunkGLES, timed and counted on the device.
void DrawDynamicChunkCountedGLES(GfxDevice& device, DynamicVBORenderMode mode, GLsizei vertices,
                                 GLsizei indices, const void* indexData);
