#include "Runtime/Graphics/Camera/LODGroupManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Camera/LODGroup.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Main thread.
LODGroupManager* g_LODGroupManager = nullptr;

constexpr float kMinimumTransitionHeight = 0.00001f;

// How far a camera sees an object of size 1 at a given distance: 2 tan(fov / 2) for a
// perspective camera, twice the orthographic size otherwise, divided by the bias.
float ComputeLODDistanceScale(const CameraLODParameters& camera, float bias)
{
    float scale;
    if (camera.orthographic)
        scale = 2.0f * camera.orthographicSize;
    else
        scale =
            static_cast<float>(2.0 * std::tan(static_cast<double>(camera.fieldOfView * 2.0f *
                                                                  3.14159265358979323846f / 360.0f * 0.5f)));
    return scale / bias;
}
} // namespace

LODGroupManager::LODGroupManager() : m_Entries(kMemRenderer)
{
    m_Entries.push_back(LODGroupEntry());
}

int32_t LODGroupManager::AddGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize)
{
    const int32_t index = GetEntryCount();
    m_Entries.push_back(LODGroupEntry());
    UpdateGroup(index, group, worldReferencePoint, worldSize);
    m_Entries[index].forcedLODMask = 0;
    return index;
}

void LODGroupManager::RemoveGroup(int32_t index)
{
    const int32_t last = GetEntryCount() - 1;
    if (index != last)
    {
        if (Object* moved = FindObjectInInstanceIDMap(m_Entries[last].group))
            static_cast<LODGroup*>(moved)->SetManagerIndex(index);
        m_Entries[index] = m_Entries[last];
    }
    m_Entries.pop_back();
}

void LODGroupManager::UpdateGroup(int32_t index, const LODGroup& group, const Vector3f& worldReferencePoint,
                                  float worldSize)
{
    LODGroupEntry& entry = m_Entries[index];
    entry.worldReferencePoint = worldReferencePoint;
    entry.group = group.GetInstanceID();
    entry.lodCount = std::min(group.GetLODCount(), LODGroupEntry::kMaxLODs);
    float largest = 0.0f;
    for (int32_t i = 0; i < entry.lodCount; ++i)
    {
        const float height = group.GetLOD(i).screenRelativeHeight;
        // A height that is not positive (loaded data) would divide to a negative or
        // undefined distance: such a level is never left.
        entry.lodDistances[i] = height > 0.0f ? worldSize / height : std::numeric_limits<float>::infinity();
        largest = std::max(largest, entry.lodDistances[i]);
    }
    entry.cullDistanceSq = largest * largest;
    const float transition = group.GetScreenRelativeTransitionHeight();
    entry.fadeDistance = 0.0f;
    if (entry.lodCount > 0 && transition > kMinimumTransitionHeight)
    {
        const float firstHeight = group.GetLOD(0).screenRelativeHeight;
        // Outside 0 < t < h0 the band would be negative, infinite or undefined.
        if (transition < firstHeight)
            entry.fadeDistance = worldSize / (firstHeight - transition) - worldSize / firstHeight;
        if (!(entry.fadeDistance > 0.0f) || !std::isfinite(entry.fadeDistance))
            entry.fadeDistance = 0.0f;
    }
}

void LODGroupManager::ComputeLODMasks(const CameraLODParameters& camera, std::span<uint8_t> masks,
                                      std::span<float> fades) const
{
    const float scale = ComputeLODDistanceScale(camera, m_LODBias);
    const float scaleSq = scale * scale;
    const int32_t firstLevel = std::max(m_MaximumLODLevel, 0);
    const uint32_t firstBit = firstLevel < 32 ? 1u << firstLevel : 0u;
    masks[0] = 0;
    fades[0] = 0.0f;
    const size_t count = m_Entries.size();
    for (size_t k = 1; k < count; ++k)
    {
        const LODGroupEntry& entry = m_Entries[k];
        uint32_t mask = 0;
        float fade = 0.0f;
        if (entry.forcedLODMask != 0)
        {
            mask = static_cast<uint32_t>(entry.forcedLODMask);
            fade = 1.0f;
        }
        else if (!camera.orthographic)
        {
            const float distanceSq = scaleSq * SqrMagnitude(camera.position - entry.worldReferencePoint);
            if (distanceSq <= entry.cullDistanceSq)
            {
                uint32_t bit = firstBit;
                for (int32_t i = firstLevel; i < entry.lodCount; ++i, bit <<= 1)
                {
                    const float distance = entry.lodDistances[i];
                    if (!(distanceSq < distance * distance))
                        continue;
                    const float remaining = distance - std::sqrt(distanceSq);
                    if (entry.fadeDistance != 0.0f && remaining < entry.fadeDistance)
                    {
                        mask = bit | (bit << 1);
                        fade = remaining / entry.fadeDistance;
                    }
                    else
                    {
                        mask = bit;
                        fade = 1.0f;
                    }
                    break;
                }
            }
        }
        else
        {
            uint32_t bit = firstBit;
            for (int32_t i = firstLevel; i < entry.lodCount; ++i, bit <<= 1)
            {
                const float distance = entry.lodDistances[i];
                if (!(scale < distance))
                    continue;
                const float remaining = distance - scale;
                if (remaining < entry.fadeDistance)
                {
                    mask = bit | (bit << 1);
                    fade = remaining / entry.fadeDistance;
                }
                else
                {
                    mask = bit;
                    fade = 1.0f;
                }
                break;
            }
        }
        masks[k] = static_cast<uint8_t>(mask);
        fades[k] = fade;
    }
}

void CreateLODGroupManager()
{
    if (g_LODGroupManager != nullptr)
        return;
    g_LODGroupManager = VEXEL_NEW(LODGroupManager, kMemRenderer);
    if (const QualitySettings* quality = TryGetQualitySettings();
        quality != nullptr && quality->GetLevelCount() > 0)
    {
        g_LODGroupManager->SetLODBias(quality->GetCurrent().lodBias);
        g_LODGroupManager->SetMaximumLODLevel(quality->GetCurrent().maximumLODLevel);
    }
}

void DestroyLODGroupManager()
{
    VEXEL_DELETE(g_LODGroupManager, kMemRenderer);
    g_LODGroupManager = nullptr;
}

LODGroupManager* GetLODGroupManager()
{
    return g_LODGroupManager;
}
