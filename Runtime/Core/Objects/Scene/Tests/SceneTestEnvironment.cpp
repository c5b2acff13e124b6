// Starts the object model with the scene classes before the first test and shuts it down
// after the last. Besides the default test classes, a test component stands in for the
// rigid body, whose awake group comes before the other components'.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneTestClasses.h"

namespace
{
void InstallExtraClasses()
{
    InstallTestComponentClass<ClassID::Rigidbody>(false);
}

class SceneTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(&InstallExtraClasses); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_SceneTestEnvironment =
    testing::AddGlobalTestEnvironment(new SceneTestEnvironment);
} // namespace
