#include "Runtime/Graphics/Shaders/ShaderSystem.h"

#include "Runtime/Graphics/Shaders/FastPropertyName.h"

namespace
{
// Main thread.
int32_t g_ErrorShaderInstanceID = 0;
} // namespace

void CreateShaderPropertyGlobals() {}

void ReleaseShaderPropertyGlobals()
{
    g_ErrorShaderInstanceID = 0;
    FastPropertyName::CleanupNameMap();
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

void ResetCachedShaderPass() {}
