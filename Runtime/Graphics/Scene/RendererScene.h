#pragma once

// The one registry of everything a camera may cull and draw. Each registered renderer owns
// one node, found by its SceneHandle (the node's index); the world boxes and a byte of
// visibility history per node sit in arrays parallel to the nodes, so that culling walks
// them linearly. With occlusion data bound, the first nodes form the static range (node k
// is the occlusion kit's object k, and never moves while the data stays bound); the dynamic
// range follows. While the scene is locked (a walk over the nodes that runs script
// callbacks) insertions are refused and removals are queued; a queued node stays in place,
// marked, and is skipped until the queue is flushed. It exists from the scene settings
// class's init callback to its cleanup. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Memory/dynamic_array.h"

class BaseRenderer;
class IntermediateRenderers;
class Object;
struct OcclusionData;
struct OcclusionQuery;

struct SceneNode
{
    // Null only in an emptied static slot.
    BaseRenderer* renderer = nullptr;
    // 0..31; 32 or more never passes a camera's layer test.
    int32_t layer = 0;
    // The kit object this node stands for; -1 for a dynamic node.
    int32_t occlusionIndex = -1;
    // The renderer's entry in the LOD group manager; 0 when none.
    int32_t lodGroupIndex = 0;
    // Bit i: listed in LOD level i of its group; 0 in no group.
    int32_t lodMask = 0;
    // Some component of the renderer's game object wants "OnWillRenderObject".
    uint8_t wantsWillRender = 0;
    // The box is stale and the index is on the dirty list.
    uint8_t boundsDirty = 0;
    // Removal was requested while removals were being queued; culling skips the node.
    uint8_t pendingRemoval = 0;
};

// Bits of a node's visibility byte.
enum SceneVisibilityBits : uint8_t
{
    kVisibleThisFrame = 1,
    kVisiblePreviousFrame = 2,
    kBecameVisibleSent = 4,
};

class RendererScene
{
public:
    RendererScene();
    ~RendererScene();
    RendererScene(const RendererScene&) = delete;
    RendererScene& operator=(const RendererScene&) = delete;

    // The handle of a new node for the renderer, or -1 while the scene is locked (the
    // renderer stays unregistered until its next membership update). The caller stores the
    // handle and then writes the node's fields.
    int32_t InsertRenderer(BaseRenderer& renderer);
    // The renderer the node held, or null with an error for an invalid handle. While
    // locked, or while earlier removals are still queued, the removal is queued instead.
    BaseRenderer* RemoveNode(int32_t handle);
    SceneNode& GetNode(int32_t handle) { return m_Nodes[handle]; }
    const SceneNode& GetNode(int32_t handle) const { return m_Nodes[handle]; }
    const AABB& GetWorldBounds(int32_t handle) const { return m_WorldBounds[handle]; }
    uint8_t GetVisibilityFlags(int32_t handle) const { return m_VisibilityFlags[handle]; }
    int32_t GetNodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
    // Marks the node's box stale (once) for the next RefreshDirtyBounds. Inline: every move
    // of a renderer in the scene lands here.
    void SetBoundsDirty(int32_t handle)
    {
        SceneNode& node = m_Nodes[handle];
        if (node.boundsDirty != 0)
            return;
        node.boundsDirty = 1;
        m_DirtyList.push_back(handle);
    }
    // Stores the current world box of every stale node.
    void RefreshDirtyBounds();
    // Stores the node's current world box and clears its stale mark (it may stay listed).
    void RefreshNodeBounds(int32_t handle);
    // The stale nodes' handles, each listed once until RefreshDirtyBounds.
    std::span<const int32_t> GetDirtyNodes() const { return {m_DirtyList.data(), m_DirtyList.size()}; }

    // The two culling ranges; the dynamic range starts at StaticNodeCount.
    int32_t StaticNodeCount() const { return m_StaticNodeCount; }
    int32_t DynamicNodeCount() const { return GetNodeCount() - m_StaticNodeCount; }
    const SceneNode* StaticNodes() const { return m_Nodes.data(); }
    const AABB* StaticBounds() const { return m_WorldBounds.data(); }
    const SceneNode* DynamicNodes() const { return m_Nodes.data() + m_StaticNodeCount; }
    const AABB* DynamicBounds() const { return m_WorldBounds.data() + m_StaticNodeCount; }

    // Nests; true locks, false unlocks.
    void LockNodes(bool lock);
    bool IsLocked() const { return m_LockCount != 0; }

    // After a cull: marks the visible nodes (static indices absolute, dynamic ones relative
    // to the first dynamic node) and, locked, tells each renderer first seen this frame.
    void MarkVisibleAndNotify(std::span<const int32_t> visibleStatic,
                              std::span<const int32_t> visibleDynamic);
    // Once a frame, before input: applies queued removals, tells the renderers seen in the
    // previous frame and not in this one, and moves this frame's history into the previous.
    void EndFrameVisibility();
    // Applies the queued removals, highest handle first.
    void FlushDeferredRemovals();

    // Drops the occlusion binding now and binds the scene settings' data before the next
    // camera.
    void RequestOcclusionRebuild();
    void RebuildOcclusionIfRequested();
    // Nothing without a query; an error for a gate index out of range.
    void SetGateOpen(int32_t gate, bool open);
    const OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    OcclusionQuery* GetOcclusionQuery() const { return m_OcclusionQuery; }
    bool IsGateOpen(int32_t gate) const;

    // The renderers queued for every camera of this frame.
    IntermediateRenderers& GetFrameIntermediates() { return *m_FrameIntermediates; }
    const IntermediateRenderers& GetFrameIntermediates() const { return *m_FrameIntermediates; }
    // Destroys them; once a frame, and with nothing queued it allocates nothing.
    void ClearFrameIntermediates();

private:
    int32_t AppendNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds);
    void RemoveNodeNow(int32_t handle);
    void SwapNodes(int32_t a, int32_t b);
    void BuildOcclusionState();
    void ReleaseOcclusionState();
    void BindGates(const dynamic_array<int32_t>& portals, int32_t objectTableLength);

    IntermediateRenderers* m_FrameIntermediates;
    dynamic_array<int32_t> m_RemovalQueue{kMemRenderer};
    dynamic_array<SceneNode> m_Nodes{kMemRenderer};
    dynamic_array<AABB> m_WorldBounds{kMemRenderer};
    dynamic_array<uint8_t> m_VisibilityFlags{kMemRenderer};
    dynamic_array<int32_t> m_DirtyList{kMemRenderer};
    OcclusionQuery* m_OcclusionQuery = nullptr;
    // Holds the query object.
    void* m_OcclusionQueryBlock = nullptr;
    // One open bit per gate, in whole words; empty without gates.
    dynamic_array<uint32_t> m_GateStates{kMemRenderer};
    // Owned by the scene settings.
    const OcclusionData* m_OcclusionData = nullptr;
    int32_t m_StaticNodeCount = 0;
    int32_t m_LockCount = 0;
    bool m_RebuildRequested = false;
};

// How the scene reaches the objects its occlusion tables name, which are built above it. A
// hook table (Runtime/Core/Interfaces/HookSlot.h) whose owner is the occlusion classes'
// installer (InstallOcclusionClasses, Runtime/Graphics/Camera/). An empty entry answers that the object is no
// renderer with a node (its static slot stays empty) or no portal (its gate stays closed).
struct OcclusionBindingHooks
{
    // The SceneHandle of the object when it is a renderer (class 25 or derived), else -1.
    int32_t (*rendererSceneHandle)(Object& object) = nullptr;
    // When the object is an occlusion portal: stores the gate as its gate index, gives its
    // open state and answers true.
    bool (*bindPortalGate)(Object& object, int32_t gate, bool& open) = nullptr;
};

void CreateRendererScene();
void DestroyRendererScene();
// Main thread; written by CreateRendererScene and DestroyRendererScene only.
extern RendererScene* g_RendererScene;
// Null outside the scene settings class's lifetime. Inline: every move of a renderer in the
// scene asks.
inline RendererScene* GetRendererScene()
{
    return g_RendererScene;
}

// The frame's calls (the player loop's slots).
// RendererScene::EndFrameVisibility.
void RendererSceneNotifyInvisible();
// RendererScene::ClearFrameIntermediates.
void RendererSceneRemoveIntermediateRenderers();
