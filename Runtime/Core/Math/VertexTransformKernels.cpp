/*
 * Transforms vertex streams with SSE and writes them out tightly packed. Two templates hold the
 * loops, one for general strided vertices and one for sprites, and their parameters settle at
 * compile time which channels a loop writes. Callers reach the instances through the two tables at
 * the end, whose entry order must match the index rules in the header. Each loop loads the matrix
 * columns once and then moves its source and output pointers forward together.
 */
#include "Runtime/Core/Math/VertexTransformKernels.h"

#include <cstring>

#include "Runtime/Core/Math/Internal/SseMatrix.h"

namespace
{
using sse::Columns;

const float* FloatsAt(const void* p, size_t byteOffset = 0)
{
    return reinterpret_cast<const float*>(static_cast<const char*>(p) + byteOffset);
}

// Writes x, y, z at destination. When the caller writes the next four bytes afterwards
// anyway, one 16-byte store does (its fourth lane is overwritten then); else exactly 12 bytes.
template <bool NextFollows> inline void StoreXYZ(char* destination, __m128 v)
{
    if constexpr (NextFollows)
        _mm_storeu_ps(reinterpret_cast<float*>(destination), v);
    else
        sse::Store3(reinterpret_cast<float*>(destination), v);
}

// Each if constexpr drops an absent channel from the instance. copySource is not read when
// CopyBytes is 0, nor tangentSource when Tangent is false. The largest instance, <true, true, 20>,
// writes 12 + 12 + 20 + 16 = 60 bytes per vertex.
template <bool Normal, bool Tangent, int CopyBytes>
void TransformVertices(const void* sourcePositions, const void* sourceEnd, const void* copySource,
                       const Matrix4x4f& matrix, void* destination, size_t sourceStride,
                       const void* tangentSource)
{
    const Columns c = sse::LoadColumns(matrix);
    const char* position = static_cast<const char*>(sourcePositions);
    const char* copy = static_cast<const char*>(copySource);
    const char* tangent = static_cast<const char*>(tangentSource);
    char* out = static_cast<char*>(destination);
    // An empty range writes nothing. The stride must not be 0 for a non-empty range, or position
    // would never reach sourceEnd.
    for (; position < sourceEnd; position += sourceStride)
    {
        sse::PrefetchAhead(position, 512);
        const float* p = FloatsAt(position);
        // Float addition is not associative, so regrouping these sums could change the last bits
        // of the result.
        __m128 r = _mm_add_ps(c.c3, _mm_mul_ps(_mm_set1_ps(p[0]), c.c0));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(p[1]), c.c1));
        r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(p[2]), c.c2));
        // The wide store spills 4 bytes into the next channel, so it must come before that channel
        // is written. With neither normal nor copied block it would run past the last vertex's
        // output, hence the exact store.
        StoreXYZ<Normal || CopyBytes >= 4>(out, r);
        out += 12;
        if constexpr (Normal)
        {
            // The normal starts three floats after the position. Its own spill is covered only by
            // a copied block, so that alone decides the store.
            StoreXYZ<CopyBytes >= 4>(out, sse::MultiplyDirection(c, p + 3));
            out += 12;
        }
        if constexpr (CopyBytes > 0)
        {
            std::memcpy(out, copy, CopyBytes);
            out += CopyBytes;
            copy += sourceStride;
        }
        if constexpr (Tangent)
        {
            const float* t = FloatsAt(tangent);
            sse::Store3(reinterpret_cast<float*>(out), sse::MultiplyDirection(c, t));
            // Only the tangent's direction is transformed; its sign in w is carried over
            // unchanged.
            std::memcpy(out + 12, t + 3, sizeof(float));
            out += 16;
            tangent += sourceStride;
        }
    }
}

// Three floats of position and two of UV.
constexpr size_t kSpriteSourceStride = 20;

template <SpriteVertexFormat Format>
void TransformSpriteVertices(const void* source, const void* sourceEnd, const Matrix4x4f& matrix,
                             void* destination, uint32_t color)
{
    const Columns c = sse::LoadColumns(matrix);
    // XOR with -0.0 flips just the sign bit of each lane, which negates the z column. One normal
    // serves all vertices, since it depends on the matrix alone.
    const __m128 normal = _mm_xor_ps(c.c2, _mm_set1_ps(-0.0f));
    // Tangent: the direction of the x axis, handedness -1.
    alignas(16) float tangent[4];
    // The aligned store needs the array's 16-byte alignment. It also writes the column's fourth
    // lane, so the handedness must be set afterwards.
    _mm_store_ps(tangent, c.c0);
    tangent[3] = -1.0f;

    const char* vertex = static_cast<const char*>(source);
    char* out = static_cast<char*>(destination);
    for (; vertex < sourceEnd; vertex += kSpriteSourceStride)
    {
        const float* p = FloatsAt(vertex);
        const __m128 xPart = _mm_add_ps(c.c3, _mm_mul_ps(_mm_set1_ps(p[0]), c.c0));
        // The sum is grouped in two halves here, unlike in TransformVertices, so the two kernels
        // may round the same position differently.
        const __m128 yzPart =
            _mm_add_ps(_mm_mul_ps(_mm_set1_ps(p[1]), c.c1), _mm_mul_ps(_mm_set1_ps(p[2]), c.c2));
        sse::Store3(reinterpret_cast<float*>(out), _mm_add_ps(xPart, yzPart));
        out += 12;
        if constexpr (Format != kSpritePosColorUV)
        {
            sse::Store3(reinterpret_cast<float*>(out), normal);
            out += 12;
        }
        std::memcpy(out, &color, 4);
        // The UV follows the position in the source but the colour in the output.
        std::memcpy(out + 4, p + 3, 8);
        out += 12;
        if constexpr (Format == kSpritePosNormalColorUVTangent)
        {
            std::memcpy(out, tangent, 16);
            out += 16;
        }
    }
}

} // namespace

// Each group takes two rows of three pairs, with the copy size rising by 4 bytes per entry. Group
// 1 with k = 2 is entry 1 × 6 + 2 = 8, which is <true, false, 8>.
const TransformVerticesFunc
    TransformVerticesTable[kTransformVerticesGroupCount * kTransformVerticesCopyVariants] = {
        &TransformVertices<false, false, 0>,  &TransformVertices<false, false, 4>,
        &TransformVertices<false, false, 8>,  &TransformVertices<false, false, 12>,
        &TransformVertices<false, false, 16>, &TransformVertices<false, false, 20>,
        &TransformVertices<true, false, 0>,   &TransformVertices<true, false, 4>,
        &TransformVertices<true, false, 8>,   &TransformVertices<true, false, 12>,
        &TransformVertices<true, false, 16>,  &TransformVertices<true, false, 20>,
        &TransformVertices<true, true, 0>,    &TransformVertices<true, true, 4>,
        &TransformVertices<true, true, 8>,    &TransformVertices<true, true, 12>,
        &TransformVertices<true, true, 16>,   &TransformVertices<true, true, 20>,
};

// The order must follow the values of SpriteVertexFormat, because the enum is the index.
const TransformSpriteVerticesFunc TransformSpriteVertexRoutines[kSpriteVertexFormatCount] = {
    &TransformSpriteVertices<kSpritePosColorUV>,
    &TransformSpriteVertices<kSpritePosNormalColorUV>,
    &TransformSpriteVertices<kSpritePosNormalColorUVTangent>,
};
