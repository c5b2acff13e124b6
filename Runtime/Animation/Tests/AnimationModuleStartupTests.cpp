#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Core/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

namespace
{
constexpr const EngineSubsystem* kRows[] = {&kAnimationSubsystem};

// The module's start-up and shutdown bracket the provider: a caller that asks before the
// classes are initialised, or after they are cleaned up, gets null and must test for it.
TEST(AnimationModuleStartup, TheNetworkProviderIsPublishedOnlyWhileTheModuleRuns)
{
    EXPECT_EQ(GetIAnimationStateNetworkProvider(), nullptr);
    StartSceneRuntime(kRows);
    IAnimationStateNetworkProvider* provider = GetIAnimationStateNetworkProvider();
    ASSERT_NE(provider, nullptr);
    StopSceneRuntime();
    EXPECT_EQ(GetIAnimationStateNetworkProvider(), nullptr);
}
} // namespace
