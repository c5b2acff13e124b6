// The skeleton animation component: the current animation, the speed and the pose handlers.

#include <gtest/gtest.h>

#include "Scripts/Rig/Tests/Components/RigComponentTesting.h"

namespace
{
// Writing the current animation before a successful Initialize keeps the name for Initialize.
TEST(SkeletonAnimationTest, CurrentAnimationStartsOnceClearsOnEmptyAndWaitsForInitialize)
{
    // The rows form one sequence, and the later ones depend on the state left by the earlier ones.
    // A failed Initialize leaves neither skeleton nor state, so the frames after it must do
    // nothing and must not add to the single error.
    const FixtureCase cases[] = {
        {"preset name playing after Initialize", 1},
        {"posed at time 0", 5},
        {"applied at time 0", 0},
        {"ended after two seconds", 1},
        {"the same name does not restart", 1},
        {"another name starts", 1},
        {"an empty name clears track 0", 1},
        {"written early: only the name kept", 1},
        {"Initialize starts it", 1},
        {"a start set the skeleton lacks: one error", 1},
        {"not ready, no skeleton, no state", 1},
        {"its frames do nothing", 1},
    };
    ExpectComponentFixtureCases("AnimationFixtures", "CurrentAnimation", cases);
}

// World handlers need finished world transforms and may change the pose, so a refresh runs before
// them and another after them; without such handlers the second is saved.
TEST(SkeletonAnimationTest, SpeedScalesTheStepAndHandlersRunLocalWorldThenDone)
{
    // 0.016 s at speed 2 is a step of 0.032. The float literal is widened so that the expected
    // value carries single-precision rounding.
    const FixtureCase cases[] = {
        {"track time after 0.016 s at speed 2", static_cast<double>(0.032f)},
        {"clock step", static_cast<double>(0.032f)},
        {"local, world (sees the first refresh), done (sees the second)", 1},
        {"without world handlers: one refresh", 1},
        {"Update steps by the frame time times the speed", 1},
    };
    ExpectComponentFixtureCases("AnimationFixtures", "Stepping", cases);
}
} // namespace
