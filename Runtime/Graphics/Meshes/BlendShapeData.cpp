/*
 * Looks up and validates blend shape channels and adds their weighted offsets to an array of
 * vertices. ApplyBlendShapes copies the source vertices, picks for each channel the one or two
 * frames around its weight and passes them to ApplyBlendShapeFrame, which adds the sparse offsets
 * in place. Channels index shapes and fullWeights, and shapes index vertices. IsValid checks these
 * links, and the apply routines follow channel and frame indices without checking them again.
 */
#include "Runtime/Graphics/Meshes/BlendShapeData.h"

#include <cstring>

namespace
{
void AddScaled(uint8_t* at, const Vector3f& delta, float weight)
{
    // Copied out and back with memcpy because the address is a byte offset into a vertex and need
    // not be aligned for a Vector3f.
    Vector3f value;
    std::memcpy(&value, at, sizeof(value));
    value += delta * weight;
    std::memcpy(at, &value, sizeof(value));
}
} // namespace

void BlendShapeData::Clear()
{
    vertices.clear();
    shapes.clear();
    channels.clear();
    fullWeights.clear();
}

int32_t BlendShapeData::FindChannelByName(const char* name) const
{
    for (size_t i = 0; i < channels.size(); ++i)
    {
        if (std::strcmp(channels[i].name.c_str(), name) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// Compares hashes only, so among channels with equal hashes the lowest index wins.
int32_t BlendShapeData::FindChannelByNameHash(uint32_t hash) const
{
    for (size_t i = 0; i < channels.size(); ++i)
    {
        if (channels[i].nameHash == hash)
            return static_cast<int32_t>(i);
    }
    return -1;
}

bool BlendShapeData::IsValid(uint32_t vertexCount) const
{
    if (fullWeights.size() != shapes.size())
        return false;
    for (const BlendShapeVertex& vertex : vertices)
    {
        if (vertex.index >= vertexCount)
            return false;
    }
    for (const MeshBlendShape& shape : shapes)
    {
        // Summed in 64 bits, since a 32-bit sum could wrap and pass: 4294967295 + 2 would give 1.
        if (uint64_t(shape.firstVertex) + shape.vertexCount > vertices.size())
            return false;
    }
    for (const MeshBlendShapeChannel& channel : channels)
    {
        if (channel.frameIndex < 0 || channel.frameCount < 1 ||
            int64_t(channel.frameIndex) + channel.frameCount > int64_t(shapes.size()))
            return false;
    }
    return true;
}

void ApplyBlendShapeFrame(uint32_t frame, const BlendShapeData& data, float weight,
                          const BlendShapeApplyInfo& info, uint8_t* destination)
{
    // The negated comparison also rejects a NaN weight.
    if (!(weight > kBlendShapeWeightEpsilon))
        return;
    weight = weight < 1.0f ? weight : 1.0f;
    const MeshBlendShape& shape = data.shapes[frame];
    // Tangents move only when normals are present too, in the vertices as well as in the frame.
    const bool normalsAndTangents =
        info.hasNormals && info.hasTangents && shape.hasNormals && shape.hasTangents;
    const bool normals = info.hasNormals && shape.hasNormals;
    const BlendShapeVertex* record = data.vertices.data() + shape.firstVertex;
    const BlendShapeVertex* end = record + shape.vertexCount;
    for (; record != end; ++record)
    {
        if (record->index >= info.vertexCount)
            continue;
        uint8_t* vertex = destination + size_t(record->index) * info.stride;
        AddScaled(vertex, record->vertex, weight);
        if (normals)
            AddScaled(vertex + info.normalOffset, record->normal, weight);
        if (normalsAndTangents)
            AddScaled(vertex + info.tangentOffset, record->tangent, weight);
    }
}

void ApplyBlendShapes(const BlendShapeApplyInfo& info, uint8_t* destination)
{
    const size_t bytes = size_t(info.stride) * info.vertexCount;
    if (bytes != 0)
        std::memcpy(destination, info.source, bytes);
    const BlendShapeData& data = *info.data;
    for (uint32_t i = 0; i < info.weightCount && i < data.channels.size(); ++i)
    {
        const float weight = info.weights[i];
        if (!(weight > kBlendShapeWeightEpsilon))
            continue;
        const MeshBlendShapeChannel& channel = data.channels[i];
        const uint32_t first = static_cast<uint32_t>(channel.frameIndex);
        const uint32_t last = first + static_cast<uint32_t>(channel.frameCount) - 1;
        const float firstFullWeight = data.fullWeights[first];
        // With full weights 50 and 100, weight 25 adds the first frame at 25 / 50 = 0.5. A lone
        // frame comes here at any weight, and the clamp in ApplyBlendShapeFrame stops it at 1.
        if (weight < firstFullWeight || first == last)
        {
            ApplyBlendShapeFrame(first, data, weight / firstFullWeight, info, destination);
            continue;
        }
        uint32_t lower = first;
        while (lower < last && data.fullWeights[lower + 1] < weight)
            ++lower;
        if (lower == last)
        {
            // Above the last frame's full weight: the last frame, whole.
            ApplyBlendShapeFrame(last, data, 1.0f, info, destination);
            continue;
        }
        // With full weights 50 and 100, weight 75 gives t = 25 / 50 = 0.5, so both frames are
        // added at half. Equal neighbours give range 0, where t = 1 takes the upper frame whole
        // instead of dividing by zero.
        const float range = data.fullWeights[lower + 1] - data.fullWeights[lower];
        const float t = range > 0.0f ? (weight - data.fullWeights[lower]) / range : 1.0f;
        ApplyBlendShapeFrame(lower, data, 1.0f - t, info, destination);
        ApplyBlendShapeFrame(lower + 1, data, t, info, destination);
    }
}
