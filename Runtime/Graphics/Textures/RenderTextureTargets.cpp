// The render texture's surfaces on the device: making them from the description and the
// capabilities, destroying them, binding them (or the back buffer) as the target, grabbing
// the current target into them, and discards.

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/CameraTargetHooks.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"

namespace
{
constexpr int32_t kMaxSamples = 8;
// The smallest side halving reaches, and the largest maximum size that cannot hold it.
constexpr int32_t kMinimumHalvedSize = 4;
constexpr int32_t kTooSmallMaxRenderTextureSize = 3;

// Colour creation flags, as the devices read them.
constexpr uint32_t kColorMipMaps = 0x02;
constexpr uint32_t kColorSRGB = 0x04;
constexpr uint32_t kColorRandomWrite = 0x10;
// A colour surface without a texture: nothing samples it (a depth-only target's).
constexpr uint32_t kColorNoTexture = 0x40;
constexpr uint32_t kColorAutoGenerateMips = 0x80;
// Depth creation flags.
constexpr uint32_t kDepthShadowMapCompare = 0x08;
constexpr uint32_t kDepthCreateFlag = 0x20;
// The discard flag of SetSurfaceFlags, and the flags it keeps.
constexpr uint32_t kSurfaceDiscardFlag = 2;
// All bits but the lowest two, 0xFFFFFFFC.
constexpr uint32_t kSurfaceKeepFlags = ~3u;
// Device flags of SetRenderTargetsWithFlags.
constexpr uint32_t kDeviceForceResolve = 0x08;

// Callers must have refused sizes below 1: the unsigned conversion turns the most negative value
// into 0x80000000, a power of two.
bool IsPowerOfTwoSize(int32_t width, int32_t height)
{
    return IsPowerOfTwo(static_cast<uint32_t>(width)) && IsPowerOfTwo(static_cast<uint32_t>(height));
}

// A back-buffer surface is the device's own; no texture's viewport or mip limit applies.
bool IsBackBufferSurface(GfxDevice& device, RenderSurfaceHandle surface)
{
    return surface == device.GetBackBufferColorSurface() || surface == device.GetBackBufferDepthSurface();
}

// Takes the handle by reference and nulls it, so a repeated call does nothing.
void Destroy(GfxDevice* device, RenderSurfaceHandle& surface)
{
    if (surface == nullptr)
        return;
    // Without a device the surfaces went with it.
    if (device != nullptr)
        device->DestroyRenderSurface(surface);
    surface = nullptr;
}

void Discard(GfxDevice& device, RenderSurfaceHandle surface)
{
    if (surface != nullptr)
        device.DiscardContents(surface);
}

// The texture when its surfaces exist or can be made now, else null.
RenderTexture* EnsureCreated(RenderTexture* texture)
{
    if (!RenderTexture::IsEnabled() || texture == nullptr)
        return nullptr;
    // Create destroys existing surfaces, so it may run only when there are neither colour nor
    // depth ones. A depth-only texture would otherwise lose its contents at each binding.
    if (texture->GetColorSurface() != nullptr)
        return texture;
    if (texture->GetDepthSurface() == nullptr)
    {
        // The result is not needed: a failed Create leaves both handles null, and the last line
        // then answers null.
        texture->Create();
        if (texture->GetColorSurface() != nullptr)
            return texture;
    }
    return texture->GetDepthSurface() != nullptr ? texture : nullptr;
}
} // namespace

void RenderTexture::DestroySurfaces()
{
    GfxDevice* device = GetGfxDevice();
    // Takes off exactly the amount Create added, not a fresh estimate. The reset to 0 below keeps
    // a second call from subtracting it again.
    if (device != nullptr)
        device->GetFrameStats().renderTextureBytes -= m_RegisteredMemorySize;
    m_RegisteredMemorySize = 0;
    Destroy(device, m_ColorHandle);
    Destroy(device, m_ResolvedColorHandle);
    Destroy(device, m_DepthHandle);
}

void RenderTexture::Release()
{
    GfxDevice* device = GetGfxDevice();
    if (device != nullptr && device->GetActiveRenderTexture() == this)
    {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!",
                          GetInstanceID());
        // Cleared before the surfaces go, because BindSurfaces reads the active texture's members
        // and surfaces at the next change of target.
        device->SetActiveRenderTexture(nullptr);
    }
    DestroySurfaces();
}

bool RenderTexture::Create()
{
    GfxDevice* device = GetGfxDevice();
    if (!IsEnabled() || device == nullptr)
        return false;
    // The device must not keep the surfaces about to go as its target.
    if (device->GetActiveRenderTexture() == this)
        SetActive(nullptr, 0, -1, 0);
    // Must follow the unbinding above, which may still resolve the anti-aliased surface.
    // Destroying before the checks means that a failed Create leaves no old surface behind.
    DestroySurfaces();

    const GraphicsCaps& caps = GetGraphicsCaps();
    // The order matters: the check may halve the size, and the surfaces are made with the size it
    // settled on.
    if (!CheckCreatable(*device, caps) || !CreateDeviceSurfaces(*device, caps))
        return false;
    // Estimated only now, from the final size, and remembered so that DestroySurfaces can subtract
    // the same amount.
    m_RegisteredMemorySize = GetMemoryEstimate();
    device->GetFrameStats().renderTextureBytes += m_RegisteredMemorySize;
    if (m_ContentsDiscardable)
    {
        device->SetSurfaceFlags(m_ColorHandle, kSurfaceDiscardFlag, kSurfaceKeepFlags);
        device->SetSurfaceFlags(m_DepthHandle, kSurfaceDiscardFlag, kSurfaceKeepFlags);
    }
    SetStoredColorSpaceNoApply(m_SRGB ? 1 : 0);
    // Has to follow the surface creation, which decides whether the second texture ID is sampled
    // and needs the settings too.
    ApplySettings();
    UpdateTexelSize();
    return true;
}

// The size (halved while the device refuses it, for power-of-two sizes), the formats and the
// dimension checked against the device; false after the error is logged.
bool RenderTexture::CheckCreatable(GfxDevice& device, const GraphicsCaps& caps)
{
    const bool cube = m_Dimension == kTexDimCube;
    const bool volume = m_Dimension == kTexDim3D;
    // Comes first because the power-of-two tests below expect positive sides.
    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringObject("RenderTexture.Create failed: width & height must be larger than 0",
                          GetInstanceID());
        return false;
    }
    // Checked before the halving, which shortens both sides alike, so a cube stays square with
    // power-of-two sides.
    if (cube && (!IsPowerOfTwoSize(m_Width, m_Height) || m_Width != m_Height))
    {
        ErrorStringObject(
            "RenderTexture.Create failed: cube maps must be power of two and width must match height",
            GetInstanceID());
        return false;
    }
    while (!device.IsRenderTargetSizeSupported(m_Width, m_Height, m_ColorFormat, m_DepthFormat))
    {
        // Only power-of-two sizes are halved: a refused 1920 x 1080 fails at once.
        if (!IsPowerOfTwoSize(m_Width, m_Height))
        {
            ErrorStringObject("RenderTexture.Create failed: requested size is too large.", GetInstanceID());
            return false;
        }
        // A device that refuses even the smallest halved size would otherwise never end.
        if (caps.maxRenderTextureSize <= kTooSmallMaxRenderTextureSize ||
            (m_Width <= kMinimumHalvedSize && m_Height <= kMinimumHalvedSize))
        {
            ErrorStringObject("RenderTexture.Create failed: maxRenderTextureSize is too small",
                              GetInstanceID());
            return false;
        }
        // Changes the stored description for good. With a device limit of 1024, 4096 x 1024
        // becomes 2048 x 512 and then 1024 x 256. A side that would fall below 4 is set to 4, so
        // 4096 x 4 becomes 2048 x 4.
        m_Width = std::max(m_Width / 2, kMinimumHalvedSize);
        m_Height = std::max(m_Height / 2, kMinimumHalvedSize);
    }
    // Read data may hold any code; the devices index their format tables with both.
    const bool knownFormats = m_ColorFormat >= 0 && m_ColorFormat < kRenderTextureFormatCount &&
                              m_DepthFormat >= kRTDepthNone && m_DepthFormat <= kRTDepth24Stencil;
    // The range test has to stand first, as the colour format indexes the capability table. An
    // unknown depth format is reported with this same message.
    if (!knownFormats || !caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        ErrorStringObject("RenderTexture.Create failed: format unsupported.", GetInstanceID());
        return false;
    }
    if (!IsPowerOfTwoSize(m_Width, m_Height) && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringObject("RenderTexture.Create failed: non-power-of-two sizes not supported.",
                          GetInstanceID());
        return false;
    }
    // Depth formats are refused for cubes even where the device renders to cube maps.
    if (cube && (!caps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
    {
        ErrorStringObject("RenderTexture.Create failed: cubemap not supported.", GetInstanceID());
        return false;
    }
    if (volume && (!caps.has3DTextures || !caps.hasRenderTo3D))
    {
        ErrorStringObject("RenderTexture.Create failed: volume texture not supported.", GetInstanceID());
        return false;
    }
    return true;
}

// The colour (and resolve) and depth surfaces, with the mip maps and samples the device
// allows; false, with none left, when neither could be made.
bool RenderTexture::CreateDeviceSurfaces(GfxDevice& device, const GraphicsCaps& caps)
{
    const bool cube = m_Dimension == kTexDimCube;
    const bool volume = m_Dimension == kTexDim3D;
    // Mip maps the device cannot make are left out without an error, and m_MipMap keeps the
    // request. Sizes that are not powers of two, such as 1920 x 1080, get none.
    bool mipMaps = m_MipMap && caps.hasAutoMipMapGeneration && (!cube || !caps.noCubeRenderTextureMips) &&
                   (!volume || !caps.no3DRenderTextureMips) && IsPowerOfTwoSize(m_Width, m_Height);
    // Only this local count is reduced; m_AntiAliasing keeps the request. A volume or cube asking
    // for 4 samples therefore gets 1, while the member still says 4.
    int32_t samples = std::clamp(m_AntiAliasing, 1, kMaxSamples);
    if (!caps.hasMultiSample || m_Dimension != kTexDim2D)
        samples = 1;
    // Multisampled surfaces have no mip chain.
    if (samples >= 2)
        mipMaps = false;
    // True only where the samples have to be resolved by an explicit call, the one BindSurfaces
    // makes when the target changes.
    const bool separateResolve = samples >= 2 && !caps.hasMultiSampleAutoResolve;

    TextureID colorID = 0;
    TextureID resolveID = 0;
    TextureID depthID = 0;
    m_DepthSampledAsTexture = false;
    // Decides which surface stands behind the texture's main ID, the one materials sample. For
    // natively sampled depth and shadow maps it is the depth surface, otherwise the resolve
    // surface when there is one, else the colour surface. An ID left at 0 means that the surface
    // has no texture.
    if ((m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
    {
        depthID = GetTextureID();
    }
    else
    {
        (separateResolve ? resolveID : colorID) = GetTextureID();
        // The depth buffer can be sampled beside the colour through the second ID, but only for a
        // single-sample 2D texture that has one. The flag tells ApplySettings that this ID is in
        // use.
        if (m_Dimension == kTexDim2D && m_DepthFormat != kRTDepthNone && caps.hasSampledDepthBuffer &&
            samples <= 1 && !caps.hasDepthReadbackWorkaround)
        {
            depthID = m_SecondaryTexID;
            m_DepthSampledAsTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    colorFlags |= mipMaps ? kColorMipMaps : 0;
    colorFlags |= m_GenerateMips ? kColorAutoGenerateMips : 0;
    colorFlags |= m_SRGB ? kColorSRGB : 0;
    colorFlags |= m_EnableRandomWrite ? kColorRandomWrite : 0;
    // Without an ID, only a single-sample surface is marked as having no texture. A native depth
    // format with 1 sample gets the flag; a 4-sample colour surface with a separate resolve
    // surface does not, though its ID is 0 too.
    colorFlags |= colorID == 0 && samples < 2 ? kColorNoTexture : 0;
    m_ColorHandle = device.CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth,
                                                    m_Dimension, m_ColorFormat, colorFlags);
    // The same size, format and flags as the colour surface, but 1 sample and the main texture ID,
    // so shaders read the resolved image.
    if (separateResolve)
        m_ResolvedColorHandle = device.CreateRenderColorSurface(
            resolveID, m_Width, m_Height, 1, m_VolumeDepth, m_Dimension, m_ColorFormat, colorFlags);
    uint32_t depthFlags = m_ColorFormat == kRTFormatShadowMap ? kDepthShadowMapCompare : 0;
    depthFlags |= m_DepthCreateFlag ? kDepthCreateFlag : 0;
    // Made with the colour surface's sample count, since the two are bound together as one target.
    m_DepthHandle = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_Dimension,
                                                    m_DepthFormat, depthFlags);
    // One of the two is enough, because a texture with only a depth surface counts as created.
    if (m_ColorHandle == nullptr && m_DepthHandle == nullptr)
    {
        ErrorStringObject("RenderTexture.Create failed", GetInstanceID());
        // Only a resolve surface can be left here. The registered size is 0 since Create's own
        // DestroySurfaces, so the statistics do not change.
        DestroySurfaces();
        return false;
    }

    return true;
}

bool RenderTexture::SetActive(RenderTexture* texture, int32_t mipLevel, int32_t face, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    // A made texture means render textures are enabled; its colour surface is its own, never
    // the back buffer's, and its mip level stays below its colour surface's chain.
    texture = EnsureCreated(texture);
    if (texture == nullptr)
    {
        // Also the way out when the texture could not be made: the back buffer becomes the target,
        // and true is returned although the request was not met.
        RenderSurfaceHandle color = device->GetBackBufferColorSurface();
        return BindSurfaces(*device, 1, &color, device->GetBackBufferDepthSurface(), nullptr, 0, face, flags,
                            false);
    }
    // A local copy, because BindSurfaces takes an array of colour surfaces; here it has one
    // element.
    RenderSurfaceHandle color = texture->m_ColorHandle;
    const bool hasColor = color != nullptr;
    // A texture without mip maps is bound at level 0 whatever level is asked for.
    const int32_t mip =
        hasColor && mipLevel != 0 && texture->HasMipMap() ? ClampedMipLevel(color, mipLevel) : 0;
    // The last argument must be false for a null colour surface, since BindSurfaces reads the
    // surface's size when it is true. A depth-only texture thus gets the window viewport and no
    // inverted projection.
    return BindSurfaces(*device, 1, &color, texture->m_DepthHandle, texture, mip, face, flags, hasColor);
}

bool RenderTexture::SetActiveSurfaces(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                      RenderTexture* texture, int32_t mipLevel, int32_t face, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || count < 1)
        return false;
    if (!IsEnabled())
    {
        // Writes into the caller's array, which afterwards holds the back buffer's colour surface
        // followed by nulls.
        std::fill(colors, colors + count, nullptr);
        colors[0] = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
    }
    // The first colour surface alone decides whether this counts as a texture target; the depth
    // surface and the other colours are not looked at.
    const bool bindingTexture = colors[0] != nullptr && !IsBackBufferSurface(*device, colors[0]);
    const int32_t mip = bindingTexture ? ClampedMipLevel(colors[0], mipLevel) : 0;
    return BindSurfaces(*device, count, colors, depth, texture, mip, face, flags, bindingTexture);
}

int32_t RenderTexture::ClampedMipLevel(RenderSurfaceHandle color, int32_t mipLevel)
{
    if (mipLevel <= 0)
        return 0;
    // Reads the surface, so it must not be null for a level above 0. With a chain of 9 levels, a
    // request for 12 gives 8.
    return std::min(mipLevel, CalculateMipMapCount3D(color->width, color->height, 1) - 1);
}

bool RenderTexture::BindSurfaces(GfxDevice& device, int32_t count, RenderSurfaceHandle* colors,
                                 RenderSurfaceHandle depth, RenderTexture* texture, int32_t mip, int32_t face,
                                 uint32_t flags, bool bindingTexture)
{
    // Read before the new targets are set; afterwards the device would report the new ones and the
    // comparison below would always hold.
    const RenderSurfaceHandle boundColor = device.GetActiveRenderColorSurface(0);
    const RenderSurfaceHandle boundDepth = device.GetActiveRenderDepthSurface();
    // The texture being left is resolved while it is still the active one, before the device
    // changes targets. Without this its resolve surface, the one shaders sample, would keep an
    // older image.
    if (boundColor != colors[0] || (flags & kRTActivateForceResolve) != 0)
    {
        const RenderTexture* active = device.GetActiveRenderTexture();
        // The handle is tested as well as the count: a texture that asked for samples has no
        // resolve surface when the device resolves by itself or cannot multisample.
        if (active != nullptr && active->m_AntiAliasing >= 2 && active->m_ResolvedColorHandle != nullptr)
            device.ResolveColorSurface(active->m_ColorHandle, active->m_ResolvedColorHandle);
    }
    // Flags 0x06, forced resolve plus bit 2, become 0x08 | 0x01 = 0x09.
    const uint32_t deviceFlags =
        ((flags & kRTActivateForceResolve) != 0 ? kDeviceForceResolve : 0) | ((flags >> 2) & 3u);
    // Called even when the surfaces are already bound, because the mip level, face or flags may
    // differ.
    device.SetRenderTargetsWithFlags(count, colors, depth, mip, face, deviceFlags);
    // The active texture, viewport and projection stay as they are here, also when only the mip
    // level or face changed. The back buffer never leaves this way, so its window viewport is
    // applied again each time.
    if (bindingTexture && colors[0] == boundColor && depth == boundDepth)
        return false;

    device.SetActiveRenderTexture(texture);
    if ((flags & kRTActivateKeepViewport) == 0)
    {
        // The viewport covers the bound mip level: 1024 x 512 at level 2 gives 256 x 128. For the
        // back buffer the hook sets it, and with no hook installed the viewport stays unchanged.
        if (bindingTexture)
            device.SetViewport(0, 0, colors[0]->width >> mip, colors[0]->height >> mip);
        else if (const auto setWindowViewport = HookSlot<CameraTargetHooks>::Get().setWindowViewport)
            setWindowViewport();
    }
    // Surfaces bound without a render texture are never inverted, as the choice is a member of the
    // texture.
    device.SetInvertProjection(bindingTexture && texture != nullptr &&
                               texture->m_InvertProjectionWhenActive && !device.UsesOpenGLTextureCoords());
    return true;
}

RenderTexture* RenderTexture::GetActive()
{
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr ? device->GetActiveRenderTexture() : nullptr;
}

void RenderTexture::DiscardContents(RenderTexture* texture, bool color, bool depth)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (color)
    {
        Discard(*device, texture != nullptr ? texture->m_ColorHandle : device->GetBackBufferColorSurface());
        // The resolve surface holds a second copy of the colour contents, so it is discarded with
        // them; the back-buffer path has no such handle.
        if (texture != nullptr)
            Discard(*device, texture->m_ResolvedColorHandle);
    }
    if (depth)
        Discard(*device, texture != nullptr ? texture->m_DepthHandle : device->GetBackBufferDepthSurface());
}

void RenderTexture::DiscardContents()
{
    if (IsCreated())
        DiscardContents(this, true, true);
}

void RenderTexture::MarkRestoreExpected()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // Includes the resolve surface and skips those that do not exist; nothing is created for the
    // marking.
    for (RenderSurfaceHandle surface : {m_ColorHandle, m_DepthHandle, m_ResolvedColorHandle})
    {
        if (surface != nullptr)
            device->MarkSurfaceRestoreExpected(surface);
    }
}

void RenderTexture::GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // A failed Create needs no test of its own: it leaves the handles null, and the check of the
    // target below returns.
    if (!IsCreated())
        Create();
    GfxDevice* device = GetGfxDevice();
    // Anti-aliased textures whose device resolves by itself, or could not multisample, have
    // only their colour surface to copy into.
    const RenderSurfaceHandle target =
        m_ResolvedColorHandle != nullptr ? m_ResolvedColorHandle : m_ColorHandle;
    if (device == nullptr || target == nullptr)
        return;
    // The part left of the target is cut off: x = -10 with width 100 becomes x = 0 with width 90.
    // A rectangle wholly outside ends with a width of 0 or less and is dropped below.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // Must follow the corner correction. For a texture 256 wide, x = -10 and width 300 give 290
    // and then 256; limiting first would leave only 246.
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    if (width <= 0 || height <= 0)
        return;
    device->GrabIntoRenderTexture(target, m_DepthHandle, x, y, width, height);
    // Counted as a target change in the frame statistics, although the active render texture stays
    // the same.
    ++device->GetFrameStats().frame.renderTargetChanges;
}

bool RenderTexture::SupportsStencil(const RenderTexture* texture)
{
    const GfxDevice* device = GetGfxDevice();
    // Without a texture and without a device the format is none, so the answer is false.
    const int32_t depthFormat = texture != nullptr  ? texture->m_DepthFormat
                                : device != nullptr ? device->GetFramebufferDepthFormat()
                                                    : kRTDepthNone;
    // Of the known formats only the 24-bit one lies above the 16-bit one, and it is the one with
    // stencil bits.
    return GetGraphicsCaps().hasStencil && depthFormat > kRTDepth16;
}
