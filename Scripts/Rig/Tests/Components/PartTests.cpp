// The skeleton part renderer: one submesh each, disabled while its submesh is missing, its
// sorting order rewritten every frame.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
TEST(SkeletonPartRendererTest, EachPartDrawsItsSubmeshAndWaitsWhileItIsMissing)
{
    const FixtureCase cases[] = {
        {"part 0: only its material", 1},          {"part 1: only its material", 1},
        {"part 2: only its material", 1},          {"the skeleton's current mesh", 1},
        {"two submeshes: part 2 disabled", 0},     {"part 1 still drawn", 1},
        {"third submesh back: part 2 enabled", 1}, {"sorting order rewritten", 10},
    };
    ExpectComponentFixtureCases("PartFixtures", "Parts", cases);
}
} // namespace
