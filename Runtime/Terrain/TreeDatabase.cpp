/*
 * Edits a terrain's trees and turns each prototype's prefab into the mesh reference, material
 * copies and size figures the renderers read. The methods that change instances pass them through
 * ValidateTrees before they notify the terrain's users, who therefore meet a list already clamped
 * and compacted. Replacing the prototypes validates the trees first, then rebuilds the run-time
 * prototypes, and sends the flush notice last. Trees refer to prototypes by index, so the two
 * lists have to stay in step.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
void DeleteMaterialCopy(Material*& material)
{
    if (material != nullptr)
        DeleteObject(material);
    material = nullptr;
}

// [0, 1]; NaN becomes 0.
float Clamp01(float value)
{
    // Comparisons with NaN are false, so NaN takes the 0 branch; 1.5 gives 1 and -0.2 gives 0.
    return value > 0.0f ? std::min(value, 1.0f) : 0.0f;
}

bool IsValidPrototypeIndex(int32_t index, size_t count)
{
    return index >= 0 && size_t(index) < count;
}
} // namespace

void TreeDatabase::Prototype::SetBounds(const AABB& meshBounds)
{
    bounds = meshBounds;
    const Vector3f& c = meshBounds.m_Center;
    const Vector3f& e = meshBounds.m_Extent;
    treeHeight = 2.0f * e.y;
    // The top of the mesh above its own origin: centre 4 and extent 5 give 9, while treeHeight is
    // 10 because one unit of the mesh lies below the origin.
    treeVisibleHeight = c.y + e.y;
    // The farthest reach from the mesh origin sets the width, not the size of the box, so an
    // off-centre mesh comes out wider: centre x 0.5 and extent 1 reach 1.5, which gives 2.85 if z
    // reaches no farther.
    treeWidth = 1.9f * std::max(std::max(std::fabs(c.x - e.x), std::fabs(c.x + e.x)),
                                std::max(std::fabs(c.z - e.z), std::fabs(c.z + e.z)));
    if (treeHeight != 0.0f)
        treeAspectRatio = treeWidth / treeHeight;
    else
        treeAspectRatio = treeWidth == 0.0f ? 0.0f : 1.0f;
}

TreeDatabase::Prototype::~Prototype()
{
    for (Material* material : materials)
        DeleteMaterialCopy(material);
    for (Material* material : imposterMaterials)
        DeleteMaterialCopy(material);
}

// Resolves prefab, mesh, renderer and materials in turn and returns at the first one missing.
// Bounds and bend factor are written last, so a fresh prototype that fails keeps zero sizes and
// the default bend factor.
void TreeDatabase::Prototype::Set(const TreePrototype& source, float bend, TerrainData& terrainData)
{
    prefab = source.prefab;
    auto* gameObject = dynamic_cast<GameObject*>(InstanceIDToObject(prefab.GetInstanceID()));
    if (gameObject == nullptr)
    {
        ErrorStringObject(
            Format("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                   "instance of the %s asset in a scene and make it reference only tree prefabs "
                   "that exist.",
                   terrainData.GetName()),
            terrainData.GetInstanceID());
        return;
    }
    const std::string name = std::string("The tree ") + gameObject->GetName();
    const auto* filter = gameObject->QueryComponent<MeshFilter>();
    const auto* renderer = gameObject->QueryComponent<Renderer>();
    const auto* prefabMesh =
        filter != nullptr ? dynamic_cast<Mesh*>(InstanceIDToObject(filter->GetMeshReference())) : nullptr;
    if (prefabMesh == nullptr || renderer == nullptr)
    {
        WarningStringObject(name +
                                " couldn't be instanced because the prefab contains no valid mesh renderer",
                            gameObject->GetInstanceID());
        return;
    }
    mesh = PPtr<Mesh>(filter->GetMeshReference());

    // The materials are all resolved before any copy is made, so one missing slot leaves the four
    // per-material vectors empty instead of half filled. With no materials, TreeRenderer makes no
    // renderers for the prototype's trees.
    std::vector<Material*> sources;
    for (int32_t slot = 0; slot < renderer->GetMaterialCount(); ++slot)
    {
        auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer->GetMaterial(slot)));
        if (material == nullptr)
        {
            WarningStringObject(name + " couldn't be instanced because one of the materials is missing",
                                gameObject->GetInstanceID());
            return;
        }
        sources.push_back(material);
    }
    imposterMaterials.resize(sources.size(), nullptr);
    materials.resize(sources.size(), nullptr);
    materialColors.resize(sources.size(), ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
    inverseAlphaCutoff.resize(sources.size(), 1.0f);
    for (size_t i = 0; i < sources.size(); ++i)
    {
        if (!SetMaterial(i, *sources[i]))
            WarningStringObject(
                name + " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting "
                       "will not work correctly.",
                gameObject->GetInstanceID());
    }
    SetBounds(prefabMesh->GetLocalAABB());
    bendFactor = bend;
}

bool TreeDatabase::Prototype::SetMaterial(size_t i, Material& material)
{
    if (i >= materials.size() || i >= imposterMaterials.size() || i >= materialColors.size() ||
        i >= inverseAlphaCutoff.size())
        return true;
    static const FastPropertyName colorName = InternPropertyName("_Color");
    static const FastPropertyName cutoffName = InternPropertyName("_Cutoff");
    materialColors[i] =
        material.HasProperty(colorName) ? material.GetColor(colorName) : ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    // A cut-off of 0.25 gives 2; TreeRenderer divides 0.5 by this value to get the cut-off back.
    inverseAlphaCutoff[i] = material.HasProperty(cutoffName) ? 0.5f / material.GetFloat(cutoffName) : 1.0f;
    DeleteMaterialCopy(materials[i]);
    materials[i] = Material::CreateMaterialCopy(material, kMaterialCopyHideFlags);
    // The imposter needs a copy of its own because its shader is swapped below, which would
    // otherwise change the near trees too.
    DeleteMaterialCopy(imposterMaterials[i]);
    imposterMaterials[i] = Material::CreateMaterialCopy(material, kMaterialCopyHideFlags);
    Material* imposter = imposterMaterials[i];
    Shader* shader = imposter != nullptr ? imposter->GetShader() : nullptr;
    Shader* billboard = shader != nullptr ? shader->FindDependency("BillboardShader") : nullptr;
    if (billboard == nullptr)
        return false;
    imposter->SetShader(billboard);
    return true;
}

void TreeDatabase::RefreshPrototypes()
{
    // The old prototypes (and their material copies) go before the new ones are made.
    m_RuntimePrototypes.clear();
    // A Prototype can be neither copied nor moved, so the vector is built at its final size and
    // swapped in.
    std::vector<Prototype> fresh(m_Prototypes.size());
    m_RuntimePrototypes.swap(fresh);
    for (size_t i = 0; i < m_Prototypes.size(); ++i)
        m_RuntimePrototypes[i].Set(m_Prototypes[i], m_Prototypes[i].bendFactor, m_TerrainData);
    // Sent after the loop, so a user that reacts at once finds the new run-time prototypes
    // complete.
    m_TerrainData.NotifyUsers(kTerrainChangedFlushEverything);
}

void TreeDatabase::SetTreePrototypes(const dynamic_array<TreePrototype>& prototypes)
{
    m_Prototypes = prototypes;
    // Trees that point past the end of a shorter list go before the users are notified: when 2
    // prototypes replace 3, trees of index 2 are dropped.
    ValidateTrees();
    RefreshPrototypes();
}

void TreeDatabase::SetTreeInstances(const dynamic_array<TreeInstance>& instances)
{
    m_Instances = instances;
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
}

// Compacts the list in place: kept never passes i, so a write can't destroy a tree still to be
// read, and the survivors keep their order. It sends no notice itself.
void TreeDatabase::ValidateTrees()
{
    // A set, so many trees with the same bad index share one message.
    std::set<int32_t> invalid;
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        TreeInstance tree = m_Instances[i];
        tree.position =
            Vector3f(Clamp01(tree.position.x), Clamp01(tree.position.y), Clamp01(tree.position.z));
        if (!IsValidPrototypeIndex(tree.index, m_Prototypes.size()))
        {
            invalid.insert(tree.index);
            continue;
        }
        m_Instances[kept++] = tree;
    }
    m_Instances.resize_initialized(kept);
    for (int32_t index : invalid)
        ErrorString(Format("Tree removed: invalid prototype index %d", index));
}

// Divides the interpolated height by the vertical scale to get the normalised y that instances
// store: a height of 150 under a scale of 600 gives 0.25. A zero scale answers 0 instead of being
// divided by.
float TreeDatabase::GroundHeight(const Vector3f& position) const
{
    const Heightmap& heightmap = m_TerrainData.GetHeightmap();
    const float scale = heightmap.GetScale().y;
    return scale != 0.0f ? heightmap.GetInterpolatedHeight(position.x, position.z) / scale : 0.0f;
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_Instances)
        tree.position.y = GroundHeight(tree.position);
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
}

bool TreeDatabase::AddTree(const TreeInstance& instance)
{
    if (!IsValidPrototypeIndex(instance.index, m_Prototypes.size()))
    {
        ErrorString(Format("Cannot add tree instance: invalid prototype index %d", instance.index));
        return false;
    }
    m_Instances.push_back(instance);
    // The caller's y is replaced by the terrain height. Validation keeps the order, so the new
    // tree stays last, which TreeRenderer::InjectTree counts on.
    m_Instances.back().position.y = GroundHeight(instance.position);
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
    return true;
}

int32_t TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int32_t prototypeIndex)
{
    size_t kept = 0;
    for (size_t i = 0; i < m_Instances.size(); ++i)
    {
        const TreeInstance& tree = m_Instances[i];
        const float dx = tree.position.x - position.x, dz = tree.position.z - position.y;
        // position.y carries the z coordinate. A tree exactly on the circle is removed, since
        // staying takes a distance greater than the radius.
        const bool stays =
            (prototypeIndex != -1 && prototypeIndex != tree.index) || dx * dx + dz * dz > radius * radius;
        if (stays)
            m_Instances[kept++] = tree;
    }
    const int32_t removed = static_cast<int32_t>(m_Instances.size() - kept);
    // Nothing matched, so the list is unchanged and the users get no notice.
    if (removed == 0)
        return 0;
    m_Instances.resize_initialized(kept);
    ValidateTrees();
    m_TerrainData.NotifyUsers(kTerrainChangedTreeInstances);
    return removed;
}

void TreeDatabase::RemoveTreePrototype(int32_t)
{
    ErrorString("only implemented in editor");
}
