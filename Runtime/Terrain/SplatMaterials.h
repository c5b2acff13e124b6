#pragma once

// The materials a terrain renderer draws its splat layers with: one pass material per four
// layers (the first-pass shader, then the add-pass shader), each with its alpha map as
// "_Control" and its layers as "_Splat0".."_Splat3" tiled over the terrain, and one material
// drawing the blended base map. The shaders come from the template material (its shader and
// that shader's "AddPassShader" and "BaseMapShader" dependencies), else by name. Owned by
// one renderer; main thread.

#include <cstdint>

#include "Runtime/Serialize/PPtr.h"

class Material;
class Shader;
class TerrainData;

class SplatMaterials
{
public:
    static constexpr int32_t kMaxPasses = 32;

    explicit SplatMaterials(PPtr<TerrainData> terrainData) : m_TerrainData(terrainData) {}
    ~SplatMaterials() { Cleanup(); }
    SplatMaterials(const SplatMaterials&) = delete;
    SplatMaterials& operator=(const SplatMaterials&) = delete;

    // The pass materials (kMaxPasses entries, the first passCount in use). A terrain of more
    // than 128 layers draws its first 128; that is logged once.
    Material* const* GetMaterials(Material* templateMaterial, int32_t& passCount);
    Material* GetSplatBaseMaterial(Material* templateMaterial);
    // Destroys the owned materials and forgets the shaders and the template.
    void Cleanup();

    Shader* GetFirstPassShader() const { return m_FirstPassShader; }
    Shader* GetAddPassShader() const { return m_AddPassShader; }
    Shader* GetBaseMapShader() const { return m_BaseMapShader; }

private:
    void LoadSplatShaders(Material* templateMaterial);
    void SetupSplat(Material& material, int32_t slot, int32_t layer, TerrainData& data);

    PPtr<TerrainData> m_TerrainData;
    Shader* m_BaseMapShader = nullptr;
    Shader* m_FirstPassShader = nullptr;
    Shader* m_AddPassShader = nullptr;
    Material* m_Materials[kMaxPasses] = {};
    Material* m_BaseMapMaterial = nullptr;
    int32_t m_TemplateID = 0;
    bool m_ReportedTooManyLayers = false;
};
