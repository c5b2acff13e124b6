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

namespace
{
struct Selection
{
    uint8_t mask = 0;
    float fade = 0.0f;
};

// The first level from `firstLevel` whose distance exceeds the camera's scaled distance, with
// the next level when the distance lies in the last fadeDistance before that level's end.
// Perspective cameras compare squared distances and take the square root only inside a
// band: r = distance - d < fade exactly when d > distance - fade.
Selection SelectPerspective(const LODGroupEntry& entry, float distanceSq, int32_t firstLevel,
                            uint32_t firstBit)
{
    Selection selection;
    uint32_t bit = firstBit;
    for (int32_t i = firstLevel; i < entry.lodCount; ++i, bit <<= 1)
    {
        const float distance = entry.lodDistances[i];
        if (!(distanceSq < distance * distance))
            continue;
        const float bandStart = distance - entry.fadeDistance;
        if (entry.fadeDistance != 0.0f && (bandStart <= 0.0f || distanceSq > bandStart * bandStart))
        {
            const float remaining = distance - std::sqrt(distanceSq);
            if (remaining < entry.fadeDistance)
            {
                selection.mask = static_cast<uint8_t>(bit | (bit << 1));
                selection.fade = remaining / entry.fadeDistance;
                return selection;
            }
        }
        selection.mask = static_cast<uint8_t>(bit);
        selection.fade = 1.0f;
        return selection;
    }
    return selection;
}

// Orthographic cameras select by their size alone and never cull by distance.
Selection SelectOrthographic(const LODGroupEntry& entry, float scale, int32_t firstLevel, uint32_t firstBit)
{
    Selection selection;
    uint32_t bit = firstBit;
    for (int32_t i = firstLevel; i < entry.lodCount; ++i, bit <<= 1)
    {
        const float distance = entry.lodDistances[i];
        if (!(scale < distance))
            continue;
        const float remaining = distance - scale;
        if (remaining < entry.fadeDistance)
        {
            selection.mask = static_cast<uint8_t>(bit | (bit << 1));
            selection.fade = remaining / entry.fadeDistance;
        }
        else
        {
            selection.mask = static_cast<uint8_t>(bit);
            selection.fade = 1.0f;
        }
        return selection;
    }
    return selection;
}
} // namespace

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
    if (camera.orthographic)
    {
        for (size_t k = 1; k < count; ++k)
        {
            const LODGroupEntry& entry = m_Entries[k];
            const Selection selection = entry.forcedLODMask != 0
                                            ? Selection{static_cast<uint8_t>(entry.forcedLODMask), 1.0f}
                                            : SelectOrthographic(entry, scale, firstLevel, firstBit);
            masks[k] = selection.mask;
            fades[k] = selection.fade;
        }
        return;
    }
    // Most groups of a large scene lie beyond their cull distance: that test comes first. The
    // outputs may alias nothing the loop reads.
    const Vector3f position = camera.position;
    const LODGroupEntry* entries = m_Entries.data();
    uint8_t* __restrict maskOut = masks.data();
    float* __restrict fadeOut = fades.data();
    for (size_t k = 1; k < count; ++k)
    {
        const LODGroupEntry& entry = entries[k];
        const float distanceSq = scaleSq * SqrMagnitude(position - entry.worldReferencePoint);
        Selection selection;
        if (entry.forcedLODMask != 0) [[unlikely]]
            selection = {static_cast<uint8_t>(entry.forcedLODMask), 1.0f};
        else if (distanceSq <= entry.cullDistanceSq)
            selection = SelectPerspective(entry, distanceSq, firstLevel, firstBit);
        maskOut[k] = selection.mask;
        fadeOut[k] = selection.fade;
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
