#include "Runtime/Graphics/Meshes/MeshCompression.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
struct LevelBits
{
    int positions;
    int uvs; // before the range adjustment
    int normals;
};

LevelBits BitsOfLevel(int level)
{
    switch (level)
    {
    case 1:
        return {20, 16, 8};
    case 2:
        return {16, 10, 8};
    case 3:
        return {10, 8, 6};
    default:
        return {0, 0, 0};
    }
}

// 16-bit indices over 65,536 vertices: even a list of every possible triangle's corners of a
// strip stays far below this.
constexpr uint32_t kMaxCompressedIndices = 1u << 26;
// Zero-bit bind poses carry no bytes to bound their count either; no skin here has more bones.
constexpr uint32_t kMaxBindPoses = 65536;

constexpr uint32_t Bit(int channel)
{
    return 1u << channel;
}

// Packs x and y of each vector (stride floats apart) and one sign per vector (z > 0), plus a
// second sign (w > 0) when withW.
void PackDirections(const float* vectors, uint32_t stride, uint32_t count, int bits, bool withW,
                    PackedFloatVector& xy, PackedIntVector& signs)
{
    dynamic_array<float> pairs(kMemTempAlloc);
    pairs.resize_uninitialized(size_t(count) * 2);
    dynamic_array<uint32_t> signBits(kMemTempAlloc);
    signBits.resize_uninitialized(size_t(count) * (withW ? 2 : 1));
    for (uint32_t v = 0; v < count; ++v)
    {
        const float* d = vectors + size_t(v) * stride;
        pairs[v * 2] = d[0];
        pairs[v * 2 + 1] = d[1];
        if (withW)
        {
            signBits[v * 2] = d[2] > 0.0f ? 1 : 0;
            signBits[v * 2 + 1] = d[3] > 0.0f ? 1 : 0;
        }
        else
            signBits[v] = d[2] > 0.0f ? 1 : 0;
    }
    PackedBitVector::PackFloats(xy, pairs.data(), 2, 8, count, bits, false);
    PackedBitVector::PackInts(signs, signBits.data(), uint32_t(signBits.size()));
}

void PackSkin(const dynamic_array<BoneInfluence>& skin, PackedIntVector& weightsOut,
              PackedIntVector& bonesOut)
{
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    for (const BoneInfluence& influence : skin)
    {
        int last = 0;
        for (int k = 0; k < 4; ++k)
        {
            if (influence.weight[k] != 0.0f)
                last = k;
        }
        uint32_t sum = 0;
        for (int k = 0;; ++k)
        {
            // Weights outside [0, 1] would wrap the 5-bit code.
            const uint32_t q = uint32_t(std::clamp(influence.weight[k], 0.0f, 1.0f) * 31.0f);
            weights.push_back(q);
            bones.push_back(uint32_t(influence.boneIndex[k]));
            sum += q;
            if (k + 1 > last || k + 1 > 2 || sum >= 31)
                break;
        }
        if (last == 3 && sum <= 30)
            bones.push_back(uint32_t(influence.boneIndex[3]));
        else if (last <= 2 && sum <= 30)
            weights.back() += 31 - sum;
    }
    PackedBitVector::PackInts(weightsOut, weights.data(), uint32_t(weights.size()));
    PackedBitVector::PackInts(bonesOut, bones.data(), uint32_t(bones.size()));
}

// Rebuilds the skin from the weight stream; vertices it does not reach keep zero records.
void UnpackSkin(const PackedIntVector& weightsIn, const PackedIntVector& bonesIn, BoneInfluence* skin,
                uint32_t vertexCount)
{
    dynamic_array<uint32_t> weights(kMemTempAlloc);
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    // A vertex takes at most four of each; more is never read.
    const uint32_t most = vertexCount * 4;
    weights.resize_initialized(std::min(weightsIn.m_NumItems, most), 0);
    bones.resize_initialized(std::min(bonesIn.m_NumItems, most), 0);
    weights.resize_uninitialized(PackedBitVector::UnpackInts(weightsIn, weights.data(), most));
    bones.resize_uninitialized(PackedBitVector::UnpackInts(bonesIn, bones.data(), most));
    const size_t boneCount = bones.size();
    auto boneAt = [&](size_t i) { return i < boneCount ? int32_t(bones[i]) : 0; };
    uint32_t v = 0;
    int slot = 0;
    uint32_t sum = 0;
    size_t cursor = 0;
    for (size_t w = 0; w < weights.size() && v < vertexCount; ++w)
    {
        BoneInfluence& influence = skin[v];
        influence.weight[slot] = float(double(weights[w]) / 31.0);
        influence.boneIndex[slot] = boneAt(cursor++);
        sum += weights[w];
        if (sum >= 31)
        {
            for (int s = slot + 1; s < 4; ++s)
            {
                influence.weight[s] = 0.0f;
                influence.boneIndex[s] = 0;
            }
        }
        else if (slot == 2)
        {
            influence.weight[3] = float(double(31 - sum) / 31.0);
            influence.boneIndex[3] = boneAt(cursor++);
        }
        else
        {
            ++slot;
            continue;
        }
        ++v;
        slot = 0;
        sum = 0;
    }
}
// Directions stored as x and y with the sign of z (and of w for tangents) apart, into the
// channel of the first vertices the stream holds; pairs and signs are scratch.
void UnpackDirections(VertexData& data, uint32_t count, const PackedFloatVector& xy,
                      const PackedIntVector& signVector, int channel, bool withW, dynamic_array<float>& pairs,
                      dynamic_array<uint32_t>& signs)
{
    if (xy.m_NumItems == 0)
        return;
    const uint32_t n = std::min(xy.m_NumItems / 2, count);
    const uint32_t perVertex = withW ? 2 : 1;
    pairs.resize_initialized(size_t(n) * 2, 0.0f);
    PackedBitVector::UnpackFloats(xy, pairs.data(), 2, 8, 0, int(n));
    signs.resize_initialized(std::min(signVector.m_NumItems, n * perVertex), 0);
    signs.resize_uninitialized(PackedBitVector::UnpackInts(signVector, signs.data(), n * perVertex));
    const StrideIterator<float> out = data.MakeStrideIterator<float>(channel);
    for (uint32_t i = 0; i < n; ++i)
    {
        const float x = pairs[i * 2];
        const float y = pairs[i * 2 + 1];
        const float s = 1.0f - x * x - y * y;
        float d[4] = {x, y, 0.0f, 1.0f};
        if (s >= 0.0f)
            d[2] = std::sqrt(s);
        else
        {
            const float l = std::sqrt(x * x + y * y);
            d[0] = x / l;
            d[1] = y / l;
        }
        const size_t signIndex = size_t(i) * perVertex;
        // A missing sign reads as 0: z negative, as for a stored 0.
        if (signIndex >= signs.size() || signs[signIndex] == 0)
            d[2] = -d[2];
        if (withW)
            d[3] = signIndex + 1 < signs.size() && signs[signIndex + 1] != 0 ? 1.0f : -1.0f;
        std::memcpy(&out[i], d, sizeof(float) * (withW ? 4 : 3));
    }
}

void DecompressIndices(const PackedIntVector& triangles, dynamic_array<uint8_t>& indexBuffer)
{
    // Zero-bit indices carry no bytes to bound their count: beyond what a mesh holds they are
    // refused rather than allocated.
    uint32_t indexCount = triangles.m_NumItems;
    if (indexCount > kMaxCompressedIndices)
    {
        ErrorString(Format("A compressed mesh of %u indices exceeds the %u a mesh may have; its indices are "
                           "dropped",
                           indexCount, kMaxCompressedIndices));
        indexCount = 0;
    }
    indexBuffer.resize_initialized(size_t(indexCount) * 2, 0);
    if (indexCount != 0)
        PackedBitVector::UnpackIndices(triangles, reinterpret_cast<uint16_t*>(indexBuffer.data()));
}
} // namespace

void CompressedMesh::Compress(CompressedMesh& compressed, const Mesh& mesh, int level)
{
    const LevelBits bits = BitsOfLevel(level);
    const uint32_t count = mesh.GetVertexCount();
    const uint32_t channels = mesh.GetAvailableChannels();
    dynamic_array<float> scratch(kMemTempAlloc);

    if ((channels & Bit(kShaderChannelVertex)) != 0)
    {
        scratch.resize_uninitialized(size_t(count) * 3);
        mesh.GetVertices(reinterpret_cast<Vector3f*>(scratch.data()));
        PackedBitVector::PackFloats(compressed.m_Vertices, scratch.data(), 3, 12, count, bits.positions,
                                    false);
    }

    const dynamic_array<uint8_t>& indexBuffer = mesh.m_IndexBuffer;
    PackedBitVector::PackIndices(compressed.m_Triangles,
                                 reinterpret_cast<const uint16_t*>(indexBuffer.data()),
                                 uint32_t(indexBuffer.size() / 2));

    const bool hasUV = (channels & Bit(kShaderChannelTexCoord0)) != 0;
    const bool hasUV2 = (channels & Bit(kShaderChannelTexCoord1)) != 0;
    if (hasUV)
    {
        const uint32_t sets = hasUV2 ? 2 : 1;
        scratch.resize_uninitialized(size_t(count) * 2 * sets);
        mesh.GetUV(0, reinterpret_cast<Vector2f*>(scratch.data()));
        if (hasUV2)
            mesh.GetUV(1, reinterpret_cast<Vector2f*>(scratch.data()) + count);
        PackedBitVector::PackFloats(compressed.m_UV, scratch.data(), 2, 8, count * sets, bits.uvs, true);
    }
    else if (hasUV2)
        ErrorString(
            "Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
            "UVs will be dropped.");

    if ((channels & Bit(kShaderChannelNormal)) != 0)
    {
        scratch.resize_uninitialized(size_t(count) * 3);
        mesh.GetNormals(reinterpret_cast<Vector3f*>(scratch.data()));
        PackDirections(scratch.data(), 3, count, bits.normals, false, compressed.m_Normals,
                       compressed.m_NormalSigns);
    }
    if ((channels & Bit(kShaderChannelTangent)) != 0)
    {
        scratch.resize_uninitialized(size_t(count) * 4);
        mesh.GetTangents(reinterpret_cast<Vector4f*>(scratch.data()));
        PackDirections(scratch.data(), 4, count, bits.normals, true, compressed.m_Tangents,
                       compressed.m_TangentSigns);
    }
    if ((channels & Bit(kShaderChannelColor)) != 0)
    {
        dynamic_array<uint32_t> colors(kMemTempAlloc);
        colors.resize_uninitialized(count);
        mesh.GetColors32(reinterpret_cast<ColorRGBA32*>(colors.data()));
        PackedBitVector::PackInts(compressed.m_Colors, colors.data(), count);
    }
    if (!mesh.m_Skin.empty())
        PackSkin(mesh.m_Skin, compressed.m_Weights, compressed.m_BoneIndices);
}

void CompressedMesh::Decompress(const CompressedMesh& compressed, Mesh& mesh)
{
    DecompressIndices(compressed.m_Triangles, mesh.m_IndexBuffer);

    // More vertices than a mesh may hold are refused whole rather than cut.
    uint32_t count = compressed.m_Vertices.m_NumItems / 3;
    if (count > VertexData::kMaxVertexCount)
    {
        ErrorString(
            Format("A compressed mesh of %u vertices exceeds the %u a mesh may have; its vertices are "
                   "dropped",
                   count, VertexData::kMaxVertexCount));
        count = 0;
    }
    const bool hasUV = compressed.m_UV.m_NumItems != 0;
    const bool hasUV2 = hasUV && compressed.m_UV.m_NumItems == uint64_t(count) * 4;
    uint32_t channels = 0;
    if (count != 0)
    {
        channels |= Bit(kShaderChannelVertex);
        channels |= compressed.m_Normals.m_NumItems != 0 ? Bit(kShaderChannelNormal) : 0;
        channels |= hasUV ? Bit(kShaderChannelTexCoord0) : 0;
        channels |= hasUV2 ? Bit(kShaderChannelTexCoord1) : 0;
        channels |= compressed.m_Tangents.m_NumItems != 0 ? Bit(kShaderChannelTangent) : 0;
        channels |= compressed.m_Colors.m_NumItems != 0 ? Bit(kShaderChannelColor) : 0;
    }
    // The skin is sized first so the vertices take the layout of a skinned mesh.
    mesh.m_Skin.clear();
    if (compressed.m_Weights.m_NumItems != 0)
        mesh.m_Skin.resize_initialized(count, BoneInfluence{});
    // The channel iterators below write 32-bit floats: a reduced layout comes later, on upload.
    mesh.ResizeVertices(count, channels, mesh.GetStreamsLayout(), kFullPrecisionChannelsLayout);
    VertexData& data = mesh.m_VertexData;
    data.ForgetPositionBounds();
    if (count == 0)
        return;
    // Streams shorter than N leave their vertices zero.
    std::memset(data.GetDataPtr(), 0, data.GetDataSize());

    auto floatsAt = [&](int channel)
    { return reinterpret_cast<float*>(&data.MakeStrideIterator<uint8_t>(channel)[0]); };
    auto strideOf = [&](int channel) { return data.MakeStrideIterator<uint8_t>(channel).stride; };

    PackedBitVector::UnpackFloats(compressed.m_Vertices, floatsAt(kShaderChannelVertex), 3,
                                  strideOf(kShaderChannelVertex), 0, int(count));
    if (hasUV)
    {
        PackedBitVector::UnpackFloats(compressed.m_UV, floatsAt(kShaderChannelTexCoord0), 2,
                                      strideOf(kShaderChannelTexCoord0), 0, int(count));
        if (hasUV2)
            PackedBitVector::UnpackFloats(compressed.m_UV, floatsAt(kShaderChannelTexCoord1), 2,
                                          strideOf(kShaderChannelTexCoord1), count * 2, int(count));
    }
    if (compressed.m_BindPoses.m_NumItems != 0)
    {
        mesh.m_BindPose.resize_uninitialized(std::min(compressed.m_BindPoses.m_NumItems / 16, kMaxBindPoses));
        if (!mesh.m_BindPose.empty())
            std::memset(static_cast<void*>(mesh.m_BindPose.data()), 0,
                        mesh.m_BindPose.size() * sizeof(Matrix4x4f));
        PackedBitVector::UnpackFloats(compressed.m_BindPoses,
                                      reinterpret_cast<float*>(mesh.m_BindPose.data()), 16, 64, 0,
                                      int(mesh.m_BindPose.size()));
    }

    dynamic_array<float> pairs(kMemTempAlloc);
    dynamic_array<uint32_t> signs(kMemTempAlloc);
    UnpackDirections(data, count, compressed.m_Normals, compressed.m_NormalSigns, kShaderChannelNormal, false,
                     pairs, signs);
    UnpackDirections(data, count, compressed.m_Tangents, compressed.m_TangentSigns, kShaderChannelTangent,
                     true, pairs, signs);

    if (compressed.m_Colors.m_NumItems != 0)
    {
        signs.resize_initialized(std::min(compressed.m_Colors.m_NumItems, count), 0);
        const uint32_t n = PackedBitVector::UnpackInts(compressed.m_Colors, signs.data(), count);
        const StrideIterator<ColorRGBA32> out = data.MakeColorIterator();
        for (uint32_t v = 0; v < n; ++v)
            out[v].rgba = signs[v];
    }
    if (!mesh.m_Skin.empty())
        UnpackSkin(compressed.m_Weights, compressed.m_BoneIndices, mesh.m_Skin.data(), count);
}
