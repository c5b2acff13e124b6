#include "Runtime/Graphics/Meshes/CpuSkinning.h"

#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Meshes/MeshSkinning.h"

namespace
{
// Ranges start on multiples of this many vertices: the packed kernels keep the alignment of
// the record's pointers, and neighbouring ranges of packed vertices do not write into the
// same cache line.
constexpr int32_t kRangeAlignment = 64;
// A range of 4-bone skinning takes a few microseconds: shorter ones would cost more in
// taking jobs than they gain in balance.
constexpr int32_t kMinRangeVertices = 1024;

bool HasBlendShapes(const SkinRecord& info)
{
    return info.blendShapeCount > 0 && info.blendShapeWeights != nullptr && info.blendShapeData != nullptr;
}

} // namespace

// The length of each but the last range of a record split into at most m_RangesPerRecord; the
// vertex count itself when the record stays whole.
int32_t CpuSkinningJobs::RangeVertices(const SkinRecord& info) const
{
    const int32_t maxRanges = m_RangesPerRecord;
    if (maxRanges <= 1 || info.boneCount <= 0 || HasBlendShapes(info) ||
        m_Functions.skinVertexRange == nullptr)
        return info.vertexCount;
    const int32_t even = (info.vertexCount + maxRanges - 1) / maxRanges;
    return std::max((even + kRangeAlignment - 1) / kRangeAlignment * kRangeAlignment, kMinRangeVertices);
}

void CpuSkinningJobs::Release(SkinRecord& info) const
{
    if (m_Functions.releaseSkinRecord != nullptr)
        m_Functions.releaseSkinRecord(info);
}

void SkinRecord::AllocateScratch()
{
    const size_t matrixBytes = boneCount > 0 ? static_cast<size_t>(boneCount) * sizeof(Matrix4x4f) : 0;
    const size_t weightBytes = blendShapeCount > 0 ? static_cast<size_t>(blendShapeCount) * sizeof(float) : 0;
    scratch = matrixBytes + weightBytes > 0
                  ? VEXEL_MALLOC_ALIGNED(kMemSkinning, matrixBytes + weightBytes, 64)
                  : nullptr;
    bones = matrixBytes > 0 ? ScratchBones() : nullptr;
    blendShapeWeights = weightBytes > 0 ? ScratchWeights() : nullptr;
}

void SkinRecord::FreeScratch()
{
    VEXEL_FREE(kMemSkinning, scratch);
    scratch = nullptr;
    bones = nullptr;
    blendShapeWeights = nullptr;
}

Matrix4x4f* SkinRecord::ScratchBones() const
{
    return static_cast<Matrix4x4f*>(scratch);
}

float* SkinRecord::ScratchWeights() const
{
    const size_t matrixBytes = boneCount > 0 ? static_cast<size_t>(boneCount) * sizeof(Matrix4x4f) : 0;
    return reinterpret_cast<float*>(static_cast<uint8_t*>(scratch) + matrixBytes);
}

CpuSkinningJobs::CpuSkinningJobs(const SkinningJobFunctions& functions)
    : m_Functions(functions), m_Records(kMemDynamicArray), m_Ranges(kMemDynamicArray)
{
}

CpuSkinningJobs::CpuSkinningJobs() : CpuSkinningJobs(kMeshSkinningJobs) {}

void CpuSkinningJobs::Begin(JobScheduler* scheduler, int32_t expectedCount)
{
    const size_t records = expectedCount > 0 ? static_cast<size_t>(expectedCount) : 0;
    m_Scheduler = scheduler;
    // One range for the submitting thread and one for each worker.
    m_RangesPerRecord = scheduler != nullptr ? scheduler->GetWorkerCount() + 1 : 1;
    m_Records.resize_uninitialized(0);
    m_Records.reserve(records);
    m_Ranges.resize_uninitialized(0);
    m_Ranges.reserve(m_RangesPerRecord > 1 ? records * m_RangesPerRecord : 0);
    const size_t jobs = std::min<size_t>(records * m_RangesPerRecord, INT32_MAX);
    m_Group = scheduler != nullptr && jobs > 0 ? scheduler->BeginGroup(static_cast<int32_t>(jobs)) : -1;
}

int32_t CpuSkinningJobs::RunJob(void* userData)
{
    Record& record = *static_cast<Record*>(userData);
    if (auto skin = record.functions->skinMeshJob)
        skin(record.info);
    return 0;
}

int32_t CpuSkinningJobs::RunRangeJob(void* userData)
{
    const Range& range = *static_cast<const Range*>(userData);
    if (auto skin = range.record->functions->skinVertexRange)
        skin(range.record->info, range.firstVertex, range.vertexCount);
    return 0;
}

void CpuSkinningJobs::Submit(int32_t (*job)(void*), void* userData)
{
    if (m_Group < 0 || !m_Scheduler->SubmitJob(m_Group, job, userData, nullptr))
        job(userData);
}

bool CpuSkinningJobs::Add(const SkinRecord& info, VBO* vbo)
{
    SkinRecord copy = info;
    // A record beyond the reservation would move the ones jobs are reading.
    if (m_Records.size() >= m_Records.capacity())
    {
        ErrorString("More skinned meshes than the skinning pass expected; the mesh is not skinned");
        Release(copy);
        return false;
    }
    if (vbo != nullptr)
    {
        VertexStreamMapping mapping;
        if (!vbo->MapVertexStream(mapping, 0))
        {
            Release(copy);
            return false;
        }
        copy.outVertices = mapping.data;
    }
    m_Records.push_back(Record{copy, vbo, &m_Functions});
    Record& record = m_Records.back();
    const int32_t vertexCount = record.info.vertexCount;
    const int32_t length = RangeVertices(record.info);
    if (length >= vertexCount)
    {
        Submit(RunJob, &record);
        return true;
    }
    // At most m_RangesPerRecord ranges: the reservation of Begin holds them. They are
    // submitted together, so that workers see them all at once.
    const size_t firstRange = m_Ranges.size();
    for (int32_t first = 0; first < vertexCount; first += length)
        m_Ranges.push_back(Range{&record, first, std::min(length, vertexCount - first)});
    Range* const ranges = m_Ranges.data() + firstRange;
    const int32_t count = static_cast<int32_t>(m_Ranges.size() - firstRange);
    if (m_Group < 0 || !m_Scheduler->SubmitJobs(m_Group, RunRangeJob, ranges, sizeof(Range), count))
        for (int32_t i = 0; i < count; ++i)
            RunRangeJob(&ranges[i]);
    return true;
}

void CpuSkinningJobs::End()
{
    if (m_Group >= 0)
        m_Scheduler->WaitForGroup(m_Group);
    m_Group = -1;
    for (Record& record : m_Records)
    {
        if (record.vbo != nullptr)
            record.vbo->UnmapVertexStream(0);
        Release(record.info);
    }
    // Keeps the storage for the next pass.
    m_Records.resize_uninitialized(0);
    m_Ranges.resize_uninitialized(0);
}
