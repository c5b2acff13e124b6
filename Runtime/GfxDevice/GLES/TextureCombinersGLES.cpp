/*
 * Builds fixed-function texture-stage records and applies them to the device state. Creation
 * refuses a stage count that the vertex attributes cannot carry; applying binds the textures
 * through the device and copies combiner words and colours into the per-unit records. The unit
 * count and the cached active unit are updated last, once the units have been bound.
 */
#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"

#include <algorithm>

#include "Runtime/GfxDevice/GLES/DeviceCacheGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Position, colour and normal: the attributes every fixed-function stage set reads.
constexpr int32_t kFixedFunctionBaseAttributes = 3;
} // namespace

TextureCombiners* CreateTextureCombinersGLES(int32_t stageCount, const GfxTextureStage* stages,
                                             bool needsLighting, bool separateSpecular)
{
    // With 11 attributes, 7 stages pass (7 + 3 = 10) and 8 are refused (8 + 3 = 11).
    if (stageCount + kFixedFunctionBaseAttributes >= GetGraphicsCaps().gles.maxAttributes)
        return nullptr;
    return CreateTextureCombinerRecord(stageCount, stages, needsLighting, separateSpecular);
}

void ApplyTextureCombinersGLES(GfxDevice& device, DeviceCacheGLES& state, const TextureCombiners& combiners,
                               const TexEnvData* textures, const Vector4f* colors)
{
    // Also bounds the indexing below: a negative stage count becomes 0, and textures and colors
    // need at least count entries.
    const int32_t count =
        std::clamp(combiners.stageCount, 0, std::min(GetGraphicsCaps().maxTexCoords, kMaxFFTextureUnits));
    FFStateGLES& ff = state.shared.fixedFunction;
    for (int32_t unit = 0; unit < count; ++unit)
    {
        device.ApplyTexEnvToUnit(unit, textures[unit]);
        FFTextureUnitGLES& record = state.Unit(unit);
        const Vector4f& color = colors[unit];
        record.constantColor[0] = color.x;
        record.constantColor[1] = color.y;
        record.constantColor[2] = color.z;
        record.constantColor[3] = color.w;
        record.colorCombiner = combiners.stages[unit].colorCombiner;
        record.alphaCombiner = combiners.stages[unit].alphaCombiner;
    }
    // Units past the count drop their texgen flags, so these do not linger from a pass with more
    // stages.
    for (int32_t unit = count; unit < kMaxFFTextureUnits; ++unit)
    {
        ff.units[unit].texGenUsesPosition = false;
        ff.units[unit].texGenUsesNormal = false;
    }
    ff.textureUnitCount = count;
    // The cache mirrors GL's active unit, so skipping the call is right only while both change
    // together.
    if (state.cache.activeTextureUnit != 0)
    {
        GL().glActiveTexture(GL_TEXTURE0);
        state.cache.activeTextureUnit = 0;
    }
}
