#pragma once

// The level manager at manager-context index 20 (class ID 157) that holds the level's baked
// lighting: the lightmaps renderers select by their lightmap index, the lightmaps mode, the
// colour space they were baked in, the dual-lightmaps-in-forward switch and the level's
// light probes. Beside the list it keeps the device texture IDs of each entry's three
// textures, rebuilt whenever the list changes and after loading; the render paths bind from
// them; a reference that names no texture keeps 0. Main thread.

#include <cstdint>

#include "Runtime/Core/Interfaces/GraphicsIdentifiers.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class LightProbes;

class LightmapSettings : public LevelGameManager
{
public:
    enum LightmapsMode : int32_t
    {
        kSingleLightmaps = 0,
        kDualLightmaps = 1,
        kDirectionalLightmaps = 2,
        kRNM = 3,
    };

    // At most this many lightmaps; renderer indices 254 and 255 mean no lightmap.
    static constexpr int32_t kMaxLightmaps = 254;

    // One lightmap: the far (or only) map and the near map. The third map is in memory only:
    // neither files nor scripts fill it.
    struct LightmapData
    {
        DECLARE_SERIALIZE(LightmapData)

        PPtr<Texture2D> m_Lightmap;
        PPtr<Texture2D> m_IndirectLightmap;
        PPtr<Texture2D> m_ThirdLightmap;
    };
    using Lightmaps = dynamic_array<LightmapData>;

    // The device texture IDs of one entry's maps, 0 for a map that does not resolve.
    struct TextureIDs
    {
        TextureID lightmap = 0;
        TextureID indirectLightmap = 0;
        TextureID thirdLightmap = 0;
    };

    explicit LightmapSettings(MemoryLabel label)
        : LevelGameManager(label), m_Lightmaps(label), m_TextureIDs(label)
    {
    }

    DECLARE_OBJECT_SERIALIZE(LightmapSettings)
    int32_t GetClassID() const override { return ClassID::LightmapSettings; }
    // Rebuilds the texture ID cache.
    void PostLoad(int32_t mode) override;

    const Lightmaps& GetLightmaps() const { return m_Lightmaps; }
    // Replaces the list by a copy.
    void SetLightmaps(const Lightmaps& lightmaps);
    // Appends an additively loaded level's lightmaps after the current ones, up to
    // kMaxLightmaps (the surplus is dropped with an error); renderers of the appended level
    // shift their indices by the count before the append.
    void AppendLightmaps(const Lightmaps& lightmaps);
    const dynamic_array<TextureIDs>& GetLightmapTextureIDs() const { return m_TextureIDs; }

    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode) { m_LightmapsMode = mode; }
    int32_t GetBakedColorSpace() const { return m_BakedColorSpace; }
    // True exactly in the dual mode with the switch set.
    bool UseDualLightmapsInForward() const
    {
        return m_LightmapsMode == kDualLightmaps && m_UseDualLightmapsInForward;
    }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }

    // The level's light probes, loading them when needed; null when unset.
    LightProbes* GetLightProbes() const;
    void SetLightProbes(int32_t lightProbesInstanceID);

private:
    void RebuildTextureIDs();

    PPtr<LightProbes> m_LightProbes;
    Lightmaps m_Lightmaps;
    int32_t m_LightmapsMode = kDualLightmaps;
    int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
    dynamic_array<TextureIDs> m_TextureIDs;
};

template <class TransferFunction> void LightmapSettings::LightmapData::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Lightmap);
    TRANSFER(m_IndirectLightmap);
}

template <class TransferFunction> void LightmapSettings::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_LightProbes);
    TRANSFER(m_Lightmaps);
    TRANSFER(m_LightmapsMode);
    TRANSFER(m_BakedColorSpace);
    TRANSFER(m_UseDualLightmapsInForward);
    transfer.Align();
}

// "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"; "" for other values.
const char* LightmapsModeName(int32_t mode);
// The manager at manager-context index 20, or null.
LightmapSettings* TryGetLightmapSettings();
