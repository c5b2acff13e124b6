// The mesh's device vertex buffer: made lazily at the first draw, refreshed after edits or
// when a draw wants channels it lacks, deleted when the mesh has no indices; and the upload
// after which a mesh that is not readable gives up its CPU copies.

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
constexpr uint32_t kVertexBufferPositionBit = 1u << kShaderChannelVertex;
constexpr uint32_t kVertexBufferColorBit = 1u << kShaderChannelColor;

// Writes every field of the record from the vertex data, so that a record just made needs
// no reset: the compiler drops its zeroing when nothing runs between the two.
void DescribeVertexData(const VertexData& vertices, VertexUploadRecord& record)
{
    std::memcpy(record.channels, vertices.GetChannels(), sizeof(record.channels));
    std::memcpy(record.streams, vertices.GetStreams(), sizeof(record.streams));
    // A shader reading uv2 of a mesh without one reads uv; never the other way round.
    const ChannelInfo& uv = record.channels[kShaderChannelTexCoord0];
    if (record.channels[kShaderChannelTexCoord1].dimension == 0 && uv.dimension != 0)
    {
        record.channels[kShaderChannelTexCoord1] = uv;
        record.streams[uv.stream].channelMask |= 1u << kShaderChannelTexCoord1;
    }
    record.data = vertices.GetDataPtr();
    record.dataSize = vertices.GetDataSize();
    record.vertexCount = vertices.GetVertexCount();
}
} // namespace

VBO* Mesh::GetVertexBuffer(uint32_t wantedChannels)
{
    if (wantedChannels == 0)
        wantedChannels = kVertexBufferPositionBit;
    // Its CPU data may be gone: nothing to refresh it from. Nor once only the device holds
    // the indices: a refresh would take the mesh for one without indices and delete it.
    if (!m_IsReadable && m_VBO != nullptr && (!m_KeepVertices || (!m_KeepIndices && m_IndexBuffer.empty())))
        return m_VBO;
    if (m_IsDynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost())
        m_VerticesDirty = true;
    if ((wantedChannels & ~m_BufferChannels) != 0 || m_VerticesDirty || m_IndicesDirty)
        UpdateVertexBuffer(wantedChannels);
    return m_VBO;
}

void Mesh::UpdateVertexBuffer(uint32_t wantedChannels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (m_IndexBuffer.empty())
    {
        if (m_VBO != nullptr)
            device->DeleteVBO(m_VBO);
        m_VBO = nullptr;
        return;
    }
    if (m_VBO == nullptr)
    {
        m_VBO = device->CreateVBO();
        // A new buffer holds nothing yet, whatever the flags say of the last one.
        m_BufferChannels = 0;
        m_VerticesDirty = true;
        m_IndicesDirty = true;
    }
    const uint32_t newChannels = m_BufferChannels | wantedChannels;
    if (m_VerticesDirty || newChannels != m_BufferChannels)
    {
        if (m_IsDynamic)
            m_VBO->SetVertexStreamMode(0, kStreamModeDynamic);
        EnsureColorChannel(newChannels);
        VertexUploadRecord record;
        DescribeVertexData(m_VertexData, record);
        m_VBO->UpdateVertexData(record);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData record;
        FillIndexBufferData(record);
        m_VBO->UpdateIndexData(record);
    }
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_BufferChannels = newChannels;
}

void Mesh::FillVertexBufferData(VertexUploadRecord& record, uint32_t channels)
{
    EnsureColorChannel(channels);
    DescribeVertexData(m_VertexData, record);
}

void Mesh::FillIndexBufferData(IndexBufferData& record) const
{
    record = IndexBufferData();
    if (!m_IndexBuffer.empty())
        record.indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    record.count = static_cast<int32_t>(m_IndexBuffer.size() / 2);
    for (const SubMesh& subMesh : m_SubMeshes)
    {
        if (subMesh.topology >= 0 && subMesh.topology < 32)
            record.topologyMask |= 1u << subMesh.topology;
    }
}

bool Mesh::CopyToVertexBuffer(uint32_t channels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexUploadRecord vertices;
    FillVertexBufferData(vertices, channels);
    vbo.UpdateVertexData(vertices);
    IndexBufferData indices;
    FillIndexBufferData(indices);
    vbo.UpdateIndexData(indices);
    return true;
}

void Mesh::UploadMeshData(bool markNoLongerReadable)
{
    if (markNoLongerReadable)
        m_IsReadable = false;
    ClearSkinCaches();
    RefreshVertexLayout();
    // Skinned meshes keep every CPU copy: their renderer uploads the skinned vertices.
    if (!m_Skin.empty())
        return;
    if (m_IsReadable)
    {
        UpdateVertexBuffer(GetAvailableChannels());
        return;
    }
    // A white colour channel goes to the device now: later draws asking for colour cannot
    // add it once the vertices are freed.
    UpdateVertexBuffer(GetAvailableChannels() | (m_KeepVertices ? 0 : kVertexBufferColorBit));
    if (m_VBO == nullptr)
        return;
    if (!m_KeepVertices && !m_VBO->HasClientVertexData())
    {
        m_VertexData.FreeData();
        m_VBO->UnloadSourceVertices();
    }
    if (!m_KeepIndices && !m_VBO->HasClientIndexData())
    {
        m_IndexBuffer.clear();
        ForgetIndexCoverage();
    }
}
