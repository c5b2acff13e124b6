// The vertices and indices of one drawn terrain patch: 289 vertices of 32 bytes (position,
// normal, uv; uv2 reads the uv) and the 16-bit strip of its edge mask.

#include <algorithm>
#include <cmath>

#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"

namespace
{
struct PatchMeshVertex
{
    Vector3f position;
    Vector3f normal;
    float u, v;
};
// The channel offsets 0, 12 and 24 and the stride handed to the device are written for this
// packing: 12 bytes of position, 12 of normal and 8 of uv.
static_assert(sizeof(PatchMeshVertex) == 32);

constexpr int32_t kPatchMeshVertexCount = kTerrainPatchVertices * kTerrainPatchVertices;

// The record keeps a pointer to the caller's vertices, so the array must stay alive until the
// upload call has used the record.
void DescribePatchVertices(VertexUploadRecord& record, const PatchMeshVertex* vertices)
{
    const auto channel = [&record](int32_t c, uint8_t offset, uint8_t dimension)
    {
        record.channels[c].stream = 0;
        record.channels[c].offset = offset;
        record.channels[c].format = uint8_t(GetVertexChannelFormat(c));
        record.channels[c].dimension = dimension;
    };
    channel(kShaderChannelVertex, 0, 3);
    channel(kShaderChannelNormal, 12, 3);
    channel(kShaderChannelTexCoord0, 24, 2);
    channel(kShaderChannelTexCoord1, 24, 2);
    record.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                                    (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
    record.streams[0].offset = 0;
    record.streams[0].stride = uint8_t(sizeof(PatchMeshVertex));
    record.data = reinterpret_cast<const uint8_t*>(vertices);
    record.dataSize = uint32_t(sizeof(PatchMeshVertex) * kPatchMeshVertexCount);
    record.vertexCount = uint32_t(kPatchMeshVertexCount);
}
} // namespace

// Samples every 2^level-th height, so the same 17 x 17 vertices cover a larger square on coarser
// levels: at level 2 the step is 4 and a patch spans 64 samples. Positions stay in the terrain's
// own space; the world offset comes from the draw matrix.
void Heightmap::UpdatePatchMesh(VBO& vbo, int32_t x, int32_t z, int32_t level, AABB& bounds,
                                int32_t& vertexCount) const
{
    PatchMeshVertex vertices[kPatchMeshVertexCount];
    const int32_t step = 1 << level;
    const int32_t x0 = kPatchCells * step * x, z0 = kPatchCells * step * z;
    // A grid one sample wide has no span to divide by, so its u stays 0 instead of dividing by
    // zero.
    const float inverseWidth = m_Width > 1 ? 1.0f / static_cast<float>(m_Width - 1) : 0.0f;
    const float inverseHeight = m_Height > 1 ? 1.0f / static_cast<float>(m_Height - 1) : 0.0f;
    Vector3f low = Vector3f::infinityVec, high = -Vector3f::infinityVec;
    // Inside the grid the samples are read directly, with GetHeight's and
    // CalculateNormalSobel's order of operations, so both paths give the same bits.
    const int16_t* samples = m_Heights.data();
    const size_t stride = size_t(m_Height);
    const float scaleY = m_Scale.y;
    const auto h = [samples, stride, scaleY](int32_t i, int32_t j)
    {
        return static_cast<float>(samples[size_t(i) * stride + size_t(j)]) * scaleY /
               static_cast<float>(kFullHeight);
    };
    const auto normal = [&](int32_t sx, int32_t sz)
    {
        // The Sobel kernel reads one sample to each side, so samples on the border go through the
        // member function rather than the direct reads, which have no range check.
        if (sx < 1 || sz < 1 || sx > m_Width - 2 || sz > m_Height - 2)
            return CalculateNormalSobel(sx, sz);
        const float dx = (h(sx + 1, sz - 1) + 2.0f * h(sx + 1, sz) + h(sx + 1, sz + 1) - h(sx - 1, sz - 1) -
                          2.0f * h(sx - 1, sz) - h(sx - 1, sz + 1)) /
                         m_Scale.x;
        const float dz = (h(sx - 1, sz + 1) + 2.0f * h(sx, sz + 1) + h(sx + 1, sz + 1) - h(sx - 1, sz - 1) -
                          2.0f * h(sx, sz - 1) - h(sx + 1, sz - 1)) /
                         m_Scale.z;
        // The 8 matches the kernel's weight: a slope of one unit up per unit along x gives dx = 8,
        // hence the normal (-8, 8, 0) / sqrt(128), which is 45 degrees. Flat ground gives length 8
        // and the normal (0, 1, 0).
        const float length = std::sqrt(dx * dx + 64.0f + dz * dz);
        return Vector3f(-dx / length, 8.0f / length, -dz / length);
    };
    for (int32_t i = 0; i < kTerrainPatchVertices; ++i)
    {
        // Vertices that would fall past the last sample collapse onto the border, which keeps the
        // reads in range and the vertex count fixed.
        const int32_t sx = std::min(x0 + i * step, m_Width - 1);
        for (int32_t j = 0; j < kTerrainPatchVertices; ++j)
        {
            const int32_t sz = std::min(z0 + j * step, m_Height - 1);
            // X is the major index here, matching the 17 X + Z numbering of the index patterns.
            PatchMeshVertex& vertex = vertices[i * kTerrainPatchVertices + j];
            vertex.position =
                Vector3f(static_cast<float>(sx) * m_Scale.x, h(sx, sz), static_cast<float>(sz) * m_Scale.z);
            vertex.normal = normal(sx, sz);
            vertex.u = static_cast<float>(sx) * inverseWidth;
            vertex.v = static_cast<float>(sz) * inverseHeight;
            low = Min(low, vertex.position);
            high = Max(high, vertex.position);
        }
    }
    // The box encloses the sampled vertices alone; heights a coarse level steps over do not widen
    // it.
    bounds = AABB((low + high) * 0.5f, (high - low) * 0.5f);
    VertexUploadRecord record;
    DescribePatchVertices(record, vertices);
    vbo.UpdateVertexData(record);
    vertexCount = kPatchMeshVertexCount;
}

// A mask without a strip uploads a null pointer with count 0, and the caller receives 0 as its
// index count.
void Heightmap::UpdatePatchIndices(VBO& vbo, int32_t edgeMask, int32_t& indexCount)
{
    uint32_t count = 0;
    IndexBufferData data;
    data.indices = GetPatchIndices(edgeMask, count);
    data.count = int32_t(count);
    data.topologyMask = 1u << 1;
    vbo.UpdateIndexData(data);
    indexCount = int32_t(count);
}
