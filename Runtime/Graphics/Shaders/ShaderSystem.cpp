#include "Runtime/Graphics/Shaders/ShaderSystem.h"

#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderParserTables.h"

namespace
{
// Main thread.
int32_t g_ErrorShaderInstanceID = 0;
} // namespace

void CreateShaderPropertyGlobals()
{
    ShaderKit::CreateGlobalPropertySheet();
}

void ReleaseShaderPropertyGlobals()
{
    g_ErrorShaderInstanceID = 0;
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

void UnloadAllParsedShaders() {}
