// The patch quadtree of one terrain for one camera: selection, the level rule, the patch
// states with their pooled buffers, and the queueing of the patch renderers.

#include "Runtime/Terrain/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchIndices.h"

namespace
{
// A neighbour chain longer than the four directions of one step is a cycle of mismatched
// level counts; the search gives up rather than walk it for ever.
constexpr int32_t kMaxNeighbourHops = 8;
} // namespace

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position,
                                 int32_t lightmapIndex)
    : m_SplatMaterials(new SplatMaterials(terrainData)), m_Position(position), m_TerrainData(terrainData),
      m_LightmapIndex(lightmapIndex)
{
    BuildNodes();
}

// Queued renderers are linked to this object and its nodes, so they are cut loose before anything
// is torn down. Node buffers then go back to the pool, which is what DeleteFreeVBOs empties.
TerrainRenderer::~TerrainRenderer()
{
    for (QuadTreeNodeRenderer* renderer : m_QueuedRenderers)
        renderer->Unlink();
    m_QueuedRenderers.clear();
    m_SplatMaterials.reset();
    for (QuadTreeNode& node : m_Nodes)
        ReclaimNode(node);
    DeleteFreeVBOs();
}

// The data is looked up by instance ID at each use instead of being held by pointer, so callers
// must handle null, which also results when the object is of another type.
TerrainData* TerrainRenderer::ResolveData() const
{
    return dynamic_cast<TerrainData*>(InstanceIDToObject(m_TerrainData.GetInstanceID()));
}

// Lays out all levels in one array, finest first and the root last, which is why walks start at
// m_Nodes.back(). Without usable data m_Levels stays -1, the mark the other methods test before
// touching the nodes. The forced splits point into the array, so they are dropped before it is
// rebuilt.
void TerrainRenderer::BuildNodes()
{
    m_ForcedSplits.clear();
    m_LevelRuleValid = false;
    m_SelectionChanged = true;
    m_Nodes.clear();
    m_LevelOffsets.clear();
    m_Levels = -1;
    TerrainData* data = ResolveData();
    if (data == nullptr || data->GetHeightmap().IsEmpty())
        return;
    const Heightmap& heightmap = data->GetHeightmap();
    m_Scale = heightmap.GetScale();
    m_Levels = heightmap.GetLevels();
    int32_t offset = 0;
    for (int32_t l = 0; l <= m_Levels; ++l)
    {
        m_LevelOffsets.push_back(offset);
        // Level l holds 4^(m_Levels - l) nodes. With m_Levels = 2 the offsets are 0, 16 and 20,
        // and the array has 21 nodes.
        offset += 1 << (2 * (m_Levels - l));
    }
    m_Nodes.resize(size_t(offset));
    for (int32_t l = 0; l <= m_Levels; ++l)
    {
        const int32_t n = 1 << (m_Levels - l);
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
            {
                QuadTreeNode& node = m_Nodes[size_t(GetNodeIndex(x, y, l))];
                node.x = x, node.y = y, node.level = l;
                node.error = heightmap.GetPatchError(x, y, l);
                AABB bounds = heightmap.GetPatchBounds(x, y, l);
                bounds.m_Center += m_Position;
                node.worldBounds = bounds;
            }
    }
}

// Does no range check. With m_Levels = 2, node (1, 1) of level 1 is 1 + (1 << 1) + 16 = 19.
int32_t TerrainRenderer::GetNodeIndex(int32_t x, int32_t y, int32_t level) const
{
    return x + (y << (m_Levels - level)) + m_LevelOffsets[size_t(level)];
}

QuadTreeNode* TerrainRenderer::GetNode(int32_t x, int32_t y, int32_t level)
{
    if (level < 0 || level > m_Levels)
        return nullptr;
    const int32_t n = 1 << (m_Levels - level);
    if (x < 0 || y < 0 || x >= n || y >= n)
        return nullptr;
    return &m_Nodes[size_t(GetNodeIndex(x, y, level))];
}

// Links are one-way and not owned: a neighbour needs its own call to look back into this terrain,
// and a link must be replaced before the renderer it points to is destroyed.
void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom)
{
    m_LeftNeighbor = left;
    m_TopNeighbor = top;
    m_RightNeighbor = right;
    m_BottomNeighbor = bottom;
}

// Changes the errors in place, keeping node states and buffers, so the new values take effect at
// the next selection. The heightmap must still have the level count the nodes were built with.
void TerrainRenderer::ReloadPrecomputedError()
{
    TerrainData* data = ResolveData();
    if (data == nullptr || m_Levels < 0)
        return;
    for (QuadTreeNode& node : m_Nodes)
        node.error = data->GetHeightmap().GetPatchError(node.x, node.y, node.level);
}

// Refreshes the world boxes used for distances. The local boxes used for drawing are renewed
// elsewhere, when a node becomes selected or its mesh is rebuilt.
void TerrainRenderer::ReloadBounds()
{
    TerrainData* data = ResolveData();
    if (data == nullptr || m_Levels < 0)
        return;
    for (QuadTreeNode& node : m_Nodes)
    {
        AABB bounds = data->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
        bounds.m_Center += m_Position;
        node.worldBounds = bounds;
    }
}

TerrainLODView MakeTerrainLODView(const Camera& camera)
{
    TerrainLODView view;
    view.position = camera.GetPosition();
    view.fieldOfView = camera.GetFieldOfView();
    view.viewportHeight = camera.GetScreenViewportRect().height;
    view.nearClip = camera.GetNear();
    return view;
}

void TerrainRenderer::SelectLOD(const Camera& camera, int32_t maximumLOD, float pixelError,
                                float basemapDistance)
{
    SelectLOD(MakeTerrainLODView(camera), maximumLOD, pixelError, basemapDistance);
}

// Chooses the patches for one view; EnforceLevelDifference and Render build on the result, in that
// order.
void TerrainRenderer::SelectLOD(const TerrainLODView& view, int32_t maximumLOD, float pixelError,
                                float basemapDistance)
{
    if (m_Levels < 0)
        return;
    m_MaxLODLevel = maximumLOD >= 0 ? std::min(m_Levels, maximumLOD) : 0;
    const float t = std::tan(view.fieldOfView * 0.5f / 360.0f * 2.0f * 3.1415927f);
    m_CameraPosition = view.position;
    // Turns a height error into the distance at which it covers pixelError pixels; the near clip
    // cancels out. With a 90 degree field of view, a viewport 1000 high and pixelError 5, the
    // scale is 1 / (10 / 1000) = 100, so a patch with error 2 splits when nearer than 200.
    m_DistanceScale =
        view.nearClip / std::fabs(view.nearClip * t) / (2.0f * pixelError / view.viewportHeight);
    m_SqrBasemapDistance = basemapDistance * basemapDistance;
    Select(m_Nodes.back());
    m_SelectedSinceLevelRule = true;
    // Remembers how often other terrains had looked into this one at selection time. A later look
    // may have forced splits here, which makes replaying the old splits invalid.
    m_ReadsAtSelection = m_NeighbourReads;
}

// Sums the squared overshoot beyond the box per axis, so a camera inside gets 0. With centre 10,
// extent 4 and camera at 17, the axis adds 3 * 3 = 9.
float TerrainRenderer::SqrDistance(const AABB& bounds) const
{
    float d2 = 0.0f;
    for (int32_t axis = 0; axis < 3; ++axis)
    {
        const float excess =
            std::fabs(m_CameraPosition[axis] - bounds.m_Center[axis]) - bounds.m_Extent[axis];
        if (excess > 0.0f)
            d2 += excess * excess;
    }
    return d2;
}

bool TerrainRenderer::IsNear(const QuadTreeNode& node) const
{
    return SqrDistance(node.worldBounds) < m_SqrBasemapDistance;
}

// Visits the four nodes one level finer that cover the same square: node (3, 1) of level 2 has
// children (6, 2), (7, 2), (6, 3) and (7, 3) on level 1. Level 0 has none, which ends the
// recursions built on this.
template <class F> void TerrainRenderer::ForEachChild(const QuadTreeNode& node, F&& f)
{
    if (node.level <= 0)
        return;
    const int32_t l = node.level - 1, x = node.x * 2, y = node.y * 2;
    f(m_Nodes[size_t(GetNodeIndex(x, y, l))]);
    f(m_Nodes[size_t(GetNodeIndex(x + 1, y, l))]);
    f(m_Nodes[size_t(GetNodeIndex(x, y + 1, l))]);
    f(m_Nodes[size_t(GetNodeIndex(x + 1, y + 1, l))]);
}

// chosenState holds the selection's own pick, while state may be altered later by the level rule.
// Comparing with chosenState keeps a forced split from last frame from counting as a change of
// selection.
void TerrainRenderer::Choose(QuadTreeNode& node, int32_t state)
{
    if (node.chosenState != state)
        m_SelectionChanged = true;
    node.chosenState = node.state = state;
}

// Below a covered node everything is covered already, so the walk stops there: a steady
// camera touches only the nodes whose state changes. Within the level rule it meets only
// covered children, so the selection's choices stay as they were.
void TerrainRenderer::SetSubtreeCovered(QuadTreeNode& node)
{
    ForEachChild(node,
                 [this](QuadTreeNode& child)
                 {
                     if (child.state == kNodeCovered)
                         return;
                     Choose(child, kNodeCovered);
                     SetSubtreeCovered(child);
                 });
}

// Draws the node when it is far enough for its error or at the finest allowed level, and otherwise
// descends. An infinite error is never outdistanced, so such a node splits down to m_MaxLODLevel.
void TerrainRenderer::Select(QuadTreeNode& node)
{
    const float d2 = SqrDistance(node.worldBounds);
    const float e = node.error * m_DistanceScale;
    if (d2 > e * e || node.level <= m_MaxLODLevel)
    {
        // Below a node drawn last frame everything is covered already.
        const bool wasSelected = node.state == kNodeSelected;
        Choose(node, kNodeSelected);
        node.near = d2 < m_SqrBasemapDistance;
        // A node that the level rule split last frame has state split here, so its children are
        // covered again even though its chosenState stays selected.
        if (!wasSelected)
            SetSubtreeCovered(node);
        return;
    }
    Choose(node, kNodeSplit);
    ForEachChild(node, [this](QuadTreeNode& child) { Select(child); });
}

// Finds a node by coordinates that may lie one step outside this terrain, following the links.
// With four nodes per side, x = -1 becomes x = 3 in a left neighbour of the same size. The result
// is null at an unlinked border or when the terrain reached has no such level; owner is set only
// on success.
QuadTreeNode* TerrainRenderer::FindNodeBeyond(int32_t x, int32_t y, int32_t level, TerrainRenderer** owner)
{
    if (owner != nullptr)
        *owner = nullptr;
    if (level < 0)
        return nullptr;
    TerrainRenderer* renderer = this;
    for (int32_t hop = 0; hop <= kMaxNeighbourHops && level <= renderer->m_Levels; ++hop)
    {
        const int32_t n = 1 << (renderer->m_Levels - level);
        if (x >= 0 && x < n && y >= 0 && y < n)
        {
            if (renderer != this)
                ++renderer->m_NeighbourReads;
            if (owner != nullptr)
                *owner = renderer;
            return &renderer->m_Nodes[size_t(renderer->GetNodeIndex(x, y, level))];
        }
        // The wrapped coordinate uses the n of the renderer being left.
        if (x == -1 && renderer->m_LeftNeighbor != nullptr)
            renderer = renderer->m_LeftNeighbor, x = n - 1;
        else if (x == n && renderer->m_RightNeighbor != nullptr)
            renderer = renderer->m_RightNeighbor, x = 0;
        else if (y == n && renderer->m_TopNeighbor != nullptr)
            renderer = renderer->m_TopNeighbor, y = 0;
        else if (y == -1 && renderer->m_BottomNeighbor != nullptr)
            renderer = renderer->m_BottomNeighbor, y = n - 1;
        else
            return nullptr;
    }
    return nullptr;
}

// Splits coarse patches until neighbouring drawn patches differ by at most one level, since edge
// stitching bridges just one. Run it after SelectLOD and before Render.
void TerrainRenderer::EnforceLevelDifference()
{
    if (m_Levels < 0)
        return;
    // A terrain on its own whose selection is the last one's gets the last splits again: the
    // rule reads nothing else. With a neighbour, or when another terrain has looked into this
    // one since the last rule's selection, the rule runs in full.
    const bool noLinks = m_LeftNeighbor == nullptr && m_RightNeighbor == nullptr &&
                         m_TopNeighbor == nullptr && m_BottomNeighbor == nullptr;
    m_LevelRuleReused = noLinks && m_LevelRuleValid && m_SelectedSinceLevelRule && !m_SelectionChanged &&
                        m_NeighbourReads == m_ReadsAtLastRuleSelection;
    // The log is replayed in its recorded order, because a later parent may exist as a selected
    // node only through an earlier split.
    if (m_LevelRuleReused)
        for (QuadTreeNode* parent : m_ForcedSplits)
            SplitIntoSelectedChildren(*parent);
    else
    {
        m_ForcedSplits.clear();
        EnforceFrom(m_Nodes.back());
    }
    // Splits made with neighbours may have been led there by them.
    m_LevelRuleValid = noLinks;
    m_SelectedSinceLevelRule = false;
    m_SelectionChanged = false;
    // Stores the count taken at selection, not the current one, so a look made between that
    // selection and this call still prevents reuse next time.
    m_ReadsAtLastRuleSelection = m_ReadsAtSelection;
}

void TerrainRenderer::SplitIntoSelectedChildren(QuadTreeNode& parent)
{
    ForEachChild(parent,
                 [this](QuadTreeNode& child)
                 {
                     // The state is written directly rather than through Choose, leaving
                     // chosenState as the selection set it.
                     child.state = kNodeSelected;
                     child.near = IsNear(child);
                     SetSubtreeCovered(child);
                 });
    parent.state = kNodeSplit;
}

// A covered neighbour of the same level is drawn by a coarser ancestor. If its parent is selected,
// the gap is one level and allowed; if the parent is covered too, the gap is larger and is closed.
// For a level 0 node beside a level 2 patch, the covered level 1 parent is passed to ForceSplit,
// which splits the level 2 patch.
void TerrainRenderer::EnforceFrom(QuadTreeNode& node)
{
    if (node.state == kNodeSplit)
    {
        ForEachChild(node, [this](QuadTreeNode& child) { EnforceFrom(child); });
        return;
    }
    if (node.state != kNodeSelected)
        return;
    const int32_t dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, 1, -1};
    for (int32_t i = 0; i < 4; ++i)
    {
        TerrainRenderer* owner = nullptr;
        QuadTreeNode* neighbour = FindNode(node.x + dx[i], node.y + dy[i], node.level, &owner);
        if (neighbour == nullptr || neighbour->state != kNodeCovered || neighbour->level >= owner->m_Levels)
            continue;
        QuadTreeNode* parent = owner->GetNode(neighbour->x / 2, neighbour->y / 2, neighbour->level + 1);
        if (parent != nullptr && parent->state == kNodeCovered)
            owner->ForceSplit(*parent);
    }
}

// Makes a covered node drawable by splitting its parent, first working upwards while the parent is
// covered itself. The new, finer children may break the rule against their own neighbours, so each
// is checked in turn and splits can spread, even into linked terrains.
void TerrainRenderer::ForceSplit(QuadTreeNode& node)
{
    QuadTreeNode* parent = GetNode(node.x / 2, node.y / 2, node.level + 1);
    if (parent == nullptr)
        return;
    if (parent->state == kNodeCovered)
        ForceSplit(*parent);
    // The upward step can set off further splits that reach this parent, so its state is tested
    // again.
    if (parent->state != kNodeSelected)
        return;
    // Logged before the splits it leads to, so that a replay meets each parent selected.
    m_ForcedSplits.push_back(parent);
    SplitIntoSelectedChildren(*parent);
    ForEachChild(*parent, [this](QuadTreeNode& child) { EnforceFrom(child); });
}

// The direction order left, right, top, bottom gives the pattern's bits 0 to 3. A covered
// neighbour means a coarser patch there and clears the bit; a missing one leaves it set. If just
// the left neighbour is coarser, the mask is 14.
int32_t TerrainRenderer::GetEdgeMask(const QuadTreeNode& node)
{
    const int32_t dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, 1, -1};
    int32_t mask = 0;
    for (int32_t i = 0; i < 4; ++i)
    {
        const QuadTreeNode* neighbour = FindNode(node.x + dx[i], node.y + dy[i], node.level);
        if (neighbour == nullptr || neighbour->state != kNodeCovered)
            mask |= 1 << i;
    }
    return mask;
}

void TerrainRenderer::Render(Camera* camera, int32_t layer, bool castShadows, Material* templateMaterial)
{
    m_Camera = camera;
    IntermediateRenderers* list =
        camera != nullptr ? &camera->GetIntermediateRenderers() : GetFrameIntermediateRenderers();
    if (list == nullptr)
    {
        ErrorString("A terrain was drawn without a renderer scene to queue its patches in");
        return;
    }
    Render(*list, layer, castShadows, templateMaterial);
}

void TerrainRenderer::Render(IntermediateRenderers& list, int32_t layer, bool castShadows,
                             Material* templateMaterial)
{
    m_Layer = layer;
    m_CastShadows = castShadows;
    // Materials are fetched before UpdatePatches because Submit copies their pointers into the
    // draw list.
    m_SplatPasses = m_SplatMaterials->GetMaterials(templateMaterial, m_SplatPassCount);
    m_BasemapMaterial = m_SplatMaterials->GetSplatBaseMaterial(templateMaterial);
    UpdatePatches();
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    // Layers outside 0 to 31 are drawn on layer 0.
    const int32_t drawLayer = m_Layer >= 32 || m_Layer < 0 ? 0 : m_Layer;
    for (const TerrainPatchDraw& draw : m_Draws)
    {
        QuadTreeNodeRenderer* renderer = QuadTreeNodeRenderer::Create(
            matrix, draw.node->localBounds, draw.material != nullptr ? draw.material->GetInstanceID() : 0,
            drawLayer, m_CastShadows, list);
        if (renderer == nullptr)
            continue;
        // The slot passed is the index the renderer takes in the following push_back;
        // ForgetQueuedRenderer relies on the two agreeing.
        renderer->Link(this, draw.node, int32_t(m_QueuedRenderers.size()));
        renderer->SetLightmapIndex(m_LightmapIndex);
        m_QueuedRenderers.push_back(renderer);
    }
}

// Removes in constant time by moving the last renderer into the gap: dropping slot 1 of four moves
// slot 3 there and tells it its new slot. A slot that no longer names this renderer is ignored.
void TerrainRenderer::ForgetQueuedRenderer(QuadTreeNodeRenderer& renderer, int32_t slot)
{
    if (slot < 0 || size_t(slot) >= m_QueuedRenderers.size() || m_QueuedRenderers[size_t(slot)] != &renderer)
        return;
    m_QueuedRenderers[size_t(slot)] = m_QueuedRenderers.back();
    m_QueuedRenderers[size_t(slot)]->SetSlot(slot);
    m_QueuedRenderers.pop_back();
}

void TerrainRenderer::UpdatePatches()
{
    m_Draws.clear();
    // The reuse flag is consumed here, so another update without a new level rule run computes the
    // masks afresh.
    m_MasksUnchanged = m_LevelRuleReused;
    m_LevelRuleReused = false;
    if (m_Levels >= 0)
        Update(m_Nodes.back());
}

// Compares each node's state with the one of the last update, so buffers move and uploads are
// flagged only where something changed. Uploads themselves wait for PreparePatch.
void TerrainRenderer::Update(QuadTreeNode& node)
{
    if (node.state == kNodeSelected)
    {
        // The same states as the last frame's give the same masks.
        const int32_t mask =
            m_MasksUnchanged && node.previousState == kNodeSelected ? node.edgeMask : GetEdgeMask(node);
        if (node.previousState != kNodeSelected)
        {
            // ReclaimNode clears the dirty flags, so it must come before they are set.
            ReclaimNode(node);
            if (TerrainData* data = ResolveData())
                node.localBounds = data->GetHeightmap().GetPatchBounds(node.x, node.y, node.level);
            node.verticesDirty = node.indicesDirty = true;
            node.edgeMask = mask;
        }
        else if (std::isinf(node.error))
        {
            node.verticesDirty = true;
            if (mask != node.edgeMask)
                node.indicesDirty = true, node.edgeMask = mask;
        }
        else if (mask != node.edgeMask)
            node.indicesDirty = true, node.edgeMask = mask;
        Submit(node);
        // Finer patches drawn last time are replaced by this one, so their buffers go back to the
        // pool.
        if (node.previousState == kNodeSplit)
            ForEachChild(node, [this](QuadTreeNode& child) { Release(child); });
    }
    else if (node.state == kNodeSplit)
    {
        if (node.previousState == kNodeSelected)
            ReclaimNode(node);
        ForEachChild(node, [this](QuadTreeNode& child) { Update(child); });
    }
    else
    {
        if (node.previousState == kNodeSelected)
            ReclaimNode(node);
        else if (node.previousState == kNodeSplit)
            ForEachChild(node, [this](QuadTreeNode& child) { Release(child); });
    }
    node.previousState = node.state;
}

// Follows previousState rather than state, since that records which nodes below were drawn and may
// still hold buffers.
void TerrainRenderer::Release(QuadTreeNode& node)
{
    if (node.previousState == kNodeSplit)
        ForEachChild(node, [this](QuadTreeNode& child) { Release(child); });
    else if (node.previousState == kNodeSelected)
        ReclaimNode(node);
    node.previousState = kNodeCovered;
}

// A near patch is drawn once per splat pass, a far one once with the base material. With no splat
// passes a near patch adds no draw.
void TerrainRenderer::Submit(QuadTreeNode& node)
{
    if (!node.near)
    {
        m_Draws.push_back({&node, m_BasemapMaterial});
        return;
    }
    for (int32_t i = 0; i < m_SplatPassCount && m_SplatPasses != nullptr; ++i)
        m_Draws.push_back({&node, m_SplatPasses[i]});
}

// The buffer keeps its old contents in the pool, so whoever takes it next must have both dirty
// flags set before drawing.
void TerrainRenderer::ReclaimNode(QuadTreeNode& node)
{
    if (node.vbo != nullptr)
        m_FreeVBOs.push_back(node.vbo);
    node.vbo = nullptr;
    node.verticesDirty = node.indicesDirty = false;
}

VBO* TerrainRenderer::GetFreeVBO()
{
    if (!m_FreeVBOs.empty())
    {
        VBO* vbo = m_FreeVBOs.back();
        m_FreeVBOs.pop_back();
        return vbo;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return nullptr;
    ++m_CreatedVBOs;
    return device->CreateVBO();
}

void TerrainRenderer::DeleteFreeVBOs()
{
    GfxDevice* device = GetGfxDevice();
    for (VBO* vbo : m_FreeVBOs)
        if (device != nullptr)
            device->DeleteVBO(vbo);
    m_FreeVBOs.clear();
}

// Frees device memory but keeps the selection: the flags make PreparePatch refill a new buffer
// with the mask the node already has.
void TerrainRenderer::UnloadVBOs()
{
    for (QuadTreeNode& node : m_Nodes)
    {
        ReclaimNode(node);
        node.verticesDirty = node.indicesDirty = true;
    }
    DeleteFreeVBOs();
}

// Nodes hold the pointers to their buffers, so these go to the pool before BuildNodes discards the
// array. The draw list points at nodes and is emptied first for the same reason.
void TerrainRenderer::ReloadAll()
{
    for (QuadTreeNode& node : m_Nodes)
    {
        if (node.state == kNodeSelected)
            ReclaimNode(node);
        node.state = node.previousState = kNodeCovered;
    }
    // Buffers of nodes that were not drawn are in the pool already; the rebuilt array holds none.
    for (QuadTreeNode& node : m_Nodes)
        ReclaimNode(node);
    m_SplatMaterials.reset(new SplatMaterials(m_TerrainData));
    m_Draws.clear();
    BuildNodes();
}

// Gives the node a buffer and uploads just what is flagged. A node drawn in several passes pays
// once, as later calls find the flags clear. False means there is no heightmap or no buffer to
// draw from.
bool TerrainRenderer::PreparePatch(QuadTreeNode& node)
{
    TerrainData* data = ResolveData();
    if (data == nullptr || data->GetHeightmap().IsEmpty())
        return false;
    if (node.vbo == nullptr)
    {
        node.vbo = GetFreeVBO();
        if (node.vbo == nullptr)
            return false;
    }
    if (node.verticesDirty)
    {
        data->GetHeightmap().UpdatePatchMesh(*node.vbo, node.x, node.y, node.level, node.localBounds,
                                             node.vertexCount);
        node.verticesDirty = false;
    }
    if (node.indicesDirty)
    {
        Heightmap::UpdatePatchIndices(*node.vbo, node.edgeMask, node.indexCount);
        node.indicesDirty = false;
    }
    return true;
}
