#pragma once

// The OpenGL ES devices' texture-combiner records. Their fixed-function emulation feeds
// position, colour, normal and one texture coordinate per stage through vertex attributes, so
// stages that would need the capabilities' gles.maxAttributes or more cannot be expressed.

#include <cstdint>

#include "Runtime/GfxDevice/TextureCombiners.h"

// Null when stageCount + 3 reaches gles.maxAttributes; otherwise the base's record.
TextureCombiners* CreateTextureCombinersGLES(int32_t stageCount, const GfxTextureStage* stages,
                                             bool needsLighting, bool separateSpecular);
