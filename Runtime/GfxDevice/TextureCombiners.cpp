/*
 * Builds and frees a self-contained copy of a pass's texture stages. The record and its stage
 * array are separate allocations, so creation and deletion have to be used as a pair.
 */
#include "Runtime/GfxDevice/TextureCombiners.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

TextureCombiners* CreateTextureCombinerRecord(int32_t stageCount, const GfxTextureStage* stages,
                                              bool needsLighting, bool separateSpecular)
{
    // A count equal to the limit is accepted; one above it gives null before anything is
    // allocated.
    if (stageCount < 0 || stageCount > GetGraphicsCaps().maxTexUnits)
        return nullptr;
    TextureCombiners* combiners = VEXEL_NEW(TextureCombiners, kMemGfxDevice);
    combiners->stageCount = stageCount;
    combiners->needsLighting = needsLighting;
    combiners->separateSpecular = separateSpecular;
    // With zero stages the array pointer stays null, yet the record is still valid and returned.
    if (stageCount > 0)
    {
        combiners->stages = static_cast<GfxTextureStage*>(VEXEL_MALLOC_ALIGNED(
            kMemGfxDevice, sizeof(GfxTextureStage) * stageCount, alignof(GfxTextureStage)));
        std::uninitialized_copy_n(stages, stageCount, combiners->stages);
    }
    return combiners;
}

void DeleteTextureCombinerRecord(TextureCombiners* combiners)
{
    if (combiners == nullptr)
        return;
    // The array goes first because its pointer lives in the record. No stage destructors run, so
    // the stage type must stay trivially destructible.
    VEXEL_FREE(kMemGfxDevice, combiners->stages);
    VEXEL_DELETE(combiners, kMemGfxDevice);
}
