/*
 * Turns strided vertex channels into packed, transformed vertices. The entry point looks at which
 * channels are present and how they lie, then either picks one vectorised kernel from a table or
 * hands everything to a per-vertex loop. The caller provides an output large enough for all the
 * vertices, as neither path is given its size.
 */
#include "Runtime/Graphics/Meshes/VertexTransform.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/VertexTransformKernels.h"

namespace
{
// The memcpy lets a value land at any byte address, and the pointer, taken by reference, moves on
// for the next channel.
template <class T> void Append(uint8_t*& out, const T& value)
{
    std::memcpy(out, &value, sizeof(T));
    out += sizeof(T);
}
} // namespace

void TransformVertexChannels(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                             StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv,
                             StrideIterator<Vector2f> uv2, StrideIterator<Vector4f> tangent, void* output,
                             const Matrix4x4f& matrix, uint32_t vertexCount, bool multiStream)
{
    const bool hasNormal = !normal.IsNull();
    const bool hasTangent = !tangent.IsNull();
    // Colour and uv2 without uv would count 3 words, the same as colour and uv, but a kernel gets
    // one block pointer and cannot skip a hole.
    const bool gapInCopyBlock = !color.IsNull() && !uv2.IsNull() && uv.IsNull();
    if (multiStream || (hasTangent && !hasNormal) || gapInCopyBlock)
    {
        TransformVertexChannelsGeneric(position, normal, color, uv, uv2, tangent, output, matrix,
                                       vertexCount);
        return;
    }
    // Colour is 1 word and each texture coordinate 2, so the count runs from 0 to 5: colour with
    // both gives 1 + 2 x 2 = 5.
    const int copyWords = (color.IsNull() ? 0 : 1) + 2 * ((uv.IsNull() ? 0 : 1) + (uv2.IsNull() ? 0 : 1));
    const void* copySource = !color.IsNull() ? static_cast<const void*>(color.pointer)
                             : !uv.IsNull()  ? static_cast<const void*>(uv.pointer)
                                             : static_cast<const void*>(uv2.pointer);
    const int group = hasTangent ? 2 : hasNormal ? 1 : 0;
    // Normals with colour and uv select entry 3 of group 1.
    const TransformVerticesFunc kernel =
        TransformVerticesTable[group * kTransformVerticesCopyVariants + copyWords];
    kernel(position.pointer, position.pointer + size_t(position.stride) * vertexCount, copySource, matrix,
           output, position.stride, tangent.pointer);
}

void TransformVertexChannelsGeneric(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
                                    StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv,
                                    StrideIterator<Vector2f> uv2, StrideIterator<Vector4f> tangent,
                                    void* output, const Matrix4x4f& matrix, uint32_t vertexCount)
{
    // A uniform scale of 2 gives 0.5, which undoes the matrix's scale in directions. A near-zero
    // axis uses 1 to avoid dividing by zero.
    const float axisLength = Magnitude(matrix.GetAxisX());
    const float scale = axisLength > 0.000001f ? 1.0f / axisLength : 1.0f;
    uint8_t* out = static_cast<uint8_t*>(output);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        Append(out, matrix.MultiplyPoint3(position[v]));
        if (!normal.IsNull())
            Append(out, matrix.MultiplyVector3(normal[v]) * scale);
        if (!color.IsNull())
            Append(out, color[v]);
        if (!uv.IsNull())
            Append(out, uv[v]);
        if (!uv2.IsNull())
            Append(out, uv2[v]);
        if (!tangent.IsNull())
        {
            // Only xyz is a direction; w passes through unchanged.
            const Vector4f t = tangent[v];
            const Vector3f xyz = matrix.MultiplyVector3(Vector3f(t.x, t.y, t.z)) * scale;
            Append(out, Vector4f(xyz.x, xyz.y, xyz.z, t.w));
        }
    }
}
