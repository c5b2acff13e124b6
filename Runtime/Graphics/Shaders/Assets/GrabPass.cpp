#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"

#include <cmath>
#include <limits>
#include <utility>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/NeverDestroyed.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/GrabTextureHooks.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

namespace ShaderKit
{
namespace
{
constexpr int32_t kTexGenEyeLinear = 3;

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

RenderTexture* GetTemporary(const GrabTextureHooks& hooks, int32_t width, int32_t height, bool hdr)
{
    if (hooks.getTemporary == nullptr)
        return nullptr;
    return hooks.getTemporary(width, height, 2,
                              hdr ? kGrabTextureFormatDefaultHDR : kGrabTextureFormatDefault, 0, 0, 1);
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
    const GrabTextureHooks& hooks = HookSlot<GrabTextureHooks>::Get();
    int32_t width = 0;
    int32_t height = 0;
    if (hooks.getActiveTextureSize == nullptr || !hooks.getActiveTextureSize(width, height))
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
            texture = GetTemporary(hooks, width, height, camera.hdr);
            textures.named.emplace_back(grabTextureName, texture);
        }
    }
    else
    {
        if (textures.unnamed != nullptr && hooks.releaseTemporary != nullptr)
            hooks.releaseTemporary(textures.unnamed);
        textures.unnamed = texture = GetTemporary(hooks, width, height, camera.hdr);
    }
    if (texture == nullptr)
        return;
    if (copy && hooks.grabPixels != nullptr)
    {
        const RectInt& rect = camera.renderingRect;
        hooks.grabPixels(texture, rect.x, rect.y, rect.width, rect.height);
    }

    static const int32_t grabTextureProperty = FastPropertyName().Init("_GrabTexture");
    const int32_t property = grabTextureName != -1 ? grabTextureName : grabTextureProperty;
    TexEnv* environment =
        hooks.bindGlobalTexture != nullptr ? hooks.bindGlobalTexture(texture, property) : nullptr;
    if (environment != nullptr)
        SetGrabMatrix(*environment, camera, *GetGfxDevice());
}

void ReleaseGrabTextures()
{
    GrabTextures& textures = Textures();
    const auto release = HookSlot<GrabTextureHooks>::Get().releaseTemporary;
    if (release != nullptr)
    {
        for (const auto& [name, texture] : textures.named)
        {
            if (texture != nullptr)
                release(texture);
        }
        if (textures.unnamed != nullptr)
            release(textures.unnamed);
    }
    ResetGrabTextures();
}

void ResetGrabTextures()
{
    GrabTextures& textures = Textures();
    textures.named.clear();
    textures.unnamed = nullptr;
}
} // namespace ShaderKit
