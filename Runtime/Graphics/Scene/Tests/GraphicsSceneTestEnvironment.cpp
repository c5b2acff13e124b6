/*
 * Brings up the scene runtime with the graphics scene subsystem before the program's tests run and
 * takes it down after them.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"

namespace
{
constexpr const EngineSubsystem* kGraphicsSceneTestEnvironmentRows[] = {&kGraphicsSceneSubsystem};

// The scene settings class's callbacks create the renderer scene at start-up.
class GraphicsSceneTestEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kGraphicsSceneTestEnvironmentRows); }
    void TearDown() override { StopSceneRuntime(); }
};

// GoogleTest owns the environment and deletes it, so nothing here may.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new GraphicsSceneTestEnvironment);
} // namespace
