// Steady frames of an animated skeleton, and of a rig with its constraints, allocate nothing
// managed.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// Runs each scene for many frames and requires that the managed heap is left alone, with further
// rows to prove that the scene was really animating. Without those rows an idle skeleton would
// pass too.
TEST(SkeletonSteadyFrames, AllocateNothingOverTenThousandFrames)
{
    const FixtureCase cases[] = {
        {"bytes allocated over 10,000 frames", 0},
        {"collections of generation 0", 0},
        {"vertices: two quads and a five-vertex mesh", 13},
        {"submeshes: page, then cape with the mesh", 2},
        {"the animation ran", 1},
    };
    ExpectComponentFixtureCases("SteadyFrameFixtures", "AnimatedSkeleton", cases);
}

TEST(SkeletonSteadyFrames, RigWithConstraintsFollowerAndSampleAllocatesNothing)
{
    // The last row matches the platformer's walking speed of 4 units/s at half stick, so the
    // sample is moving while allocations are counted.
    const FixtureCase cases[] = {
        {"bytes allocated over 10,000 frames", 0},
        {"collections of generation 0", 0},
        {"twenty bone objects", 20},
        {"both constraints applied by the rig", 1},
        {"the physics copy stands", 1},
        {"eight simulated parts paired", 8},
        {"the sample walks", 1},
        {"the platformer walks", 4},
    };
    ExpectComponentFixtureCases("SteadyFrameFixtures", "RigWithConstraints", cases);
}
} // namespace
