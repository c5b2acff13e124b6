// The detail prototypes' geometry (a prefab's mesh or a textured quad) and the atlas of their
// textures, rebuilt whenever the prototypes change or the asset was loaded.

#include <algorithm>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureAtlas.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjectFlags.h"

namespace
{
constexpr int kMaxAtlasSize = 2048;

// Empty vertices are the sign by which BuildPatchMesh skips a prototype, so this turns it off
// without removing it from the list.
void ClearGeometry(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
    // Normals follow the vertices, so that no reader runs past them.
    prototype.normals.clear();
}

// The prefab's single-material renderer and mesh, or false.
bool CopyPrefabMesh(DetailPrototype& prototype, const GameObject& prefab, Texture2D*& texture)
{
    const auto* renderer = prefab.QueryComponent<Renderer>();
    // The checks come before the first write to the prototype, so a refusal leaves its old arrays,
    // which the caller then clears. One material is required because a prototype gets a single
    // atlas rectangle.
    if (renderer == nullptr || renderer->GetMaterialCount() != 1)
        return false;
    auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer->GetMaterial(0)));
    const auto* filter = prefab.QueryComponent<MeshFilter>();
    if (material == nullptr || filter == nullptr)
        return false;
    Mesh* mesh = ResolveMesh(filter->GetMeshReference());
    if (mesh == nullptr || mesh->GetVertexCount() == 0 ||
        (mesh->GetAvailableChannels() & (1u << kShaderChannelTexCoord0)) == 0)
        return false;
    dynamic_array<uint32_t> indices(kMemTempAlloc);
    mesh->GetAllTriangles(indices);
    if (indices.empty())
        return false;
    const uint32_t count = mesh->GetVertexCount();
    prototype.vertices.resize_uninitialized(count);
    mesh->GetVertices(prototype.vertices.data());
    // Defaults go in first and are replaced if the mesh has the channel, so normals and colours
    // match the vertex count either way. White is neutral: in Tint, 255 x (c + 1) / 256 gives back
    // c for each c from 0 to 255.
    prototype.normals.resize_initialized(count, Vector3f(0.0f, 1.0f, 0.0f));
    if ((mesh->GetAvailableChannels() & (1u << kShaderChannelNormal)) != 0)
        mesh->GetNormals(prototype.normals.data());
    prototype.colors.resize_initialized(count, ColorRGBA32{0xFFFFFFFFu});
    if ((mesh->GetAvailableChannels() & (1u << kShaderChannelColor)) != 0)
        mesh->GetColors32(prototype.colors.data());
    prototype.uvs.resize_uninitialized(count);
    mesh->GetUV(0, prototype.uvs.data());
    prototype.triangles.resize_uninitialized(indices.size());
    // Narrowing keeps the indices that get used: BuildPatchMesh places no object of more than
    // 50000 vertices, and 16 bits reach 65535.
    std::transform(indices.begin(), indices.end(), prototype.triangles.begin(),
                   [](uint32_t index) { return uint16_t(index); });
    static const FastPropertyName mainTex = InternPropertyName("_MainTex");
    // A null texture is no failure here: the geometry stays, and the prototype's entry in the
    // packing list is null.
    texture = dynamic_cast<Texture2D*>(material->GetTexture(mainTex));
    return true;
}

// The quad stands on its origin, 1 wide and 1 high, so that scaling by width and height gives the
// object's size. The billboard corners in BuildPatchMesh rely on this vertex order: bottom left,
// top left, top right, bottom right.
void MakeQuad(DetailPrototype& prototype)
{
    static const Vector3f kCorners[4] = {Vector3f(-0.5f, 0.0f, 0.0f), Vector3f(-0.5f, 1.0f, 0.0f),
                                         Vector3f(0.5f, 1.0f, 0.0f), Vector3f(0.5f, 0.0f, 0.0f)};
    static const Vector2f kUVs[4] = {Vector2f(0.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f),
                                     Vector2f(1.0f, 0.0f)};
    // Bottom vertices darker and without wave weight (alpha), top ones full.
    const ColorRGBA32 bottom{160u | 160u << 8 | 160u << 16}, top{0xFFFFFFFFu};
    const ColorRGBA32 colors[4] = {bottom, top, top, bottom};
    static const uint16_t kTriangles[6] = {0, 1, 2, 2, 3, 0};
    prototype.vertices.assign(kCorners, kCorners + 4);
    prototype.uvs.assign(kUVs, kUVs + 4);
    prototype.colors.assign(colors, colors + 4);
    prototype.triangles.assign(kTriangles, kTriangles + 6);
    // A quad's own normals are up (mode 2 uses the ground's instead).
    prototype.normals.clear();
    prototype.normals.resize_initialized(4, Vector3f(0.0f, 1.0f, 0.0f));
}
} // namespace

// The const covers the database, not the prototype, which is rewritten. The texture comes back
// non-null only with geometry in place; the failure paths clear the arrays, so no stale mesh
// survives a lost prefab or texture.
void DetailDatabase::RefreshPrototypeGeometry(DetailPrototype& prototype, Texture2D*& texture) const
{
    texture = nullptr;
    if (prototype.usePrototypeMesh != 0)
    {
        auto* prefab = dynamic_cast<GameObject*>(InstanceIDToObject(prototype.prototype.GetInstanceID()));
        if (prefab == nullptr || !CopyPrefabMesh(prototype, *prefab, texture))
        {
            ClearGeometry(prototype);
            texture = nullptr;
        }
        return;
    }
    auto* quadTexture =
        dynamic_cast<Texture2D*>(InstanceIDToObject(prototype.prototypeTexture.GetInstanceID()));
    if (quadTexture == nullptr)
    {
        ClearGeometry(prototype);
        return;
    }
    MakeQuad(prototype);
    texture = quadTexture;
}

// Works in place, so it must run once on freshly built uvs: with x = 0.5 and width = 0.5, u = 0
// becomes 0.5, and a second pass would make it 0.75.
void DetailDatabase::RemapUVs(const Rectf* rects, size_t count)
{
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        // A prototype without a rectangle keeps the whole atlas.
        const Rectf rect = i < count ? rects[i] : Rectf{0.0f, 0.0f, 1.0f, 1.0f};
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(rect.x + uv.x * rect.width, rect.y + uv.y * rect.height);
    }
}

// Builds the geometry, packs the textures, then remaps the uvs. Prototypes, textures and
// rectangles share one index, which ties each rectangle to its uvs.
void DetailDatabase::RefreshPrototypes()
{
    std::vector<Texture2D*> textures(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
        RefreshPrototypeGeometry(m_DetailPrototypes[i], textures[i]);

    if (m_Atlas == nullptr)
    {
        m_Atlas = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        // The dirty flag is not cleared on this path, so a pending refresh is tried again.
        if (m_Atlas == nullptr)
            return;
        m_Atlas->Reset();
        m_Atlas->PostLoad(kPostLoadCreatedAtRunTime);
        m_Atlas->SetHideFlags(kTerrainGeneratedHideFlags);
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, kTextureInitMipMaps, 1);
        m_Atlas->SetWrapMode(kTerrainWrapClamp);
    }
    // The atlas has one colour space setting, so a single texture with a non-zero one decides for
    // all.
    const bool linear =
        std::any_of(textures.begin(), textures.end(),
                    [](Texture2D* t) { return t != nullptr && t->GetStoredColorSpace() != 0; });
    m_Atlas->SetStoredColorSpaceNoApply(linear ? 1 : 0);
    std::vector<Rectf> rects(textures.size());
    // When packing fails, each prototype falls back to the full rectangle, which leaves its uvs as
    // built.
    if (!textures.empty() && !PackTexturesIntoAtlas(*m_Atlas, kMaxAtlasSize, int(textures.size()),
                                                    textures.data(), rects.data(), 0, true, false))
        std::fill(rects.begin(), rects.end(), Rectf{0.0f, 0.0f, 1.0f, 1.0f});
    RemapUVs(rects.data(), rects.size());
    m_PrototypesDirty = false;
}

void DetailDatabase::UpdateDetailPrototypesIfDirty()
{
    if (m_PrototypesDirty)
        RefreshPrototypes();
}

void DetailDatabase::SetDetailPrototypes(const dynamic_array<DetailPrototype>& prototypes)
{
    m_DetailPrototypes.assign(prototypes.begin(), prototypes.end());
    RefreshPrototypes();
    // Comes last, so that a user rebuilding at once finds the new geometry and atlas.
    m_TerrainData.NotifyUsers(kTerrainChangedFlushEverything);
}

// Changes no state; m_PrototypesDirty starts true, which lets UpdateDetailPrototypesIfDirty do the
// packing.
void DetailDatabase::SetupPreloadedAtlas()
{
    // The atlas is packed on the main thread at the first refresh: packing here would need a
    // texture outside the object registry, and every path after a load refreshes anyway.
}
