// Reads arbitrary bytes as a stored mesh, post-loads it and runs every reader of its
// geometry: bounds, primitive counts, vertex ranges, skin caches, per-bone bounds, blend
// shapes, the vertex transforms and a vertex-format change. The first byte picks the form:
// bit 0 clear, the bytes as they are; set, the rest laid over a mesh with every stored part
// (written by the mesh's own transfer) with exclusive or, so mutations reach each field. Bit 1
// picks that mesh written raw or compressed at level 2, so mutations reach every packed vector.
// Every input must load or be refused without reading outside its bytes.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/FuzzInput.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Tests/Fuzz/StoredSeedMesh.h"
#include "Runtime/Graphics/Meshes/VertexTransform.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
constexpr const EngineSubsystem* kMeshFuzzRows[] = {&kMeshesSubsystem};

int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Setup
{
    Setup()
    {
        StartSceneRuntime(kMeshFuzzRows);
        SetLogPrintHook(&Quiet);
        seed = StoredSeedMesh(0);
        compressedSeed = StoredSeedMesh(2);
    }
    dynamic_array<uint8_t> seed{kMemDefault};
    dynamic_array<uint8_t> compressedSeed{kMemDefault};
};

void UseGeometry(Mesh& mesh)
{
    mesh.RecalculateBounds();
    mesh.GetPrimitiveCount();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
        mesh.ComputeSubMeshVertexRange(s);
    mesh.GetSkinInfluence(1);
    mesh.GetSkinInfluence(2);
    mesh.GetMaxBoneIndex();
    mesh.GetCachedBonesBounds();

    const VertexData& data = mesh.GetVertexData();
    const uint32_t count = data.GetVertexCount();
    if (data.HasChannel(kShaderChannelVertex) &&
        data.GetChannel(kShaderChannelVertex).format == kFormatFloat32 &&
        data.GetChannel(kShaderChannelVertex).dimension >= 3)
    {
        const StrideIterator<uint8_t> position = data.MakeStrideIterator<uint8_t>(kShaderChannelVertex);
        std::vector<float> weights(mesh.GetBlendShapeData().channels.size(), 60.0f);
        BlendShapeApplyInfo info;
        info.source = &position[0];
        info.stride = position.stride;
        info.vertexCount = count;
        info.weights = weights.data();
        info.weightCount = uint32_t(weights.size());
        info.data = &mesh.GetBlendShapeData();
        // The run from the position to the end of its stream.
        const size_t streamBytes = size_t(position.stride) * count;
        if (position.stride >= 12 && &position[0] + streamBytes <= data.GetDataPtr() + data.GetDataSize())
        {
            std::vector<uint8_t> out(streamBytes + 16);
            ApplyBlendShapes(info, out.data());
            std::vector<float> packed(size_t(count) * 3 + 4);
            TransformVertexChannelsGeneric(data.MakeStrideIterator<Vector3f>(kShaderChannelVertex), {}, {},
                                           {}, {}, {}, packed.data(), Matrix4x4f::identity, count);
        }
    }
    if (count <= 4096)
        mesh.SetVertexFormat(count + 1, mesh.GetAvailableChannels() | 0x04);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    if (size == 0)
        return 0;
    dynamic_array<uint8_t> bytes =
        FuzzedStoredBytes((data[0] & 2) != 0 ? setup.compressedSeed : setup.seed, data, size);
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    ReadObjectFromMemory(*mesh, bytes, 0);
    mesh->PostLoad(kPostLoadLoadedOnDemand);
    UseGeometry(*mesh);
    DeleteObject(mesh);
    return 0;
}
