#include "Runtime/Graphics/Shaders/ShaderSystem.h"

namespace
{
// Main thread.
int32_t g_ErrorShaderInstanceID = 0;
} // namespace

void CreateShaderPropertyGlobals() {}

void ReleaseShaderPropertyGlobals()
{
    g_ErrorShaderInstanceID = 0;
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
