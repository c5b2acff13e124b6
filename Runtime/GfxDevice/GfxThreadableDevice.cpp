/*
 * Turns fixed-function texture stages into plain arrays of resolved textures and colours, so that
 * the threadable setter never has to look anything up in a property sheet. The entry point for
 * binding programs from the main thread only logs an error here.
 */
#include "Runtime/GfxDevice/GfxThreadableDevice.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/TextureCombiners.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Shaders/TexEnvData.h"

namespace
{
// The resolved stages of this many stages or fewer (80 + 16 bytes each) stay on the stack.
constexpr int32_t kStackStages = 2000 / int32_t(sizeof(TexEnvData) + sizeof(Vector4f));
} // namespace

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const[kShaderTypeCount],
                                               const ShaderKit::PropertySheet*)
{
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::SetTextureCombiners(TextureCombiners* combiners,
                                              const ShaderKit::PropertySheet* sheet)
{
    if (combiners == nullptr || sheet == nullptr)
        return;
    // Stages beyond the device's texture coordinate limit are dropped; with 10 stages and a limit
    // of 8, the first 8 are resolved.
    const int32_t count = std::clamp(combiners->stageCount, 0, GetGraphicsCaps().maxTexCoords);
    TexEnvData stackTextures[kStackStages];
    Vector4f stackColors[kStackStages];
    dynamic_array<TexEnvData> heapTextures(kMemTempAlloc);
    dynamic_array<Vector4f> heapColors(kMemTempAlloc);
    TexEnvData* textures = stackTextures;
    Vector4f* colors = stackColors;
    // With 96 bytes per stage the stack arrays hold 20 stages, so a 21st moves both arrays to
    // temporary memory.
    if (count > kStackStages)
    {
        heapTextures.resize_initialized(static_cast<size_t>(count));
        heapColors.resize_initialized(static_cast<size_t>(count));
        textures = heapTextures.data();
        colors = heapColors.data();
    }
    for (int32_t i = 0; i < count; ++i)
    {
        const GfxTextureStage& stage = combiners->stages[i];
        const FastPropertyName name{stage.textureName};
        PropertySource source;
        sheet->LookupTexEnv(name, kTexDimAny, &source)
            .PrepareBinding(name, FastPropertyName{stage.matrixName}, *sheet, textures[i]);
        colors[i] = stage.constantColor;
    }
    // Both arrays die when this method returns, so an override that needs them later must copy
    // them.
    SetTextureCombinersThreadable(*combiners, textures, colors);
}
