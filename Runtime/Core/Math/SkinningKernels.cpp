/*
 * Skins a packed vertex stream: nine entry points forward to one loop template, specialised at
 * compile time by stream layout and influence type. For each vertex, overload resolution on the
 * influence type picks the Blend that builds the matrix, and the loop then transforms the position
 * and, where present, the normal and tangent. Source, destination and influences advance in
 * lockstep, one influence record per vertex. No state outlives a call.
 */
#include "Runtime/Core/Math/SkinningKernels.h"

#include <cstring>

#include "Runtime/Core/Math/Internal/SseMatrix.h"

// Per vertex: the blended matrix M is bones[i0] for one bone, else the weighted sum
// w0·B[i0] + w1·B[i1] (+ w2·B[i2] + w3·B[i3]) accumulated in record order, element by element.
// position' = ((x·M0 + y·M1) + z·M2) + M3; normal' = (nx·M0 + ny·M1) + nz·M2;
// tangent' = ((tx·M0 + ty·M1) + tz·M2, tw).

namespace
{
using sse::Columns;

// Scales every column by the weight splatted in w.
inline Columns Weighted(const Matrix4x4f& bone, __m128 w)
{
    const Columns b = sse::LoadColumns(bone);
    // The translation column is weighted as well, so offsets blend in the same proportion as the
    // axes: x offsets of 4 and 8 with weights 0.25 and 0.75 give 1 + 6 = 7.
    return {_mm_mul_ps(b.c0, w), _mm_mul_ps(b.c1, w), _mm_mul_ps(b.c2, w), _mm_mul_ps(b.c3, w)};
}

// Float addition is not associative, so callers add the terms in record order; another order could
// change the last bits of the result.
inline Columns Accumulate(const Columns& sum, const Columns& term)
{
    return {_mm_add_ps(sum.c0, term.c0), _mm_add_ps(sum.c1, term.c1), _mm_add_ps(sum.c2, term.c2),
            _mm_add_ps(sum.c3, term.c3)};
}

// A single influence carries no weight, so the bone matrix is used as it is, the same as a weight
// of 1.
inline Columns Blend(const Matrix4x4f* bones, const BoneInfluence1& influence)
{
    return sse::LoadColumns(bones[influence.boneIndex]);
}

inline Columns Blend(const Matrix4x4f* bones, const BoneInfluence2& influence)
{
    // Both bones are loaded even when a weight is 0, so an idle slot still needs a valid bone
    // index.
    const Columns m = Weighted(bones[influence.boneIndex[0]], _mm_set1_ps(influence.weight[0]));
    return Accumulate(m, Weighted(bones[influence.boneIndex[1]], _mm_set1_ps(influence.weight[1])));
}

inline Columns Blend(const Matrix4x4f* bones, const BoneInfluence4& influence)
{
    // One load fetches the four weights, and each is then spread over a whole register to scale
    // its bone's columns. As with two bones, all four indices are dereferenced whatever their
    // weights.
    const __m128 weights = _mm_loadu_ps(influence.weight);
    Columns m = Weighted(bones[influence.boneIndex[0]], sse::Splat<0>(weights));
    m = Accumulate(m, Weighted(bones[influence.boneIndex[1]], sse::Splat<1>(weights)));
    m = Accumulate(m, Weighted(bones[influence.boneIndex[2]], sse::Splat<2>(weights)));
    return Accumulate(m, Weighted(bones[influence.boneIndex[3]], sse::Splat<3>(weights)));
}

// Floats per vertex: 3 for position, 6 with a normal, 10 with normal and tangent. The loop reads
// the tangent at offset 6, so Tangent is only meaningful together with Normal.
template <bool Normal, bool Tangent> constexpr int kStreamFloats = 3 + (Normal ? 3 : 0) + (Tangent ? 4 : 0);

template <bool Normal, bool Tangent, typename Influence>
void SkinVertices(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                  const Influence* influences, float* destination)
{
    constexpr int stride = kStreamFloats<Normal, Tangent>;
    // An empty stream, with source equal to sourceEnd, writes nothing and reads no influence.
    for (; source < sourceEnd; source += stride, destination += stride, ++influences)
    {
        sse::PrefetchAhead(source, 256);
        sse::PrefetchAhead(influences, 256);
        const Columns m = Blend(bones, *influences);
        // Only the position adds the translation column c3; normals and tangents are directions
        // and must not move with the bone.
        sse::Store3(destination, _mm_add_ps(sse::MultiplyDirection(m, source), m.c3));
        // Decided at compile time, so a layout without normals or tangents pays no branch per
        // vertex.
        if constexpr (Normal)
            sse::Store3(destination + 3, sse::MultiplyDirection(m, source + 3));
        if constexpr (Tangent)
        {
            sse::Store3(destination + 6, sse::MultiplyDirection(m, source + 6));
            // Copies the bits of w untouched, because blending or scaling it would corrupt the
            // handedness sign.
            std::memcpy(destination + 9, source + 9, sizeof(float));
        }
    }
}
} // namespace

void Skin1BonePos(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                  const BoneInfluence1* influences, float* destination)
{
    SkinVertices<false, false>(bones, source, sourceEnd, influences, destination);
}

void Skin1BonePosNormal(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                        const BoneInfluence1* influences, float* destination)
{
    SkinVertices<true, false>(bones, source, sourceEnd, influences, destination);
}

void Skin1BonePosNormalTangent(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                               const BoneInfluence1* influences, float* destination)
{
    SkinVertices<true, true>(bones, source, sourceEnd, influences, destination);
}

// BoneInfluence2 selects the two-term Blend; the loop and the stream layouts are those of the
// one-bone kernels.
void Skin2BonesPos(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                   const BoneInfluence2* influences, float* destination)
{
    SkinVertices<false, false>(bones, source, sourceEnd, influences, destination);
}

void Skin2BonesPosNormal(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                         const BoneInfluence2* influences, float* destination)
{
    SkinVertices<true, false>(bones, source, sourceEnd, influences, destination);
}

void Skin2BonesPosNormalTangent(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                                const BoneInfluence2* influences, float* destination)
{
    SkinVertices<true, true>(bones, source, sourceEnd, influences, destination);
}

void Skin4BonesPos(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                   const BoneInfluence4* influences, float* destination)
{
    SkinVertices<false, false>(bones, source, sourceEnd, influences, destination);
}

void Skin4BonesPosNormal(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                         const BoneInfluence4* influences, float* destination)
{
    SkinVertices<true, false>(bones, source, sourceEnd, influences, destination);
}

// The costliest combination: four matrices blended and ten floats written for each vertex.
void Skin4BonesPosNormalTangent(const Matrix4x4f* bones, const float* source, const float* sourceEnd,
                                const BoneInfluence4* influences, float* destination)
{
    SkinVertices<true, true>(bones, source, sourceEnd, influences, destination);
}
