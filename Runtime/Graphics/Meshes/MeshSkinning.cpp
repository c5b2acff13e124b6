/*
 * Skins meshes on the CPU: blends each vertex's bone matrices by weight and transforms positions,
 * normals and tangents from one vertex buffer into another. SkinMeshCPU directs the work: it
 * applies blend shapes first, then tries the packed kernels, which demand exact strides and
 * alignment, and falls back to the strided routines when those refuse. A call's inputs and outputs
 * travel in a SkinRecord, and a vertex range is a copy of the record with its pointers moved on. A
 * separate routine computes smooth normals from triangles.
 */
#include "Runtime/Graphics/Meshes/MeshSkinning.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Math/SkinningKernels.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Meshes/BlendShapeData.h"
#include "Runtime/Graphics/Meshes/ProcessorFeatures.h"

namespace
{
// The twelve used elements of a blended matrix, column-major (rows 0..2 of columns 0..3).
struct Blended
{
    // Indexed by column, then row, so the y translation is m[3][1], taken from m_Data[13]. The
    // fourth row is left out because it adds nothing to x, y or z of an affine transform.
    float m[4][3];
};

// One bone needs no weights, so its matrix is copied. The overloads share a name so that
// SkinStrided picks one by influence type.
inline Blended Blend(const Matrix4x4f* bones, const BoneInfluence1& influence)
{
    const float* b = bones[influence.boneIndex].m_Data;
    Blended out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r)
            out.m[c][r] = b[4 * c + r];
    return out;
}

// Accumulates in record order, each product rounded before it is added, as the packed
// kernels do.
template <int N, typename Influence>
inline Blended BlendWeighted(const Matrix4x4f* bones, const Influence& influence)
{
    Blended out;
    for (int c = 0; c < 4; ++c)
    {
        for (int r = 0; r < 3; ++r)
        {
            // Starts from the first product, not from 0. Float addition is not associative, so
            // regrouping these sums would change the last bits of the result.
            float sum = influence.weight[0] * bones[influence.boneIndex[0]].m_Data[4 * c + r];
            for (int k = 1; k < N; ++k)
                sum = sum + influence.weight[k] * bones[influence.boneIndex[k]].m_Data[4 * c + r];
            out.m[c][r] = sum;
        }
    }
    return out;
}

inline Blended Blend(const Matrix4x4f* bones, const BoneInfluence2& influence)
{
    return BlendWeighted<2>(bones, influence);
}

// The weights are used as given: a sum other than 1 scales the blended matrix, translation
// included.
inline Blended Blend(const Matrix4x4f* bones, const BoneInfluence4& influence)
{
    return BlendWeighted<4>(bones, influence);
}

// (v0·M0 + v1·M1) + v2·M2, plus M3 for a point.
template <bool Point> inline void TransformByBlend(const Blended& m, const float* v, float* out)
{
    // The input is copied out before anything is written, so source and destination may be the
    // same vertex.
    float in[3];
    std::memcpy(in, v, sizeof(in));
    float result[3];
    for (int r = 0; r < 3; ++r)
    {
        // Directions leave out the translation column, since moving a bone must not tilt a normal.
        // The result isn't normalised: a bone that scales by 2 doubles its length.
        result[r] = (in[0] * m.m[0][r] + in[1] * m.m[1][r]) + in[2] * m.m[2][r];
        if constexpr (Point)
            result[r] = result[r] + m.m[3][r];
    }
    std::memcpy(out, result, sizeof(result));
}

// The flags remove unused channels at compile time. The normal and tangent offsets apply to both
// buffers even where the strides differ, and output bytes outside the skinned channels are not
// written.
template <bool Normal, bool Tangent, typename Influence> void SkinStrided(const SkinRecord& record)
{
    const uint8_t* source = static_cast<const uint8_t*>(record.inVertices);
    uint8_t* destination = static_cast<uint8_t*>(record.outVertices);
    const Influence* influences = static_cast<const Influence*>(record.influences);
    for (int32_t i = 0; i < record.vertexCount; ++i)
    {
        const uint8_t* in = source + static_cast<size_t>(i) * record.inStride;
        uint8_t* out = destination + static_cast<size_t>(i) * record.outStride;
        // A prefetch is only a hint and doesn't fault, so running past the last vertex needs no
        // test.
        __builtin_prefetch(in + 256);
        const Blended m = Blend(record.bones, influences[i]);
        TransformByBlend<true>(m, reinterpret_cast<const float*>(in), reinterpret_cast<float*>(out));
        if constexpr (Normal)
            TransformByBlend<false>(m, reinterpret_cast<const float*>(in + record.normalOffset),
                                    reinterpret_cast<float*>(out + record.normalOffset));
        if constexpr (Tangent)
        {
            TransformByBlend<false>(m, reinterpret_cast<const float*>(in + record.tangentOffset),
                                    reinterpret_cast<float*>(out + record.tangentOffset));
            // The transform writes three floats; the tangent's fourth, 12 bytes in, is carried
            // over unchanged.
            std::memcpy(out + record.tangentOffset + 3 * sizeof(float),
                        in + record.tangentOffset + 3 * sizeof(float), sizeof(float));
        }
    }
}

// Skin4BonesPosNormalTangent with two matrix columns to a 256-bit vector and the normal and
// the tangent side by side: lane for lane the same products and sums in the same order (AVX
// has no fused multiply-add), so the results are equal bit for bit, with half the blend work.
__attribute__((target("avx"))) void Skin4BonesPosNormalTangentAVX(const Matrix4x4f* bones,
                                                                  const float* source, const float* sourceEnd,
                                                                  const BoneInfluence4* influences,
                                                                  float* destination)
{
    // A vertex is 10 floats, or 40 bytes: three of position, three of normal, four of tangent.
    for (; source < sourceEnd; source += 10, destination += 10, ++influences)
    {
        // The address is formed as an integer because pointer arithmetic past the end of the array
        // would be undefined.
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(source) + 256), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(influences) + 256),
                     _MM_HINT_T0);
        // Columns 0 and 1 in m01, 2 and 3 in m23: w0·B[i0] + w1·B[i1] + w2·B[i2] + w3·B[i3].
        __m256 m01 = _mm256_setzero_ps();
        __m256 m23 = _mm256_setzero_ps();
        for (int k = 0; k < 4; ++k)
        {
            const float* bone = bones[influences->boneIndex[k]].m_Data;
            const __m256 w = _mm256_broadcast_ss(&influences->weight[k]);
            // Unaligned loads, as the caller checks the matrices only for 16-byte alignment.
            // Floats 0-7 are columns 0 and 1, floats 8-15 columns 2 and 3.
            const __m256 t01 = _mm256_mul_ps(_mm256_loadu_ps(bone), w);
            const __m256 t23 = _mm256_mul_ps(_mm256_loadu_ps(bone + 8), w);
            // The first product replaces the zero instead of being added to it, which matches the
            // scalar blend even for a negative zero.
            m01 = k == 0 ? t01 : _mm256_add_ps(m01, t01);
            m23 = k == 0 ? t23 : _mm256_add_ps(m23, t23);
        }
        const __m128 c0 = _mm256_castps256_ps128(m01);
        const __m128 c1 = _mm256_extractf128_ps(m01, 1);
        const __m128 c2 = _mm256_castps256_ps128(m23);
        const __m128 c3 = _mm256_extractf128_ps(m23, 1);
        const __m128 xy = _mm_add_ps(_mm_mul_ps(_mm_broadcast_ss(source), c0),
                                     _mm_mul_ps(_mm_broadcast_ss(source + 1), c1));
        // The translation column is added last, in the same grouping as TransformByBlend.
        const __m128 position = _mm_add_ps(_mm_add_ps(xy, _mm_mul_ps(_mm_broadcast_ss(source + 2), c2)), c3);

        // Lanes 0-3 the normal (source + 3), 4-7 the tangent (source + 6).
        const __m128 tangent = _mm_loadu_ps(source + 6);
        // Loading four floats for a three-float normal also picks up the tangent's x; that lane is
        // computed and later overwritten.
        const __m256 vectors =
            _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(source + 3)), tangent, 1);
        // The in-lane permutes spread x, y and z across each half, while the cross-lane ones copy
        // one matrix column into both halves: 0x00 takes the low column, 0x11 the high one. The
        // normal and tangent thus meet the same column. Column 3 is absent because these are
        // directions.
        const __m256 sum = _mm256_add_ps(
            _mm256_add_ps(
                _mm256_mul_ps(_mm256_permute_ps(vectors, 0x00), _mm256_permute2f128_ps(m01, m01, 0x00)),
                _mm256_mul_ps(_mm256_permute_ps(vectors, 0x55), _mm256_permute2f128_ps(m01, m01, 0x11))),
            _mm256_mul_ps(_mm256_permute_ps(vectors, 0xaa), _mm256_permute2f128_ps(m23, m23, 0x00)));

        // Each store's fourth lane is overwritten by the next; the last keeps the tangent's w.
        _mm_storeu_ps(destination, position);
        _mm_storeu_ps(destination + 3, _mm256_castps256_ps128(sum));
        // Mask 0x8 takes lane 3 from the source tangent. This store ends at float 9, so nothing
        // past the vertex is written.
        _mm_storeu_ps(destination + 6, _mm_blend_ps(_mm256_extractf128_ps(sum, 1), tangent, 0x8));
    }
}

using PackedKernel1 = void (*)(const Matrix4x4f*, const float*, const float*, const BoneInfluence1*, float*);
using PackedKernel2 = void (*)(const Matrix4x4f*, const float*, const float*, const BoneInfluence2*, float*);
using PackedKernel4 = void (*)(const Matrix4x4f*, const float*, const float*, const BoneInfluence4*, float*);

// Indexed by channels: positions, positions and normals, positions, normals and tangents.
constexpr PackedKernel1 kPacked1[] = {&Skin1BonePos, &Skin1BonePosNormal, &Skin1BonePosNormalTangent};
constexpr PackedKernel2 kPacked2[] = {&Skin2BonesPos, &Skin2BonesPosNormal, &Skin2BonesPosNormalTangent};
constexpr PackedKernel4 kPacked4[] = {&Skin4BonesPos, &Skin4BonesPosNormal, &Skin4BonesPosNormalTangent};
// Bytes per vertex for the same index: 3, 6 and 10 floats.
constexpr int32_t kPackedStride[] = {12, 24, 40};

// The alignment must be a power of two for the mask to work: address 0x1008 against 16 leaves 8,
// so it fails.
inline bool Aligned(const void* p, uintptr_t alignment)
{
    return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0;
}

template <typename Influence>
void RunPacked(void (*kernel)(const Matrix4x4f*, const float*, const float*, const Influence*, float*),
               const SkinRecord& record, int32_t stride)
{
    const uint8_t* source = static_cast<const uint8_t*>(record.inVertices);
    const size_t bytes = static_cast<size_t>(record.vertexCount) * static_cast<size_t>(stride);
    // Capped at 4096 bytes, which is 64 matrices of 16 floats, so a large skeleton doesn't flood
    // the cache.
    const size_t matrixBytes =
        std::min<size_t>(static_cast<size_t>(record.boneCount) * sizeof(Matrix4x4f), 4096);
    for (size_t offset = 0; offset < matrixBytes; offset += 32)
        __builtin_prefetch(reinterpret_cast<const uint8_t*>(record.bones) + offset);
    // The AVX loop prefetches 256 bytes ahead of itself, which leaves the first vertices
    // uncovered; this fetches them.
    for (size_t offset = 0; offset < std::min<size_t>(bytes, 512); offset += 32)
        __builtin_prefetch(source + offset);
    kernel(record.bones, reinterpret_cast<const float*>(source),
           reinterpret_cast<const float*>(source + bytes), static_cast<const Influence*>(record.influences),
           static_cast<float*>(record.outVertices));
}

// Does nothing and leaves the output unwritten; it gives the generic dispatch a target for
// unsupported bone counts.
void NoSkinning(const SkinRecord&) {}

// The size of one vertex's influences; 0 for a bones-per-vertex count no routine skins.
size_t InfluenceBytes(int32_t bonesPerVertex)
{
    switch (bonesPerVertex)
    {
    case 1:
        return sizeof(BoneInfluence1);
    case 2:
        return sizeof(BoneInfluence2);
    case 4:
        return sizeof(BoneInfluence4);
    default:
        return 0;
    }
}

} // namespace

// True means the vertices are done. False means nothing was written, so the caller can hand the
// same record to the generic routines.
bool SkinVerticesVectorised(const SkinRecord& record)
{
    // The packed layouts are cumulative, so there is no kernel for tangents without normals.
    if (record.skinTangents && !record.skinNormals)
        return false;
    const int channels = record.skinNormals ? (record.skinTangents ? 2 : 1) : 0;
    const int32_t stride = kPackedStride[channels];
    // The packed kernels step by their own vertex size: on any other stride they would read
    // and write past the vertices.
    if (record.inStride != stride || record.outStride != stride)
        return false;
    // Alignment of the influences is tested per case below, because it depends on the bone count;
    // one bone has no such demand.
    if (!Aligned(record.bones, 16) || !Aligned(record.inVertices, 8) || !Aligned(record.outVertices, 8))
        return false;
    switch (record.bonesPerVertex)
    {
    case 1:
        RunPacked(kPacked1[channels], record, stride);
        return true;
    case 2:
        if (!Aligned(record.influences, 8))
            return false;
        RunPacked(kPacked2[channels], record, stride);
        return true;
    case 4:
        if (!Aligned(record.influences, 16))
            return false;
        // The AVX kernel covers only the full layout and is chosen at run time, since the
        // processor may lack the instructions.
        RunPacked(channels == 2 && ProcessorHasAVX() ? &Skin4BonesPosNormalTangentAVX : kPacked4[channels],
                  record, stride);
        return true;
    default:
        return false;
    }
}

// This and the eight routines after it each fix one template instance, giving the generic table
// plain function addresses.
void SkinVertices1BoneP(const SkinRecord& record)
{
    SkinStrided<false, false, BoneInfluence1>(record);
}
void SkinVertices2BoneP(const SkinRecord& record)
{
    SkinStrided<false, false, BoneInfluence2>(record);
}
void SkinVertices4BoneP(const SkinRecord& record)
{
    SkinStrided<false, false, BoneInfluence4>(record);
}
void SkinVertices1BonePN(const SkinRecord& record)
{
    SkinStrided<true, false, BoneInfluence1>(record);
}
void SkinVertices2BonePN(const SkinRecord& record)
{
    SkinStrided<true, false, BoneInfluence2>(record);
}
void SkinVertices4BonePN(const SkinRecord& record)
{
    SkinStrided<true, false, BoneInfluence4>(record);
}
void SkinVertices1BonePNT(const SkinRecord& record)
{
    SkinStrided<true, true, BoneInfluence1>(record);
}
void SkinVertices2BonePNT(const SkinRecord& record)
{
    SkinStrided<true, true, BoneInfluence2>(record);
}
void SkinVertices4BonePNT(const SkinRecord& record)
{
    SkinStrided<true, true, BoneInfluence4>(record);
}

// Takes strides and alignments the packed kernels refuse, at the cost of scalar work per vertex.
void SkinVerticesGeneric(const SkinRecord& record)
{
    // Rows: 1, 2, 4 bones; columns: positions, positions and normals, all three.
    using Routine = void (*)(const SkinRecord&);
    static constexpr Routine kRoutines[3][3] = {
        {&SkinVertices1BoneP, &SkinVertices1BonePN, &SkinVertices1BonePNT},
        {&SkinVertices2BoneP, &SkinVertices2BonePN, &SkinVertices2BonePNT},
        {&SkinVertices4BoneP, &SkinVertices4BonePN, &SkinVertices4BonePNT}};
    const int channels = record.skinNormals ? (record.skinTangents ? 2 : 1) : 0;
    // Two bones with normals but no tangents give row 1, column 1: SkinVertices2BonePN. Three
    // bones give -1 and so no skinning.
    const int row = record.bonesPerVertex == 1   ? 0
                    : record.bonesPerVertex == 2 ? 1
                    : record.bonesPerVertex == 4 ? 2
                                                 : -1;
    (row >= 0 ? kRoutines[row][channels] : &NoSkinning)(record);
}

// Four cases: bones alone skin straight to the output, neither bones nor shapes is a plain copy,
// shapes alone blend into the output, and both together blend into a scratch buffer that is then
// skinned.
void SkinMeshCPU(const SkinRecord& record)
{
    // Negative values are clamped first, as they would turn into huge sizes in the cast.
    const size_t bytes = static_cast<size_t>(std::max(record.vertexCount, 0)) *
                         static_cast<size_t>(std::max(record.inStride, 0));
    // The smaller of the two counts keeps both arrays in range: five weights against three
    // channels use three. Missing data or weights give 0, which skips blending.
    const uint32_t weightCount =
        record.blendShapeData != nullptr && record.blendShapeWeights != nullptr && record.blendShapeCount > 0
            ? std::min<uint32_t>(static_cast<uint32_t>(record.blendShapeCount),
                                 static_cast<uint32_t>(record.blendShapeData->channels.size()))
            : 0;
    if (weightCount == 0)
    {
        if (record.boneCount > 0)
        {
            if (!SkinVerticesVectorised(record))
                SkinVerticesGeneric(record);
        }
        else
        {
            // Copies whole vertices by the input's stride, so the output must have the same
            // layout.
            std::memcpy(record.outVertices, record.inVertices, bytes);
        }
        return;
    }

    BlendShapeApplyInfo apply;
    apply.source = static_cast<const uint8_t*>(record.inVertices);
    apply.stride = static_cast<uint32_t>(record.inStride);
    apply.vertexCount = static_cast<uint32_t>(record.vertexCount);
    apply.normalOffset = static_cast<uint32_t>(record.normalOffset);
    apply.tangentOffset = static_cast<uint32_t>(record.tangentOffset);
    apply.hasNormals = record.skinNormals;
    apply.hasTangents = record.skinTangents;
    apply.weights = record.blendShapeWeights;
    apply.weightCount = weightCount;
    apply.data = record.blendShapeData;
    if (record.boneCount <= 0)
    {
        ApplyBlendShapes(apply, static_cast<uint8_t*>(record.outVertices));
        return;
    }
    // The scratch buffer keeps the input's stride and offsets, so the record's other fields still
    // describe it, and 16-byte alignment satisfies the packed kernels' demand on vertices.
    uint8_t* blended = static_cast<uint8_t*>(VEXEL_MALLOC_ALIGNED(kMemSkinning, bytes, 16));
    if (blended == nullptr)
        return;
    ApplyBlendShapes(apply, blended);
    // Only the copy's input pointer changes; the caller's record keeps its own. The scratch buffer
    // must live until skinning returns.
    SkinRecord skinned = record;
    skinned.inVertices = blended;
    if (!SkinVerticesVectorised(skinned))
        SkinVerticesGeneric(skinned);
    VEXEL_FREE(kMemSkinning, blended);
}

void SkinMeshJob(SkinRecord& record)
{
    SkinMeshCPU(record);
}

// Moves the pointers to the first vertex and shares the bones: first vertex 100 at a stride of 40
// starts 4000 bytes in. The range isn't checked, so it must lie within the record's vertices.
void SkinMeshVertexRange(const SkinRecord& record, int32_t firstVertex, int32_t vertexCount)
{
    const size_t first = static_cast<size_t>(firstVertex);
    SkinRecord range = record;
    range.inVertices = static_cast<const uint8_t*>(record.inVertices) + first * record.inStride;
    range.outVertices = static_cast<uint8_t*>(record.outVertices) + first * record.outStride;
    range.influences =
        static_cast<const uint8_t*>(record.influences) + first * InfluenceBytes(record.bonesPerVertex);
    range.vertexCount = vertexCount;
    SkinMeshCPU(range);
}

void ReleaseSkinRecord(SkinRecord& record)
{
    record.FreeScratch();
}

// Sums the face normals at each vertex, then normalises. The cross product's length is twice the
// triangle's area, so larger faces count for more: legs of 1 add a vector of length 1, legs of 2
// one of length 4.
void CalculateVertexNormals(StrideIterator<Vector3f> positions, const uint32_t* indices, uint32_t vertexCount,
                            uint32_t triangleCount, StrideIterator<Vector3f> normals)
{
    for (uint32_t i = 0; i < vertexCount; ++i)
        normals[i] = Vector3f::zero;
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t* triangle = indices + 3 * static_cast<size_t>(t);
        // One bad index drops the whole triangle, before any position is read or normal written.
        if (triangle[0] >= vertexCount || triangle[1] >= vertexCount || triangle[2] >= vertexCount)
            continue;
        const Vector3f p0 = positions[triangle[0]];
        const Vector3f face = Cross(positions[triangle[1]] - p0, positions[triangle[2]] - p0);
        for (int k = 0; k < 3; ++k)
            normals[triangle[k]] = normals[triangle[k]] + face;
    }
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        const float length = std::sqrt(SqrMagnitude(normals[i]));
        // A vertex in no triangle, or whose faces cancel out, keeps a zero normal instead of
        // dividing by zero.
        if (length > 0.0f)
            normals[i] = normals[i] * (1.0f / length);
    }
}

const SkinningJobFunctions kMeshSkinningJobs{.skinMeshJob = &SkinMeshJob,
                                             .releaseSkinRecord = &ReleaseSkinRecord,
                                             .skinVertexRange = &SkinMeshVertexRange};
