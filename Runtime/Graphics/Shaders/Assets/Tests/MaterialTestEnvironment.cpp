// Runs the engine's start-up order for the material tests before the first test, and the
// shutdown order after the last: the shader asset environment plus the player managers'
// classes, whose player settings hold the project's colour space.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Player/PlayerClasses.h"

namespace
{
constexpr const EngineSubsystem* kMaterialTestRows[] = {&kPlayerManagersSubsystem, &kShaderAssetsSubsystem};

class MaterialEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kMaterialTestRows); }
    void TearDown() override { StopSceneRuntime(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new MaterialEnvironment);
} // namespace
