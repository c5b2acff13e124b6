/*
 * Runs a skinning pass: Begin reserves the record array and opens a job group, Add stores a record
 * and submits its job, and End waits before it unmaps and releases. Jobs hold pointers into the
 * record array, so it must not move until End has waited. Add releases a record it refuses, and
 * End releases those it accepted. A record's scratch block holds bone matrices followed by blend
 * shape weights.
 */
#include "Runtime/GfxDevice/CpuSkinning.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
void Release(SkinRecord& info)
{
    if (auto release = HookSlot<CpuSkinningHooks>::Get().releaseSkinRecord)
        release(info);
}
} // namespace

// Both counts must be set beforehand. A part whose count is zero or less takes no space and its
// pointer is null.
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
    // Must match the size computed in AllocateScratch; changing boneCount while the block is in
    // use would shift the weights.
    const size_t matrixBytes = boneCount > 0 ? static_cast<size_t>(boneCount) * sizeof(Matrix4x4f) : 0;
    return reinterpret_cast<float*>(static_cast<uint8_t*>(scratch) + matrixBytes);
}

CpuSkinningJobs::CpuSkinningJobs() : m_Records(kMemDynamicArray) {}

void CpuSkinningJobs::Begin(JobScheduler* scheduler, int32_t expectedCount)
{
    m_Records.resize_uninitialized(0);
    m_Records.reserve(expectedCount > 0 ? static_cast<size_t>(expectedCount) : 0);
    m_Scheduler = scheduler;
    // -1 stands for no group and makes Add run each job itself.
    m_Group = scheduler != nullptr && expectedCount > 0 ? scheduler->BeginGroup(expectedCount) : -1;
}

int32_t CpuSkinningJobs::RunJob(void* record)
{
    if (auto skin = HookSlot<CpuSkinningHooks>::Get().skinMeshJob)
        skin(static_cast<Record*>(record)->info);
    return 0;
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
    // Without a buffer, the record keeps the output pointer the caller put in it.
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
    m_Records.push_back(Record{copy, vbo});
    // The job gets the stored record, not the local copy, because it may run after this call
    // returns.
    Record& record = m_Records.back();
    // The group test comes first, as the scheduler may be null. A refused submission runs here, so
    // the mesh is still skinned.
    if (m_Group < 0 || !m_Scheduler->SubmitJob(m_Group, RunJob, &record, nullptr))
        RunJob(&record);
    return true;
}

void CpuSkinningJobs::End()
{
    // Unmapping or releasing before this wait could take memory from a job still using it.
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
}
