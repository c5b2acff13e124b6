#pragma once

// The one lookup of the terrain's shaders by name (through the script mapper), and the error
// every terrain renderer logs when it has to fall back to "Diffuse".

#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"

class Shader;

inline constexpr const char kMissingTerrainShaders[] =
    "Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader in "
    "Graphics settings.";

// Null without a script mapper or without the shader.
inline Shader* FindTerrainShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}
