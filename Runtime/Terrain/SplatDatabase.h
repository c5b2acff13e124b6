#pragma once

// The splat layers of a TerrainData and their alpha maps, as stored. Building the alpha
// maps, the base map and the splat materials is not here yet: the asset's post-load steps
// that reach them do nothing.

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/PPtr.h"

class Texture2D;
class TerrainData;

struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize = Vector2f(15.0f, 15.0f);
    Vector2f tileOffset = Vector2f(0.0f, 0.0f);

    DECLARE_SERIALIZE(SplatPrototype)
};

class SplatDatabase
{
public:
    explicit SplatDatabase(TerrainData& terrainData) : m_TerrainData(terrainData) {}
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    dynamic_array<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    dynamic_array<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int32_t GetAlphamapResolution() const { return m_AlphamapResolution; }
    int32_t GetBaseMapResolution() const { return m_BaseMapResolution; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "SplatDatabase"; }

private:
    TerrainData& m_TerrainData;
    dynamic_array<SplatPrototype> m_Splats{kMemTerrain};
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures{kMemTerrain};
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
};
