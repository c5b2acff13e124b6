// The render texture's description: construction and the process-wide list, the setters and
// their refusals, the post-load normalisation, the memory estimate, the sampling settings
// and the stored form. Making and binding the surfaces is RenderTextureTargets.cpp.

#include "Runtime/Graphics/Textures/RenderTexture.h"

#include <algorithm>
#include <limits>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/PowerOfTwo.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Player/PlayerSettings.h"

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

namespace
{
constexpr int32_t kLinearProjectColorSpace = 1;
constexpr int32_t kMaxAntiAliasing = 8;
constexpr int32_t kCubeFaces = 6;

// Main thread: the first texture of the list of live render textures, and the switch.
RenderTexture* g_FirstRenderTexture = nullptr;
// Works together with the device capability: IsEnabled needs both.
bool g_RenderTexturesEnabled = true;

// Bytes per pixel of each render-texture format, and of each depth format; a code outside
// the tables (read data may hold anything) counts 0.
constexpr int32_t kColorBytesPerPixel[kRenderTextureFormatCount] = {4,  4, 8, 4, 2, 2, 2,  4, 4, 8, 8,
                                                                    16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
constexpr int32_t kDepthBytesPerPixel[] = {0, 2, 4};

int64_t ColorBytesPerPixel(int32_t format)
{
    return format >= 0 && format < kRenderTextureFormatCount ? kColorBytesPerPixel[format] : 0;
}

int64_t DepthBytesPerPixel(int32_t format)
{
    return format >= 0 && format < static_cast<int32_t>(std::size(kDepthBytesPerPixel))
               ? kDepthBytesPerPixel[format]
               : 0;
}

// Products of sizes taken from read data stay below INT64_MAX.
int64_t SaturatingMultiply(int64_t a, int64_t b)
{
    int64_t product = 0;
    // Overflow answers the maximum whatever the signs, which fits sizes and byte counts that are
    // not negative.
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<int64_t>::max() : product;
}

int64_t SaturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    return __builtin_add_overflow(a, b, &sum) ? std::numeric_limits<int64_t>::max() : sum;
}

bool IsLinearProject()
{
    return GetActiveColorSpace() == kLinearProjectColorSpace;
}

// The capabilities allow mip maps on a render texture of this dimension.
bool CanHaveMipMaps(int32_t dimension)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // A 2D texture needs only automatic mip generation; cube and 3D textures can each be ruled out
    // by a capability of their own.
    return caps.hasAutoMipMapGeneration && (dimension != kTexDimCube || !caps.noCubeRenderTextureMips) &&
           (dimension != kTexDim3D || !caps.no3DRenderTextureMips);
}
} // namespace

RenderTexture::RenderTexture(MemoryLabel label) : Texture(label)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Without a real device the ID comes from the CreateTextureID function instead. This second ID
    // is held until ReservedQuery frees it.
    GfxDevice* device = GetRealGfxDevice();
    m_SecondaryTexID = device != nullptr ? device->CreateTextureID() : CreateTextureID();
}

RenderTexture::~RenderTexture()
{
    // Virtual calls in a destructor do not reach derived classes, and the qualified name makes
    // that plain. Unlinking follows, so the global list keeps no pointer to a destroyed texture.
    RenderTexture::ReservedQuery();
    UnlinkFromList();
}

// Gives up the surfaces first and then the second texture ID, before the base class does its part.
// It may run more than once, as the destructor calls it again: the zeroed ID makes the later run
// skip the freeing.
int32_t RenderTexture::ReservedQuery()
{
    Release();
    if (m_SecondaryTexID != 0)
    {
        // The map entry goes before the ID is freed, so a reused ID cannot lead back to this
        // texture.
        GetTextureIDToTextureMap().erase(m_SecondaryTexID);
        if (GfxDevice* device = GetRealGfxDevice())
            device->FreeTextureID(m_SecondaryTexID);
        m_SecondaryTexID = 0;
    }
    return Super::ReservedQuery();
}

// Puts the texture at the front of the list. Unlinking first makes a repeated call harmless:
// without it, relinking the first texture would make it its own successor and walks of the list
// would never end.
void RenderTexture::LinkToList()
{
    UnlinkFromList();
    m_ListNext = g_FirstRenderTexture;
    if (m_ListNext != nullptr)
        m_ListNext->m_ListPrevious = this;
    g_FirstRenderTexture = this;
}

void RenderTexture::UnlinkFromList()
{
    // With no predecessor the texture is either the first of the list or not linked at all. The
    // head is compared so that unlinking an unlinked texture changes nothing.
    if (m_ListPrevious != nullptr)
        m_ListPrevious->m_ListNext = m_ListNext;
    else if (g_FirstRenderTexture == this)
        g_FirstRenderTexture = m_ListNext;
    if (m_ListNext != nullptr)
        m_ListNext->m_ListPrevious = m_ListPrevious;
    m_ListPrevious = nullptr;
    m_ListNext = nullptr;
}

bool RenderTexture::IsEnabled()
{
    return GetGraphicsCaps().hasRenderToTexture && g_RenderTexturesEnabled;
}

void RenderTexture::SetEnabled(bool enabled)
{
    // Surfaces are released while the switch is still on. Enabling only sets the flag and creates
    // no surfaces again.
    if (!enabled)
        ReleaseAll();
    g_RenderTexturesEnabled = enabled;
}

void RenderTexture::ReleaseAll()
{
    // The active target is reset first, so that no texture is released while it is still being
    // rendered into.
    SetActive(nullptr, 0, -1, 0);
    // The next pointer is read after Release, so Release must leave the texture in the list.
    for (RenderTexture* texture = g_FirstRenderTexture; texture != nullptr; texture = texture->m_ListNext)
        texture->Release();
}

// Answers true, after logging the message against this object, when the surfaces exist and the
// description may no longer change. A setter must then return without storing anything.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorStringObject(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int32_t width)
{
    // There is no test for an unchanged value here, so even setting the same width on a created
    // texture is refused with an error.
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int32_t height)
{
    if (RefuseWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    if (RefuseWhenCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetColorFormat(int32_t format)
{
    if (RefuseWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    // The default code is replaced by the device's actual format at once, so the format tests and
    // the memory estimate work on a concrete code.
    m_ColorFormat = format == kRTFormatDefault ? ResolveRenderTextureFormat(format) : format;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int32_t dimension)
{
    // Equality is tested first, so setting the current value on a created texture is silently
    // accepted.
    if (dimension == m_Dimension ||
        RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int32_t depth)
{
    if (depth == m_VolumeDepth ||
        RefuseWhenCreated("Setting volume depth of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    if (samples == m_AntiAliasing)
        return;
    // An invalid count is reported as such even on a created texture, because this test comes
    // before the refusal.
    if (!IsValidAntiAliasing(samples))
    {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    // The request is cut down to what the device supports before it is compared. Asking for mip
    // maps where they are unsupported is thus no change on a texture without them, and logs
    // nothing.
    const bool stored = mipMap && CanHaveMipMaps(m_Dimension);
    if (stored == m_MipMap ||
        RefuseWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = stored;
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (generate == m_GenerateMips ||
        RefuseWhenCreated("Can't change mipmap generation of already created RenderTexture"))
        return;
    // Manual mip generation and a depth buffer exclude each other on a mipmapped texture. Reaching
    // this point with false means the field is true, so the warning leaves it as it was.
    if (!generate && m_MipMap && m_DepthFormat != kRTDepthNone)
    {
        WarningStringObject("Mipmapped RenderTextures with manual mip generation can't have depth buffer",
                            GetInstanceID());
        generate = true;
    }
    m_GenerateMips = generate;
}

bool RenderTexture::IsValidAntiAliasing(int32_t samples)
{
    // Excludes counts such as 6, which lie in the range but are no power of two. The range test
    // comes first, so the cast sees no negative number.
    return samples >= 1 && samples <= kMaxAntiAliasing && IsPowerOfTwo(static_cast<uint32_t>(samples));
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefuseWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    // The result depends on the colour format at the time of the call, and SetColorFormat does not
    // compute it again, so the format has to be set first.
    m_SRGB = SRGBReadWriteFor(sRGB, m_ColorFormat);
}

bool RenderTexture::SRGBReadWriteFor(bool sRGB, int32_t colorFormat)
{
    // The flag survives only in a linear project, and not for the format that the default HDR code
    // resolves to on this device.
    return sRGB && IsLinearProject() && colorFormat != ResolveRenderTextureFormat(kRTFormatDefaultHDR);
}

void RenderTexture::ApplySRGBWrite(const RenderTexture* texture)
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetSRGBWrite(IsLinearProject() && (texture == nullptr || texture->m_SRGB));
}

void RenderTexture::SetEnableRandomWrite(bool enable)
{
    if (enable == m_EnableRandomWrite ||
        RefuseWhenCreated("Can't change random write mode of already created render texture!"))
        return;
    m_EnableRandomWrite = enable;
}

void RenderTexture::ApplyTextureSettings(const GLTextureSettings& settings)
{
    m_TextureSettings = settings;
    ApplySettings();
}

void RenderTexture::ApplySettings()
{
    // Anisotropic filtering is turned off in the stored settings too, not just for this call,
    // whenever depth is what gets sampled.
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthSampledAsTexture)
        m_TextureSettings.m_Aniso = 0;
    const int32_t colorSpace = GetActiveTextureColorSpace();
    m_TextureSettings.Apply(GetTextureID(), GetDimension(), HasMipMap(), colorSpace);
    // Depth sampled as a texture has its own ID, which needs the same settings as the main one.
    if (m_DepthSampledAsTexture)
        m_TextureSettings.Apply(m_SecondaryTexID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

// Brings stored data into a usable state. Sizes and samples are clamped first, then the settings
// that depend on them are corrected, and last the texture joins the global list and gets its texel
// size. The fields are written directly, without the setters and their refusals.
void RenderTexture::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, kMaxAntiAliasing);
    const bool depthFormat = IsDepthRTFormat(m_ColorFormat);
    if (depthFormat)
        m_MipMap = false;
    // Cube faces are square, and the height must be settled before the power-of-two test below
    // reads it.
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    const bool powerOfTwo =
        IsPowerOfTwo(static_cast<uint32_t>(m_Width)) && IsPowerOfTwo(static_cast<uint32_t>(m_Height));
    // Repeat wrapping is kept only when both sides are powers of two: 256x128 keeps it, 300x256
    // falls back to clamp. Depth formats are clamped at any size.
    if ((!powerOfTwo && m_TextureSettings.m_WrapMode == kTexWrapRepeat) || depthFormat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // These formats lose linear filtering on devices that cannot filter half-float textures.
    if (RTFormatNeedsPointFilter(m_ColorFormat) && !GetGraphicsCaps().gles.hasHalfFloatLinearFilter)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    // Loading the same texture again is harmless here, since linking takes it out of the list
    // first.
    LinkToList();
    UpdateTexelSize();
}

// Recomputes both components as positive values, so a sign set by CorrectVerticalTexelSize is lost
// after a resize. A zero side leaves the old texel size in place.
void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    if (m_Width != 0 && m_Height != 0)
        m_TexelSize = Vector2f(1.0f / static_cast<float>(m_Width), 1.0f / static_cast<float>(m_Height));
}

// Adds colour and depth bytes and multiplies by the samples. For 256x256 with 4-byte colour, mip
// maps and 4-byte depth, colour is 262144 + 87381 = 349525, depth adds 262144, and four samples
// make 2446676. Faces, slices and mip maps enlarge only the colour part.
int64_t RenderTexture::GetMemoryEstimate() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int64_t pixels = SaturatingMultiply(m_Width, m_Height);
    // Where the device has native depth or shadow-map textures, these formats need no separate
    // colour surface, so colour counts 0.
    const bool depthTextureOnly = (m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
                                  (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap);
    int64_t color = depthTextureOnly ? 0 : SaturatingMultiply(pixels, ColorBytesPerPixel(m_ColorFormat));
    if (m_Dimension == kTexDimCube)
        color = SaturatingMultiply(color, kCubeFaces);
    else if (m_Dimension == kTexDim3D)
        color = SaturatingMultiply(color, m_VolumeDepth);
    // Each mip level has about a quarter of the pixels of the one before, and 1/4 + 1/16 + ...
    // approaches one third.
    if (caps.hasAutoMipMapGeneration && m_MipMap)
        color = SaturatingAdd(color, color / 3);
    const int64_t depth = SaturatingMultiply(pixels, DepthBytesPerPixel(m_DepthFormat));
    return SaturatingMultiply(SaturatingAdd(color, depth), m_AntiAliasing);
}

// The same estimate for a texture that need not exist yet. Negative sizes count as 0 and sample
// counts below 1 as 1, since the arguments have passed no setter. There is no volume depth to
// pass, so a 3D texture is counted as a single slice.
int64_t EstimateRenderTextureSize(int32_t width, int32_t height, int32_t depthFormat, int32_t format,
                                  int32_t mipCount, int32_t dimension, int32_t antiAliasing)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int64_t pixels = SaturatingMultiply(std::max(width, 0), std::max(height, 0));
    const bool depthTextureOnly = (format == kRTFormatDepth && caps.hasNativeDepthTexture) ||
                                  (format == kRTFormatShadowMap && caps.hasNativeShadowMap);
    int64_t color = depthTextureOnly ? 0 : SaturatingMultiply(pixels, ColorBytesPerPixel(format));
    if (dimension == kTexDimCube)
        color = SaturatingMultiply(color, kCubeFaces);
    if (caps.hasAutoMipMapGeneration && mipCount > 1)
        color = SaturatingAdd(color, color / 3);
    const int64_t depth = SaturatingMultiply(pixels, DepthBytesPerPixel(depthFormat));
    return SaturatingMultiply(SaturatingAdd(color, depth), std::max(antiAliasing, 1));
}

int32_t RenderTexture::GetExtraMemoryBytes() const
{
    // Estimates beyond the 32-bit range answer the largest int32_t instead of wrapping to a
    // negative number.
    return static_cast<int32_t>(std::min<int64_t>(GetMemoryEstimate(), std::numeric_limits<int32_t>::max()));
}

void RenderTexture::CorrectVerticalTexelSize(bool positive)
{
    const GfxDevice* device = GetGfxDevice();
    if (device != nullptr && device->UsesOpenGLTextureCoords())
        return;
    // Flips only when the sign differs from the wanted one, so repeated calls change nothing: -0.5
    // with positive true becomes 0.5 and then stays. Devices with OpenGL texture coordinates
    // returned above with the value untouched.
    if ((m_TexelSize.y < 0.0f) == positive)
        m_TexelSize.y = -m_TexelSize.y;
}

void RenderTexture::SetGlobalShaderProperty(FastPropertyName name)
{
    // The texture is placed at scale 1 and offset 0. Without a global sheet the call does nothing.
    if (ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet())
        sheet->SetTextureWithPlacement(name, this, 1.0f, 1.0f, 0.0f, 0.0f);
}

// The field order and the name strings define the stored form, so changing either affects data
// already written. The dimension and volume depth are not among the fields transferred here.
template <class TransferFunction> void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // The flags before this are smaller than the fields around them, so the stream is aligned
    // again before the settings.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

// Turns the two default codes into the formats the device prefers, or into fixed fallbacks when
// there is no device. Any other code passes through unchecked.
int32_t ResolveRenderTextureFormat(int32_t format)
{
    const GfxDevice* device = GetGfxDevice();
    if (format == kRTFormatDefault)
        return device != nullptr ? device->GetDefaultRTFormat() : kRTFormatARGB32;
    if (format == kRTFormatDefaultHDR)
        return device != nullptr ? device->GetDefaultHDRRTFormat() : kRTFormatARGBHalf;
    return format;
}

RenderTexture* ResolveRenderTexture(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    // The class is tested before the cast because static_cast verifies nothing at run time. An
    // unknown ID and an object of another class both answer null.
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), RenderTexture::kClassID))
        return nullptr;
    return static_cast<RenderTexture*>(object);
}
