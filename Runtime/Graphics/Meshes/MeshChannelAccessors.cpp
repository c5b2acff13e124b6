// The per-channel setters and getters scripts and engine code edit a mesh with.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
// Vertex counts are 16-bit indices; the message names a lower figure than the one enforced.
constexpr uint32_t kMaxMeshVertices = VertexData::kMaxVertexCount;
constexpr uint32_t kPositionBit = 1u << kShaderChannelVertex;

// The common rule of the setters of one channel other than positions: values of the vertex
// count are written by write, null or none remove the channel.
template <class Write>
void SetChannel(Mesh& mesh, int channel, const char* name, const void* values, uint32_t count, Write write)
{
    if (mesh.m_StreamCompression != 0)
        return;
    mesh.ReleaseBatchToken();
    const uint32_t bit = 1u << channel;
    const uint32_t vertexCount = mesh.GetVertexCount();
    if (values != nullptr && count != 0)
    {
        if (count != vertexCount)
        {
            ErrorString(
                Format("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                       "Mesh.vertices array.",
                       name));
            return;
        }
        // Also brings a loaded channel of another format to the float layout it is written in.
        mesh.SetVertexFormat(vertexCount, mesh.GetAvailableChannels() | bit);
        write(mesh.GetVertexData());
    }
    else
    {
        mesh.SetVertexFormat(vertexCount, mesh.GetAvailableChannels() & ~bit);
    }
    mesh.SetChannelsDirty(bit, false);
}

// The setters whose values are stored as they are.
void SetChannelAsIs(Mesh& mesh, int channel, const char* name, const void* values, uint32_t count)
{
    SetChannel(mesh, channel, name, values, count,
               [&](VertexData& data) { data.WriteChannel(channel, values); });
}

// Copies the channel into out, one packed element of dimension values of format apart,
// converting from the stored format.
void CopyChannelOut(const VertexData& data, int channel, uint8_t format, uint8_t dimension, void* out)
{
    if (!data.HasChannel(channel) || data.GetDataPtr() == nullptr)
        return;
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[channel] = ChannelInfo{0, 0, format, dimension};
    StreamInfo streams[kVertexStreamCount] = {};
    streams[0].channelMask = 1u << channel;
    streams[0].stride = static_cast<uint8_t>(GetVertexFormatSize(format) * dimension);
    CopyVertexChannels(data.GetVertexCount(), 1u << channel, data.GetStreams(), data.GetChannels(),
                       data.GetDataPtr(), streams, channels, static_cast<uint8_t*>(out));
}
} // namespace

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    ReleaseBatchToken();
    if (count >= kMaxMeshVertices)
    {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    if (count < oldCount)
    {
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
        for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i)
        {
            if (indices[i] >= count)
            {
                ErrorString(
                    "Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                    "referenced by the triangles array.");
                return;
            }
        }
    }
    if (count != oldCount || (GetAvailableChannels() & kPositionBit) == 0)
    {
        SetVertexFormat(count, GetAvailableChannels() | kPositionBit);
        const uint32_t others = GetAvailableChannels() & ~kPositionBit;
        if (oldCount != 0 && oldCount < count && others != 0)
            FillChannelDefaults(oldCount, count - oldCount, others);
    }
    // The box of the positions, learnt as they are written, stays for the sub-mesh bounds.
    if (positions != nullptr)
        m_VertexData.WritePositions(positions);
    else
        m_VertexData.ForgetPositionBounds();
    MarkChannelsChanged(kPositionBit, false);
    // Assigning the same number of vertices again keeps the bounds.
    if (oldCount != count)
    {
        ComputeAABBs();
        NotifyBoundsChanged();
    }
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetChannelAsIs(*this, kShaderChannelNormal, "normals", normals, count);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetChannelAsIs(*this, kShaderChannelTangent, "tangents", tangents, count);
}

void Mesh::SetUV(int index, const Vector2f* uvs, uint32_t count)
{
    if (index != 0 && index != 1)
        return;
    SetChannelAsIs(*this, index == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1,
                   index == 0 ? "uv" : "uv2", uvs, count);
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    SetChannelAsIs(*this, kShaderChannelColor, "colors", colors, count);
}

void Mesh::SetColors(const ColorRGBAf* colors, uint32_t count)
{
    SetChannel(*this, kShaderChannelColor, "colors", colors, count,
               [&](VertexData& data)
               {
                   const StrideIterator<ColorRGBA32> out = data.MakeColorIterator();
                   for (uint32_t v = 0; v < count; ++v)
                       out[v] = ToColorRGBA32(colors[v]);
               });
}

void Mesh::GetVertices(Vector3f* out) const
{
    CopyChannelOut(m_VertexData, kShaderChannelVertex, kFormatFloat32, 3, out);
}

void Mesh::GetNormals(Vector3f* out) const
{
    CopyChannelOut(m_VertexData, kShaderChannelNormal, kFormatFloat32, 3, out);
}

void Mesh::GetTangents(Vector4f* out) const
{
    CopyChannelOut(m_VertexData, kShaderChannelTangent, kFormatFloat32, 4, out);
}

void Mesh::GetUV(int index, Vector2f* out) const
{
    if (index == 0 || index == 1)
        CopyChannelOut(m_VertexData, index == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1,
                       kFormatFloat32, 2, out);
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    CopyChannelOut(m_VertexData, kShaderChannelColor, kFormatPackedColor, 1, out);
}

void Mesh::GetColors(ColorRGBAf* out) const
{
    if (!m_VertexData.HasChannel(kShaderChannelColor))
        return;
    dynamic_array<ColorRGBA32> colors(kMemTempAlloc);
    colors.resize_uninitialized(GetVertexCount());
    GetColors32(colors.data());
    for (uint32_t v = 0; v < GetVertexCount(); ++v)
    {
        const uint32_t rgba = colors[v].rgba;
        out[v] = ColorRGBAf{float(rgba & 0xff) / 255.0f, float((rgba >> 8) & 0xff) / 255.0f,
                            float((rgba >> 16) & 0xff) / 255.0f, float(rgba >> 24) / 255.0f};
    }
}
