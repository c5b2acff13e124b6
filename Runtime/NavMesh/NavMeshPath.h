#pragma once

// A polygon path with its end points and the mesh revision it was found on. Made and freed
// by the script API, filled by the mesh-level path search and by agents.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/NavMesh/Core/NavMeshTypes.h"

enum PathStatus : int32_t
{
    kPathComplete = 0,
    kPathPartial = 1,
    kPathInvalid = 2,
};

struct NavMeshPath
{
    static constexpr int kMaxPolygons = 256;

    uint32_t revision = 0;
    int32_t status = kPathInvalid;
    dtPolyHandle polygons[kMaxPolygons] = {};
    int32_t polygonCount = 0;
    Vector3f sourcePosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f targetPosition = Vector3f(0.0f, 0.0f, 0.0f);
};
static_assert(sizeof(NavMeshPath) == 1060);
