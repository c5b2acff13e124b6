#include <gtest/gtest.h>

#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

extern void InstallAnimationTestClasses();

namespace
{
constexpr const EngineSubsystem* kAnimationTestRows[] = {&kAnimationSubsystem};

class AnimationTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kAnimationTestRows, &InstallAnimationTestClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new AnimationTestEnvironment);
} // namespace
