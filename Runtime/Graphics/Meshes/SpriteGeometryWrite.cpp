/*
 * Casts the untyped vertices to the device kernels' type and transforms them by the identity
 * matrix, leaving positions at their values.
 */
#include "Runtime/Graphics/Meshes/SpriteGeometryWrite.h"

#include "Runtime/GfxDevice/VertexTransform.h"

bool WriteSpriteVertices(const void* vertices, uint32_t vertexCount, uint32_t channelMask, ColorRGBA32 color,
                         void* destination)
{
    return TransformSpriteVertexRange(static_cast<const SpriteVertex*>(vertices), vertexCount,
                                      Matrix4x4f::identity, channelMask, color, destination);
}
