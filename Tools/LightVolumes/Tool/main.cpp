// VexelLightVolumeWriter --output <folder> [--description]
// Writes the light volumes' stored geometry for the built-in resources: per mesh
// "<name>.vertices" (its vertex data in the engine's layout: positions and normals in one
// stream of full-precision floats) and "<name>.indices" (16-bit triangle indices), which the
// built-in resources' description reads into its Mesh objects. --description prints the
// Mesh objects' other fields as that description writes them.

#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/GfxDevice/VertexStreams.h"
#include "Runtime/Graphics/Meshes/VertexData.h"
#include "Tools/LightVolumes/LightVolumes.h"

namespace
{
// The one channel mask for both the vertex layout and the printed m_CurrentChannels, so the two
// cannot disagree.
constexpr uint32_t kChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);

// Does not create folders: the output folder must already exist.
bool WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    // The result is stored first so that the file is closed even after a short write. fclose
    // flushes the buffer and can itself fail, so both must succeed.
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

// Prints to standard output. The bulk data appears only as file references, whose names must match
// the ones main() writes: "<name>.indices" and "<name>.vertices".
void PrintDescription(const LightVolume& volume, const VertexData& data, const MinMaxAABB& box)
{
    const Vector3f c = box.GetCenter();
    const Vector3f e = box.GetExtent();
    // Printed twice under different names: the single submesh spans the whole mesh, so both have
    // the same box. Nine significant digits are enough to read a float back exactly.
    const auto aabb = [&](const char* name)
    {
        std::printf("%s = { m_Center = { x = %.9g, y = %.9g, z = %.9g }, m_Extent = { x = %.9g, y = %.9g, z "
                    "= %.9g } }",
                    name, c.x, c.y, c.z, e.x, e.y, e.z);
    };
    // One submesh covers everything, starting at byte 0 and vertex 0. The name keeps its ".fbx"
    // ending here and in the file names.
    std::printf("    m_Name = \"%s\"\n    m_SubMeshes = [{ firstByte = 0, indexCount = %zu, topology = 0, "
                "firstVertex = 0, vertexCount = %zu, ",
                volume.name, volume.indices.size(), volume.positions.size());
    aabb("localAABB");
    std::printf(" }]\n    m_IndexBuffer = file \"Builtin/%s.indices\"\n", volume.name);
    std::printf("    m_VertexData.m_CurrentChannels = %u\n    m_VertexData.m_VertexCount = %zu\n", kChannels,
                volume.positions.size());
    std::printf("    m_VertexData.m_Channels = [");
    // Every channel is listed, unused ones too, because an entry is identified only by its
    // position in the list.
    for (int i = 0; i < kVertexChannelCount; ++i)
    {
        const ChannelInfo& channel = data.GetChannel(i);
        std::printf("%s{ stream = %u, offset = %u, format = %u, dimension = %u }", i == 0 ? "" : ", ",
                    channel.stream, channel.offset, channel.format, channel.dimension);
    }
    std::printf("]\n    m_VertexData.m_Streams = [");
    // Listed in full for the same reason, although the layout puts all the data in a single
    // stream.
    for (int i = 0; i < kVertexStreamCount; ++i)
    {
        const StreamInfo& stream = data.GetStream(i);
        std::printf("%s{ channelMask = %u, offset = %u, stride = %u }", i == 0 ? "" : ", ",
                    stream.channelMask, stream.offset, stream.stride);
    }
    std::printf("]\n    m_VertexData.m_DataSize = file \"Builtin/%s.vertices\"\n    ", volume.name);
    aabb("m_LocalAABB");
    std::printf("\n");
}
} // namespace

int main(int argc, char** argv)
{
    std::string output;
    bool description = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            output = argv[++i];
        else if (std::strcmp(argv[i], "--description") == 0)
            description = true;
        else
        {
            std::fprintf(stderr, "usage: %s --output <folder> [--description]\n", argv[0]);
            return 2;
        }
    }
    // At least one of the two is needed. --description alone prints without writing files, and
    // both together do both in one run.
    if (output.empty() && !description)
    {
        std::fprintf(stderr, "usage: %s --output <folder> [--description]\n", argv[0]);
        return 2;
    }
    for (const LightVolume& volume : MakeLightVolumes())
    {
        VertexData data;
        // This call and Resize take the same count, channels and layouts; a change to one must be
        // made in the other.
        data.BuildLayout(kChannels, static_cast<uint32_t>(volume.positions.size()), kSingleStreamLayout,
                         kFullPrecisionChannelsLayout);
        data.Resize(static_cast<uint32_t>(volume.positions.size()), kChannels, kSingleStreamLayout,
                    kFullPrecisionChannelsLayout);
        // Only pointers are passed here, no lengths, so the volume must hold exactly one normal
        // per position, as MakeLightVolumes provides.
        data.WritePositions(volume.positions.data());
        data.WriteChannel(kShaderChannelNormal, volume.normals.data());
        MinMaxAABB box;
        // The bounds come from the final, scaled positions. For the pyramid the box runs from (-1,
        // -1, 0) to (1, 1, 1).
        for (const Vector3f& p : volume.positions)
            box.Encapsulate(p);
        if (description)
            PrintDescription(volume, data, box);
        // An empty output folder skips the writing. The first failure stops the run with status 1
        // and leaves the files already written in place. The index size is in bytes: the
        // icosphere's 960 indices make 1920.
        if (!output.empty() &&
            (!WriteFile(output + "/" + volume.name + ".vertices", data.GetDataPtr(), data.GetDataSize()) ||
             !WriteFile(output + "/" + volume.name + ".indices", volume.indices.data(),
                        volume.indices.size() * sizeof(uint16_t))))
            return 1;
    }
    return 0;
}
