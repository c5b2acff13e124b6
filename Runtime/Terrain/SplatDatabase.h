#pragma once

// The splat layers of a TerrainData: the layer list, the alpha maps (alpha texture i holds
// the weights of layers 4i..4i+3 in red, green, blue, alpha) and the base map, all layers
// blended once at low resolution for distant patches. Weights cross the interface as floats
// laid out (row, column, layer). Main thread, except RecalculateBasemap without upload, which
// the loading thread may run on the asset it is reading.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Color.h"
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
    static constexpr int32_t kMinResolution = 16;
    static constexpr int32_t kMaxResolution = 2048;

    explicit SplatDatabase(TerrainData& terrainData) : m_TerrainData(terrainData) {}
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    dynamic_array<SplatPrototype>& GetSplatPrototypes() { return m_Splats; }
    const dynamic_array<SplatPrototype>& GetSplatPrototypes() const { return m_Splats; }
    dynamic_array<PPtr<Texture2D>>& GetAlphaTextures() { return m_AlphaTextures; }
    int32_t GetAlphamapResolution() const { return m_AlphamapResolution; }
    int32_t GetBaseMapResolution() const { return m_BaseMapResolution; }
    int32_t GetDepth() const { return static_cast<int32_t>(m_Splats.size()); }

    // Keeps ceil(n / 4) alpha textures (new ones weigh layer 0 fully in the first, nothing in
    // the others; dropped ones are destroyed), then rebuilds the base map.
    void SetSplatPrototypes(const dynamic_array<SplatPrototype>& splats);
    // Both clamp to 16..2048; the alpha maps are reset (painted weights are lost).
    void SetAlphamapResolution(int32_t resolution);
    void SetBaseMapResolution(int32_t resolution);

    // A block of weights; pixels outside the map read 0, writes outside it are dropped.
    void GetAlphamaps(int32_t x, int32_t y, int32_t width, int32_t height, float* out);
    void SetAlphamaps(int32_t x, int32_t y, int32_t width, int32_t height, const float* in);
    // Every weight as a byte: out[pixel * layers + layer], pixels row-major.
    void GetAlphamapBytes(dynamic_array<uint8_t>& out);

    void RecalculateBasemap(bool upload);
    bool RecalculateBasemapIfDirty();
    void UploadBasemap();
    void SetBasemapDirty(bool dirty) { m_BaseMapDirty = dirty; }
    bool IsBasemapDirty() const { return m_BaseMapDirty; }
    Texture2D* GetAlphaTexture(int32_t index) const;
    Texture2D* GetBasemap() const { return m_BaseMap; }

    // Creates the alpha textures that do not resolve (not after a loading-thread read,
    // mode bit 2); a short stored list is extended, a longer one kept.
    void PostLoad(int32_t mode);
    // After reading: resolutions outside 16..2048 are clamped, with a logged error.
    void CheckStoredResolutions();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);
    static const char* GetTypeString() { return "SplatDatabase"; }

private:
    // The part of a block inside alpha texture `index` (no texture when none is, or the
    // texture is missing, which is logged), with room for its pixels.
    struct AlphaBlock
    {
        Texture2D* texture = nullptr;
        int32_t x = 0, y = 0, width = 0, height = 0;
        std::vector<ColorRGBAf> pixels;
    };
    AlphaBlock ClipAlphaBlock(size_t index, int32_t x, int32_t y, int32_t width, int32_t height);
    Texture2D* CreateAlphaTexture(const ColorRGBAf& color, int32_t nameIndex);
    void FillAlphaTexture(Texture2D& texture, const ColorRGBAf& color);
    int32_t ContextID() const;

    TerrainData& m_TerrainData;
    dynamic_array<SplatPrototype> m_Splats{kMemTerrain};
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures{kMemTerrain};
    Texture2D* m_BaseMap = nullptr;
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    bool m_BaseMapDirty = true;
};
