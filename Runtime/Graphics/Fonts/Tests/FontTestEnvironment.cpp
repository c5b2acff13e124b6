// Runs the engine's start-up order for the font tests before the first test and the
// shutdown order after the last: the scene runtime with the font test classes (meshes and
// text meshes among them) and empty built-in resource tables, so that face selection can ask for the built-in
// font. The system font folder is a missing one unless a test names another, so that the OS font index of
// every test is empty and the installed fonts never answer for a test's own.

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Fonts/FreeType/OSFontIndex.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
class FontEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartSceneRuntime(kFontTestRows);
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        DestroyBuiltinResourceTables();
        StopSceneRuntime();
    }

private:
    ScopedHookOverride<OSFontIndexHooks> m_NoSystemFonts{
        OSFontIndexHooks{[] { return "/nonexistent/vexel-system-fonts"; }, nullptr}};
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new FontEnvironment);
} // namespace
