#pragma once

// Vertex input of the OpenGL ES 2.0 device: which attribute arrays are enabled (one
// process-wide word, bit t for channel-map target t: attribute 0 is target 1, 1 target 2, 2
// target 3, 3-10 targets 5-12), pointing them at a draw's channels, and the indexed draw of
// a vertex buffer with its statistics. Main thread, with the context current.

#include <GLES2/gl2.h>

#include <cstdint>

#include "Runtime/GfxDevice/VertexStreams.h"

class BufferedVBO;
class GfxDeviceStats;
class VertexChannelMap;

// Per vertex channel, what SetupVertexAttributesGLES20 points an attribute at: the address
// (client memory) or buffer offset, the stride, component count and GL type.
struct VertexChannelPointersGLES20
{
    const void* pointers[kVertexChannelCount] = {};
    uint32_t strides[kVertexChannelCount] = {};
    GLint components[kVertexChannelCount] = {};
    GLenum types[kVertexChannelCount] = {};
};

// Enables the attributes the map feeds, minus every target whose source channel is in
// `missingChannels` (bit c for channel c), points them at their channels, disables the ones
// no longer fed; then, for the fixed-function coordinate generation, points the units that
// need positions or normals at those channels.
void SetupVertexAttributesGLES20(const VertexChannelMap& channels, const VertexChannelPointersGLES20& input,
                                 uint32_t missingChannels);
// Disables attributes 0, 2, 1 and the texture-coordinate ones the capabilities allow.
void DisableAllVertexAttributesGLES20();
// The enabled-attribute word.
uint32_t GetEnabledVertexAttributesGLES20();

// The GL type and component count of a channel's format (0 float, 1 half float, 2 unsigned
// bytes as four components, 3 signed bytes); false for an unknown format.
bool VertexChannelFormatGLES20(uint8_t format, uint8_t dimension, GLenum* type, GLint* components);

// Draws indexCount 16-bit indices (a pointer, or an offset into indexBuffer) of `vbo`'s
// channels (from vertexBuffer, or client memory when it is 0), counting the draw in the
// current device's statistics.
void DrawIndexedGLES20(const BufferedVBO& vbo, GLuint vertexBuffer, GLuint indexBuffer,
                       const VertexChannelMap& channels, const void* indices, uint32_t indexCount,
                       int32_t topology, uint32_t vertexCount);

// Draws the whole quads among `vertices` consecutive vertices through the bound quad index
// buffer (a trailing partial quad has no indices); answers the triangles drawn.
int32_t DrawWholeQuadsGLES20(GLsizei vertices);
