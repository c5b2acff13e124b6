#pragma once

// The level manager at manager-context index 20 (class ID 157) that holds the level's
// lightmaps and the lightmaps mode. For now only what level loading needs: the lightmap
// list, the mode, and appending the lightmaps of an additively loaded level. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Managers/GameManager.h"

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

    // One lightmap: the far (or only) map and the near map, by instance ID (0 for none).
    struct LightmapData
    {
        int32_t lightmap = 0;
        int32_t indirectLightmap = 0;
    };
    using Lightmaps = dynamic_array<LightmapData>;

    explicit LightmapSettings(MemoryLabel label) : LevelGameManager(label), m_Lightmaps(label) {}
    int32_t GetClassID() const override { return ClassID::LightmapSettings; }

    const Lightmaps& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const Lightmaps& lightmaps) { m_Lightmaps = lightmaps; }
    // Appends after the current ones; renderers of the appended level shift their indices
    // by the count before the append.
    void AppendLightmaps(const Lightmaps& lightmaps);
    int32_t GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int32_t mode) { m_LightmapsMode = mode; }

private:
    Lightmaps m_Lightmaps;
    int32_t m_LightmapsMode = kSingleLightmaps;
};

// "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps", "RNM"; "" for other values.
const char* LightmapsModeName(int32_t mode);
// The manager at manager-context index 20, or null.
LightmapSettings* TryGetLightmapSettings();
