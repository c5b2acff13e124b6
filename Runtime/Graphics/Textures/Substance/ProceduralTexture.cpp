/*
 * Keeps the device texture of one substance output supplied with pixels, which come from a
 * one-pixel placeholder, from baked data loaded with the object, or from a finished generation.
 * Each upload path records what the device now holds in the upload state, and the baked and
 * generated paths also record size, levels and format. ApplyOutputs relies on the recorded width
 * to find outputs without data, and UploadOutput compares the whole record to choose between
 * updating and recreating the texture. Baked pixels are dropped once uploaded, while a readable
 * material's generated pixels are kept in the same buffer for GetPixels32. A clone starts without
 * pixels and takes its source's place in the material's texture properties on its first generated
 * upload.
 */
#include "Runtime/Graphics/Textures/Substance/ProceduralTexture.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"
#include "Runtime/Graphics/Textures/Substance/ProceduralMaterial.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceSystem.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
// The bytes of a chain of mipCount levels; -1 for a format without a known size and for more
// levels than the full chain has.
int64_t ChainBytes(int32_t width, int32_t height, TextureFormat format, int32_t mipCount)
{
    // A 4 by 4 image has at most three levels (4, 2, 1), so a count of four is refused. Callers
    // must test for -1 before using the result as a size.
    if (!IsValidTextureFormat(format) || width <= 0 || height <= 0 || mipCount <= 0 ||
        mipCount > CalculateMipMapCount3D(width, height, 1) ||
        CalculateImageSize64(width, height, format) <= 0)
        return -1;
    int64_t total = 0;
    // Each side stops at 1 while the other goes on halving: 4 by 2 in RGBA32 with three levels is
    // 32 + 8 + 4 = 44 bytes. The 64-bit sum keeps large sizes from overflowing.
    for (int32_t level = 0; level < mipCount; ++level)
        total += CalculateImageSize64(std::max(1, width >> level), std::max(1, height >> level), format);
    return total;
}

TextureFormat TextureFormatForFormat(int32_t format)
{
    // Settings 1 and 3 give the same RGBA32 layout, yet GetPixels32 accepts only setting 1.
    static const TextureFormat kFormats[] = {kTexFormatPVRTC_RGBA4, kTexFormatRGBA32, kTexFormatPVRTC_RGB4,
                                             kTexFormatRGBA32};
    return format >= 0 && format <= 3 ? kFormats[format] : kNoTextureFormat;
}
} // namespace

int64_t ProceduralTextureChainBytes(int32_t width, int32_t height, TextureFormat format, int32_t mipCount)
{
    return ChainBytes(width, height, format, mipCount);
}

template <class TransferFunction> void TextureParameters::Transfer(TransferFunction& transfer)
{
    TRANSFER(width);
    TRANSFER(height);
    TRANSFER(mipLevels);
    TRANSFER(textureFormat);
}

ProceduralTexture::ProceduralTexture(MemoryLabel label) : Texture(label), m_BakedData(kMemTexture) {}

ProceduralTexture::~ProceduralTexture()
{
    // Only objects already in memory are searched, unlike GetMaterial, which can go on to
    // InstanceIDToObject; a destructor should not bring a material in. The pointer is filled in
    // before the system is told to forget this texture.
    if (m_Material == nullptr)
    {
        Object* object = FindObjectInInstanceIDMap(m_SubstanceMaterial.GetInstanceID());
        if (object != nullptr && object->GetClassID() == ClassID::ProceduralMaterial)
            m_Material = static_cast<ProceduralMaterial*>(object);
    }
    if (SubstanceSystem* system = GetSubstanceSystem())
    {
        // The worker resolves image inputs under the map's lock while the forget waits for it.
        InstanceIDMapReleaseScope released;
        system->ForgetTexture(*this);
    }
    // The device texture goes last, once the system has let go of this object.
    ReleaseDeviceTexture();
}

IMPLEMENT_OBJECT_SERIALIZE(ProceduralTexture)

template <class TransferFunction> void ProceduralTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_SubstanceMaterial);
    // A remap pass visits object references only, and the material is the one it needs from the
    // fields listed here.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // Atomics cannot be handed to the transfer directly, so the value passes through a local. On
    // reading, the store keeps the loaded value; on writing, it puts back the same one.
    uint64_t uid = m_SubstanceTextureUID.load();
    transfer.Transfer(uid, "m_SubstanceTextureUID");
    m_SubstanceTextureUID.store(uid);
    TRANSFER(m_Type);
    TRANSFER(m_AlphaSource);
    uint64_t alphaUID = m_AlphaSourceUID.load();
    transfer.Transfer(alphaUID, "m_AlphaSourceUID");
    m_AlphaSourceUID.store(alphaUID);
    TRANSFER(m_AlphaSourceIsGrayscale);
    transfer.Align();
    TRANSFER(m_Mipmaps);
    transfer.Transfer(m_Format, "Format");
    // A stored setting outside 0 to 3 falls back to 0, for example 7 becomes 0, so that the format
    // table has an entry for it. SetFormat applies the same rule.
    if (m_Format < 0 || m_Format > 3)
        m_Format = 0;
    TRANSFER(m_TextureSettings);
    TRANSFER(m_BakedData);
    TRANSFER(m_BakedParameters);
    TRANSFER(m_LightmapFormat);
    TRANSFER(m_ColorSpace);
}

// Gives a loaded object something to show: its baked pixels if it has both a stored size and data,
// otherwise the placeholder. When bit 2 of mode is set the material is not looked up here, and
// GetMaterial or SetMaterialIfNone can fill it in later.
void ProceduralTexture::PostLoad(int32_t mode)
{
    Super::PostLoad(mode);
    if ((mode & 2) == 0)
        GetMaterial();
    if (m_BakedParameters.width != 0 && !m_BakedData.empty())
    {
        // A state of 2 or above keeps the device texture it has, so loading again does not replace
        // it with baked pixels.
        if (GetUploadState() < 2)
            UploadBakedData();
    }
    else if (GetUploadState() == kProceduralNothingUploaded)
        UploadPlaceholder();
    // Neither upload above depends on this: baked pixels carry their own format and the
    // placeholder is ARGB32.
    UpdateFormat();
}

// Sends the baked pixels again. A stored width of zero means there never were any, so nothing is
// done and the output has to come from a generation.
void ProceduralTexture::UploadToGfxDevice()
{
    if (m_BakedParameters.width == 0)
        return;
    if (!m_BakedData.empty())
    {
        UploadBakedData();
        return;
    }
    // The size is known but the pixels were dropped after an earlier upload, so they have to be
    // read from disk again.
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->ReloadFromDisk(*this);
}

// Makes a texture for the given material with the source's identity and settings but none of its
// pixels. Returns null if the object cannot be created.
ProceduralTexture* ProceduralTexture::Clone(const ProceduralTexture& source, ProceduralMaterial& material)
{
    auto* copy = static_cast<ProceduralTexture*>(
        CreateObjectOfClass(ClassID::ProceduralTexture, 0, kMemTexture, kCreateObjectDefault));
    if (copy == nullptr)
        return nullptr;
    copy->Reset();
    // This runs before the fields are copied, because PostLoad recomputes the texture format from
    // the defaults and would overwrite the copied one.
    copy->PostLoad(kPostLoadCreatedAtRunTime);
    copy->m_SubstanceMaterial.SetInstanceID(material.GetInstanceID());
    copy->m_Material = &material;
    copy->m_SubstanceTextureUID.store(source.m_SubstanceTextureUID.load());
    copy->m_Type = source.m_Type;
    copy->m_AlphaSource = source.m_AlphaSource;
    copy->m_AlphaSourceUID.store(source.m_AlphaSourceUID.load());
    copy->m_AlphaSourceIsGrayscale = source.m_AlphaSourceIsGrayscale;
    copy->m_Mipmaps = source.m_Mipmaps;
    copy->m_Format = source.m_Format;
    // The format is copied as it stands: UpdateFormat also depends on the lightmap format, which
    // is set only further down.
    copy->m_TextureFormat.store(source.GetTextureFormat());
    // The source's texture ID and the refresh flag work together: on the first generated upload,
    // properties that still show that ID are switched to this copy.
    copy->m_SourceTextureID = source.GetTextureID();
    copy->SetName(source.GetName());
    copy->m_UploadFlags |= kRefreshMaterialBindings;
    copy->SetLightmapFormat(source.GetLightmapFormat());
    copy->SetStoredColorSpace(source.GetStoredColorSpace());
    return copy;
}

// Changes only the setting and the wanted format. The device texture follows at the next
// UploadOutput, which sees that the format differs and recreates it.
void ProceduralTexture::SetFormat(int32_t format)
{
    m_Format = format >= 0 && format <= 3 ? format : 0;
    UpdateFormat();
}

void ProceduralTexture::UpdateFormat()
{
    // Lightmap format 3 overrides the setting, so even setting 0, normally PVRTC, becomes RGBA32.
    m_TextureFormat.store(m_LightmapFormat == 3 ? kTexFormatRGBA32 : TextureFormatForFormat(m_Format),
                          std::memory_order_relaxed);
}

// The created flag makes a repeated call harmless. m_TexID itself is kept and used again by the
// next upload, and the recorded size and format are left as they are.
void ProceduralTexture::ReleaseDeviceTexture()
{
    if ((m_UploadFlags & kDeviceTextureCreated) == 0)
        return;
    if (GfxDevice* device = GetGfxDevice())
        device->DeleteTexture(m_TexID);
    m_UploadFlags &= ~kDeviceTextureCreated;
    m_UploadState.store(kProceduralNothingUploaded);
}

void ProceduralTexture::SetUploadParameters(int32_t width, int32_t height, int32_t mipCount,
                                            TextureFormat format)
{
    // The width is atomic because the worker tests it in ApplyOutputs. The relaxed store orders
    // nothing else, so another thread must not conclude from the width that the height or format
    // beside it is current.
    m_UploadWidth.store(width, std::memory_order_relaxed);
    m_UploadHeight = height;
    m_UploadMipCount = mipCount;
    m_UploadFormat = format;
}

void ProceduralTexture::ResetUploadParameters()
{
    // A zero width makes ApplyOutputs treat the output as having no data, so the next generation
    // asks for it again.
    SetUploadParameters(0, 0, 0, kNoTextureFormat);
}

// Shows a single pixel until real data arrives. The upload parameters are left untouched on
// purpose: recording a width of 1 would make ApplyOutputs take the output for a generated one.
void ProceduralTexture::UploadPlaceholder()
{
    ReleaseDeviceTexture();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // ARGB bytes: opaque blue.
    static const uint8_t kPixel[4] = {0xFF, 0x00, 0x00, 0xFF};
    device->UploadTexture2D(m_TexID, kTexDim2D, kPixel, sizeof(kPixel), 1, 1, kTexFormatARGB32, 1, 1, 0,
                            m_LightmapFormat, 0);
    GetTextureIDToTextureMap()[m_TexID] = this;
    m_UploadFlags |= kDeviceTextureCreated;
    m_UploadState.store(kProceduralPlaceholder);
    m_TextureSettings.Apply(m_TexID, kTexDim2D, false, 0);
}

// Sends the pixels loaded with the object and then drops them. If they do not cover the stored
// size, they are discarded and the placeholder is shown.
void ProceduralTexture::UploadBakedData()
{
    ReleaseDeviceTexture();
    const TextureParameters& baked = m_BakedParameters;
    // The stored parameters come from the file: pixels that do not cover them are not sent.
    const int64_t needed =
        ChainBytes(baked.width, baked.height, baked.textureFormat, std::max(1, baked.mipLevels));
    if (needed < 0 || static_cast<uint64_t>(needed) > m_BakedData.size())
    {
        ErrorStringObject("ProceduralTexture baked data does not cover its stored size and format",
                          GetInstanceID());
        m_BakedData.clear();
        UploadPlaceholder();
        return;
    }
    GfxDevice* device = GetGfxDevice();
    // Without a device the baked pixels stay in memory, so a later UploadToGfxDevice can still
    // send them.
    if (device == nullptr)
        return;
    device->UploadTexture2D(m_TexID, kTexDim2D, m_BakedData.data(), m_BakedData.size(), baked.width,
                            baked.height, baked.textureFormat, baked.mipLevels, 1, 0, m_LightmapFormat,
                            GetActiveTextureColorSpace());
    GetTextureIDToTextureMap()[m_TexID] = this;
    m_UploadFlags |= kDeviceTextureCreated;
    m_UploadState.store(kProceduralBakedData);
    m_TextureSettings.Apply(m_TexID, kTexDim2D, baked.mipLevels != 1, GetActiveTextureColorSpace());
    SetUploadParameters(baked.width, baked.height, baked.mipLevels, baked.textureFormat);
    // The parameters outlive the pixels: their non-zero width is what tells UploadToGfxDevice to
    // reload from disk.
    m_BakedData.clear();
}

// Takes one generated output to the device. An output without a buffer changes nothing, and one in
// an unexpected pixel format is logged and dropped with the current texture left in place.
void ProceduralTexture::UploadOutput(SubstanceTexture& output)
{
    if (output.buffer == nullptr)
        return;
    const int32_t width = output.width;
    const int32_t height = output.height;
    // A count of zero stands for the full chain: 512 by 256 gives 10 levels. It is written back to
    // the output as well.
    if (output.mipmapCount == 0)
        output.mipmapCount = static_cast<uint8_t>(CalculateMipMapCount3D(width, height, 1));
    const int32_t mipCount = output.mipmapCount;
    const TextureFormat format = GetTextureFormat();
    // The pixels are taken in the texture format's layout: an output of another kind would be
    // read past its end.
    if (output.pixelFormat != SubstanceOutputFormatForTextureFormat(format))
    {
        ErrorStringObject(Format("Substance output %08x has pixel format %d where %d was asked for",
                                 GetLinkedUID(), int(output.pixelFormat),
                                 int(SubstanceOutputFormatForTextureFormat(format))),
                          GetInstanceID());
        return;
    }
    // Compared with what the last upload recorded, so this must come before SetUploadParameters
    // below. If all four match, the existing device texture is updated instead of being deleted
    // and made again.
    const bool recreate = width != GetDataWidth() || height != m_UploadHeight ||
                          mipCount != m_UploadMipCount || format != m_UploadFormat;
    if (recreate)
        ReleaseDeviceTexture();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The -1 for an impossible chain becomes 0 here; cast directly to size_t it would turn into a
    // huge length.
    const auto bytes = static_cast<size_t>(std::max<int64_t>(0, ChainBytes(width, height, format, mipCount)));
    // At least one level is left to upload: a limit of 3 on a two-level texture skips only 1.
    const int32_t skipped = std::min(GetMasterTextureLimit(), mipCount - 1);
    device->UploadTexture2D(m_TexID, kTexDim2D, static_cast<const uint8_t*>(output.buffer), bytes, width,
                            height, format, mipCount, recreate ? 1 : 0, skipped, m_LightmapFormat,
                            GetActiveTextureColorSpace());
    GetTextureIDToTextureMap()[m_TexID] = this;
    m_UploadFlags |= kDeviceTextureCreated;
    SetUploadParameters(width, height, mipCount, format);
    // Only the top level is copied, and only for formats of four bytes per pixel: 256 by 256 keeps
    // 262144 bytes. GetPixels32 reads this copy.
    if (m_Material != nullptr && m_Material->HasFlag(kProceduralReadable) &&
        (format == kTexFormatRGBA32 || format == kTexFormatARGB32))
    {
        const auto* pixels = static_cast<const uint8_t*>(output.buffer);
        m_BakedData.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
        m_BakedParameters = {width, height, mipCount, format};
    }
    if ((m_UploadFlags & kRefreshMaterialBindings) != 0)
        RefreshMaterialBindings();
    m_TextureSettings.Apply(m_TexID, kTexDim2D, mipCount != 1, GetActiveTextureColorSpace());
    m_UploadState.store(kProceduralGeneratedData);
}

void ProceduralTexture::RefreshMaterialBindings()
{
    // Cleared first, so the switch is tried once per clone, even if there is no material or
    // property sheet to work on.
    m_UploadFlags &= ~kRefreshMaterialBindings;
    if (m_Material == nullptr)
        return;
    if (m_Material->GetPropertySheet() == nullptr)
        m_Material->BuildProperties();
    const ShaderKit::PropertySheet* sheet = m_Material->GetPropertySheet();
    if (sheet == nullptr)
        return;
    // Names are collected before any is set, because SetTexture may alter the sheet being walked.
    std::vector<FastPropertyName> names;
    for (const auto& [name, property] : sheet->GetTexEnvs())
        if (property.texEnv != nullptr && property.texEnv->GetTextureID() == m_SourceTextureID)
            names.push_back(name);
    for (FastPropertyName name : names)
        m_Material->SetTexture(name, this);
}

// Copies the kept top level to destination as RGBA32; count is the room there in pixels. A wrong
// format setting or an unreadable material gives a warning, while missing or too few pixels and a
// short destination just return false.
bool ProceduralTexture::GetPixels32(ColorRGBA32* destination, int32_t count) const
{
    const char* name = m_Material != nullptr ? m_Material->GetName() : "";
    if (m_Format != 1)
    {
        WarningStringObject(
            Format("Substance %s should be set to RAW in order to use GetPixels32 on its texture outputs.",
                   name),
            GetInstanceID());
        return false;
    }
    if (m_Material == nullptr || !m_Material->HasFlag(kProceduralReadable))
    {
        WarningStringObject(
            Format("The isReadable property of Substance %s should be set to true in order to use "
                   "GetPixels32 on its texture outputs.",
                   name),
            GetInstanceID());
        return false;
    }
    const TextureParameters& baked = m_BakedParameters;
    if (m_BakedData.empty() ||
        (baked.textureFormat != kTexFormatRGBA32 && baked.textureFormat != kTexFormatARGB32) ||
        static_cast<int64_t>(count) < int64_t(baked.width) * baked.height ||
        m_BakedData.size() < size_t(baked.width) * size_t(baked.height) * 4)
        return false;
    const ImageReference source(baked.width, baked.height,
                                GetRowBytesFromWidthAndFormat(baked.width, baked.textureFormat),
                                baked.textureFormat, const_cast<uint8_t*>(m_BakedData.data()));
    const ImageReference target(baked.width, baked.height, baked.width * 4, kTexFormatRGBA32, destination);
    // The blit also reorders channels when the kept pixels are ARGB32. The source is only read,
    // which is why casting away const above does no harm.
    BlitImage(target, source, 0);
    return true;
}

// Finds the material on first use and remembers it. Objects in memory are tried first, then
// InstanceIDToObject; a failed search is not remembered, so the next call tries again.
ProceduralMaterial* ProceduralTexture::GetMaterial()
{
    if (m_Material != nullptr)
        return m_Material;
    const int32_t id = m_SubstanceMaterial.GetInstanceID();
    Object* object = FindObjectInInstanceIDMap(id);
    if (object == nullptr)
        object = InstanceIDToObject(id);
    if (object != nullptr && object->GetClassID() == ClassID::ProceduralMaterial)
        m_Material = static_cast<ProceduralMaterial*>(object);
    return m_Material;
}

void ProceduralTexture::SetMaterialIfNone(ProceduralMaterial& material)
{
    // A material already known is kept, so a clone stays with the one it was made for.
    if (m_Material == nullptr)
        m_Material = &material;
}

void ProceduralTexture::ForgetMaterial(const ProceduralMaterial& material)
{
    // Only a matching pointer is cleared, so one material going away does not detach a texture
    // that belongs to another.
    if (m_Material == &material)
        m_Material = nullptr;
}

// Copies the bytes but uploads nothing. Whether they cover the given size is checked only in
// UploadBakedData.
void ProceduralTexture::SetBakedData(const uint8_t* bytes, size_t size, const TextureParameters& parameters)
{
    m_BakedData.assign(bytes, bytes + size);
    m_BakedParameters = parameters;
}
