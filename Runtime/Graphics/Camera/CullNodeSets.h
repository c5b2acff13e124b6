#pragma once

// The node sets a camera's cull reads of the scene: views of the renderer scene's static and
// dynamic nodes, the frame's and the camera's one-frame renderers and the terrains, as they
// are when the views are taken. Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"

struct SceneNode;

// The node sets a cull walks, in this order.
enum CullNodeSet : int32_t
{
    kStaticNodes = 0,
    kDynamicNodes,
    kFrameIntermediateNodes,
    kCameraIntermediateNodes,
    kTerrainNodes,
    kNodeSetCount
};

struct CullNodeSetView
{
    const AABB* bounds = nullptr;
    const SceneNode* nodes = nullptr;
    int32_t count = 0;
};
