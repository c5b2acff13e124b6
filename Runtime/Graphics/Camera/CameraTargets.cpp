/*
 * Decides where a camera draws and how. The target is a render texture, a set of surfaces or the
 * back buffer, and the setters bring all three to SetTargetBuffersImpl, which stores them and
 * registers the camera again with the render manager. The rectangle methods turn the normalized
 * viewport into pixels of that target. The remaining queries weigh the camera's settings against
 * graphics caps and quality level to choose rendering path, HDR, sample count and whether an
 * intermediate texture is needed; SetupRender relies on them for each render.
 */
#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
int32_t QualityAntiAliasing()
{
    const QualitySettings* quality = TryGetQualitySettings();
    // Missing settings and an empty level list both count as anti-aliasing off.
    return quality != nullptr && quality->GetLevelCount() > 0 ? quality->GetCurrent().antiAliasing : 0;
}

bool AntiAliasingInEffect()
{
    // A setting of 1 is a single sample and so does not count.
    return GetGraphicsCaps().hasMultiSample && QualityAntiAliasing() > 1;
}

bool IsBackBufferSurface(RenderSurfaceHandle surface)
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr &&
           (surface == device->GetBackBufferColorSurface() || surface == device->GetBackBufferDepthSurface());
}

RenderSurfaceHandle BackBufferColor()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
}

RenderSurfaceHandle BackBufferDepth()
{
    GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
}

// The size of a render buffer's surface: its render texture's, or the window's for the
// screen's.
void GetBufferSize(const CameraRenderBuffer& buffer, float& width, float& height)
{
    // An id of 0 stands for the screen; an id that no longer resolves gets the window's size as
    // well.
    if (const RenderTexture* texture = ResolveRenderTexture(buffer.renderTexture))
    {
        width = static_cast<float>(texture->GetWidth());
        height = static_cast<float>(texture->GetHeight());
        return;
    }
    const Rectf& window = GetRenderManager()->GetWindowRect();
    width = window.width;
    height = window.height;
}
} // namespace

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // An aspect set by hand survives a viewport change; an implicit one is reset so that it
    // follows the new shape.
    if (m_ImplicitAspect)
        ResetAspect();
}

// Looks for a target texture first, then the texture behind a set of buffers, then the window.
// Only the window can have an origin other than (0, 0), so zeroOrigin matters just there.
Rectf Camera::GetCameraTargetRect(bool zeroOrigin) const
{
    if (const RenderTexture* texture = ResolveRenderTexture(m_TargetTexture.GetInstanceID()))
        return Rectf{0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                     static_cast<float>(texture->GetHeight())};
    // The first surface is checked as well, so a camera whose surfaces are the back buffer's gets
    // the window rectangle.
    if (const RenderTexture* buffers = ResolveRenderTexture(m_TargetBuffersTexture);
        buffers != nullptr && m_TargetColorBuffer[0] != nullptr &&
        !IsBackBufferSurface(m_TargetColorBuffer[0]))
        return Rectf{0.0f, 0.0f, static_cast<float>(buffers->GetWidth()),
                     static_cast<float>(buffers->GetHeight())};
    // Every display shows the window here: the display layer knows no other rectangle.
    const Rectf& window = GetRenderManager()->GetWindowRect();
    return Rectf{zeroOrigin ? 0.0f : window.x, zeroOrigin ? 0.0f : window.y, window.width, window.height};
}

// Scales the normalized rect to the target and clips it. On an 800 x 600 target, (0.5, 0, 0.75, 1)
// starts at x = 400 with width 600; its right edge is cut from 1000 to 800, leaving a width of
// 400.
Rectf Camera::GetScreenViewportRect(bool zeroOrigin) const
{
    const Rectf target = GetCameraTargetRect(zeroOrigin);
    const Rectf& n = m_NormalizedViewPortRect;
    const float x = n.x * target.width + target.x;
    const float y = n.y * target.height + target.y;
    const float width = n.width * target.width;
    const float height = n.height * target.height;
    Rectf clipped;
    clipped.x = std::max(x, target.x);
    clipped.y = std::max(y, target.y);
    // A viewport wholly outside the target ends with size 0 and not a negative one.
    clipped.width = std::max(0.0f, std::min(x + width, target.x + target.width) - clipped.x);
    clipped.height = std::max(0.0f, std::min(y + height, target.y + target.height) - clipped.y);
    return clipped;
}

// The reverse of GetScreenViewportRect, without the clipping, for pixels counted from the target's
// own corner: (200, 150, 400, 300) on 800 x 600 is stored as (0.25, 0.25, 0.5, 0.5).
void Camera::SetScreenViewportRect(const Rectf& pixels)
{
    const Rectf target = GetCameraTargetRect(true);
    // An empty target would divide by zero, so it stores an empty rect.
    if (target.width > 0.0f && target.height > 0.0f)
        m_NormalizedViewPortRect =
            Rectf{(pixels.x - target.x) / target.width, (pixels.y - target.y) / target.height,
                  pixels.width / target.width, pixels.height / target.height};
    else
        m_NormalizedViewPortRect = Rectf{};
    if (m_ImplicitAspect)
        ResetAspect();
}

Rectf Camera::GetRenderRectangle() const
{
    // While the scene goes to a filter texture, the camera fills all of it from the origin; its
    // place on the screen applies only in its own target.
    if (m_CurrentTargetTexture != 0 && m_CurrentTargetTexture != m_TargetTexture.GetInstanceID())
        if (const RenderTexture* texture = ResolveRenderTexture(m_CurrentTargetTexture))
            return Rectf{0.0f, 0.0f, static_cast<float>(texture->GetWidth()),
                         static_cast<float>(texture->GetHeight())};
    return GetScreenViewportRect(false);
}

// Stores a new target. A texture and a buffersTexture are alternatives: SetTargetTexture passes 0
// for the second, SetTargetBuffers null for the first.
void Camera::SetTargetBuffersImpl(RenderTexture* texture, int32_t count, const RenderSurfaceHandle* colors,
                                  RenderSurfaceHandle depth, int32_t buffersTexture)
{
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    // Setting the same texture again changes nothing. With no texture on either side the surfaces
    // decide, since two different buffer sets both have the id 0.
    if (m_TargetTexture.GetInstanceID() == textureID)
    {
        if (texture != nullptr)
            return;
        const bool sameSurfaces = count == m_TargetColorBufferCount && depth == m_TargetDepthBuffer &&
                                  std::equal(colors, colors + count, m_TargetColorBuffer);
        if (sameSurfaces)
            return;
    }
    RenderManager* manager = GetRenderManager();
    // Both values are taken before the fields are overwritten and the camera leaves the manager.
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCamera() == GetInstanceID();
    const bool drewToScreen = m_TargetTexture.GetInstanceID() == 0 && m_TargetBuffersTexture == 0;
    m_TargetTexture.SetInstanceID(textureID);
    // Clears all slots first, so going from four colour buffers to one leaves no old surface in
    // slots 1 to 3.
    std::fill(m_TargetColorBuffer, m_TargetColorBuffer + kMaxColorBuffers, nullptr);
    std::copy(colors, colors + count, m_TargetColorBuffer);
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depth;
    m_TargetBuffersTexture = buffersTexture;
    // The manager walks cameras that draw to textures apart from those that draw to the screen, so
    // the camera is removed and added again once its new target is in place.
    if (IsRegistered())
    {
        manager->RemoveCamera(*this);
        manager->AddCamera(*this);
        // Only a camera that drew off screen before and still does is made current again.
        if (wasCurrent && !drewToScreen && (textureID != 0 || buffersTexture != 0))
            manager->SetCurrentCamera(GetInstanceID());
    }
}

void Camera::SetTargetTexture(RenderTexture* texture)
{
    const RenderSurfaceHandle color = texture != nullptr ? texture->GetColorSurface() : BackBufferColor();
    const RenderSurfaceHandle depth = texture != nullptr ? texture->GetDepthSurface() : BackBufferDepth();
    SetTargetBuffersImpl(texture, 1, &color, depth, 0);
}

// All checks run before anything is stored, so a rejected call leaves the old target in place.
// colorBuffers needs at least one entry, because a count of 0 is raised to 1.
void Camera::SetTargetBuffers(int32_t count, const CameraRenderBuffer* colorBuffers,
                              const CameraRenderBuffer& depthBuffer)
{
    count = std::clamp(count, 1, static_cast<int32_t>(kMaxColorBuffers));
    const bool firstIsScreen = colorBuffers[0].renderTexture == 0;
    for (int32_t i = 1; i < count; ++i)
    {
        if ((colorBuffers[i].renderTexture == 0) != firstIsScreen)
        {
            ErrorStringObject("You're trying to mix color buffers from RenderTexture and from screen.",
                              GetInstanceID());
            return;
        }
    }
    if ((depthBuffer.renderTexture == 0) != firstIsScreen)
    {
        ErrorStringObject("You're trying to mix color and depth buffers from RenderTexture and from screen.",
                          GetInstanceID());
        return;
    }
    float firstWidth = 0.0f;
    float firstHeight = 0.0f;
    GetBufferSize(colorBuffers[0], firstWidth, firstHeight);
    // The index equal to count stands for the depth buffer: with two colour buffers, 0 and 1 are
    // colour and 2 is depth.
    for (int32_t i = 0; i <= count; ++i)
    {
        float width = 0.0f;
        float height = 0.0f;
        GetBufferSize(i < count ? colorBuffers[i] : depthBuffer, width, height);
        if (width != firstWidth || height != firstHeight)
        {
            ErrorStringObject("Camera.SetTargetBuffers can only accept RenderBuffers with same size.",
                              GetInstanceID());
            return;
        }
    }
    RenderSurfaceHandle colors[kMaxColorBuffers] = {};
    // A buffer without a surface means the back buffer's.
    for (int32_t i = 0; i < count; ++i)
        colors[i] = colorBuffers[i].surface != nullptr ? colorBuffers[i].surface : BackBufferColor();
    const RenderSurfaceHandle depth =
        depthBuffer.surface != nullptr ? depthBuffer.surface : BackBufferDepth();
    // The first buffer's texture stands for the whole set, which works because all sizes were
    // found equal.
    SetTargetBuffersImpl(nullptr, count, colors, depth, colorBuffers[0].renderTexture);
}

// The path the hardware can run, which may be lower than the one asked for. The two checks are in
// falling order, so a pre-pass camera can drop to forward and from there to vertex.
int32_t Camera::CalculateRenderingPath() const
{
    int32_t path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* settings = TryGetPlayerSettings();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : kRenderPathForward;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Pre-pass needs a perspective camera as well as the two caps; an orthographic one always goes
    // to forward.
    if (path == kRenderPathPrePass &&
        !(caps.supportsDeferredLighting && !m_Orthographic && caps.hasRenderToTexture))
        path = kRenderPathForward;
    if (path == kRenderPathForward && caps.shaderLevel < 20)
        path = kRenderPathVertex;
    return path;
}

bool Camera::IsStereoEnabled() const
{
    if (m_TargetTexture.GetInstanceID() != 0)
        return false;
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->IsStereoscopic();
}

bool Camera::CalculateUsingHDR() const
{
    const GfxDevice* device = GetGfxDevice();
    if (!m_HDR || device == nullptr ||
        !GetGraphicsCaps().supportsRenderTextureFormat[device->GetDefaultHDRRTFormat()])
        return false;
    // With anti-aliasing set at all, HDR stays off except on the pre-pass path: a setting of 4
    // gives false in forward and true in pre-pass.
    return QualityAntiAliasing() == 0 || CalculateRenderingPath() == kRenderPathPrePass;
}

// Pre-pass always needs the texture. On other paths anti-aliasing in effect rules it out, even
// when there are filters after the opaque pass.
bool Camera::NeedsIntermediateTexture(bool hasAfterOpaqueFilters) const
{
    if (CalculateRenderingPath() == kRenderPathPrePass)
        return true;
    if (AntiAliasingInEffect())
        return false;
    return hasAfterOpaqueFilters;
}

// True when the scene can go straight to the back buffer: no intermediate or target texture, the
// back buffer as first surface, and either anti-aliasing in effect or a clear that keeps the
// colour already there.
bool Camera::IsBackBufferDirect(bool intermediate) const
{
    GfxDevice* device = GetGfxDevice();
    if (intermediate || m_TargetTexture.GetInstanceID() != 0 || device == nullptr ||
        m_TargetColorBuffer[0] != device->GetBackBufferColorSurface())
        return false;
    return AntiAliasingInEffect() || m_ClearFlags == kDepthOnly || m_ClearFlags == kDontClear;
}

// Samples for the filters' textures, taken from the target texture. Screen cameras and the
// pre-pass path get 1, which is no multisampling.
int32_t Camera::GetAntiAliasingSamples() const
{
    const RenderTexture* target = ResolveRenderTexture(m_TargetTexture.GetInstanceID());
    if (target != nullptr && GetGraphicsCaps().hasMultiSample &&
        CalculateRenderingPath() != kRenderPathPrePass)
        return target->GetAntiAliasing();
    return 1;
}

// Binds the stored surfaces whatever m_CurrentTargetTexture says, as SetupRender does when it has
// no texture to bind.
void Camera::SetTargetSurfacesActive()
{
    RenderTexture::SetActiveSurfaces(m_TargetColorBufferCount, m_TargetColorBuffer, m_TargetDepthBuffer,
                                     ResolveRenderTexture(m_TargetBuffersTexture), 0, -1, 0);
}
