#pragma once

// One output of a procedural material (class ID 186): a 2D texture whose pixels come from
// the kit, from data stored with the asset ("baked"), or from a cache file. It remembers the
// shape of its last upload, so that an output of the same shape replaces the device
// texture's contents and another one re-creates it, and keeps a copy of generated pixels for
// readable materials. Main thread, except the fields marked for the worker.

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"
#include "Runtime/Graphics/Textures/Texture.h"

class ProceduralMaterial;
template <> struct PPtrClassName<ProceduralMaterial>
{
    static const char* Get() { return "ProceduralMaterial"; }
};

enum ProceduralTextureUploadState : int32_t
{
    kProceduralNothingUploaded = 0,
    kProceduralPlaceholder = 1,
    kProceduralBakedData = 3,
    kProceduralGeneratedData = 4,
};

// The format of upload parameters that no upload has set.
constexpr TextureFormat kNoTextureFormat = 60;

// The bytes of a chain of mipCount levels of width x height in the format; -1 for a format
// or size without a known byte count.
int64_t ProceduralTextureChainBytes(int32_t width, int32_t height, TextureFormat format, int32_t mipCount);

struct TextureParameters
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = kNoTextureFormat;
    DECLARE_SERIALIZE(TextureParameters)
};

class ProceduralTexture : public Texture
{
public:
    static constexpr int32_t kClassID = ClassID::ProceduralTexture;
    using Super = Texture;

    explicit ProceduralTexture(MemoryLabel label);
    ~ProceduralTexture() override;

    // Stored as "ProceduralTexture": the reference to its material, the two UIDs, the
    // output's type and alpha source, mip maps, Format (values above 3 read as 0), the
    // sampling settings, the baked pixels and their parameters, lightmap format and colour
    // space.
    DECLARE_OBJECT_SERIALIZE(ProceduralTexture)
    int32_t GetClassID() const override { return ClassID::ProceduralTexture; }
    bool ClassQuery10() const override { return false; }
    // Uploads the baked data, else the placeholder when nothing was uploaded yet.
    void PostLoad(int32_t mode) override;
    void PostLoadOnLoadingThread() override { UpdateFormat(); }

    int32_t GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(ImageReference&, int32_t) override { return false; }
    int32_t GetDataWidth() const override { return m_UploadWidth.load(std::memory_order_relaxed); }
    int32_t GetDataHeight() const override { return m_UploadHeight; }
    bool HasMipMap() const override { return m_UploadMipCount != 1; }
    int32_t CountMipmaps() const override { return m_UploadMipCount; }
    void UnloadFromGfxDevice(bool) override { ReleaseDeviceTexture(); }
    // Nothing without baked parameters; the object is read again from its file when its
    // baked pixels were given up, else they are uploaded.
    void UploadToGfxDevice() override;

    // A copy of source made for material (registered, reset, post-loaded from code), which
    // points the material's texture properties at itself on its first upload.
    static ProceduralTexture* Clone(const ProceduralTexture& source, ProceduralMaterial& material);

    // Installs one generated output (main thread); a mip count of 0 becomes the full chain's.
    void UploadOutput(SubstanceTexture& output);
    void UploadBakedData();
    void UploadPlaceholder();
    void ReleaseDeviceTexture();
    void ResetUploadParameters();
    void RefreshMaterialBindings();
    void UpdateFormat();
    // The baked RGBA copy of a readable RAW output into colours (width x height of it); false
    // with a warning for a material that is not RAW or not readable.
    bool GetPixels32(ColorRGBA32* destination, int32_t count) const;

    // The material: the cached one, else the reference resolved (loading it when needed).
    ProceduralMaterial* GetMaterial();
    ProceduralMaterial* GetCachedMaterial() const { return m_Material; }
    // Gives the texture its material when it has none yet (binding, any thread).
    void SetMaterialIfNone(ProceduralMaterial& material);
    // The material is being destroyed: the texture keeps no pointer to it.
    void ForgetMaterial(const ProceduralMaterial& material);
    const PPtr<ProceduralMaterial>& GetMaterialReference() const { return m_SubstanceMaterial; }
    void SetMaterialReference(int32_t instanceID) { m_SubstanceMaterial.SetInstanceID(instanceID); }

    // The UIDs: low halves rewritten by every link (worker), high halves stable.
    // The UIDs: low halves rewritten by every link (its writers hold the system's link lock),
    // high halves stable.
    uint32_t GetLinkedUID() const { return Low(m_SubstanceTextureUID); }
    uint32_t GetPackageUID() const { return High(m_SubstanceTextureUID); }
    void SetLinkedUID(uint32_t uid) { m_SubstanceTextureUID.store(Join(GetPackageUID(), uid)); }
    void SetPackageUID(uint32_t uid) { m_SubstanceTextureUID.store(Join(uid, GetLinkedUID())); }
    uint32_t GetLinkedAlphaSourceUID() const { return Low(m_AlphaSourceUID); }
    uint32_t GetPackageAlphaSourceUID() const { return High(m_AlphaSourceUID); }
    void SetLinkedAlphaSourceUID(uint32_t uid)
    {
        m_AlphaSourceUID.store(Join(GetPackageAlphaSourceUID(), uid));
    }
    void SetPackageAlphaSourceUID(uint32_t uid)
    {
        m_AlphaSourceUID.store(Join(uid, GetLinkedAlphaSourceUID()));
    }

    int32_t GetUsageType() const { return m_Type; }
    void SetUsageType(int32_t type) { m_Type = type; }
    int32_t GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int32_t source) { m_AlphaSource = source; }
    bool GetAlphaSourceIsGrayscale() const { return m_AlphaSourceIsGrayscale; }
    void SetAlphaSourceIsGrayscale(bool grayscale) { m_AlphaSourceIsGrayscale = grayscale; }
    int32_t GetMipmaps() const { return m_Mipmaps; }
    void SetMipmaps(int32_t mipmaps) { m_Mipmaps = mipmaps; }
    int32_t GetFormat() const { return m_Format; }
    void SetFormat(int32_t format);
    TextureFormat GetTextureFormat() const { return m_TextureFormat.load(std::memory_order_relaxed); }
    // Read by the worker (cache files), written on the main thread.
    int32_t GetUploadState() const { return m_UploadState.load(std::memory_order_relaxed); }
    bool IsDeviceTextureCreated() const { return (m_UploadFlags & kDeviceTextureCreated) != 0; }
    const dynamic_array<uint8_t>& GetBakedData() const { return m_BakedData; }
    void SetBakedData(const uint8_t* bytes, size_t size, const TextureParameters& parameters);
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    TextureID GetSourceTextureID() const { return m_SourceTextureID; }

private:
    enum UploadFlags : uint32_t
    {
        kDeviceTextureCreated = 0x2,
        kRefreshMaterialBindings = 0x4,
    };
    void SetUploadParameters(int32_t width, int32_t height, int32_t mipCount, TextureFormat format);
    static uint32_t Low(const std::atomic<uint64_t>& uid) { return static_cast<uint32_t>(uid.load()); }
    static uint32_t High(const std::atomic<uint64_t>& uid) { return static_cast<uint32_t>(uid.load() >> 32); }
    static uint64_t Join(uint32_t high, uint32_t low) { return (uint64_t(high) << 32) | low; }

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    ProceduralMaterial* m_Material = nullptr;
    std::atomic<uint64_t> m_SubstanceTextureUID{0};
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    std::atomic<uint64_t> m_AlphaSourceUID{0};
    bool m_AlphaSourceIsGrayscale = true;
    int32_t m_Mipmaps = 0;
    int32_t m_Format = 0;
    // Derived again by each post-load (loading and main thread) while the worker may link the
    // texture's material.
    std::atomic<TextureFormat> m_TextureFormat{kTexFormatPVRTC_RGBA4};
    uint32_t m_UploadFlags = 0;
    std::atomic<int32_t> m_UploadState{kProceduralNothingUploaded};
    // The last upload's shape; the width is read by the worker (0: no output arrived yet).
    std::atomic<int32_t> m_UploadWidth{0};
    int32_t m_UploadHeight = 0;
    int32_t m_UploadMipCount = 0;
    TextureFormat m_UploadFormat = kNoTextureFormat;
    dynamic_array<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    TextureID m_SourceTextureID = 0;
};

template <> struct PPtrClassName<ProceduralTexture>
{
    static const char* Get() { return "ProceduralTexture"; }
};
