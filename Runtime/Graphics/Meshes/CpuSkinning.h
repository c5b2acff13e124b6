#pragma once

// CPU skinning as jobs: a pass opens a job group, hands each skinned mesh's record to a job
// that writes its vertices straight into the first stream of the mesh's vertex buffer
// (mapped before the job is submitted), and at its end waits for the group, then unmaps the
// buffers and releases the records in order, so the device receives finished streams. The
// skinning itself is the meshes' (MeshSkinning.h). The pass runs on the main thread; each job
// writes only its own output, and the main thread touches the records again only after the
// wait.

#include <cstdint>
#include <type_traits>

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class BlendShapeData;
class JobScheduler;
class VBO;

// One mesh to skin: its source vertices, bone matrices and influences, its blend shapes, and
// where the skinned vertices go (the pass sets `outVertices` to the mapped stream when it
// maps one). Normal and tangent lie at their byte offsets inside a vertex.
struct SkinRecord
{
    const void* inVertices = nullptr;
    void* outVertices = nullptr;
    int32_t inStride = 0;
    int32_t outStride = 0;
    int32_t normalOffset = 0;
    int32_t tangentOffset = 0;
    int32_t vertexCount = 0;
    const Matrix4x4f* bones = nullptr;
    int32_t boneCount = 0;
    const void* influences = nullptr;
    int32_t bonesPerVertex = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    // The leading blendShapeCount channel weights of blendShapeData (the meshes' own type).
    const float* blendShapeWeights = nullptr;
    int32_t blendShapeCount = 0;
    const BlendShapeData* blendShapeData = nullptr;
    // One block holding the bone matrices, then the blend-shape weights; the record owns it
    // until released.
    void* scratch = nullptr;

    void Clear() { *this = SkinRecord(); }
    // Allocates boneCount matrices then blendShapeCount weights in one 64-byte aligned block
    // and points `bones` and `blendShapeWeights` into it (null parts for zero counts; no
    // block at all for zero bytes). Writable views of the two parts: ScratchBones and
    // ScratchWeights.
    void AllocateScratch();
    void FreeScratch();
    Matrix4x4f* ScratchBones() const;
    float* ScratchWeights() const;
};
static_assert(std::is_trivially_copyable_v<SkinRecord>);

// What a pass runs for its records: the meshes' skinning (kMeshSkinningJobs, MeshSkinning.h)
// unless a test hands it stand-ins. Any thread for skinMeshJob and skinVertexRange (they run
// on the workers), main thread for releaseSkinRecord. An empty skinMeshJob skins nothing; an
// empty releaseSkinRecord releases nothing; an empty skinVertexRange keeps every record one
// job.
struct SkinningJobFunctions
{
    // Writes the skinned vertices of `info` to info.outVertices.
    void (*skinMeshJob)(SkinRecord& info) = nullptr;
    void (*releaseSkinRecord)(SkinRecord& info) = nullptr;
    // Writes vertices [firstVertex, firstVertex + vertexCount) of `info` exactly as
    // skinMeshJob writes them for the whole record, and nothing else. Called only for
    // records with bones and without blend shapes.
    void (*skinVertexRange)(const SkinRecord& info, int32_t firstVertex, int32_t vertexCount) = nullptr;
};

// A pass on a scheduler with workers splits each large record with bones and without blend
// shapes into vertex ranges, one job each (through skinVertexRange), so that the submitting
// thread and every worker share the pass's vertices evenly, even when it holds fewer meshes
// than threads or meshes of unequal size.
class CpuSkinningJobs
{
public:
    // `functions` is read in place for the pass's whole life.
    explicit CpuSkinningJobs(const SkinningJobFunctions& functions);
    CpuSkinningJobs();

    // Opens a pass for up to expectedCount meshes on `scheduler` (null: each job runs at
    // once on the caller).
    void Begin(JobScheduler* scheduler, int32_t expectedCount);
    // Maps the first stream of `vbo` (when given) for the output and submits the mesh's jobs.
    // False, with the record released and nothing submitted, when the stream cannot be mapped
    // or the pass already holds its expected count.
    bool Add(const SkinRecord& info, VBO* vbo);
    // Waits for the jobs, then unmaps each buffer and releases each record, in order.
    void End();

    int32_t GetPendingCount() const { return static_cast<int32_t>(m_Records.size()); }

private:
    struct Record
    {
        SkinRecord info;
        VBO* vbo;
        const SkinningJobFunctions* functions;
    };
    static_assert(std::is_trivially_copyable_v<Record>);

    // Vertices [firstVertex, firstVertex + vertexCount) of one record.
    struct Range
    {
        const Record* record;
        int32_t firstVertex;
        int32_t vertexCount;
    };
    static_assert(std::is_trivially_copyable_v<Range>);

    // The length of each but the last range of the record; its vertex count when it stays whole.
    int32_t RangeVertices(const SkinRecord& info) const;
    void Release(SkinRecord& info) const;
    static int32_t RunJob(void* record);
    static int32_t RunRangeJob(void* range);
    void Submit(int32_t (*job)(void*), void* userData);

    const SkinningJobFunctions& m_Functions;
    JobScheduler* m_Scheduler = nullptr;
    int32_t m_Group = -1;
    // The most jobs one record is split into in this pass: 1 without workers.
    int32_t m_RangesPerRecord = 1;
    // Both reserved at Begin and never grown while jobs hold pointers into them.
    dynamic_array<Record> m_Records;
    dynamic_array<Range> m_Ranges;
};
