/*
 * Passes the reset on to three stores in ShaderKit and holds no state itself.
 */
#include "Runtime/Graphics/Shaders/Assets/CachedShaderPass.h"

#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"
#include "Runtime/Graphics/Shaders/Assets/ProgramFailures.h"

void ResetCachedShaderPass()
{
    ShaderKit::SetErrorShaderPass(nullptr);
    ShaderKit::ClearProgramFailures();
    ShaderKit::ResetGrabTextures();
}
