#pragma once

// Draws one terrain's trees for one camera: near trees as their prefab meshes through
// persistent renderers that take per-frame properties (tint, cut-off, scale, bend, squash),
// far trees as camera-facing quads (one cached mesh per leaf of the spatial tree lying past
// the cross-fade band, the rest as this frame's billboard meshes), nothing beyond the tree
// distance. Inert, drawing nothing, when no prototype has a material. Main thread, inside
// the camera's cull.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TreeBillboardMesh.h"
#include "Runtime/Terrain/TreeCulling.h"
#include "Runtime/Terrain/TreeShading.h"

class Camera;
class Material;
class Mesh;
class TreeDatabase;
class TreeImposterTexture;
class TreeRendererArena;

// A mesh renderer kept from frame to frame in the tree renderer's arena: its destruction
// hands no block back.
class TreeMeshIntermediateRenderer final : public MeshIntermediateRenderer
{
public:
    static void operator delete(void*) {}
};

// What one frame needs of the camera and the scene, so the renderer runs without a camera too.
struct TreeFrameView
{
    TreeCullView cull;
    Vector3f forward = Vector3f(0.0f, 0.0f, 1.0f);
    float time = 0.0f;
    bool imposterEnabled = true;
    // The billboard factors of the imposter (w2 1 without one) and the axes of the view the
    // atlas was rendered with.
    float w1 = 0.0f, w2 = 1.0f;
    Matrix4x4f imposterCameraToWorld = Matrix4x4f::identity;
    int32_t layer = 0;
    // Queue for this camera only; null queues nothing (tests and benchmarks).
    Camera* camera = nullptr;
};

class TreeRenderer
{
public:
    TreeRenderer(TreeDatabase& database, const Vector3f& terrainPosition, int32_t lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    bool IsInert() const { return m_Database == nullptr; }
    void Render(const TreeFrameView& view, float billboardDistance, float treeDistance,
                float crossFadeLength);
    void Render(Camera& camera, float billboardDistance, float treeDistance, float crossFadeLength,
                int32_t layer);
    void ReloadAll();
    // Adds the database's last instance.
    void InjectTree();
    // Appends the near trees' render nodes and their world boxes.
    void CollectTreeRenderers(std::vector<SceneNode>& nodes, std::vector<AABB>& bounds) const;

    void SetLightmapIndex(int32_t index) { m_LightmapIndex = index; }
    const TreeDistances& GetDistances() const { return m_Distances; }
    const TreeBinaryTree* GetRoot() const { return m_Root.get(); }
    const std::vector<int32_t>& GetNearTrees() const { return m_Cull.nearTrees; }
    const std::vector<int32_t>& GetBillboards() const { return m_Cull.billboards; }
    const std::vector<TreeBinaryTree*>& GetVisibleLeaves() const { return m_Cull.visibleLeaves; }
    // The k-th renderer of a tree; null when it has none.
    TreeMeshIntermediateRenderer* GetTreeRenderer(int32_t instance, int32_t k) const;
    const std::vector<Mesh*>& GetBillboardMeshes() const { return m_BillboardMeshes; }
    Material* GetBillboardMaterial() const { return m_BillboardMaterial; }
    // Null while inert.
    TreeImposterTexture* GetImposter() const { return m_Imposter.get(); }
    // Leaf index rewrites and leaf meshes made since construction.
    int32_t GetLeafRewriteCount() const { return m_LeafRewrites; }
    int32_t GetLeafMeshesMade() const { return m_LeafMeshesMade; }

private:
    struct TreeEntry
    {
        int32_t first = -1;
        int32_t count = 0;
    };

    TreeSet MakeSet();
    // The first four directional lights of the layer as the global tree light vectors.
    void ApplyLights(int32_t layer);
    void CreateRenderers(int32_t instance);
    void DestroyRenderers();
    void UpdateLeafMeshes();
    void BuildFrameBillboards(const TreeFrameView& view);
    void UpdateNearTrees(const TreeFrameView& view);
    TreeBillboardSource MakeBillboardSource(const TreeSet& set) const;
    // The billboard material's _MainTex becomes the imposter's atlas.
    void AssignImposterTexture();
    // Queues a billboard mesh with the frame's billboard properties.
    void DrawBillboardMesh(Mesh* mesh, const TreeFrameView& view);

    TreeDatabase* m_Database = nullptr;
    Material* m_BillboardMaterial = nullptr;
    Vector3f m_TerrainSize = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TerrainPosition = Vector3f(0.0f, 0.0f, 0.0f);
    std::unique_ptr<TreeBinaryTree> m_Root;
    std::unique_ptr<TreeImposterTexture> m_Imposter;
    MaterialPropertyBlock m_BillboardBlock;
    TreeDistances m_Distances;
    int32_t m_LightmapIndex = -1;
    TreeCullResult m_Cull;
    std::vector<TreeBinaryTree*> m_PreviousLeaves;
    // The frame's billboard meshes, one per chunk of kMaxBillboardsPerMesh, kept and refilled.
    std::vector<Mesh*> m_BillboardMeshes;
    std::unique_ptr<TreeRendererArena> m_Arena;
    std::vector<TreeMeshIntermediateRenderer*> m_Renderers;
    std::vector<SceneNode> m_RenderNodes;
    std::vector<AABB> m_RenderNodeBounds;
    std::vector<TreeEntry> m_Entries;
    // Per prototype, for the quads.
    std::vector<AABB> m_PrototypeBounds;
    std::vector<float> m_TreeHeight, m_TreeWidth, m_TreeVisibleHeight;
    std::vector<Vector4f> m_Areas;
    TreeLightVectors m_Lights;
    int32_t m_LeafRewrites = 0;
    int32_t m_LeafMeshesMade = 0;
};
