#pragma once

// The lightmap keywords and textures of one renderer, set before it draws (the object
// matrix goes through ApplyObjectMatrix, Runtime/GfxDevice/GfxDevice.h). Main thread; the
// keyword set and the device's built-in values are global state.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

class LightmapSettings;

struct LightmapKeywords
{
    ShaderKeyword lightmapOff;
    ShaderKeyword lightmapOn;
    ShaderKeyword dirLightmapOff;
    ShaderKeyword dirLightmapOn;
};

// "LIGHTMAP_OFF", "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", registered in that
// order the first time they are asked for.
const LightmapKeywords& RegisterLightmapKeywords();

// For a renderer whose lightmap index selects an entry with a first map: switches the
// keywords on (directional ones in the directional mode), binds the three maps (the default
// texture for a missing second or third) to vexel_Lightmap, vexel_LightmapInd and
// vexel_LightmapThird, sets vexel_LightmapST to tilingOffset (scale x, y; offset z, w) and,
// with setMatrix, vexel_LightmapMatrix to the same scale and offset; true. Otherwise
// switches the keywords off and changes no texture or value; false.
bool SetupObjectLightmaps(const LightmapSettings& settings, int32_t lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix);
