#pragma once

// What texture environments ask of the textures above them: the device ID of the built-in
// default texture of a dimension, bound in place of a missing texture. A hook table
// (Runtime/Core/Interfaces/HookSlot.h). Owner: the texture classes (InstallTextureClasses;
// the built-in textures answer). An empty entry answers 0, no texture. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"

struct DefaultTextureHooks
{
    // `dimension` is a TextureDimension, 0 to 5.
    TextureID (*getDefaultTextureIDForDimension)(int32_t dimension) = nullptr;
};
