/*
 * Runs one skinning pass for one update group: it walks the global skin list, lets each matching
 * renderer prepare a record, runs animation jobs for the bone matrices, then gives the records to
 * SkinPrepared, which sends each one down the GPU path or into a CPU job pass. Renderers and
 * records are parallel arrays, so code that drops or moves an entry must do so in both. The bone
 * jobs have to finish before SkinPrepared starts. For cloth, UploadClothVertices later copies the
 * vertices held in memory into the device buffers.
 */
#include "Runtime/Graphics/Meshes/SkinnedMeshUpdate.h"

#include <cstring>

#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Graphics/Meshes/SkinnedMeshRenderer.h"

IntrusiveList<SkinnedMeshRenderer>& GetSkinList()
{
    // Built on the first call, so code that runs during static initialisation elsewhere still gets
    // a constructed list.
    static IntrusiveList<SkinnedMeshRenderer> list;
    return list;
}

void SkinnedMeshRenderer::SkinPrepared(SkinnedMeshRenderer* const* renderers, Prepared* prepared,
                                       int32_t count, uint32_t flags)
{
    if (count == 0)
        return;
    GfxDevice* device = GetGfxDevice();
    CpuSkinningJobs pass;
    pass.Begin(GetJobScheduler(), count);
    for (int32_t i = 0; i < count; ++i)
    {
        SkinnedMeshRenderer& renderer = *renderers[i];
        SkinRecord& record = prepared[i].record;
        if (prepared[i].gpu && device != nullptr && renderer.m_GPUSkinning != nullptr)
        {
            // The device takes record.bones here, so this call has to precede FreeScratch. The
            // flag given to SkinOnGPU is true only for the last index of the batch.
            device->UpdateSkinBonePoses(renderer.m_GPUSkinning, record.boneCount, record.bones);
            record.FreeScratch();
            device->SkinOnGPU(renderer.m_GPUSkinning, i == count - 1);
            continue;
        }
        // A record without a destination and without a buffer has nowhere to go.
        VBO* vbo = (flags & kSkinToCpuBuffer) != 0 ? nullptr : renderer.m_OutputBuffer;
        if (vbo == nullptr && record.outVertices == nullptr)
        {
            // A skipped record does not reach the job pass, so its scratch memory is released
            // here.
            record.FreeScratch();
            continue;
        }
        pass.Add(record, vbo);
    }
    pass.End();
}

void UpdateAllSkinnedMeshes(SkinnedMeshUpdateGroup group, dynamic_array<SkinnedMeshRenderer*>* kept)
{
    const uint32_t flags =
        group == kSkinnedMeshPlayerLoop ? kSkinAllowGPU : kSkinToCpuBuffer | kSkinRootTranslationOnly;
    IntrusiveList<SkinnedMeshRenderer>& list = GetSkinList();
    size_t listed = 0;
    for (auto* node = list.begin(); node != list.end(); node = node->GetNext())
        ++listed;
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinnedMeshRenderer::Prepared> records(kMemTempAlloc);
    dynamic_array<SkinBoneJob> jobs(kMemTempAlloc);
    dynamic_array<int32_t> jobOwners(kMemTempAlloc);
    renderers.reserve(listed);
    records.reserve(listed);
    jobs.reserve(listed);
    jobOwners.reserve(listed);
    for (auto* node = list.begin(); node != list.end(); node = node->GetNext())
    {
        SkinnedMeshRenderer& renderer = *node->GetOwner();
        const bool cloth = renderer.GetCloth() != nullptr;
        // Keeps a renderer only when having a cloth agrees with the group: a cloth renderer is
        // passed over by the player loop, and one without cloth by the cloth group.
        if (cloth != (group == kSkinnedMeshCloth))
            continue;
        SkinnedMeshRenderer::Prepared prepared;
        SkinBoneJob job;
        if (!renderer.PrepareSkin(renderer.GetSkinChannelMask(), flags, prepared, &job))
            continue;
        renderers.push_back(&renderer);
        records.push_back(prepared);
        if (job.poseData != nullptr)
        {
            jobs.push_back(job);
            // Position in records of the job just added, needed later to find which records have
            // no bone matrices.
            jobOwners.push_back(static_cast<int32_t>(records.size() - 1));
        }
    }
    if (!jobs.empty())
    {
        // Without a job function the bone matrices would stay unset: those renderers sit
        // this frame out.
        IAnimation* animation = GetIAnimation();
        IAnimation::BoneJobFunction function =
            animation != nullptr ? animation->GetAnimatorJobFunction() : nullptr;
        if (function != nullptr)
        {
            JobScheduler* scheduler = GetJobScheduler();
            if (scheduler != nullptr)
            {
                const int32_t jobGroup = scheduler->BeginGroup(static_cast<int32_t>(jobs.size()));
                // Jobs are submitted by address, so the array must neither grow nor go away until
                // WaitForGroup returns.
                for (SkinBoneJob& job : jobs)
                    scheduler->SubmitJob(jobGroup, function, &job, nullptr);
                scheduler->WaitForGroup(jobGroup);
            }
            else
                for (SkinBoneJob& job : jobs)
                    function(&job);
        }
        else
        {
            // Compacts both arrays in place, keeping their order: with records 0, 1, 2 and 1
            // skipped, 2 moves to slot 1 and the size becomes 2. The write position does not pass
            // the read position, so nothing is overwritten before it is read.
            dynamic_array<bool> skip(records.size(), false, kMemTempAlloc);
            for (int32_t owner : jobOwners)
                skip[static_cast<size_t>(owner)] = true;
            size_t write = 0;
            for (size_t i = 0; i < records.size(); ++i)
            {
                if (skip[i])
                {
                    records[i].record.FreeScratch();
                    continue;
                }
                records[write] = records[i];
                renderers[write] = renderers[i];
                ++write;
            }
            records.resize_uninitialized(write);
            renderers.resize_uninitialized(write);
        }
    }
    SkinnedMeshRenderer::SkinPrepared(renderers.data(), records.data(),
                                      static_cast<int32_t>(renderers.size()), flags);
    // Runs after SkinPrepared has ended its pass, and relies on renderers[i] and records[i] still
    // belonging together.
    if (group == kSkinnedMeshCloth)
        for (size_t i = 0; i < renderers.size(); ++i)
            renderers[i]->FinishClothSkinning(records[i].record);
    if (kept != nullptr)
        *kept = renderers;
}

void UploadClothVertices(const dynamic_array<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        const dynamic_array<uint8_t>& cpu = renderer->GetCpuOutput();
        VBO* vbo = renderer->GetOutputBuffer();
        if (cpu.empty() || vbo == nullptr)
            continue;
        VertexStreamMapping mapping;
        if (!vbo->MapVertexStream(mapping, 0))
            continue;
        // Copies the whole CPU output, so stream 0 must be at least that many bytes long.
        std::memcpy(mapping.data, cpu.data(), cpu.size());
        vbo->UnmapVertexStream(0);
    }
}
