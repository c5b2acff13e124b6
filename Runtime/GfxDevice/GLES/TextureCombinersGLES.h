#pragma once

// The OpenGL ES devices' texture-combiner records. Their fixed-function emulation feeds
// position, colour, normal and one texture coordinate per stage through vertex attributes, so
// stages that would need the capabilities' gles.maxAttributes or more cannot be expressed.

#include <cstdint>

#include "Runtime/GfxDevice/TextureCombiners.h"

class GfxDevice;
struct DeviceCacheGLES;
struct TexEnvData;
struct Vector4f;

// Null when stageCount + 3 reaches gles.maxAttributes; otherwise the base's record.
TextureCombiners* CreateTextureCombinersGLES(int32_t stageCount, const GfxTextureStage* stages,
                                             bool needsLighting, bool separateSpecular);

// The fixed-function stages of a pass with their resolved textures and constant colours (one
// each per stage): the units in use become min(stages, maxTexCoords), each bound through the
// device with its combiner words, unit 0 active afterwards. The caller then drops its GPU
// program, so the next draw takes the generated one.
void ApplyTextureCombinersGLES(GfxDevice& device, DeviceCacheGLES& state, const TextureCombiners& combiners,
                               const TexEnvData* textures, const Vector4f* colors);
