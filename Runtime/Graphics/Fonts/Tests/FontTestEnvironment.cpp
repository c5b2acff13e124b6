// Runs the engine's start-up order for the font tests before the first test and the
// shutdown order after the last: the scene runtime with the font test classes (text meshes
// among them, which the engine does not install yet) and empty built-in resource tables, so
// that face selection can ask for the built-in font.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
class FontEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(&InstallFontTestClasses);
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        DestroyBuiltinResourceTables();
        StopSceneRuntime();
    }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new FontEnvironment);
} // namespace
