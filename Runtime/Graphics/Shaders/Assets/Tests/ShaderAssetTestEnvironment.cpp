// Runs the engine's start-up order with the text asset and the shader asset classes installed
// before the first test, and the shutdown order after the last.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"

namespace
{
constexpr const EngineSubsystem* kShaderAssetTestEnvironmentRows[] = {&kShaderAssetsSubsystem};

class ShaderAssetEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kShaderAssetTestEnvironmentRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ShaderAssetEnvironment);
} // namespace
