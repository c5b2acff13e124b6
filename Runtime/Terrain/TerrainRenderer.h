#pragma once

// One terrain's patch quadtree as one camera sees it: the level-of-detail selection, the rule
// that keeps edge-adjacent selected patches at most one level apart (across joined terrains
// too, through the neighbour links), each selected patch's stitching mask, and the frame's
// drawing: patch buffers kept while a patch stays drawn and pooled when it stops, rebuilt
// only when newly drawn, re-masked or edited, and one QuadTreeNodeRenderer queued per drawn
// patch and material pass. A terrain without neighbours whose selection repeats the last one
// (a steady camera) repeats the last level rule's splits and keeps its masks instead of
// working them out again. Level l holds the (2^(L - l))^2 patches of 16 << l heightmap
// cells; the root (level L) is the last node. The node array is sized once, so nodes are
// referred to by address. Main thread, inside the camera's cull.

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;
class IntermediateRenderers;
class Material;
class QuadTreeNodeRenderer;
class SplatMaterials;
class TerrainData;
class VBO;

enum QuadTreeNodeState : int32_t
{
    kNodeCovered = 0,  // a coarser selected patch draws this area
    kNodeSplit = 1,    // the children decide
    kNodeSelected = 2, // drawn
};

struct QuadTreeNode
{
    VBO* vbo = nullptr;
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t topology = 1;
    int32_t firstVertex = 0;
    int32_t vertexCount = 289;
    AABB localBounds;
    int32_t edgeMask = 0;
    // +infinity marks heights edited with a delayed update.
    float error = 0.0f;
    int32_t state = kNodeCovered;
    // What the selection chose, before the level rule split it further.
    int32_t chosenState = kNodeCovered;
    int32_t previousState = kNodeCovered;
    int32_t x = 0, y = 0, level = 0;
    AABB worldBounds;
    bool near = false;
    bool verticesDirty = false;
    bool indicesDirty = false;
};

// One patch queued for drawing this frame with one material (a pass or the base map).
struct TerrainPatchDraw
{
    QuadTreeNode* node = nullptr;
    Material* material = nullptr;
};

// What the selection reads of a camera: separated so that it can be driven without one.
struct TerrainLODView
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    float fieldOfView = 60.0f;   // degrees, used as is also for orthographic cameras
    float viewportHeight = 0.0f; // pixels
    float nearClip = 0.3f;
};

TerrainLODView MakeTerrainLODView(const Camera& camera);

class TerrainRenderer
{
public:
    // Without a heightmap (the data is gone or empty) there are no nodes and nothing is drawn.
    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int32_t lightmapIndex);
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                      TerrainRenderer* bottom);
    void SelectLOD(const Camera& camera, int32_t maximumLOD, float pixelError, float basemapDistance);
    void SelectLOD(const TerrainLODView& view, int32_t maximumLOD, float pixelError, float basemapDistance);
    // States are the selection's (SelectLOD) when it runs: the steady-camera repeat trusts them.
    void EnforceLevelDifference();

    // Node (x, y, level), following the neighbour links off the edges; owner receives the
    // renderer holding it. Null for a negative level, a level above the holder's, or no node.
    // Inline: the level rule and the edge masks ask it eight times per drawn patch, and most
    // lookups stay inside this terrain.
    QuadTreeNode* FindNode(int32_t x, int32_t y, int32_t level, TerrainRenderer** owner = nullptr)
    {
        if (level >= 0 && level <= m_Levels)
        {
            const int32_t shift = m_Levels - level;
            if (uint32_t(x) < uint32_t(1 << shift) && uint32_t(y) < uint32_t(1 << shift))
            {
                if (owner != nullptr)
                    *owner = this;
                return &m_Nodes[size_t(x + (y << shift) + m_LevelOffsets[size_t(level)])];
            }
        }
        return FindNodeBeyond(x, y, level, owner);
    }
    // The stitching bits of a selected node from its same-level neighbours' states.
    int32_t GetEdgeMask(const QuadTreeNode& node);

    // The frame's drawing: the pass and base-map materials, UpdatePatches, then one
    // QuadTreeNodeRenderer per queued draw in the camera's list (the frame's without a camera).
    void Render(Camera* camera, int32_t layer, bool castShadows, Material* templateMaterial);
    // The same into a given list.
    void Render(IntermediateRenderers& list, int32_t layer, bool castShadows, Material* templateMaterial);
    // Walks the selection against the previous frame's: buffers of patches no longer drawn go
    // back to the pool, newly drawn ones get fresh bounds and both dirty bits, a changed mask
    // dirties the indices, an error of +infinity the vertices; then queues each drawn patch.
    void UpdatePatches();
    // What the draw of a queued patch does before the device call: a buffer from the pool, and
    // the vertices and indices rebuilt where dirty. False for a patch without a heightmap.
    bool PreparePatch(QuadTreeNode& node);
    const std::vector<TerrainPatchDraw>& GetQueuedDraws() const { return m_Draws; }
    // The patch renderers of this renderer still alive in a camera's list.
    const std::vector<QuadTreeNodeRenderer*>& GetQueuedRenderers() const { return m_QueuedRenderers; }
    // A patch renderer going first (its list cleared) unlists itself.
    void ForgetQueuedRenderer(QuadTreeNodeRenderer& renderer, int32_t slot);

    VBO* GetFreeVBO();
    void ReclaimNode(QuadTreeNode& node);
    // Device loss: every buffer deleted, every node to be rebuilt when next drawn.
    void UnloadVBOs();
    // Nothing to do: patches rebuild when next drawn.
    void ReloadVBOs() {}
    void ReloadAll();
    void ReloadPrecomputedError();
    void ReloadBounds();
    int32_t GetCreatedVBOCount() const { return m_CreatedVBOs; }
    size_t GetFreeVBOCount() const { return m_FreeVBOs.size(); }

    int32_t GetLevels() const { return m_Levels; }
    int32_t GetMaxLODLevel() const { return m_MaxLODLevel; }
    float GetDistanceScale() const { return m_DistanceScale; }
    int32_t GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int32_t index) { m_LightmapIndex = index; }
    const Vector3f& GetPosition() const { return m_Position; }
    std::vector<QuadTreeNode>& GetNodes() { return m_Nodes; }
    // The node's index in the array: x + (y << (L - level)) + the sizes of the finer levels.
    int32_t GetNodeIndex(int32_t x, int32_t y, int32_t level) const;
    QuadTreeNode* GetNode(int32_t x, int32_t y, int32_t level);
    QuadTreeNode* GetRoot() { return m_Nodes.empty() ? nullptr : &m_Nodes.back(); }

private:
    TerrainData* ResolveData() const;
    QuadTreeNode* FindNodeBeyond(int32_t x, int32_t y, int32_t level, TerrainRenderer** owner);
    void BuildNodes();
    void Choose(QuadTreeNode& node, int32_t state);
    void Select(QuadTreeNode& node);
    void SplitIntoSelectedChildren(QuadTreeNode& parent);
    void SetSubtreeCovered(QuadTreeNode& node);
    void EnforceFrom(QuadTreeNode& node);
    void ForceSplit(QuadTreeNode& node);
    bool IsNear(const QuadTreeNode& node) const;
    float SqrDistance(const AABB& bounds) const;
    void Update(QuadTreeNode& node);
    void Release(QuadTreeNode& node);
    void Submit(QuadTreeNode& node);
    void DeleteFreeVBOs();
    template <class F> void ForEachChild(const QuadTreeNode& node, F&& f);

    TerrainRenderer* m_TopNeighbor = nullptr;
    TerrainRenderer* m_RightNeighbor = nullptr;
    TerrainRenderer* m_BottomNeighbor = nullptr;
    TerrainRenderer* m_LeftNeighbor = nullptr;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    std::vector<QuadTreeNode> m_Nodes;
    std::vector<int32_t> m_LevelOffsets;
    int32_t m_Levels = -1;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
    Vector3f m_Position;
    Vector3f m_CameraPosition = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_MaxLODLevel = 0;
    float m_DistanceScale = 0.0f;
    float m_SqrBasemapDistance = 0.0f;
    PPtr<TerrainData> m_TerrainData;
    int32_t m_LightmapIndex = -1;
    bool m_CastShadows = false;
    int32_t m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BasemapMaterial = nullptr;
    int32_t m_SplatPassCount = 0;
    Material* const* m_SplatPasses = nullptr;
    std::vector<VBO*> m_FreeVBOs;
    std::vector<TerrainPatchDraw> m_Draws;
    std::vector<QuadTreeNodeRenderer*> m_QueuedRenderers;
    int32_t m_CreatedVBOs = 0;
    // The level rule's splits, in order, replayed while the selection and the neighbourhood
    // stay as they were (a steady camera).
    std::vector<QuadTreeNode*> m_ForcedSplits;
    bool m_LevelRuleValid = false;
    bool m_LevelRuleReused = false;
    bool m_MasksUnchanged = false;
    bool m_SelectedSinceLevelRule = false;
    bool m_SelectionChanged = true;
    // Lookups of other terrains' level rules and masks into this one.
    uint32_t m_NeighbourReads = 0;
    uint32_t m_ReadsAtSelection = 0;
    uint32_t m_ReadsAtLastRuleSelection = 0;
};
