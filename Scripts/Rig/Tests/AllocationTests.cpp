// Steady frames of the runtime allocate nothing.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/RigTesting.h"

// Zero bytes would also be the result of doing nothing, so the last case requires three polygons
// refreshed in each frame.
TEST(RigAllocations, SteadyFramesAllocateNothing)
{
    const FixtureCase cases[] = {
        {"bytes allocated over 10,000 frames", 0},
        {"collections of generation 0", 0},
        {"hit polygons refreshed each frame", 3},
    };
    ExpectRigFixtureCases("AllocationFixtures", "SteadyFrames", cases);
}
