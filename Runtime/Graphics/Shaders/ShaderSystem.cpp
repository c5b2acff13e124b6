/*
 * Starts and stops the global property sheet and holds the scene's fog mode, which is stored
 * unchecked and returns to 0 on release, ready for a later start.
 */
#include "Runtime/Graphics/Shaders/ShaderSystem.h"

#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderParserTables.h"

namespace
{
// Main thread.
int32_t g_SceneFogMode = 0;
} // namespace

void CreateShaderPropertyGlobals()
{
    ShaderKit::CreateGlobalPropertySheet();
}

void ReleaseShaderPropertyGlobals()
{
    g_SceneFogMode = 0;
    ShaderKit::ReleaseGlobalPropertySheet();
    ShaderKit::CleanupParserTables();
}

void SetSceneFogMode(int32_t mode)
{
    g_SceneFogMode = mode;
}

int32_t GetSceneFogMode()
{
    return g_SceneFogMode;
}
