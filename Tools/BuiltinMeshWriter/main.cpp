// VexelBuiltinMeshWriter --output <folder> [--description]
// Writes the stored geometry of the built-in resources' engine-made meshes (the light
// pre-pass's volumes and the ready-made primitives): per mesh "<name>.vertices" (its vertex
// data in the engine's layout: every channel it has in one stream of full-precision floats)
// and "<name>.indices" (16-bit triangle indices), which the built-in resources' description
// reads into its Mesh objects. --description prints the Mesh objects' other fields as that
// description writes them.

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Graphics/Meshes/VertexData.h"
#include "Tools/LightVolumes/LightVolumes.h"
#include "Tools/PrimitiveMeshes/PrimitiveMeshes.h"

namespace
{
// A mesh's geometry as written: the channels it has (empty spans for the others).
struct MeshGeometry
{
    const char* name;
    std::span<const Vector3f> positions;
    std::span<const Vector3f> normals;
    std::span<const Vector2f> uvs;
    std::span<const Vector4f> tangents;
    std::span<const uint16_t> indices;

    // Positions and normals are taken as present in each mesh, while UVs and tangents add their
    // bit only when their span has elements. WriteMesh builds the vertex layout from this mask and
    // PrintDescription prints it as m_CurrentChannels, so the description and the written bytes
    // agree.
    uint32_t Channels() const
    {
        uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
        if (!uvs.empty())
            channels |= 1u << kShaderChannelTexCoord0;
        if (!tangents.empty())
            channels |= 1u << kShaderChannelTangent;
        return channels;
    }
};

bool WriteFile(const std::string& path, const void* data, size_t size)
{
    // Binary mode keeps the bytes as they are; text mode would expand newline bytes on Windows and
    // shift the vertex data.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    // The write's result is held back so that the file is closed after a short write too. The
    // close counts as well, because buffered bytes may fail to reach the disk only then.
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void PrintDescription(const MeshGeometry& mesh, const VertexData& data, const MinMaxAABB& box)
{
    const Vector3f c = box.GetCenter();
    const Vector3f e = box.GetExtent();
    // The single submesh covers the whole mesh, so one box serves both as its localAABB and as the
    // mesh's m_LocalAABB.
    const auto aabb = [&](const char* name)
    {
        // Nine significant digits are enough to get the same 32-bit float back from the text.
        std::printf("%s = { m_Center = { x = %.9g, y = %.9g, z = %.9g }, m_Extent = { x = %.9g, y = %.9g, z "
                    "= %.9g } }",
                    name, c.x, c.y, c.z, e.x, e.y, e.z);
    };
    std::printf("    m_Name = \"%s\"\n    m_SubMeshes = [{ firstByte = 0, indexCount = %zu, topology = 0, "
                "firstVertex = 0, vertexCount = %zu, ",
                mesh.name, mesh.indices.size(), mesh.positions.size());
    aabb("localAABB");
    std::printf(" }]\n    m_IndexBuffer = file \"Builtin/%s.indices\"\n", mesh.name);
    std::printf("    m_VertexData.m_CurrentChannels = %u\n    m_VertexData.m_VertexCount = %zu\n",
                mesh.Channels(), mesh.positions.size());
    std::printf("    m_VertexData.m_Channels = [");
    // The loop runs over the full channel count, including channels the mesh lacks, so that a
    // place in the printed list is the channel's number. The streams below follow the same rule.
    for (int i = 0; i < kVertexChannelCount; ++i)
    {
        const ChannelInfo& channel = data.GetChannel(i);
        std::printf("%s{ stream = %u, offset = %u, format = %u, dimension = %u }", i == 0 ? "" : ", ",
                    channel.stream, channel.offset, channel.format, channel.dimension);
    }
    std::printf("]\n    m_VertexData.m_Streams = [");
    for (int i = 0; i < kVertexStreamCount; ++i)
    {
        const StreamInfo& stream = data.GetStream(i);
        std::printf("%s{ channelMask = %u, offset = %u, stride = %u }", i == 0 ? "" : ", ",
                    stream.channelMask, stream.offset, stream.stride);
    }
    std::printf("]\n    m_VertexData.m_DataSize = file \"Builtin/%s.vertices\"\n    ", mesh.name);
    aabb("m_LocalAABB");
    std::printf("\n");
}

// Lays the channels out in one stream, measures the bounding box from the positions, then prints,
// writes or does both. An empty output means that no files are wanted and counts as success.
bool WriteMesh(const MeshGeometry& mesh, const std::string& output, bool description)
{
    const auto count = static_cast<uint32_t>(mesh.positions.size());
    const uint32_t channels = mesh.Channels();
    VertexData data;
    // Both calls take the same count, mask and layouts, and both come before the channel writes,
    // which fill the storage they set up.
    data.BuildLayout(channels, count, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    data.Resize(count, channels, kSingleStreamLayout, kFullPrecisionChannelsLayout);
    // The writes get bare pointers without a length, so each channel a mesh has must hold at least
    // as many elements as there are positions.
    data.WritePositions(mesh.positions.data());
    data.WriteChannel(kShaderChannelNormal, mesh.normals.data());
    if (!mesh.uvs.empty())
        data.WriteChannel(kShaderChannelTexCoord0, mesh.uvs.data());
    if (!mesh.tangents.empty())
        data.WriteChannel(kShaderChannelTangent, mesh.tangents.data());
    // The box grows point by point from its default state, so it encloses exactly the positions.
    MinMaxAABB box;
    for (const Vector3f& p : mesh.positions)
        box.Encapsulate(p);
    if (description)
        PrintDescription(mesh, data, box);
    // The index file is not attempted once the vertex file has failed. Its size is in bytes: 36
    // indices, for instance, make a file of 72 bytes.
    return output.empty() ||
           (WriteFile(output + "/" + mesh.name + ".vertices", data.GetDataPtr(), data.GetDataSize()) &&
            WriteFile(output + "/" + mesh.name + ".indices", mesh.indices.data(),
                      mesh.indices.size() * sizeof(uint16_t)));
}

// Exit code 2 marks a wrong command line, apart from the 1 that main returns when a mesh cannot be
// written.
int Usage(const char* program)
{
    std::fprintf(stderr, "usage: %s --output <folder> [--description]\n", program);
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string output;
    bool description = false;
    for (int i = 1; i < argc; ++i)
    {
        // An --output at the end of the line has no folder after it, fails the i + 1 < argc test
        // and ends in the usage message.
        if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (std::strcmp(argv[i], "--description") == 0)
            description = true;
        else
            return Usage(argv[0]);
    }
    // --description alone is a valid call: it prints the fields and writes no files.
    if (output.empty() && !description)
        return Usage(argv[0]);
    // MeshGeometry holds views of the volume's arrays, which stay alive as long as the loop's
    // range does. Light volumes pass empty spans for UVs and tangents, so their mask has just
    // positions and normals.
    for (const LightVolume& volume : MakeLightVolumes())
        if (!WriteMesh({volume.name, volume.positions, volume.normals, {}, {}, volume.indices}, output,
                       description))
            return 1;
    // The first failure ends the run; files written for earlier meshes stay in the folder.
    for (const PrimitiveMesh& mesh : MakePrimitiveMeshes())
        if (!WriteMesh({mesh.name, mesh.positions, mesh.normals, mesh.uvs, mesh.tangents, mesh.indices},
                       output, description))
            return 1;
    return 0;
}
