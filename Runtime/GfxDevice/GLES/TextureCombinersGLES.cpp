#include "Runtime/GfxDevice/GLES/TextureCombinersGLES.h"

#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Position, colour and normal: the attributes every fixed-function stage set reads.
constexpr int32_t kFixedFunctionBaseAttributes = 3;
} // namespace

TextureCombiners* CreateTextureCombinersGLES(int32_t stageCount, const GfxTextureStage* stages,
                                             bool needsLighting, bool separateSpecular)
{
    if (stageCount + kFixedFunctionBaseAttributes >= GetGraphicsCaps().gles.maxAttributes)
        return nullptr;
    return CreateTextureCombinerRecord(stageCount, stages, needsLighting, separateSpecular);
}
