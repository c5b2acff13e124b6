// The bone tracker: local values under the skeleton's object, world values elsewhere, and an
// unknown bone.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
TEST(BoneTrackerTest, FollowsTheBoneLocallyOrThroughTheSkeletonTransform)
{
    const FixtureCase cases[] = {
        {"ready", 1},
        {"local x", 3},
        {"local y", 4},
        {"local z", 0},
        {"local angle 30", 1},
        {"mirrored in x: -30", 1},
        {"elsewhere: the point through the skeleton's transform", 1},
        {"elsewhere: the skeleton's angle plus the bone's", 1},
        {"unknown bone: an error each frame", 2},
        {"its text", 1},
        {"the tracker as context", 1},
        {"did not move x", 1},
        {"did not move y", 2},
        {"did not move z", 3},
    };
    ExpectComponentFixtureCases("TrackerFixtures", "Follow", cases);
}
} // namespace
