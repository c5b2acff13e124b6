#pragma once

// One renderer a camera will draw: its transform data, copied from the renderer after the
// scripts of the cull ran, the renderer, and its LOD cross-fade. Main thread.

#include "Runtime/Graphics/Scene/BaseRenderer.h"

struct VisibleNode : TransformInfo
{
    BaseRenderer* renderer = nullptr;
    // The fade of its LOD group's selection; 0 for a renderer in no group.
    float lodFade = 0.0f;

    void SetTransformInfo(const TransformInfo& info) { static_cast<TransformInfo&>(*this) = info; }
};
