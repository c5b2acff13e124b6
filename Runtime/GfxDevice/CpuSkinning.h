#pragma once

// CPU skinning as jobs: a pass opens a job group, hands each skinned mesh's record to a job
// that writes its vertices straight into the first stream of the mesh's vertex buffer
// (mapped before the job is submitted), and at its end waits for the group, then unmaps the
// buffers and releases the records in order. The skinning itself and the records' resources
// belong to the meshes above, reached through CpuSkinningHooks. The pass runs on the main
// thread; each job writes only its own output, and the main thread touches the records again
// only after the wait.

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class JobScheduler;
class VBO;

// One mesh to skin: its source vertices, bone matrices and influences, and where the
// skinned vertices go (the pass sets `outVertices` to the mapped stream when it maps one).
struct SkinMeshInfo
{
    const void* inVertices = nullptr;
    void* outVertices = nullptr;
    int32_t inStride = 0;
    int32_t outStride = 0;
    int32_t vertexCount = 0;
    const Matrix4x4f* bones = nullptr;
    int32_t boneCount = 0;
    const void* influences = nullptr;
    int32_t bonesPerVertex = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    // Temporary memory the record owns until released; the meshes' own.
    void* ownedMemory = nullptr;
};
static_assert(std::is_trivially_copyable_v<SkinMeshInfo>);

// Owner: the meshes (Runtime/Graphics/Meshes/, not installed yet). Any thread for
// skinMeshJob (it runs on the workers), main thread for releaseSkinMeshInfo. An empty
// skinMeshJob skins nothing; an empty releaseSkinMeshInfo releases nothing.
struct CpuSkinningHooks
{
    // Writes the skinned vertices of `info` to info.outVertices.
    void (*skinMeshJob)(SkinMeshInfo& info) = nullptr;
    void (*releaseSkinMeshInfo)(SkinMeshInfo& info) = nullptr;
};

class CpuSkinningJobs
{
public:
    CpuSkinningJobs();

    // Opens a pass for up to expectedCount meshes on `scheduler` (null: each job runs at
    // once on the caller).
    void Begin(JobScheduler* scheduler, int32_t expectedCount);
    // Maps the first stream of `vbo` (when given) for the output and submits the job. False,
    // with the record released and nothing submitted, when the stream cannot be mapped or the
    // pass already holds its expected count.
    bool Add(const SkinMeshInfo& info, VBO* vbo);
    // Waits for the jobs, then unmaps each buffer and releases each record, in order.
    void End();

    int32_t GetPendingCount() const { return static_cast<int32_t>(m_Records.size()); }

private:
    struct Record
    {
        SkinMeshInfo info;
        VBO* vbo;
    };
    static_assert(std::is_trivially_copyable_v<Record>);

    static int32_t RunJob(void* record);

    JobScheduler* m_Scheduler = nullptr;
    int32_t m_Group = -1;
    // Reserved at Begin and never grown while jobs hold pointers into it.
    dynamic_array<Record> m_Records;
};
