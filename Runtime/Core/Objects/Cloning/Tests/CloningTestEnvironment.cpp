// Starts the object model with the scene classes and the cloning test classes before the
// first test and shuts it down after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Cloning/Tests/CloningTestClasses.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"

namespace
{
class CloningTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kCloningTestRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_CloningTestEnvironment =
    testing::AddGlobalTestEnvironment(new CloningTestEnvironment);
} // namespace
