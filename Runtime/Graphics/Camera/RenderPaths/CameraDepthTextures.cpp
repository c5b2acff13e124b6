/*
 * Draws a camera's depth and depth-normals textures ahead of its scene and switches the soft
 * particle keyword to match. The entry function corrects the requested mode for deferred cameras,
 * leaves early when the device cannot draw the textures, then hands each remaining bit to one
 * shared helper. The helper borrows a texture into the camera's frame storage, redraws the visible
 * nodes with a replacement shader and publishes the result as a global shader property. Culling
 * must already be done, since the passes reuse its visible nodes.
 */
#include "Runtime/Graphics/Camera/RenderPaths/CameraDepthTextures.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraFrame.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/RenderPaths/ReplacementShaders.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// Bits of the depth texture mode.
constexpr int32_t kDepthTextureBit = 1;
constexpr int32_t kDepthNormalsTextureBit = 2;
// The pool's 16-bit depth buffer.
constexpr int32_t kDepth16 = 1;
constexpr int32_t kPointFilter = 0;

// Interned on the first call and kept in a static, so later renders skip the name lookup.
const FastPropertyName& CameraDepthTextureName()
{
    static const FastPropertyName name = InternPropertyName("_CameraDepthTexture");
    return name;
}

const FastPropertyName& CameraDepthNormalsTextureName()
{
    static const FastPropertyName name = InternPropertyName("_CameraDepthNormalsTexture");
    return name;
}

ShaderKeyword SoftParticlesKeyword()
{
    static const ShaderKeyword keyword = GetOrCreateShaderKeyword("SOFTPARTICLES_ON");
    return keyword;
}

// Gives null when there is no script mapper, the name is not found or the shader is unsupported;
// the helper below takes null as "draw nothing".
Shader* FindSupportedShader(const char* name)
{
    const ScriptMapper* mapper = GetScriptMapper();
    Shader* shader = mapper != nullptr ? mapper->FindShader(name) : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}

// The slot refers to the frame storage, so the texture outlives this call. Each early return
// leaves the slot empty.
void RenderDepthTexture(Camera& camera, const CullResults& results, RenderTexture*& slot, int32_t format,
                        Shader* shader, const ColorRGBAf& clearColor, FastPropertyName property)
{
    // An earlier texture goes back to the pool first, even when nothing new can be drawn, so the
    // slot never holds two borrowings or an outdated image.
    ReleaseCameraTexture(slot);
    if (shader == nullptr)
        return;
    RenderTexturePool* pool = GetRenderTexturePool();
    if (pool == nullptr)
        return;
    slot = pool->GetTemporary(-1, -1, kDepth16, format, 0, kReadWriteLinear, 1);
    if (slot == nullptr)
        return;
    slot->SetFilterMode(kPointFilter);
    // If the target cannot be bound, the texture is handed back at once, before anything is drawn
    // into another target.
    if (!RenderTexture::SetActive(slot))
    {
        ReleaseCameraTexture(slot);
        return;
    }
    GfxDevice& device = *GetGfxDevice();
    // Pixels that no object covers keep the clear color, which is why each caller passes its own.
    device.Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, clearColor, 1.0f, 0);
    SetupCameraRender(camera, 0);
    RenderSceneShaderReplacement(results.visibleNodes, *shader, "RenderType");
    device.SetNormalizationBackface(0, false);
    // Published only after the draws, so an earlier return leaves the global property as it was.
    slot->SetGlobalShaderProperty(property);
}
} // namespace

Shader* FindDepthTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthTexture");
}

Shader* FindDepthNormalsTextureShader()
{
    return FindSupportedShader("Hidden/Camera-DepthNormalTexture");
}

void RenderCameraDepthTextures(Camera& camera, const CullResults& results)
{
    ShaderKeywordSet& keywords = GlobalShaderKeywordSet();
    // Keywords are global, so the previous camera's choice is cleared before this one's is made.
    keywords.Disable(SoftParticlesKeyword());
    const QualitySettings* quality = TryGetQualitySettings();
    const bool softParticles = quality != nullptr && quality->GetCurrent().softParticles;
    if (softParticles && camera.CalculateRenderingPath() == Camera::kRenderPathPrePass)
        keywords.Enable(SoftParticlesKeyword());

    // A deferred camera's pre-pass makes the normals, and the depth texture where the device
    // copies the pre-pass's depth; without that copy the camera draws its depth texture first.
    int32_t mode = camera.GetDepthTextureMode();
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (camera.CalculateRenderingPath() == Camera::kRenderPathPrePass)
    {
        // With mode 3 (both bits) on a deferred camera, a device that copies depth ends at 0 and
        // draws nothing here, while one without the copy ends at 1 and draws just the depth
        // texture.
        mode = caps.copiesDeferredDepth ? mode & ~kDepthTextureBit : mode | kDepthTextureBit;
        mode &= ~kDepthNormalsTextureBit;
    }
    GfxDevice* device = GetGfxDevice();
    // The depth format is required even when only the depth-normals bit is set.
    if (mode == 0 || device == nullptr || caps.shaderLevel < 20 || !RenderTexture::IsEnabled() ||
        !caps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    // Covers cameras on other rendering paths, which get soft particles only if their mode asks
    // for the depth texture; a deferred camera had the keyword enabled above, before the early
    // return.
    if (softParticles && (mode & kDepthTextureBit) != 0)
        keywords.Enable(SoftParticlesKeyword());
    if (!camera.IsValidToRender())
        return;
    CameraFrameData& frame = GetCameraFrameData(camera);
    if ((mode & kDepthTextureBit) != 0)
        RenderDepthTexture(camera, results, frame.depthTexture, kRTFormatDepth, FindDepthTextureShader(),
                           ColorRGBAf{1, 1, 1, 1}, CameraDepthTextureName());
    if ((mode & kDepthNormalsTextureBit) != 0)
        RenderDepthTexture(camera, results, frame.depthNormalsTexture, kRTFormatARGB32,
                           FindDepthNormalsTextureShader(), ColorRGBAf{0.5f, 0.5f, 1, 1},
                           CameraDepthNormalsTextureName());
    const GfxDeviceRenderer renderer = device->GetRenderer();
    if (renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES2Family ||
        renderer == kGfxRendererOpenGLES30)
    {
        // The depth passes bound their own textures.
        if (RenderTexture* target = ResolveRenderTexture(camera.GetCurrentTargetTexture()))
            RenderTexture::SetActive(target);
        else
            camera.SetTargetSurfacesActive();
    }
}
