// What scripts ask of a camera outside the frame walk: renders on demand, the cubemap
// renders, making the camera current and clearing its rect. The device and script state a
// render changes is the render sequence's; these bodies cull and render through it.

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CullResults.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
int32_t QualityAntiAliasing()
{
    const QualitySettings* quality = TryGetQualitySettings();
    return quality != nullptr && quality->GetLevelCount() > 0 ? quality->GetCurrent().antiAliasing : 0;
}

bool AntiAliasingInEffect()
{
    return GetGraphicsCaps().hasMultiSample && QualityAntiAliasing() > 1;
}
} // namespace

bool Camera::CalculateUsingHDR() const
{
    const GfxDevice* device = GetGfxDevice();
    if (!m_HDR || device == nullptr ||
        !GetGraphicsCaps().supportsRenderTextureFormat[device->GetDefaultHDRRTFormat()])
        return false;
    return QualityAntiAliasing() == 0 || CalculateRenderingPath() == kRenderPathPrePass;
}

bool Camera::NeedsIntermediateTexture() const
{
    if (CalculateRenderingPath() == kRenderPathPrePass)
        return true;
    if (AntiAliasingInEffect())
        return false;
    return !m_RenderLoop->GetImageFilters().GetAfterOpaque().empty();
}

bool Camera::IsBackBufferDirect(bool intermediate) const
{
    GfxDevice* device = GetGfxDevice();
    if (intermediate || m_TargetTexture.GetInstanceID() != 0 || device == nullptr ||
        m_TargetColorBuffer[0] != device->GetBackBufferColorSurface())
        return false;
    return AntiAliasingInEffect() || m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear;
}

int32_t Camera::GetAntiAliasingSamples() const
{
    const RenderTexture* target = ResolveRenderTexture(m_TargetTexture.GetInstanceID());
    if (target != nullptr && GetGraphicsCaps().hasMultiSample &&
        CalculateRenderingPath() != kRenderPathPrePass)
        return target->GetAntiAliasing();
    return 1;
}

void Camera::RenderOnDemand(int32_t renderFlags, int32_t replacementShader, const core::string& tag)
{
    RenderManager* manager = GetRenderManager();
    const int32_t previousCamera = manager != nullptr ? manager->GetCurrentCamera() : 0;
    if (manager != nullptr)
        manager->SetCurrentCamera(GetInstanceID());
    if (m_ImplicitAspect)
        ResetAspect();
    CullResults results;
    CustomCull(replacementShader, tag, results);
    GfxDevice* device = GetGfxDevice();
    const bool beganFrame = device != nullptr && !device->IsInsideFrame();
    if (beganFrame)
        device->BeginFrame();
    Render(results, renderFlags | (replacementShader != 0 ? kRenderFlagOnDemand | kRenderFlagReplacementShader
                                                          : kRenderFlagOnDemand));
    if ((renderFlags & kRenderFlagDontRestore) == 0 && manager != nullptr)
        manager->SetCurrentCamera(previousCamera);
    if (beganFrame)
        device->EndFrame();
}

// Render textures are all two-dimensional until they carry a dimension of their own.
bool Camera::RenderToCubemap(RenderTexture& texture, int32_t faceMask)
{
    (void)faceMask;
    ErrorStringObject("Render texture must be a cubemap", texture.GetInstanceID());
    return false;
}

void Camera::SetupCurrent()
{
    if (RenderManager* manager = GetRenderManager())
        manager->SetCurrentCamera(GetInstanceID());
    SetupRender(kRenderFlagOnDemand | kRenderFlagSetRenderTarget);
}
