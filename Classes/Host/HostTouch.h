#pragma once

// One touch as a host reports it: a finger's identifier (new for every press), its phase, its
// position in points of the main view (origin top left), its tap count and the host clock's
// time.

#include <cstdint>

struct HostTouch
{
    enum class Phase : int32_t
    {
        kBegan = 0,
        kMoved = 1,
        kStationary = 2,
        kEnded = 3,
        kCancelled = 4,
    };

    uint64_t id = 0;
    Phase phase = Phase::kBegan;
    float x = 0.0f;
    float y = 0.0f;
    int32_t tapCount = 1;
    double timestamp = 0.0;
};
