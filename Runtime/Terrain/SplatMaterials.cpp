/*
 * Builds and caches the materials that draw a terrain's splat layers up close and its base map at
 * a distance. Both getters resolve the terrain data by instance ID, then call LoadSplatShaders,
 * which drops the cached materials when the template's ID changes; it must therefore run before a
 * material is looked up or created. GetMaterials creates its passes on demand and rebinds control
 * maps and layers on later calls too, so layer edits show without a rebuild. A pass material
 * copies the template only when created, while the base map material copies it on each call that
 * has one.
 */
#include "Runtime/Terrain/SplatMaterials.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjectFlags.h"
#include "Runtime/Terrain/TerrainShaders.h"

namespace
{
struct SplatPropertyNames
{
    FastPropertyName mainTex = InternPropertyName("_MainTex");
    FastPropertyName control = InternPropertyName("_Control");
    FastPropertyName splat[4] = {InternPropertyName("_Splat0"), InternPropertyName("_Splat1"),
                                 InternPropertyName("_Splat2"), InternPropertyName("_Splat3")};
    FastPropertyName normal[4] = {InternPropertyName("_Normal0"), InternPropertyName("_Normal1"),
                                  InternPropertyName("_Normal2"), InternPropertyName("_Normal3")};
};

const SplatPropertyNames& Names()
{
    // A function-local static interns the names on the first call instead of during static
    // initialisation.
    static const SplatPropertyNames names;
    return names;
}

// Takes the pointer by reference so that the cached slot ends up null, which the getters read as
// "create a new one".
void DestroyMaterial(Material*& material)
{
    if (material != nullptr)
        DeleteObject(material);
    material = nullptr;
}

// The copied properties can include "_MainTex", so callers bind the base map after this, not
// before.
void CopyTemplate(Material& material, Material* templateMaterial)
{
    if (templateMaterial == nullptr)
        return;
    material.CopyPropertiesFromMaterial(*templateMaterial);
    material.SetShaderKeywords(templateMaterial->GetShaderKeywords());
}

// World units per repetition over a side; odd tiles and sides repeat once.
float TilesOver(float side, float tile)
{
    // Written as !(x > 0) so that NaN is caught together with zero and negative values.
    if (!(side > 0.0f) || !(tile > 0.0f) || !std::isfinite(side) || !std::isfinite(tile))
        return 1.0f;
    const float tiles = side / tile;
    // Two finite operands can still overflow: 1e30 / 1e-30 does not fit a float and falls back to
    // 1.
    return std::isfinite(tiles) ? tiles : 1.0f;
}
} // namespace

void SplatMaterials::Cleanup()
{
    // The shaders are borrowed, so their pointers are only cleared. A null m_BaseMapShader also
    // makes the next LoadSplatShaders look everything up again, even for the same template.
    m_BaseMapShader = m_FirstPassShader = m_AddPassShader = nullptr;
    for (Material*& material : m_Materials)
        DestroyMaterial(material);
    DestroyMaterial(m_BaseMapMaterial);
    m_TemplateID = 0;
}

void SplatMaterials::LoadSplatShaders(Material* templateMaterial)
{
    const int32_t templateID = templateMaterial != nullptr ? templateMaterial->GetInstanceID() : 0;
    // No template counts as ID 0, which is also the initial m_TemplateID, so the shader test is
    // what lets the first call without a template get past this return.
    if (templateID == m_TemplateID && m_BaseMapShader != nullptr)
        return;
    if (templateID != m_TemplateID)
    {
        // Cleanup resets m_TemplateID to 0, so the new ID has to be stored after it.
        Cleanup();
        m_TemplateID = templateID;
    }
    if (Shader* shader = templateMaterial != nullptr
                             ? dynamic_cast<Shader*>(
                                   InstanceIDToObject(templateMaterial->GetShaderReference().GetInstanceID()))
                             : nullptr)
    {
        // Whichever of the three is still null after this is looked up by name below.
        m_FirstPassShader = shader;
        m_AddPassShader = shader->FindDependency("AddPassShader");
        m_BaseMapShader = shader->FindDependency("BaseMapShader");
    }
    if (m_BaseMapShader == nullptr)
        m_BaseMapShader = FindTerrainShader("Diffuse");
    if (m_FirstPassShader == nullptr)
        m_FirstPassShader = FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    if (m_AddPassShader == nullptr)
        m_AddPassShader = FindTerrainShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    if (m_FirstPassShader == nullptr || m_AddPassShader == nullptr)
    {
        // "Diffuse" stands in for a missing pass shader. The early return tests m_BaseMapShader
        // alone, so once that one is found the error is not logged again until a Cleanup.
        if (m_FirstPassShader == nullptr)
            m_FirstPassShader = FindTerrainShader("Diffuse");
        if (m_AddPassShader == nullptr)
            m_AddPassShader = FindTerrainShader("Diffuse");
        ErrorString(kMissingTerrainShaders);
    }
}

// The slot is the layer's place within its pass and the layer its index in the whole list: layer 6
// is slot 2 of pass 1.
void SplatMaterials::SetupSplat(Material& material, int32_t slot, int32_t layer, TerrainData& data)
{
    const SplatPropertyNames& names = Names();
    const FastPropertyName splatName = names.splat[slot], normalName = names.normal[slot];
    const dynamic_array<SplatPrototype>& splats = data.GetSplatDatabase().GetSplatPrototypes();
    // Reached for an empty list, since GetMaterials still asks for layer 0. Clearing the slot
    // keeps it from showing a texture bound earlier.
    if (layer >= int32_t(splats.size()))
    {
        if (material.HasProperty(splatName))
            material.SetTexture(splatName, nullptr);
        if (material.HasProperty(normalName))
            material.SetTexture(normalName, nullptr);
        return;
    }
    const SplatPrototype& splat = splats[layer];
    const Vector3f size = data.GetHeightmap().GetSize();
    // The tile lies on the ground plane, so its y goes with the terrain's z. A 600-unit side with
    // 15-unit tiles gives a scale of 40; a tile offset of 3 then gives 40 * (3 / 600) = 0.2, which
    // is 3 / 15 of a tile.
    const Vector2f scale(TilesOver(size.x, splat.tileSize.x), TilesOver(size.z, splat.tileSize.y));
    const Vector2f offset(size.x > 0.0f ? scale.x * (splat.tileOffset.x / size.x) : 0.0f,
                          size.z > 0.0f ? scale.y * (splat.tileOffset.y / size.z) : 0.0f);
    if (material.HasProperty(splatName))
    {
        material.SetTexture(splatName,
                            dynamic_cast<Texture2D*>(InstanceIDToObject(splat.texture.GetInstanceID())));
        material.SetTextureScale(splatName, scale);
        material.SetTextureOffset(splatName, offset);
    }
    if (material.HasProperty(normalName))
        material.SetTexture(normalName,
                            dynamic_cast<Texture2D*>(InstanceIDToObject(splat.normalMap.GetInstanceID())));
}

Material* const* SplatMaterials::GetMaterials(Material* templateMaterial, int32_t& passCount)
{
    // Set before the early return, so a terrain that no longer resolves reports zero passes.
    passCount = 0;
    auto* data = dynamic_cast<TerrainData*>(InstanceIDToObject(m_TerrainData.GetInstanceID()));
    if (data == nullptr)
        return m_Materials;
    LoadSplatShaders(templateMaterial);
    SplatDatabase& splats = data->GetSplatDatabase();
    const SplatPropertyNames& names = Names();
    // A terrain without layers still gets its first pass.
    const int32_t layers = std::max(splats.GetDepth(), 1);
    for (int32_t i = 0; i < layers; ++i)
    {
        const int32_t pass = i / 4;
        // Must precede the m_Materials access: layer 128 would be pass 32, one past the end of the
        // array.
        if (pass >= kMaxPasses)
        {
            if (!m_ReportedTooManyLayers)
                ErrorString(Format("The terrain %s has %d splat layers: only the first %d are drawn",
                                   data->GetName(), splats.GetDepth(), kMaxPasses * 4)
                                .c_str());
            m_ReportedTooManyLayers = true;
            break;
        }
        passCount = pass + 1;
        Material*& material = m_Materials[pass];
        if (i % 4 == 0)
        {
            if (material == nullptr)
            {
                Shader* shader = pass == 0 ? m_FirstPassShader : m_AddPassShader;
                material = Material::CreateMaterial(shader, kTerrainGeneratedHideFlags);
                if (material == nullptr)
                    break;
                // Adding the pass index makes later passes draw after earlier ones: with a shader
                // queue of 2000, pass 2 gets 2002.
                material->SetCustomRenderQueue(
                    (shader != nullptr ? shader->GetRenderQueue() : material->GetRenderQueue()) + pass);
                CopyTemplate(*material, templateMaterial);
                if (material->HasProperty(names.mainTex))
                    material->SetTexture(names.mainTex, splats.GetBasemap());
            }
            // A shader not tagged for four splats gets no control map or layers, and no further
            // passes follow. The pass was already counted above, so its material is still drawn.
            if (material->GetTag("SplatCount", false, core::string()) != "4")
                break;
        }
        material->SetTexture(names.control, splats.GetAlphaTexture(pass));
        SetupSplat(*material, i % 4, i, *data);
    }
    return m_Materials;
}

Material* SplatMaterials::GetSplatBaseMaterial(Material* templateMaterial)
{
    auto* data = dynamic_cast<TerrainData*>(InstanceIDToObject(m_TerrainData.GetInstanceID()));
    if (data == nullptr)
        return nullptr;
    LoadSplatShaders(templateMaterial);
    const FastPropertyName mainTex = Names().mainTex;
    Texture2D* basemap = data->GetSplatDatabase().GetBasemap();
    // A material that has lost its main texture, for instance because the texture was destroyed,
    // is rebuilt instead of being reused.
    if (m_BaseMapMaterial != nullptr && m_BaseMapMaterial->GetTexture(mainTex) == nullptr)
        DestroyMaterial(m_BaseMapMaterial);
    if (m_BaseMapMaterial == nullptr)
    {
        m_BaseMapMaterial = Material::CreateMaterial(m_BaseMapShader, kTerrainGeneratedHideFlags);
        if (m_BaseMapMaterial == nullptr)
            return nullptr;
        m_BaseMapMaterial->SetTexture(mainTex, basemap);
    }
    if (templateMaterial != nullptr)
    {
        // Copying on each call lets template edits show through; the base map is then bound again
        // in case the copy replaced it.
        CopyTemplate(*m_BaseMapMaterial, templateMaterial);
        m_BaseMapMaterial->SetTexture(mainTex, basemap);
    }
    return m_BaseMapMaterial;
}
