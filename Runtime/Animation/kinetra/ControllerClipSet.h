#pragma once

// The clips a controller's blend-tree leaves play, one record per leaf index: a state's leaf
// info gives the index of its first leaf (m_IndexOffset), the tree's leaves follow in node
// order. Only the fields the state machine and blend trees read are here; the binding maps
// of each clip are added with the controller's instantiation.

#include <cstdint>

#include "Runtime/Animation/ClipMuscleConstant.h"

struct ControllerClip
{
    // Null when the clip is missing.
    const ClipMuscleConstant* m_Clip = nullptr;
    int32_t m_ClipIndex = -1;
};

struct ControllerClipSet
{
    uint32_t m_BlendCapacity = 0;
    uint32_t m_LayerCount = 0;
    uint32_t m_ClipCount = 0;
    ControllerClip* m_ClipArray = nullptr;
};

// The clip's length in seconds, 0 when the record is out of the set or holds no clip.
inline float GetControllerClipLength(const ControllerClipSet* clipSet, uint32_t leafIndex)
{
    if (clipSet == nullptr || leafIndex >= clipSet->m_ClipCount)
        return 0.0f;
    const ClipMuscleConstant* clip = clipSet->m_ClipArray[leafIndex].m_Clip;
    return clip == nullptr ? 0.0f : clip->m_StopTime - clip->m_StartTime;
}
