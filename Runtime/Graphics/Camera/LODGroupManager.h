#pragma once

// The LOD data of every registered LOD group in one flat array, so that culling picks each
// group's visible levels for a camera in one linear pass (squared distances, one square
// root only inside a fade band). Entry 0 is reserved: disabled groups and renderers in no
// group point at it, and its mask is always 0. The per-group constants (distances, cull
// distance, fade band) are computed when a group registers or its transform changes. The
// bias and the first selectable level come from the active quality level. It exists from
// the LODGroup class's init callback to its cleanup. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class LODGroup;

struct LODGroupEntry
{
    static constexpr int32_t kMaxLODs = 8;

    Vector3f worldReferencePoint = Vector3f::zero;
    // The square of the largest LOD distance.
    float cullDistanceSq = 0.0f;
    // LOD i is left beyond world size / screen-relative height of LOD i; +infinity for a
    // height that is not positive (the level is never left).
    float lodDistances[kMaxLODs] = {};
    int32_t lodCount = 0;
    // Width of the cross-fade band in scaled distance; 0: no cross-fade.
    float fadeDistance = 0.0f;
    // The group's instance ID (kept as an ID so that an entry stays 64 bytes).
    int32_t group = 0;
    // Non-zero: the selection is forced to this mask.
    int32_t forcedLODMask = 0;
};
static_assert(sizeof(LODGroupEntry) == 64, "an LOD group entry fills one cache line");

// What a camera's LOD selection depends on.
struct CameraLODParameters
{
    Vector3f position = Vector3f::zero;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;
};

class LODGroupManager
{
public:
    LODGroupManager();

    // Appends an entry for the group and fills it; the new index.
    int32_t AddGroup(LODGroup& group, const Vector3f& worldReferencePoint, float worldSize);
    // Moves the last entry into the removed slot and tells its group its new index.
    void RemoveGroup(int32_t index);
    void UpdateGroup(int32_t index, const LODGroup& group, const Vector3f& worldReferencePoint,
                     float worldSize);
    void UpdateReferencePoint(int32_t index, const Vector3f& worldReferencePoint)
    {
        m_Entries[index].worldReferencePoint = worldReferencePoint;
    }
    void SetForcedLODMask(int32_t index, int32_t mask) { m_Entries[index].forcedLODMask = mask; }

    // One mask byte and one fade per entry; both spans hold GetEntryCount elements.
    void ComputeLODMasks(const CameraLODParameters& camera, std::span<uint8_t> masks,
                         std::span<float> fades) const;

    int32_t GetEntryCount() const { return static_cast<int32_t>(m_Entries.size()); }
    const LODGroupEntry& GetEntry(int32_t index) const { return m_Entries[index]; }
    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int32_t GetMaximumLODLevel() const { return m_MaximumLODLevel; }
    void SetMaximumLODLevel(int32_t level) { m_MaximumLODLevel = level; }

private:
    dynamic_array<LODGroupEntry> m_Entries;
    float m_LODBias = 1.0f;
    // The first level that may be selected.
    int32_t m_MaximumLODLevel = 0;
};

// Takes the current quality level's bias and maximum level when quality settings exist.
void CreateLODGroupManager();
void DestroyLODGroupManager();
// Null outside the LODGroup class's lifetime.
LODGroupManager* GetLODGroupManager();
