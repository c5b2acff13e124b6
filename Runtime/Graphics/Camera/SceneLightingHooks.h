#pragma once

// What the scene's lighting settings need of the classes that draw with them and are built
// above or beside them: the built-in textures and texture objects of the texture classes,
// and the lights' halo and flare rebuild. A hook table (Runtime/Core/Interfaces/HookSlot.h).
// Owner: the scene lighting classes (InstallSceneLightingClasses), gathering the built-in
// textures' entries (so far the attenuation texture) and the lights'. An empty entry answers
// null or does nothing: fog and ambient still reach the device, the global textures are
// cleared, no light is told. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"

class Object;
class TexEnvTexture;

struct SceneLightingHooks
{
    // Makes the built-in textures unless made (once per process).
    void (*initializeBuiltinTextures)() = nullptr;
    // The generated 64 x 64 radial halo falloff texture.
    TexEnvTexture* (*getHaloFalloffTexture)() = nullptr;
    // The generated 1024 x 1 light attenuation texture.
    TexEnvTexture* (*getAttenuationTexture)() = nullptr;
    // The texture an instance ID names (loading it when needed), null when none.
    TexEnvTexture* (*getTexture)(int32_t instanceID) = nullptr;
    // Rebuilds a light's halo, then its flare, from the render settings.
    void (*updateLightHaloAndFlare)(Object& light) = nullptr;
};
