#pragma once

// A texture the device renders into (class ID 84). It owns up to three device surfaces: the
// colour surface (multisampled when anti-aliased), the single-sample resolve surface of an
// anti-aliased colour surface where the device does not resolve by itself, and the depth
// surface. They are made on first use (Create, SetActive, GrabPixels); until then the
// description may change freely, afterwards changes are refused with a logged error. The
// texture counts as created exactly while it has a colour or a depth surface.
//
// Every post-loaded render texture is in one process-wide list, which ReleaseAll walks. The
// device's active render texture is a plain pointer that Release and the destructor clear.
// Main thread; the list, the enabled switch and the active texture have no lock.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/Texture.h"

class GfxDevice;
struct GraphicsCaps;

// Depth buffers of a render texture.
enum RenderTextureDepthFormat : int32_t
{
    kRTDepthNone = 0,
    kRTDepth16 = 1,
    kRTDepth24Stencil = 2,
};

// The flags of SetActive and SetActiveSurfaces.
enum RenderTextureActivationFlags : uint32_t
{
    // The viewport is left as it is.
    kRTActivateKeepViewport = 1 << 0,
    // An anti-aliased active texture is resolved even when the colour surface stays bound;
    // the device is told with its own flag 0x08.
    kRTActivateForceResolve = 1 << 1,
    // Bits 2 and 3 reach the device as its bits 0 and 1.
};

class RenderTexture : public Texture
{
public:
    using Super = Texture;
    static constexpr int32_t kClassID = ClassID::RenderTexture;

    // 256 x 256, 8-bit RGBA with a 24-bit depth and stencil buffer, one sample, 2D, clamped.
    explicit RenderTexture(MemoryLabel label);
    // Releases the surfaces (with the active-texture check), leaves the list and gives the
    // second texture ID back.
    ~RenderTexture() override;

    // Stored as "RenderTexture": the name, then m_Width, m_Height, m_AntiAliasing,
    // m_DepthFormat, m_ColorFormat, m_MipMap, m_GenerateMips, m_SRGB, aligned, and
    // m_TextureSettings.
    DECLARE_OBJECT_SERIALIZE(RenderTexture)
    int32_t GetClassID() const override { return kClassID; }
    // Releases the surfaces and gives both texture IDs back; answers 1.
    int32_t ReservedQuery() override;
    // Brings a read or made-up description into range (sizes and volume depth at least 1,
    // 1-8 samples, a cube square, clamping where repeat cannot work, point filtering where
    // the device cannot filter the format), joins the list and updates the texel size.
    void PostLoad(int32_t mode) override;
    // The memory estimate, saturated to 32 bits.
    int32_t GetExtraMemoryBytes() const override;

    int32_t GetDimension() const override { return m_Dimension; }
    bool ExtractImage(ImageReference&, int32_t) override { return false; }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int32_t CountMipmaps() const override { return 1; }
    // Depth formats and textures whose depth surface is sampled get no anisotropy; the
    // settings reach the texture ID and, with a sampled depth surface, the second ID.
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    // The capabilities allow render textures and the switch is on.
    static bool IsEnabled();
    // Turning render textures off releases every one first.
    static void SetEnabled(bool enabled);
    // Makes the back buffer the target, then releases every listed texture's surfaces; each
    // is made again at its next use.
    static void ReleaseAll();

    // The setters refuse a created texture with an error. Width, height, depth and colour
    // format and sRGB refuse even their current value; the others only a new one.
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetDepthFormat(int32_t format);
    // The default format (7) becomes the device's; a depth format turns anisotropy off.
    void SetColorFormat(int32_t format);
    void SetDimension(int32_t dimension);
    void SetVolumeDepth(int32_t depth);
    // A valid value (IsValidAntiAliasing) only.
    void SetAntiAliasing(int32_t samples);
    // Stores the request where the capabilities allow mip maps of this dimension.
    void SetMipMap(bool mipMap);
    // Manual generation (false) is refused for a mip-mapped texture with a depth buffer: a
    // warning, and true is stored.
    void SetGenerateMips(bool generate);
    // Stores the request only where the project renders in linear colour space and the
    // format is not the device's HDR one (SRGBReadWriteFor).
    void SetSRGBReadWrite(bool sRGB);
    // What SetSRGBReadWrite stores for a request on a texture of the format.
    static bool SRGBReadWriteFor(bool sRGB, int32_t colorFormat);
    // 1, 2, 4 or 8 samples.
    static bool IsValidAntiAliasing(int32_t samples);
    void SetEnableRandomWrite(bool enable);
    // The temporary pool's request flags.
    void SetContentsDiscardable(bool discardable) { m_ContentsDiscardable = discardable; }
    void SetDepthCreateFlag(bool flag) { m_DepthCreateFlag = flag; }
    // Stores the sampling settings and applies them.
    void ApplyTextureSettings(const GLTextureSettings& settings);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    int32_t GetColorFormat() const { return m_ColorFormat; }
    int32_t GetVolumeDepth() const { return m_VolumeDepth; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetGenerateMips() const { return m_GenerateMips; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetEnableRandomWrite() const { return m_EnableRandomWrite; }
    bool GetContentsDiscardable() const { return m_ContentsDiscardable; }
    bool GetDepthCreateFlag() const { return m_DepthCreateFlag; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    RenderSurfaceHandle GetColorSurface() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolvedColorSurface() const { return m_ResolvedColorHandle; }
    RenderSurfaceHandle GetDepthSurface() const { return m_DepthHandle; }
    bool IsCreated() const { return m_ColorHandle != nullptr || m_DepthHandle != nullptr; }

    // Makes the surfaces (again, when they exist): false without a message while render
    // textures are not enabled; false with the reason logged when the description cannot be
    // made, every surface then null. A size the device cannot make is halved until it can
    // (power-of-two sizes only); the texture's size follows.
    bool Create();
    // Destroys the surfaces; the active texture is first unbound with an error.
    void Release();

    // Makes the texture's surfaces (made when needed), or with null the back buffer, the
    // device's target. False when the same surfaces were already bound, or no device exists.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel = 0, int32_t face = -1,
                          uint32_t flags = 0);
    // The same for any surfaces; `texture` is what becomes the active render texture.
    static bool SetActiveSurfaces(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                  RenderTexture* texture, int32_t mipLevel, int32_t face, uint32_t flags);
    static RenderTexture* GetActive();
    // sRGB writing while a texture (null: the back buffer) is the target.
    static void ApplySRGBWrite(const RenderTexture* texture);
    // The colour and resolve surfaces (color) and the depth surface (depth) of the texture,
    // or of the back buffer for null, need not keep their contents.
    static void DiscardContents(RenderTexture* texture, bool color, bool depth);
    // All three, when the texture is created.
    void DiscardContents();
    void MarkRestoreExpected();
    // Copies the rectangle at (x, y) of the current target into the texture's origin (its
    // resolve surface when it has one); a negative corner shortens the rectangle, which is
    // also limited by the texture's size. Makes the surfaces when there are none.
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height);
    // Makes the vertical texel size positive or negative, except on devices that use the
    // OpenGL texture orientation.
    void CorrectVerticalTexelSize(bool positive);
    // The texture becomes the global texture property, scale (1, 1), offset (0, 0).
    void SetGlobalShaderProperty(FastPropertyName name);
    // The device has stencil and the depth format (null: the back buffer's) holds it.
    static bool SupportsStencil(const RenderTexture* texture);

private:
    // The process-wide list: linking puts the texture first (unlinking it first when it is
    // listed).
    void LinkToList();
    void UnlinkFromList();
    void UpdateTexelSize();
    // The bytes the device statistics count for the surfaces, in 64 bits (saturated).
    int64_t GetMemoryEstimate() const;
    // Subtracts the registered memory and destroys the three surfaces.
    void DestroySurfaces();
    // Create's steps: the checks against the device, then its surfaces.
    bool CheckCreatable(GfxDevice& device, const GraphicsCaps& caps);
    bool CreateDeviceSurfaces(GfxDevice& device, const GraphicsCaps& caps);
    // The refusal of a setter: logs `message` and answers true when created.
    bool RefuseWhenCreated(const char* message) const;
    // The mip level limited to the colour surface's chain (0 for 0 or less).
    static int32_t ClampedMipLevel(RenderSurfaceHandle color, int32_t mipLevel);
    // The common part of SetActive and SetActiveSurfaces, once the surfaces are known and
    // whether they are a texture's (not the back buffer's).
    static bool BindSurfaces(GfxDevice& device, int32_t count, RenderSurfaceHandle* colors,
                             RenderSurfaceHandle depth, RenderTexture* texture, int32_t mip, int32_t face,
                             uint32_t flags, bool bindingTexture);

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = 0;
    int32_t m_DepthFormat = kRTDepth24Stencil;
    int32_t m_Dimension = 2;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_EnableRandomWrite = false;
    bool m_ContentsDiscardable = false;
    bool m_DepthCreateFlag = false;
    bool m_InvertProjectionWhenActive = true;
    // The depth surface's texture while m_DepthSampledAsTexture.
    TextureID m_SecondaryTexID = 0;
    RenderSurfaceHandle m_ColorHandle = nullptr;
    RenderSurfaceHandle m_ResolvedColorHandle = nullptr;
    RenderSurfaceHandle m_DepthHandle = nullptr;
    // Added to the device statistics' renderTextureBytes by Create.
    int64_t m_RegisteredMemorySize = 0;
    RenderTexture* m_ListPrevious = nullptr;
    RenderTexture* m_ListNext = nullptr;
    bool m_DepthSampledAsTexture = false;
};

// The bytes the device statistics would count for a render texture of that shape: colour
// (none for a depth or shadow-map format the device samples natively; six faces for a cube;
// a third more with more than one mip on a device that makes mips) plus the depth buffer
// (depth format 0 none, 1 16-bit, 2 24-bit), times the anti-aliasing samples. Saturated.
int64_t EstimateRenderTextureSize(int32_t width, int32_t height, int32_t depthFormat, int32_t format,
                                  int32_t mipCount, int32_t dimension, int32_t antiAliasing);

// The object of the instance ID when it is a render texture, else null.
RenderTexture* ResolveRenderTexture(int32_t instanceID);
// The device's default (7) and default HDR (9) formats for those codes (8-bit RGBA and
// half-float RGBA without a device); any other code as it is.
int32_t ResolveRenderTextureFormat(int32_t format);
