#include "Runtime/Graphics/Shaders/ShaderSystem.h"

#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderParserTables.h"

namespace
{
// Main thread.
int32_t g_ErrorShaderInstanceID = 0;
int32_t g_SceneFogMode = 0;
} // namespace

void CreateShaderPropertyGlobals()
{
    ShaderKit::CreateGlobalPropertySheet();
}

void ReleaseShaderPropertyGlobals()
{
    g_ErrorShaderInstanceID = 0;
    g_SceneFogMode = 0;
    ShaderKit::ReleaseGlobalPropertySheet();
    ShaderKit::CleanupParserTables();
}

void LoadErrorShader(int32_t errorShaderInstanceID)
{
    g_ErrorShaderInstanceID = errorShaderInstanceID;
}

int32_t GetErrorShaderInstanceID()
{
    return g_ErrorShaderInstanceID;
}

void SetSceneFogMode(int32_t mode)
{
    g_SceneFogMode = mode;
}

int32_t GetSceneFogMode()
{
    return g_SceneFogMode;
}

void UnloadAllParsedShaders() {}
