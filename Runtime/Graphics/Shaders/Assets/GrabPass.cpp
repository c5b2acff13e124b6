#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"

namespace ShaderKit
{
namespace
{
constexpr int32_t kTexGenEyeLinear = 3;
// The pool's stand-ins for the device's default and default HDR render-texture formats.
constexpr int32_t kGrabTextureFormatDefault = 7;
constexpr int32_t kGrabTextureFormatDefaultHDR = 9;

// Main thread.
struct GrabTextures
{
    dynamic_array<std::pair<int32_t, RenderTexture*>> named{kMemShader};
    RenderTexture* unnamed = nullptr;
};

GrabTextures& Textures()
{
    static NeverDestroyed<GrabTextures> textures;
    return textures.Get();
}

// Whole pixels of a viewport side: rounded, with NaN and negative sides (which would wrap
// as unsigned) as 0.
int32_t ToPixels(float side)
{
    if (!(side > 0.0f))
        return 0;
    const double rounded = std::floor(static_cast<double>(side) + 0.5);
    return rounded >= std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                          : static_cast<int32_t>(rounded);
}

// A screen-sized grab with a 24-bit depth buffer, in the device's default format or its
// default HDR format; null without a pool.
RenderTexture* GetTemporary(int32_t width, int32_t height, bool hdr)
{
    RenderTexturePool* pool = GetRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    return pool->GetTemporary(width, height, kRTDepth24Stencil,
                              hdr ? kGrabTextureFormatDefaultHDR : kGrabTextureFormatDefault, 0,
                              kReadWriteDefault, 1);
}

void ReleaseTemporary(RenderTexture* texture)
{
    if (RenderTexturePool* pool = GetRenderTexturePool())
        pool->ReleaseTemporary(texture);
}

// The texture, filtered bilinearly, becomes the global texture property: that property's
// environment, or null without a global sheet.
TexEnv* BindGlobalTexture(RenderTexture& texture, int32_t name)
{
    texture.SetFilterMode(kTexFilterBilinear);
    texture.SetGlobalShaderProperty(FastPropertyName{name});
    PropertySheet* sheet = GetGlobalPropertySheet();
    return sheet != nullptr ? sheet->GetTexEnv(FastPropertyName{name}) : nullptr;
}

// Maps clip space onto the grabbed texture: M x projection, M scaling and offsetting by a
// half, flipped vertically unless the device already renders textures upright.
void SetGrabMatrix(TexEnv& environment, const GrabCamera& camera, const GfxDevice& device)
{
    const float s = device.GetInvertProjection() || device.UsesOpenGLTextureCoords() ? 0.5f : -0.5f;
    const float columns[16] = {0.5f, 0, 0, 0, 0, s, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    const Matrix4x4f matrix = Matrix4x4f(columns) * camera.projection;
    environment.SetMatrix(matrix.GetPtr());
    environment.SetTexGenMode(kTexGenEyeLinear);
}
} // namespace

void ApplyGrabPass(int32_t grabTextureName)
{
    GrabCamera camera;
    const ShaderSceneHooks& scene = HookSlot<ShaderSceneHooks>::Get();
    if (scene.getCurrentCamera == nullptr || !scene.getCurrentCamera(camera))
        return;
    int32_t width = 0;
    int32_t height = 0;
    if (const RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        width = ToPixels(camera.viewportWidth);
        height = ToPixels(camera.viewportHeight);
    }
    if (width <= 0 || height <= 0)
        return;

    GrabTextures& textures = Textures();
    RenderTexture* texture = nullptr;
    bool copy = true;
    if (grabTextureName != -1)
    {
        for (const auto& [name, grabbed] : textures.named)
        {
            if (name == grabTextureName && grabbed != nullptr)
            {
                texture = grabbed;
                copy = false;
                break;
            }
        }
        if (texture == nullptr)
        {
            texture = GetTemporary(width, height, camera.hdr);
            textures.named.emplace_back(grabTextureName, texture);
        }
    }
    else
    {
        ReleaseTemporary(textures.unnamed);
        textures.unnamed = texture = GetTemporary(width, height, camera.hdr);
    }
    if (texture == nullptr)
        return;
    if (copy)
    {
        const RectInt& rect = camera.renderingRect;
        texture->GrabPixels(rect.x, rect.y, rect.width, rect.height);
        texture->CorrectVerticalTexelSize(false);
    }

    static const int32_t grabTextureProperty = FastPropertyName().Init("_GrabTexture");
    const int32_t property = grabTextureName != -1 ? grabTextureName : grabTextureProperty;
    if (TexEnv* environment = BindGlobalTexture(*texture, property))
        SetGrabMatrix(*environment, camera, *GetGfxDevice());
}

void ReleaseGrabTextures()
{
    GrabTextures& textures = Textures();
    for (const auto& [name, texture] : textures.named)
        ReleaseTemporary(texture);
    ReleaseTemporary(textures.unnamed);
    ResetGrabTextures();
}

void ResetGrabTextures()
{
    GrabTextures& textures = Textures();
    textures.named.clear();
    textures.unnamed = nullptr;
}
} // namespace ShaderKit
