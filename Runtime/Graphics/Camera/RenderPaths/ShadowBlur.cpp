/*
 * Softens a screen-space shadow texture by drawing it through a blur material into a pooled
 * texture of the same size. BlurScreenSpaceShadows drives the work: it picks a material, takes a
 * target, sets the fade parameters and tap offsets, draws one quad and gives the source back to
 * the pool. The tap reach grows with the light's softness and, within limits, with the viewport.
 * The two materials live in file-level pointers that are filled on demand, so later calls reuse
 * them.
 */
#include "Runtime/Graphics/Camera/RenderPaths/ShadowBlur.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/PixelUtilities.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Graphics/Textures/Image/RenderTextureFormat.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// A spread of points over the unit disc.
constexpr Vector2f kBlurTaps[kShadowBlurTapCount] = {
    {-0.957152f, -0.387798f},  {-0.799006f, 0.953368f}, {0.940856f, 0.726248f}, {0.599230f, -0.8810998f},
    {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f},  {0.9541f, -0.130284f},  {-0.455428f, 0.317178f},
};

// Hidden and not saved.
constexpr uint32_t kBlurMaterialHideFlags = 13;
const ColorRGBAf kBlurClearColor{1.0f, 0.0f, 1.0f, 0.0f};

// A material of the built-in shader, made once it is found; looked up again while it is not.
Material* BlurMaterial(Material*& cache, const char* shaderName)
{
    // The cache is a reference to one of the file-level pointers, so a material made here is found
    // by the next call. A missing mapper or shader leaves it null and the caller has to cope with
    // that.
    if (cache == nullptr)
    {
        const ScriptMapper* mapper = GetScriptMapper();
        if (Shader* shader = mapper != nullptr ? mapper->FindShader(shaderName) : nullptr)
            cache = Material::CreateMaterial(shader, kBlurMaterialHideFlags);
    }
    return cache;
}

Material* s_BlurMaterial = nullptr;
Material* s_RotatedBlurMaterial = nullptr;

// Each corner serves as both position and texture coordinate, so the whole source is stretched
// over the unit square. The caller must have loaded the projection and set the material's pass
// beforehand.
void DrawBlurQuad(GfxDevice& device)
{
    const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    device.ImmediateBegin(kPrimitiveQuads);
    for (const auto& corner : corners)
    {
        device.ImmediateTexCoordAll(corner[0], corner[1], 0.0f);
        device.ImmediateVertex(corner[0], corner[1], 0.0f);
    }
    device.ImmediateEnd();
}
} // namespace

bool SoftShadowBlurAllowed()
{
    if (GetGraphicsCaps().noShadowBlur)
        return false;
    const QualitySettings* quality = TryGetQualitySettings();
    return quality != nullptr && quality->GetCurrent().shadows >= 2 &&
           quality->GetCurrent().shadowDistance > 0.0f;
}

float GetShadowBlurResolutionFactor(float viewportWidth, float viewportHeight)
{
    // An 800 x 600 viewport gives 1.25 * 1.25 = 1.5625, while 1280 x 720 gives 2 * 1.5 = 3 and is
    // held to 2. An empty viewport gives 0 and is raised to 1.
    const float screens = (viewportWidth / 640.0f) * (viewportHeight / 480.0f);
    return screens < 1.0f ? 1.0f : std::min(screens, 2.0f);
}

void ComputeShadowBlurOffsets(float softness, bool rotated, float resolutionFactor, const Vector2f& texelSize,
                              Vector4f offsets[kShadowBlurTapCount])
{
    // With softness 4, the rotated shader and a factor of 1.5 the spread is 1.5 * 3.2 = 4.8
    // texels. The first tap's x is then about -4.59 texels, or -0.0045 in texture coordinates for
    // a source 1024 wide.
    const float spread = resolutionFactor * (rotated ? softness * kRotatedBlurSoftnessScale : softness);
    for (int32_t i = 0; i < kShadowBlurTapCount; ++i)
        offsets[i] = Vector4f(kBlurTaps[i].x * spread * texelSize.x, kBlurTaps[i].y * spread * texelSize.y,
                              0.0f, 0.0f);
}

Vector4f SetShadowBlurParams(float cameraFar, float softnessFade)
{
    // `cameraFar` divides both terms and must not be 0. A far distance of 100 with a fade of 1
    // gives 0.002 and 0.04.
    const Vector4f params(0.2f / cameraFar, 4.0f * softnessFade / cameraFar, 0.0f, 0.0f);
    if (ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet())
    {
        FastPropertyName name;
        name.Init("vexel_ShadowBlurParams");
        sheet->SetVector(name, params);
    }
    return params;
}

// The caller must go on with the returned texture. On the early exits that is the source, still
// held by the caller; after a blur it is the target, and the source is already back in the pool.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* source, int32_t, float cameraFar, float softness,
                                      float softnessFade)
{
    GfxDevice* device = GetGfxDevice();
    RenderTexturePool* pool = GetRenderTexturePool();
    if (source == nullptr || device == nullptr || pool == nullptr)
        return source;
    Material* rotated = BlurMaterial(s_RotatedBlurMaterial, "Hidden/Shadow-ScreenBlurRotated");
    // The choice is kept in a flag because the offsets must be scaled for the same shader that
    // draws.
    const bool useRotated = rotated != nullptr && rotated->GetShader()->IsSupported();
    Material* material = useRotated ? rotated : BlurMaterial(s_BlurMaterial, "Hidden/Shadow-ScreenBlur");
    if (material == nullptr)
        return source;
    RenderTexture* target = pool->GetTemporary(source->GetWidth(), source->GetHeight(), kRTDepthNone,
                                               kRTFormatARGB32, 0, kReadWriteLinear, 1);
    if (target == nullptr)
        return source;

    SetShadowBlurParams(cameraFar, softnessFade);
    // Nearest filtering makes a tap read one stored shadow value instead of a mix of neighbours.
    source->SetFilterMode(kTexFilterNearest);
    source->ApplySettings();
    RenderTexture::SetActive(target, 0, -1);
    // Wireframe mode would draw the quad as lines, so it is switched off for the draw and put back
    // at the end.
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);

    const RenderManager* manager = GetRenderManager();
    // Without a render manager the viewport is empty, and the resolution factor then comes out as
    // 1.
    const RectInt viewport = manager != nullptr ? manager->GetCurrentViewport() : RectInt{0, 0, 0, 0};
    Vector4f offsets[kShadowBlurTapCount];
    ComputeShadowBlurOffsets(softness, useRotated,
                             GetShadowBlurResolutionFactor(static_cast<float>(viewport.width),
                                                           static_cast<float>(viewport.height)),
                             source->GetTexelSize(), offsets);
    static const FastPropertyName kOffsetNames[kShadowBlurTapCount] = {
        InternPropertyName("_BlurOffsets0"), InternPropertyName("_BlurOffsets1"),
        InternPropertyName("_BlurOffsets2"), InternPropertyName("_BlurOffsets3"),
        InternPropertyName("_BlurOffsets4"), InternPropertyName("_BlurOffsets5"),
        InternPropertyName("_BlurOffsets6"), InternPropertyName("_BlurOffsets7")};
    if (ShaderKit::PropertySheet* sheet = material->EnsurePropertySheet())
        for (int32_t i = 0; i < kShadowBlurTapCount; ++i)
            sheet->SetVector(kOffsetNames[i], offsets[i]);
    static const FastPropertyName kMainTex = InternPropertyName("_MainTex");
    material->SetTexture(kMainTex, source);

    {
        // Saves the device's matrices and restores them when the block closes, since the
        // full-screen projection replaces them.
        DeviceMVPMatricesState saved(*device);
        device->Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, kBlurClearColor, 1.0f, 0);
        LoadFullScreenOrtho(-1.0f, 100.0f, false, *device);
        if (material->SetPass(0) != nullptr)
            DrawBlurQuad(*device);
    }
    // The source may go back only after the quad has sampled it, as the pool is then free to hand
    // it out again.
    pool->ReleaseTemporary(source);
    device->SetWireframe(wireframe);
    return target;
}
