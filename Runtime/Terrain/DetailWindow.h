#pragma once

// The patches a detail draw looks at: the camera's patch and rx, rz patches either side,
// reaching the detail distance, clamped to the grid. Worked in double, so a far camera or a
// huge distance cannot overflow the integers.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"

struct DetailWindow
{
    int32_t minX = 0, maxX = -1, minZ = 0, maxZ = -1;
    int32_t centreX = 0, centreZ = 0, rangeX = 0, rangeZ = 0;

    bool IsEmpty() const { return maxX < minX || maxZ < minZ; }
    bool Contains(int32_t x, int32_t z) const { return x >= minX && x <= maxX && z >= minZ && z <= maxZ; }
};

// rel is the camera relative to the terrain; empty when the terrain's x or z size is not
// above 0 or there are no patches.
inline DetailWindow ComputeDetailWindow(int32_t patchCount, const Vector3f& rel, const Vector3f& terrainSize,
                                        float detailDistance)
{
    DetailWindow w;
    if (patchCount <= 0 || !(terrainSize.x > 0.0f) || !(terrainSize.z > 0.0f))
        return w;
    const double P = patchCount;
    // A centre past 3P gives the bounds of 3P (the range is at most P), but fits an int32.
    const auto clampTo = [](double v, double limit)
    { return std::isnan(v) ? 0.0 : std::clamp(v, -limit, limit); };
    const auto clampP = [&](double v) { return clampTo(v, P); };
    const double cx = clampTo(std::floor(P * rel.x / terrainSize.x + 0.5), 3.0 * P);
    const double cz = clampTo(std::floor(P * rel.z / terrainSize.z + 0.5), 3.0 * P);
    const double rx = clampP(std::ceil(P * double(detailDistance) / terrainSize.x) + 1.0);
    const double rz = clampP(std::ceil(P * double(detailDistance) / terrainSize.z) + 1.0);
    w.centreX = int32_t(cx);
    w.centreZ = int32_t(cz);
    w.rangeX = int32_t(rx);
    w.rangeZ = int32_t(rz);
    const auto bound = [P](double v) { return int32_t(std::clamp(v, 0.0, P - 1.0)); };
    w.minX = bound(cx - rx);
    w.maxX = bound(cx + rx);
    w.minZ = bound(cz - rz);
    w.maxZ = bound(cz + rz);
    return w;
}
