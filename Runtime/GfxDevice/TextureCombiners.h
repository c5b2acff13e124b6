#pragma once

// The fixed-function texture stages of a pass as the device takes them: per stage the
// texture and texture-matrix properties, the two combiner words of the shader language and
// the stage's constant colour. A device turns them into one texture-combiner object when a
// pass is first validated, and sets it before a draw without an active fragment program.

#include <cstdint>

#include "Runtime/Core/Math/Vector4.h"

struct GfxTextureStage
{
    int32_t textureName = -1;
    // -1 for none.
    int32_t matrixName = -1;
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    Vector4f constantColor;
    bool hasConstantColor = false;
};

// The device's record of a pass's stages; made by CreateTextureCombiners and owned by the
// device until DeleteTextureCombiners.
struct TextureCombiners
{
    int32_t stageCount = 0;
    GfxTextureStage* stages = nullptr;
    bool needsLighting = false;
    bool separateSpecular = false;
};

// The base devices' combiners: a copy of the stages, or null when there are more stages
// than the capabilities' maxTexUnits (they cannot be expressed).
TextureCombiners* CreateTextureCombinerRecord(int32_t stageCount, const GfxTextureStage* stages,
                                              bool needsLighting, bool separateSpecular);
void DeleteTextureCombinerRecord(TextureCombiners* combiners);
