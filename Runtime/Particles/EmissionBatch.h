#pragma once

// One emission of the procedural path: when it happened in the cycle, how long ago, and how
// its particles were spread over the step. Replayed into particles when the system is seen.

#include <cstdint>

struct EmissionBatch
{
    // Time in the cycle at the step's end, seconds.
    float time = 0.0f;
    // Seconds since the batch was emitted.
    float age = 0.0f;
    float carry = 0.0f;
    float spacing = 1.0f;
    int32_t count = 0;
    // The first continuousCount particles are spread over the step; the rest are bursts.
    int32_t continuousCount = 0;
};
