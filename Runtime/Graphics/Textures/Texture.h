#pragma once

// The base of every texture asset (class ID 27, abstract): the sampling settings and their
// application to the device, the device texture ID, the colour-space and lightmap-format
// words, the UV scale and texel size shaders receive, and (through TexEnvTexture) the
// material slots that show it. Around it three process-wide settings reach every live
// texture: the master texture limit (largest mip levels skipped on upload), the anisotropic
// filtering mode and the anisotropy limits. Main thread; the process-wide settings and
// the ID map have no lock.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Shaders/TexEnvTexture.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Serialize/PPtr.h"

class ImageReference;

enum AnisotropicFilteringMode : int32_t
{
    kAnisoDisabled = 0,
    kAnisoPerTexture = 1,
    kAnisoForceOn = 2,
};

class Texture : public NamedObject, public TexEnvTexture
{
public:
    static constexpr int32_t kClassID = ClassID::Texture;
    using Super = NamedObject;

    // Takes a texture ID from the real device (the process counter without one).
    explicit Texture(MemoryLabel label);
    ~Texture() override;

    int32_t GetClassID() const override { return ClassID::Texture; }
    bool ClassQuery10() const override { return true; }
    // Cleanup: the ID leaves TextureIDToTextureMap and goes back to the device, the users
    // lose their texture. Answers 1; a second call does nothing more.
    int32_t ReservedQuery() override;
    void CheckConsistency() override { m_TextureSettings.Invalidate(); }
    void Reset() override;

    virtual bool ExtractImage(ImageReference& destination, int32_t imageIndex) = 0;
    TextureID GetTextureID() const override { return m_TexID; }
    virtual int32_t GetDataWidth() const = 0;
    virtual int32_t GetDataHeight() const = 0;
    virtual bool CanUseNonPowerOfTwo() const { return false; }
    int32_t GetGLWidth() const override { return GetDataWidth(); }
    int32_t GetGLHeight() const override { return GetDataHeight(); }
    virtual bool HasMipMap() const = 0;
    virtual int32_t CountMipmaps() const = 0;
    // The settings to the device, then the mip bias to the users.
    virtual void ApplySettings();
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    // Each setter applies the settings only when the value changes.
    void SetFilterMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetMipMapBias(float bias);
    void SetWrapMode(int32_t mode);
    void SetLightmapFormat(int32_t format);
    void SetStoredColorSpace(int32_t colorSpace);
    // For textures the engine makes itself: stores without applying.
    void SetStoredColorSpaceNoApply(int32_t colorSpace) { m_ColorSpace = colorSpace; }

    int32_t GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int32_t GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    float GetMipMapBias() const { return m_TextureSettings.m_MipBias; }
    int32_t GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    int32_t GetLightmapFormat() const { return m_LightmapFormat; }
    int32_t GetStoredColorSpace() const { return m_ColorSpace; }
    // The colour space the device is given: the stored one while rendering is linear, else 0.
    int32_t GetActiveTextureColorSpace() const;
    Vector2f GetUVScale() const override { return m_UVScale; }
    Vector2f GetTexelSize() const override { return m_TexelSize; }
    float GetMipBias() const override { return m_TextureSettings.m_MipBias; }
    void SetUVScale(float x, float y);

    // The API texture name of the texture ID, as a pointer-sized value.
    void* GetNativeTexturePointer() const;
    uint32_t GetNativeTextureID() const;

    // The uploaded texture of a device ID, or null.
    static Texture* FindTextureByID(TextureID id);

    static void SetMasterTextureLimit(int32_t limit, bool reloadTextures);
    static int32_t GetMasterTextureLimit() { return s_MasterTextureLimit; }
    // Unloads (unload) and uploads (upload) every live texture but procedural ones, in
    // instance-ID order, then has the procedural materials reload theirs.
    static void ReloadAll(bool unload, bool upload);
    // A forced call re-applies even an unchanged mode.
    static void SetAnisotropicFilteringMode(int32_t mode, bool forced = false);
    static int32_t GetAnisotropicFilteringMode() { return s_AnisoMode; }
    // -1 for either means its default (9, resp. 16).
    static void SetGlobalAnisotropicFilteringLimits(int32_t forcedMin, int32_t globalMax);

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID = 0;
    int32_t m_LightmapFormat = 0;
    int32_t m_ColorSpace = 0;
    Vector2f m_UVScale{1.0f, 1.0f};
    Vector2f m_TexelSize{1.0f, 1.0f};

private:
    // Every live texture object. Objects of the texture family's class IDs that are not built
    // here yet need not be Texture objects: the walks check each object's type.
    static void CollectLiveTextures(bool sortByInstanceID, dynamic_array<int32_t>& instanceIDs);
    static void ApplySettingsToAllTextures();
    // Resolves each live texture (loading it when needed) and, procedural ones skipped,
    // unloads and uploads it as asked.
    static void ReloadTextures(bool sortByInstanceID, bool unload, bool upload);

    static int32_t s_MasterTextureLimit;
    static int32_t s_AnisoMode;
    static int32_t s_ForcedMinAniso;
    static int32_t s_GlobalMaxAniso;
};

template <> struct PPtrClassName<Texture>
{
    static const char* Get() { return "Texture"; }
};

// The procedural materials' part in the reloads of every texture: the reloads skip procedural
// textures, and their materials reload them last (regenerating what was generated). A hook
// table (Runtime/Core/Interfaces/HookSlot.h). Owner: the procedural textures
// (InstallSubstanceClasses, Runtime/Graphics/Textures/Substance/). An empty entry: procedural
// textures are left as they are. Main thread.
struct ProceduralTextureReloadHooks
{
    void (*reloadProceduralMaterials)(bool unload, bool upload) = nullptr;
};

// Every uploaded texture by device ID (a Texture2D's padded ID too); cleanup takes its IDs
// out. Made at first use, destroyed at exit. Main thread.
using TextureIDToTextureMap = core::map<TextureID, Texture*, kMemTexture>;
TextureIDToTextureMap& GetTextureIDToTextureMap();
