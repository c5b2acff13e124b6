/*
 * Turns a terrain's placed trees into what one camera draws: full meshes close by and billboards
 * farther off, the latter cached per leaf of a spatial tree or rebuilt each frame. ReloadAll
 * builds the spatial tree and a run of mesh renderers per instance. Render then culls, refreshes
 * leaf meshes, queues billboards and writes the near trees' properties, and CollectTreeRenderers
 * hands out their nodes afterwards. m_Cull carries the cull's result through these steps. Entries
 * match instances by index, so a changed instance list calls for ReloadAll, or for InjectTree when
 * one tree was added at the end.
 */
#include "Runtime/Terrain/TreeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/CameraProjection.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/LightManager.h"
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/WindZone.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Shaders/Assets/ActiveColorSpace.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainShaders.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeImposterLayout.h"
#include "Runtime/Terrain/TreeImposterTexture.h"
#include "Runtime/Terrain/TreeShading.h"

// Blocks of 8192 bytes (larger for a larger request), allocations aligned for any object and
// taken from the end of the last block; a reset keeps only the first block, emptied.
class TreeRendererArena
{
public:
    static constexpr size_t kBlockSize = 8192;
    ~TreeRendererArena()
    {
        for (Block& block : m_Blocks)
            std::free(block.memory);
    }
    // Hands out raw memory; CreateRenderers constructs the object in it. Growing m_Blocks moves
    // the Block records but not the memory they point to, so earlier allocations stay valid.
    // Answers null when no memory can be had.
    void* Allocate(size_t size)
    {
        constexpr size_t align = alignof(std::max_align_t);
        if (!m_Blocks.empty())
        {
            Block& last = m_Blocks.back();
            // Rounds the end of the used part up to the alignment: with an alignment of 16, 100
            // used bytes make the next allocation start at 112.
            const size_t at = (last.used + align - 1) & ~(align - 1);
            if (at + size <= last.size)
            {
                last.used = at + size;
                return last.memory + at;
            }
        }
        const size_t blockSize = std::max(kBlockSize, size);
        // aligned_alloc expects a size that is a multiple of the alignment, hence the rounding.
        auto* memory =
            static_cast<std::byte*>(std::aligned_alloc(align, (blockSize + align - 1) & ~(align - 1)));
        if (memory == nullptr)
            return nullptr;
        m_Blocks.push_back({memory, blockSize, size});
        return memory;
    }
    // Runs no destructors, so DestroyRenderers destroys the renderers before it calls this.
    void Reset()
    {
        for (size_t i = 1; i < m_Blocks.size(); ++i)
            std::free(m_Blocks[i].memory);
        if (!m_Blocks.empty())
        {
            m_Blocks.resize(1);
            m_Blocks[0].used = 0;
        }
    }

private:
    struct Block
    {
        std::byte* memory;
        size_t size;
        size_t used;
    };
    std::vector<Block> m_Blocks;
};

namespace
{
constexpr uint32_t kBillboardMeshHideFlags = 4;
constexpr int32_t kLightmappedTreeIndex = 254;

struct TreePropertyNames
{
    FastPropertyName bend = InternPropertyName("_TerrainEngineBendTree");
    FastPropertyName color = InternPropertyName("_Color");
    FastPropertyName cutoff = InternPropertyName("_Cutoff");
    FastPropertyName scale = InternPropertyName("_Scale");
    FastPropertyName squashNormal = InternPropertyName("_SquashPlaneNormal");
    FastPropertyName squash = InternPropertyName("_SquashAmount");
    FastPropertyName wind = InternPropertyName("_Wind");
};
const TreePropertyNames& Names()
{
    static const TreePropertyNames names;
    return names;
}

// Also passed as a callback to the functions that drop leaf meshes.
void DestroyMesh(Mesh* mesh)
{
    if (mesh != nullptr)
        DeleteObject(mesh);
}

Mesh* NewBillboardMesh()
{
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemTerrain);
    if (mesh == nullptr)
        return nullptr;
    mesh->SetHideFlags(kBillboardMeshHideFlags);
    mesh->SetName("tree billboard");
    return mesh;
}

// Looks the mesh up by instance ID at each use instead of keeping a pointer, and answers null when
// the ID leads to no mesh.
Mesh* ResolveMesh(const TreeDatabase::Prototype& prototype)
{
    return dynamic_cast<Mesh*>(InstanceIDToObject(prototype.mesh.GetInstanceID()));
}

bool HasAnyMaterial(const TreeDatabase& database)
{
    for (const TreeDatabase::Prototype& prototype : database.GetRuntimePrototypes())
        if (!prototype.materials.empty())
            return true;
    return false;
}
} // namespace

// When no prototype has materials the constructor stops early: it doesn't set m_Database and makes
// no imposter, billboard material or spatial tree.
TreeRenderer::TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int32_t lightmapIndex)
    : m_LightmapIndex(lightmapIndex), m_Arena(std::make_unique<TreeRendererArena>())
{
    if (!HasAnyMaterial(database))
        return;
    m_Database = &database;
    m_TerrainSize = database.GetTerrainData().GetHeightmap().GetSize();
    m_TerrainPosition = terrainPosition;
    Shader* shader = FindTerrainShader("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        ErrorString(kMissingTerrainShaders);
        shader = FindTerrainShader("Diffuse");
    }
    m_Imposter = std::make_unique<TreeImposterTexture>(database);
    if (shader != nullptr)
        m_BillboardMaterial = Material::CreateMaterial(shader, 13);
    AssignImposterTexture();
    ReloadAll();
}

// Has to run whenever the imposter's texture object changes, or the material keeps referring to
// the old one. The property test covers a replacement shader without _MainTex.
void TreeRenderer::AssignImposterTexture()
{
    static const FastPropertyName mainTex = InternPropertyName("_MainTex");
    if (m_BillboardMaterial != nullptr && m_Imposter && m_BillboardMaterial->HasProperty(mainTex))
        m_BillboardMaterial->SetTexture(mainTex, m_Imposter->GetTexture());
}

// Queues the mesh with an identity matrix, so its vertices are taken as world positions. Callers
// check that m_BillboardMaterial exists, and m_BillboardBlock must already hold this frame's
// values.
void TreeRenderer::DrawBillboardMesh(Mesh* mesh, const TreeFrameView& view)
{
    MeshIntermediateRenderer* renderer =
        DrawMeshIntermediate(Matrix4x4f::identity, mesh, m_BillboardMaterial->GetInstanceID(), view.layer,
                             true, true, 0, view.camera);
    if (renderer != nullptr)
        renderer->SetPropertyBlock(m_BillboardBlock);
}

// The renderers were built with placement new, so DestroyRenderers calls their destructors by
// hand; the arena frees the bare memory when it is destroyed in turn. Leaf meshes are reached
// through the tree and go while m_Root still exists.
TreeRenderer::~TreeRenderer()
{
    if (m_Root)
        ReleaseTreeLeafMeshes(*m_Root, DestroyMesh);
    for (Mesh* mesh : m_BillboardMeshes)
        DestroyMesh(mesh);
    if (m_BillboardMaterial != nullptr)
        DeleteObject(m_BillboardMaterial);
    DestroyRenderers();
}

// Bundles raw pointers into the instance array and m_PrototypeBounds. Make it afresh for each use,
// because growing either array would leave an older set dangling.
TreeSet TreeRenderer::MakeSet()
{
    TreeSet set;
    dynamic_array<TreeInstance>& instances = m_Database->GetInstances();
    set.instances = instances.data();
    set.instanceCount = int32_t(std::min<size_t>(instances.size(), INT32_MAX));
    set.prototypeBounds = m_PrototypeBounds.data();
    set.prototypeCount = int32_t(m_PrototypeBounds.size());
    set.terrainPosition = m_TerrainPosition;
    set.terrainSize = m_TerrainSize;
    return set;
}

// The result points at the set and at this object's arrays, so the set must outlive it.
TreeBillboardSource TreeRenderer::MakeBillboardSource(const TreeSet& set) const
{
    return {&set,           m_TreeHeight.data(),    m_TreeWidth.data(), m_TreeVisibleHeight.data(),
            m_Areas.data(), int32_t(m_Areas.size())};
}

// Destructors run before the reset gives their memory back. Nodes and entries lead to the same
// renderers by pointer and index, so they are emptied along with them.
void TreeRenderer::DestroyRenderers()
{
    for (TreeMeshIntermediateRenderer* renderer : m_Renderers)
        renderer->~TreeMeshIntermediateRenderer();
    m_Renderers.clear();
    m_Arena->Reset();
    m_RenderNodes.clear();
    m_RenderNodeBounds.clear();
    m_Entries.clear();
}

// Rebuilds what is derived from the database. The prototype arrays are filled first because
// MakeSet, and through it the spatial tree, reads them.
void TreeRenderer::ReloadAll()
{
    if (IsInert())
        return;
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database->GetRuntimePrototypes();
    m_PrototypeBounds.clear();
    m_TreeHeight.clear();
    m_TreeWidth.clear();
    m_TreeVisibleHeight.clear();
    std::vector<float> aspects;
    for (const TreeDatabase::Prototype& prototype : prototypes)
    {
        m_PrototypeBounds.push_back(prototype.bounds);
        m_TreeHeight.push_back(prototype.treeHeight);
        m_TreeWidth.push_back(prototype.treeWidth);
        m_TreeVisibleHeight.push_back(prototype.treeVisibleHeight);
        aspects.push_back(prototype.treeAspectRatio);
    }
    m_Areas = ComputeImposterAreas(aspects, ComputeImposterAtlasWidth(aspects));
    // The meshes go before the tree is replaced, because its leaves hold the pointers to them.
    if (m_Root)
        ReleaseTreeLeafMeshes(*m_Root, DestroyMesh);
    m_Root = BuildTreeBinaryTree(MakeSet());
    // The cull result and the list of last frame's leaves point into the old tree, so both start
    // empty.
    m_Cull = TreeCullResult();
    m_PreviousLeaves.clear();
    DestroyRenderers();
    const int32_t count = MakeSet().instanceCount;
    // CreateRenderers appends, so it has to run for each instance in order to make an entry's
    // position equal its instance index.
    for (int32_t i = 0; i < count; ++i)
        CreateRenderers(i);
}

// Takes up the tree at the end of the instance list. Call it once per added tree, or entries and
// instances fall out of step.
void TreeRenderer::InjectTree()
{
    if (IsInert())
        return;
    const TreeSet set = MakeSet();
    if (set.instanceCount == 0)
        return;
    const int32_t index = set.instanceCount - 1;
    // If the insertion fails, the spatial tree is rebuilt whole and the leaf pointers kept from
    // last frame are dropped. The existing renderers stay, since adding at the end moves no
    // instance index.
    if (!InsertIntoTreeBinaryTree(m_Root.get(), set, index, DestroyMesh))
    {
        if (m_Root)
            ReleaseTreeLeafMeshes(*m_Root, DestroyMesh);
        m_Root = BuildTreeBinaryTree(set);
        m_PreviousLeaves.clear();
        m_Cull.visibleLeaves.clear();
    }
    else
    {
        // The leaf that took the tree dropped its mesh: it is no longer drawn from last frame.
        m_PreviousLeaves.erase(std::remove_if(m_PreviousLeaves.begin(), m_PreviousLeaves.end(),
                                              [](TreeBinaryTree* leaf) { return leaf->visibleState == 0; }),
                               m_PreviousLeaves.end());
    }
    CreateRenderers(index);
}

void TreeRenderer::CreateRenderers(int32_t instance)
{
    // The entry is appended before the checks, so a tree without a valid prototype or mesh still
    // takes its place and later instances keep their index. Readers skip an entry whose first is
    // negative.
    m_Entries.push_back(TreeEntry());
    const TreeInstance& tree = m_Database->GetInstances()[size_t(instance)];
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database->GetRuntimePrototypes();
    if (tree.index < 0 || size_t(tree.index) >= prototypes.size())
        return;
    const TreeDatabase::Prototype& prototype = prototypes[size_t(tree.index)];
    Mesh* mesh = ResolveMesh(prototype);
    if (mesh == nullptr)
        return;
    const TreeSet set = MakeSet();
    Matrix4x4f matrix;
    // The matrix carries the position alone; the tree's scale goes to the shader as _Scale in
    // UpdateNearTrees. The bounds therefore have to be scaled by hand below.
    matrix.SetTranslate(set.WorldPosition(instance));
    AABB local = mesh->GetLocalAABB();
    const Vector3f e = local.m_Extent;
    // Raises the centre so that the foot stays where it was: centre 5 and extent 5 at height scale
    // 2 become 10 and 10, which spans 0 to 20.
    local.m_Center.y += e.y * (tree.heightScale - 1.0f);
    local.m_Extent = Vector3f(tree.widthScale * e.x, tree.heightScale * e.y, tree.widthScale * e.z);
    // One renderer per sub-mesh that has a material slot: 3 sub-meshes and 2 materials give 2.
    const int32_t n = int32_t(std::min<size_t>(mesh->GetSubMeshCount(), prototype.materials.size()));
    m_Entries.back() = {int32_t(m_RenderNodes.size()), n};
    for (int32_t k = 0; k < n; ++k)
    {
        void* block = m_Arena->Allocate(sizeof(TreeMeshIntermediateRenderer));
        if (block == nullptr)
        {
            // Without memory the entry is cut to the renderers already made, so its run never
            // covers nodes that don't exist.
            m_Entries.back().count = k;
            return;
        }
        auto* renderer = ::new (block) TreeMeshIntermediateRenderer();
        Material* material = prototype.materials[size_t(k)];
        renderer->Initialize(matrix, mesh, local, material != nullptr ? material->GetInstanceID() : 0, 0,
                             false, false, k);
        m_Renderers.push_back(renderer);
        SceneNode node;
        node.renderer = renderer;
        node.layer = 0;
        m_RenderNodes.push_back(node);
        // Nodes and bounds are pushed in pairs and share an index. The world bounds are taken
        // once, so a tree that moves needs a ReloadAll.
        m_RenderNodeBounds.push_back(renderer->GetWorldAABB());
    }
}

// Answers null for an unknown instance, an entry without renderers or a k outside its run.
TreeMeshIntermediateRenderer* TreeRenderer::GetTreeRenderer(int32_t instance, int32_t k) const
{
    if (instance < 0 || size_t(instance) >= m_Entries.size())
        return nullptr;
    const TreeEntry& entry = m_Entries[size_t(instance)];
    if (entry.first < 0 || k < 0 || k >= entry.count)
        return nullptr;
    return static_cast<TreeMeshIntermediateRenderer*>(m_RenderNodes[size_t(entry.first + k)].renderer);
}

// Brings the leaf meshes in line with the cull. Released leaves drop theirs, new leaves get empty
// meshes, and the last loop writes the quads, so a mesh made in the second loop stays empty until
// its leaf turns up in reorderedLeaves.
void TreeRenderer::UpdateLeafMeshes()
{
    const TreeSet set = MakeSet();
    const TreeBillboardSource source = MakeBillboardSource(set);
    for (TreeBinaryTree* leaf : m_Cull.releasedLeaves)
        DropLeafMeshes(*leaf, DestroyMesh);
    for (TreeBinaryTree* leaf : m_Cull.newLeaves)
    {
        // Old meshes are dropped before leafMesh is overwritten, or they would be lost without
        // being destroyed. The state is set after that; InjectTree takes 0 to mean a leaf without
        // a mesh.
        DropLeafMeshes(*leaf, DestroyMesh);
        leaf->visibleState = 1;
        leaf->leafMesh = NewBillboardMesh();
        for (int32_t c = 1; c < TreeBillboardChunkCount(int32_t(leaf->instances.size())); ++c)
            if (Mesh* mesh = NewBillboardMesh())
                leaf->moreLeafMeshes.push_back(mesh);
        ++m_LeafMeshesMade;
    }
    // A leaf's quads follow its list: a reordered leaf gets its quads and indices rewritten,
    // chunk by chunk.
    for (TreeBinaryTree* leaf : m_Cull.reorderedLeaves)
    {
        const int32_t count = int32_t(leaf->instances.size());
        for (int32_t c = 0; c < TreeBillboardChunkCount(count); ++c)
        {
            // Chunk 0 is leafMesh and chunk c is moreLeafMeshes[c - 1]; a chunk that has no mesh
            // is skipped.
            Mesh* mesh = c == 0                                        ? leaf->leafMesh
                         : size_t(c - 1) < leaf->moreLeafMeshes.size() ? leaf->moreLeafMeshes[size_t(c - 1)]
                                                                       : nullptr;
            if (mesh == nullptr)
                continue;
            const int32_t first = c * kMaxBillboardsPerMesh;
            BuildTreeBillboardMesh(*mesh, source, leaf->instances.data() + first,
                                   std::min(kMaxBillboardsPerMesh, count - first), true);
        }
        ++m_LeafRewrites;
    }
}

// Billboards arrive sorted far to near, and consecutive runs go to consecutive meshes, so the
// farthest are queued first. The pool of meshes grows to the largest number needed and isn't
// shrunk here; spare ones are left undrawn.
void TreeRenderer::BuildFrameBillboards(const TreeFrameView& view)
{
    const int32_t count = int32_t(m_Cull.billboards.size());
    const int32_t chunks = view.imposterEnabled ? TreeBillboardChunkCount(count) : 0;
    while (int32_t(m_BillboardMeshes.size()) < chunks)
    {
        Mesh* mesh = NewBillboardMesh();
        // The frame goes on with the meshes there are, since the loop below also stops at the end
        // of the pool.
        if (mesh == nullptr)
            break;
        mesh->MarkDynamic();
        m_BillboardMeshes.push_back(mesh);
    }
    const TreeSet set = MakeSet();
    const TreeBillboardSource source = MakeBillboardSource(set);
    for (int32_t c = 0; c < chunks && c < int32_t(m_BillboardMeshes.size()); ++c)
    {
        const int32_t first = c * kMaxBillboardsPerMesh;
        BuildTreeBillboardMesh(*m_BillboardMeshes[size_t(c)], source, m_Cull.billboards.data() + first,
                               std::min(kMaxBillboardsPerMesh, count - first), true);
        if (view.camera != nullptr && m_BillboardMaterial != nullptr)
            DrawBillboardMesh(m_BillboardMeshes[size_t(c)], view);
    }
}

// Writes each near tree's shading onto the renderers made by CreateRenderers. It needs the
// temporaryDistance values that CullTrees wrote for this frame.
void TreeRenderer::UpdateNearTrees(const TreeFrameView& view)
{
    // Shortens m_Cull.nearTrees itself, so CollectTreeRenderers later hands out the filtered
    // trees.
    FilterNearTrees(m_Cull.nearTrees, m_Database->GetInstances().data(), m_Distances.sqrFadeEndDistance);
    const std::vector<TreeDatabase::Prototype>& prototypes = m_Database->GetRuntimePrototypes();
    const TreeSet set = MakeSet();
    const TreePropertyNames& names = Names();
    MaterialPropertyBlock block;
    for (const int32_t i : m_Cull.nearTrees)
    {
        const TreeEntry& entry = m_Entries[size_t(i)];
        if (entry.first < 0)
            continue;
        const TreeInstance& tree = set.instances[i];
        const TreeDatabase::Prototype& prototype = prototypes[size_t(tree.index)];
        Mesh* mesh = ResolveMesh(prototype);
        if (mesh == nullptr)
            continue;
        // temporaryDistance is squared, so a stored 2500 means 50 units.
        const float fade =
            TreeCrossFade(std::sqrt(tree.temporaryDistance), m_Distances.start, m_Distances.crossFadeLength);
        const Vector3f world = set.WorldPosition(i);
        const Vector3f e =
            tree.index < set.prototypeCount ? set.prototypeBounds[tree.index].m_Extent : Vector3f();
        const AABB windBox(world,
                           Vector3f(tree.widthScale * e.x, tree.heightScale * e.y, tree.widthScale * e.z));
        const Vector4f wind = GetWindManager().ComputeWindForce(windBox);
        // The fade scales the bend factor: 2 at fade 0.5 counts as 1. Sway thus shrinks with the
        // fade, towards the unbent tree in the atlas.
        Matrix4x4f bend;
        QuaternionToMatrix4x4(
            TreeBendRotation(wind, fade * prototype.bendFactor, world.x, world.z, view.time), bend);
        const ColorRGBAf tint = TreeTint(tree.color, tree.lightmapColor);
        const float scale[4] = {tree.widthScale, tree.heightScale, tree.widthScale, 1.0f};
        // The fourth component carries a length beside the view direction: tree width 6, width
        // scale 1.5 and w2 0.1 give 0.45.
        const float squashNormal[4] = {view.forward.x, view.forward.y, view.forward.z,
                                       0.5f * prototype.treeWidth * tree.widthScale * view.w2};
        const float windValues[4] = {wind.x, wind.y, wind.z, wind.w};
        // entry.count takes part because the mesh is looked up again here and may have more
        // sub-meshes than renderers were made for.
        const int32_t n = std::min<int32_t>(
            {int32_t(mesh->GetSubMeshCount()), int32_t(prototype.materials.size()), entry.count});
        for (int32_t k = 0; k < n; ++k)
        {
            const ColorRGBAf base = size_t(k) < prototype.materialColors.size()
                                        ? prototype.materialColors[size_t(k)]
                                        : ColorRGBAf{1, 1, 1, 1};
            const float inverseCutoff = size_t(k) < prototype.inverseAlphaCutoff.size()
                                            ? prototype.inverseAlphaCutoff[size_t(k)]
                                            : 1.0f;
            // One block serves all the sub-meshes, so it is emptied before each; otherwise values
            // would pile up from the one before.
            block.Clear();
            block.AddMatrix(names.bend, bend.GetPtr());
            block.AddColor(names.color,
                           ColorRGBAf{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a});
            // Undoes the stored 0.5 / cut-off: 2 gives 0.25 back, and the default 1 gives 0.5.
            block.AddFloat(names.cutoff, 0.5f / inverseCutoff);
            block.AddVector(names.scale, scale);
            block.AddVector(names.squashNormal, squashNormal);
            block.AddFloat(names.squash, TreeSquash(fade));
            block.AddVector(names.wind, windValues);
            SceneNode& node = m_RenderNodes[size_t(entry.first + k)];
            auto* renderer = static_cast<TreeMeshIntermediateRenderer*>(node.renderer);
            // The queued node carries the layer; the renderer keeps the one it was made with.
            renderer->SetCastShadows(fade >= 1.0f);
            renderer->SetReceiveShadows(fade >= 1.0f);
            // m_LightmapIndex decides here whether the trees count as lightmapped, not which index
            // they take; -1 means they don't.
            renderer->SetLightmapIndex(m_LightmapIndex != -1 ? kLightmappedTreeIndex : -1);
            renderer->SetPropertyBlock(block);
            node.layer = view.layer;
        }
    }
}

// The steps build on each other: the distances drive the cull, the cull fills m_Cull, leaf meshes
// are updated before they are queued, and the billboard block is filled before a billboard is
// drawn with it.
void TreeRenderer::Render(const TreeFrameView& view, float billboardDistance, float treeDistance,
                          float crossFadeLength)
{
    if (IsInert() || !m_Root)
        return;
    m_Distances =
        ComputeTreeDistances(billboardDistance, treeDistance, crossFadeLength, view.imposterEnabled);
    CullTrees(*m_Root, MakeSet(), m_Database->GetInstances().data(), m_Distances, view.cull, m_PreviousLeaves,
              m_Cull);
    // Copied rather than moved, because visibleLeaves is still walked below; the next cull needs
    // this list to find the leaves it no longer draws.
    m_PreviousLeaves = m_Cull.visibleLeaves;
    UpdateLeafMeshes();
    m_BillboardBlock.Clear();
    if (view.imposterEnabled)
    {
        static const FastPropertyName right = InternPropertyName("_TreeBillboardCameraRight"),
                                      up = InternPropertyName("_TreeBillboardCameraUp"),
                                      front = InternPropertyName("_TreeBillboardCameraFront"),
                                      position = InternPropertyName("_TreeBillboardCameraPos"),
                                      distances = InternPropertyName("_TreeBillboardDistances");
        const Matrix4x4f& m = view.imposterCameraToWorld;
        // Right, up and front are the first three columns of the imposter camera's matrix, so they
        // match the direction the atlas was rendered from, while the position is the viewing
        // camera's. Spare fourth components carry w2 and w1.
        const float rightValues[4] = {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f};
        const float upValues[4] = {m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), view.w2};
        const float frontValues[4] = {m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f};
        const Vector3f& p = view.cull.position;
        const float positionValues[4] = {p.x, p.y, p.z, view.w1};
        const float distanceValues[4] = {m_Distances.sqrTreeDistance, 0.0f, 0.0f, 0.0f};
        m_BillboardBlock.AddVector(right, rightValues);
        m_BillboardBlock.AddVector(up, upValues);
        m_BillboardBlock.AddVector(front, frontValues);
        m_BillboardBlock.AddVector(position, positionValues);
        m_BillboardBlock.AddVector(distances, distanceValues);
    }
    if (view.camera != nullptr && m_BillboardMaterial != nullptr)
        for (TreeBinaryTree* leaf : m_Cull.visibleLeaves)
        {
            if (leaf->leafMesh != nullptr)
                DrawBillboardMesh(leaf->leafMesh, view);
            for (Mesh* mesh : leaf->moreLeafMeshes)
                DrawBillboardMesh(mesh, view);
        }
    BuildFrameBillboards(view);
    UpdateNearTrees(view);
}

// Publishes up to four directional lights as global shader properties. Slots past the count are
// cleared, so a light that has gone leaves nothing behind: with 2 lights, slots 2 and 3 are
// cleared.
void TreeRenderer::ApplyLights(int32_t layer)
{
    dynamic_array<Light*> lights(kMemTempAlloc);
    GetLightManager().GetLights(Light::kDirectional, layer, lights);
    const int32_t count = int32_t(std::min<size_t>(lights.size(), 4));
    const bool linear = IsLinearProject();
    for (int32_t i = 0; i < count; ++i)
    {
        const Transform* transform = lights[size_t(i)]->GetGameObject().GetTransform();
        const Vector3f forward =
            transform != nullptr ? RotateVectorByQuat(transform->GetRotation(), Vector3f(0.0f, 0.0f, 1.0f))
                                 : Vector3f(0.0f, 0.0f, 1.0f);
        SetTreeLightSlot(m_Lights, i, forward, lights[size_t(i)]->GetColor(),
                         lights[size_t(i)]->GetIntensity(), linear);
    }
    ClearTreeLightSlots(m_Lights, count);
    ShaderKit::PropertySheet* sheet = ShaderKit::GetGlobalPropertySheet();
    if (sheet == nullptr)
        return;
    static const FastPropertyName directions[4] = {InternPropertyName("_TerrainTreeLightDirections0"),
                                                   InternPropertyName("_TerrainTreeLightDirections1"),
                                                   InternPropertyName("_TerrainTreeLightDirections2"),
                                                   InternPropertyName("_TerrainTreeLightDirections3")};
    static const FastPropertyName colors[4] = {
        InternPropertyName("_TerrainTreeLightColors0"), InternPropertyName("_TerrainTreeLightColors1"),
        InternPropertyName("_TerrainTreeLightColors2"), InternPropertyName("_TerrainTreeLightColors3")};
    for (int32_t i = 0; i < 4; ++i)
    {
        sheet->SetVector(directions[i], m_Lights.directions[i]);
        const ColorRGBAf& c = m_Lights.colors[i];
        sheet->SetVector(colors[i], Vector4f(c.r, c.g, c.b, c.a));
    }
}

// Gathers the view from the camera and passes it to the other Render. The lights are set first, so
// an atlas render during this call finds the current ones.
void TreeRenderer::Render(Camera& camera, float billboardDistance, float treeDistance, float crossFadeLength,
                          int32_t layer)
{
    if (IsInert())
        return;
    ApplyLights(layer);
    // The imposter settles in its constructor whether it is enabled, so a change in render-texture
    // support means making it again and giving the material its texture, or none.
    if (RenderTexture::IsEnabled() != m_Imposter->IsEnabled())
    {
        m_Imposter = std::make_unique<TreeImposterTexture>(*m_Database);
        AssignImposterTexture();
    }
    TreeFrameView view;
    view.cull.position = camera.GetPosition();
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), view.cull.planes);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // A camera looks down its negative z axis, so forward is the third column negated.
    view.forward =
        NormalizeSafe(Vector3f(-cameraToWorld.Get(0, 2), -cameraToWorld.Get(1, 2), -cameraToWorld.Get(2, 2)));
    view.imposterEnabled = m_Imposter->IsEnabled();
    if (view.imposterEnabled)
    {
        // True means the old texture object is deleted, so the material has to take the new one
        // before billboards are queued.
        if (m_Imposter->UpdateImposters(camera))
            AssignImposterTexture();
        // Read after the update, since the factors come from the angles of the latest atlas
        // render.
        const BillboardParams params = m_Imposter->GetBillboardParams();
        view.w1 = params.w1;
        view.w2 = params.w2;
        view.imposterCameraToWorld = m_Imposter->GetCameraToWorld();
    }
    // An atlas render may have left the device's ambient to its own camera.
    if (const RenderSettings* settings = GetRenderSettings())
        settings->PushAmbientToDevice();
    if (GetManagerPtrFromContext(kTimeManagerIndex) != nullptr)
        view.time = float(GetTimeManager().GetTimeSinceLevelLoad());
    view.layer = layer;
    view.camera = &camera;
    Render(view, billboardDistance, treeDistance, crossFadeLength);
}

// Appends the nodes and bounds of the near trees left by the last Render, in pairs and without
// clearing the caller's lists. An entry with first 10 and count 2 adds nodes 10 and 11.
void TreeRenderer::CollectTreeRenderers(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds) const
{
    for (const int32_t i : m_Cull.nearTrees)
    {
        const TreeEntry& entry = m_Entries[size_t(i)];
        for (int32_t k = 0; k < entry.count && entry.first >= 0; ++k)
        {
            nodes.push_back(m_RenderNodes[size_t(entry.first + k)]);
            bounds.push_back(m_RenderNodeBounds[size_t(entry.first + k)]);
        }
    }
}
