#include "Runtime/GfxDevice/CpuSkinning.h"

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
void Release(SkinMeshInfo& info)
{
    if (auto release = HookSlot<CpuSkinningHooks>::Get().releaseSkinMeshInfo)
        release(info);
}
} // namespace

CpuSkinningJobs::CpuSkinningJobs() : m_Records(kMemDynamicArray) {}

void CpuSkinningJobs::Begin(JobScheduler* scheduler, int32_t expectedCount)
{
    m_Records.resize_uninitialized(0);
    m_Records.reserve(expectedCount > 0 ? static_cast<size_t>(expectedCount) : 0);
    m_Scheduler = scheduler;
    m_Group = scheduler != nullptr && expectedCount > 0 ? scheduler->BeginGroup(expectedCount) : -1;
}

int32_t CpuSkinningJobs::RunJob(void* record)
{
    if (auto skin = HookSlot<CpuSkinningHooks>::Get().skinMeshJob)
        skin(static_cast<Record*>(record)->info);
    return 0;
}

bool CpuSkinningJobs::Add(const SkinMeshInfo& info, VBO* vbo)
{
    SkinMeshInfo copy = info;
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
    m_Records.push_back(Record{copy, vbo});
    Record& record = m_Records.back();
    if (m_Group < 0 || !m_Scheduler->SubmitJob(m_Group, RunJob, &record, nullptr))
        RunJob(&record);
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
}
