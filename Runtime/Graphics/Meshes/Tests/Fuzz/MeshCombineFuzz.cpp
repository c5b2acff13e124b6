// Combines fuzzed meshes through fuzzed instances: up to four instances, each naming one of
// two stored meshes (laid over valid seeds with exclusive or, as the mesh fuzz target does),
// no mesh or the target itself, a sub-mesh index, a matrix and a lightmap tiling, into a
// target that is a fresh mesh or one of the inputs; then reads the result's geometry. Every
// input must combine or be refused with a logged error, never reading outside a mesh's data.
//
// Input: byte 0 the flags (bit 0 merge sub-meshes, bit 1 use matrices, bits 2-3 the instance
// count - 1, bit 4 the second mesh as the target); then per instance kInstanceBytes (mesh,
// sub-mesh index, matrix choice, translation, tiling, vertex offset); the rest is split in two
// halves laid over the two seeds.

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Meshes/MeshCombiner.h"
#include "Runtime/Graphics/Meshes/Tests/Fuzz/StoredSeedMesh.h"

namespace
{
constexpr const EngineSubsystem* kMeshCombineFuzzRows[] = {&kMeshesSubsystem};
constexpr size_t kMaxInstances = 4;
// Mesh, sub-mesh, matrix choice (one byte each), translation (3 floats), tiling (4 floats),
// vertex offset (int32).
constexpr size_t kInstanceBytes = 3 + 3 * 4 + 4 * 4 + 4;

int Quiet(int, const char*, va_list)
{
    return 0;
}

// A plain triangle of positions and uvs, beside the seed with every channel.
dynamic_array<uint8_t> StoredTriangleMesh()
{
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    mesh->SetVertexFormat(3, 0x01 | 0x08);
    auto positions = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t v = 0; v < 3; ++v)
        positions[v] = Vector3f(float(v), float(v & 1), 2);
    const uint16_t indices[3] = {0, 1, 2};
    mesh->ReplaceSubMeshIndices(0, 3, indices, kPrimitiveTriangles, kIndicesFrom16Bit);
    dynamic_array<uint8_t> bytes(kMemDefault);
    WriteObjectToMemory(*mesh, bytes, 0);
    DeleteObject(mesh);
    return bytes;
}

struct Setup
{
    Setup()
    {
        StartSceneRuntime(kMeshCombineFuzzRows);
        SetLogPrintHook(&Quiet);
        seeds[0] = StoredSeedMesh(0);
        seeds[1] = StoredTriangleMesh();
    }
    dynamic_array<uint8_t> seeds[2] = {dynamic_array<uint8_t>(kMemDefault),
                                       dynamic_array<uint8_t>(kMemDefault)};
};

// Reads n bytes of the input, zeros past its end.
struct InputCursor
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    void Read(void* out, size_t n)
    {
        std::memset(out, 0, n);
        const size_t available = at < size ? std::min(n, size - at) : 0;
        if (available != 0)
            std::memcpy(out, data + at, available);
        at += n;
    }
    template <class T> T Next()
    {
        T value;
        Read(&value, sizeof(value));
        return value;
    }
};

Mesh* LoadOverSeed(const dynamic_array<uint8_t>& seed, const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> bytes = seed;
    for (size_t i = 0; i < size && i < bytes.size(); ++i)
        bytes[i] ^= data[i];
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
    ReadObjectFromMemory(*mesh, bytes, 0);
    mesh->PostLoad(kPostLoadLoadedOnDemand);
    return mesh;
}

// Identity, a mirror, a non-uniform scale, a rotation with scale, a flattening and a matrix of
// not-a-number, before the instance's translation.
Matrix4x4f ChosenMatrix(uint8_t choice, const Vector3f& translation)
{
    Matrix4x4f m = Matrix4x4f::identity;
    switch (choice % 6)
    {
    case 1:
        m.Get(0, 0) = -1;
        break;
    case 2:
        m.Get(0, 0) = 3;
        m.Get(1, 1) = 0.5f;
        break;
    case 3:
        m.Get(0, 0) = 0;
        m.Get(0, 1) = -2;
        m.Get(1, 0) = 2;
        m.Get(1, 1) = 0;
        break;
    case 4:
        m.Get(2, 2) = 0;
        break;
    case 5:
        m.Get(1, 1) = std::numeric_limits<float>::quiet_NaN();
        break;
    default:
        break;
    }
    m.SetPosition(translation);
    return m;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Setup setup;
    InputCursor input{data, size};
    const uint8_t flags = input.Next<uint8_t>();
    const size_t instanceCount = ((flags >> 2) & 3u) + 1;
    struct InstanceBytes
    {
        uint8_t mesh;
        int8_t subMesh;
        uint8_t matrix;
        Vector3f translation;
        Vector4f tiling;
        int32_t vertexOffset;
    } described[kMaxInstances];
    for (size_t i = 0; i < kMaxInstances; ++i)
    {
        InstanceBytes& d = described[i];
        d.mesh = input.Next<uint8_t>();
        d.subMesh = input.Next<int8_t>();
        d.matrix = input.Next<uint8_t>();
        input.Read(&d.translation, sizeof(d.translation));
        input.Read(&d.tiling, sizeof(d.tiling));
        d.vertexOffset = input.Next<int32_t>();
    }
    const size_t rest = input.at < size ? size - input.at : 0;
    const uint8_t* meshBytes = data + (size - rest);
    Mesh* meshes[2] = {LoadOverSeed(setup.seeds[0], meshBytes, rest / 2),
                       LoadOverSeed(setup.seeds[1], meshBytes + rest / 2, rest - rest / 2)};
    const bool ownTarget = (flags & 0x10) == 0;
    Mesh* target = ownTarget ? CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault) : meshes[1];

    CombineInstance instances[kMaxInstances];
    for (size_t i = 0; i < instanceCount; ++i)
    {
        const InstanceBytes& d = described[i];
        Mesh* const choices[4] = {meshes[0], meshes[1], nullptr, target};
        instances[i].mesh = choices[d.mesh % 4];
        instances[i].subMeshIndex = d.subMesh;
        instances[i].transform = ChosenMatrix(d.matrix, d.translation);
        instances[i].lightmapTilingOffset = d.tiling;
        instances[i].vertexOffset = d.vertexOffset;
    }
    CombineMeshes(instances, instanceCount, *target, (flags & 1) != 0, (flags & 2) != 0);

    target->RecalculateBounds();
    target->GetPrimitiveCount();
    for (uint32_t s = 0; s < target->GetSubMeshCount(); ++s)
        target->ComputeSubMeshVertexRange(s);
    target->GetMaxBoneIndex();

    if (ownTarget)
        DeleteObject(target);
    DeleteObject(meshes[0]);
    DeleteObject(meshes[1]);
    return 0;
}
