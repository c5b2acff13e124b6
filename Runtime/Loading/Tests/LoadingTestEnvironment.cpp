// Runs the engine's start-up order with the loading library's classes and the test classes installed before
// the first test, and the shutdown order after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Loading/Testing/LoadingTestClasses.h"

namespace
{
class LoadingTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kLoadingTestRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new LoadingTestEnvironment);
} // namespace
