// Starts the object model with the scene and named classes before the first test and shuts
// it down after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

namespace
{
constexpr const EngineSubsystem* kNamedTestEnvironmentRows[] = {&kNamedObjectsSubsystem};

class NamedTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kNamedTestEnvironmentRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_NamedTestEnvironment =
    testing::AddGlobalTestEnvironment(new NamedTestEnvironment);
} // namespace
