/*
 * Keeps the scene's renderers in parallel arrays of nodes, world boxes and visibility flags, where
 * a renderer's handle is its index. While occlusion state is built, the first m_StaticNodeCount
 * indices are reserved for baked objects: removal there empties the slot, while above them the
 * last node moves into the gap and its renderer is told the new handle. Under a lock, inserts are
 * refused and removals wait in a queue until a flush. In a frame, MarkVisibleAndNotify reports
 * renderers that came into view, and EndFrameVisibility reports those that left it and ages the
 * flags.
 */
#include "Runtime/Graphics/Scene/RendererScene.h"

#include <algorithm>
#include <utility>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"
#include "Runtime/Graphics/Scene/OcclusionKit.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"

RendererScene* g_RendererScene = nullptr;

namespace
{
void TellHandle(BaseRenderer* renderer, int32_t handle)
{
    if (renderer != nullptr)
        renderer->SetSceneHandle(handle);
}
} // namespace

RendererScene::RendererScene() : m_FrameIntermediates(VEXEL_NEW(IntermediateRenderers, kMemRenderer)) {}

RendererScene::~RendererScene()
{
    // Frame renderers still queued are destroyed along with their list.
    VEXEL_DELETE(m_FrameIntermediates, kMemRenderer);
    ReleaseOcclusionState();
}

void RendererScene::ClearFrameIntermediates()
{
    m_FrameIntermediates->Truncate(0);
}

int32_t RendererScene::InsertRenderer(BaseRenderer& renderer)
{
    // Growing the arrays could move them under a running walk, so the caller gets -1 and the
    // renderer is not added.
    if (IsLocked())
        return -1;
    return AppendNode(&renderer, renderer.GetLayer(), renderer.GetWorldAABB());
}

int32_t RendererScene::AppendNode(BaseRenderer* renderer, int32_t layer, const AABB& bounds)
{
    // The three arrays grow together, since one index has to address the same renderer in each.
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_WorldBounds.push_back(bounds);
    m_VisibilityFlags.push_back(0);
    return GetNodeCount() - 1;
}

BaseRenderer* RendererScene::RemoveNode(int32_t handle)
{
    if (handle < 0 || handle >= GetNodeCount())
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    SceneNode& node = m_Nodes[handle];
    BaseRenderer* renderer = node.renderer;
    // Once one removal waits, every later one waits too: applied alone, it could move the
    // last node onto a queued handle, and the queue would then name the wrong node.
    if (IsLocked() || !m_RemovalQueue.empty())
    {
        // The flag keeps a handle from being queued twice; a second removal at flush time would
        // hit whichever node had moved there.
        if (node.pendingRemoval == 0)
        {
            node.pendingRemoval = 1;
            m_RemovalQueue.push_back(handle);
        }
        return renderer;
    }
    RemoveNodeNow(handle);
    return renderer;
}

void RendererScene::RemoveNodeNow(int32_t handle)
{
    // Static slots keep their index because it is also the baked object's index; moving another
    // node in would tie it to the wrong object.
    if (handle < m_StaticNodeCount)
    {
        SceneNode& slot = m_Nodes[handle];
        slot.renderer = nullptr;
        slot.boundsDirty = 0;
        slot.pendingRemoval = 0;
        m_VisibilityFlags[handle] = 0;
        return;
    }
    const int32_t last = GetNodeCount() - 1;
    // An empty last node is dropped without being moved. ReleaseOcclusionState relies on this: it
    // looks at the same index again until that slot is gone or holds a renderer.
    if (handle != last && m_Nodes[last].renderer != nullptr)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_WorldBounds[handle] = m_WorldBounds[last];
        m_VisibilityFlags[handle] = m_VisibilityFlags[last];
        // The old index on the dirty list is past the end now and is skipped.
        if (m_Nodes[handle].boundsDirty != 0)
            m_DirtyList.push_back(handle);
        TellHandle(m_Nodes[handle].renderer, handle);
    }
    m_Nodes.pop_back();
    m_WorldBounds.pop_back();
    m_VisibilityFlags.pop_back();
}

void RendererScene::RefreshDirtyBounds()
{
    for (const int32_t index : m_DirtyList)
    {
        // Removals can leave an index past the end or listed twice; the first visit clears
        // boundsDirty, so the second is skipped.
        if (index >= GetNodeCount() || m_Nodes[index].boundsDirty == 0)
            continue;
        SceneNode& node = m_Nodes[index];
        if (node.renderer != nullptr)
            m_WorldBounds[index] = node.renderer->GetWorldAABB();
        node.boundsDirty = 0;
    }
    m_DirtyList.resize_uninitialized(0);
}

// The handle must be in range and its node must have a renderer. An entry left on m_DirtyList does
// no harm, as the cleared flag makes RefreshDirtyBounds pass over it.
void RendererScene::RefreshNodeBounds(int32_t handle)
{
    SceneNode& node = m_Nodes[handle];
    m_WorldBounds[handle] = node.renderer->GetWorldAABB();
    node.boundsDirty = 0;
}

void RendererScene::LockNodes(bool lock)
{
    // A count rather than a flag, so locks can nest. Unlocking does not apply the queued removals;
    // that takes a flush.
    m_LockCount += lock ? 1 : -1;
    VexelAssert(m_LockCount >= 0);
}

void RendererScene::MarkVisibleAndNotify(std::span<const int32_t> visibleStatic,
                                         std::span<const int32_t> visibleDynamic)
{
    for (const int32_t index : visibleStatic)
        m_VisibilityFlags[index] |= kVisibleThisFrame;
    // Dynamic indices count from the end of the static range: with 100 static nodes, dynamic index
    // 3 is node 103.
    for (const int32_t index : visibleDynamic)
        m_VisibilityFlags[m_StaticNodeCount + index] |= kVisibleThisFrame;
    LockNodes(true);
    // Locked, the arrays keep their length and order while renderers are told.
    for (int32_t index = 0; index < GetNodeCount(); ++index)
    {
        const SceneNode& node = m_Nodes[index];
        // An exact comparison, not a bit test: once kBecameVisibleSent is added, a second cull in
        // the same frame does not tell the renderer again.
        if (m_VisibilityFlags[index] != kVisibleThisFrame || node.renderer == nullptr ||
            node.pendingRemoval != 0)
            continue;
        m_VisibilityFlags[index] |= kBecameVisibleSent;
        node.renderer->RendererBecameVisible();
    }
    LockNodes(false);
}

void RendererScene::EndFrameVisibility()
{
    // Flushed before the lock is taken, so the walk starts without removals queued earlier; those
    // made by the callbacks wait for the next flush.
    FlushDeferredRemovals();
    LockNodes(true);
    for (int32_t index = 0; index < GetNodeCount(); ++index)
    {
        const SceneNode& node = m_Nodes[index];
        // Equal only if the previous-frame bit stands alone, that is, no cull marked the node this
        // frame.
        if (m_VisibilityFlags[index] == kVisiblePreviousFrame && node.renderer != nullptr &&
            node.pendingRemoval == 0)
            node.renderer->RendererBecameInvisible();
    }
    LockNodes(false);
    // Ages the flags only after the walk, which needs them unshifted. The mask leaves at most the
    // previous-frame bit, ready for the next frame.
    for (uint8_t& flags : m_VisibilityFlags)
        flags = static_cast<uint8_t>((flags << 1) & kVisiblePreviousFrame);
}

void RendererScene::FlushDeferredRemovals()
{
    if (m_RemovalQueue.empty())
        return;
    dynamic_array<int32_t> queue(kMemRenderer);
    // Swapping leaves the member queue empty, so removals made after this flush can be applied at
    // once again.
    queue.swap(m_RemovalQueue);
    std::sort(queue.begin(), queue.end());
    // Highest first, so that moving the last node never disturbs a handle still queued.
    for (size_t i = queue.size(); i-- > 0;)
    {
        m_Nodes[queue[i]].pendingRemoval = 0;
        RemoveNodeNow(queue[i]);
    }
}

void RendererScene::SwapNodes(int32_t a, int32_t b)
{
    // Swaps whole entries but leaves m_DirtyList alone, so the list has to be empty or its indices
    // may name the wrong node.
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_WorldBounds[a], m_WorldBounds[b]);
    std::swap(m_VisibilityFlags[a], m_VisibilityFlags[b]);
    TellHandle(m_Nodes[a].renderer, a);
    TellHandle(m_Nodes[b].renderer, b);
}

void RendererScene::RequestOcclusionRebuild()
{
    // The old state goes at once, while the build waits for RebuildOcclusionIfRequested; several
    // requests before that cause one build.
    ReleaseOcclusionState();
    m_RebuildRequested = true;
}

void RendererScene::RebuildOcclusionIfRequested()
{
    if (!m_RebuildRequested)
        return;
    // The request is used up even if the build finds no settings or no data.
    m_RebuildRequested = false;
    BuildOcclusionState();
}

void RendererScene::BuildOcclusionState()
{
    // Empties the dirty list before SwapNodes reorders the nodes below.
    RefreshDirtyBounds();
    ReleaseOcclusionState();
    const SceneSettings* settings = TryGetSceneSettings();
    if (settings == nullptr || settings->GetOcclusionData() == nullptr)
        return;
    const OcclusionData& data = *settings->GetOcclusionData();
    IOcclusionKit& kit = GetOcclusionKit();
    const OcclusionBindingHooks& hooks = HookSlot<OcclusionBindingHooks>::Get();
    const SceneSettings::RendererTable& objects = settings->GetPVSObjectsArray();
    const int32_t objectCount = kit.GetObjectCount(data);
    for (int32_t object = 0; object < objectCount; ++object)
    {
        const uint32_t userID = kit.GetObjectUserID(data, object);
        if (userID >= objects.size())
            continue;
        // Stays -1 if the object does not resolve or no hook is installed; the baked object then
        // gets an empty node to hold its index.
        int32_t handle = -1;
        if (Object* resolved = InstanceIDToObject(objects[userID].GetInstanceID());
            resolved != nullptr && hooks.rendererSceneHandle != nullptr)
            handle = hooks.rendererSceneHandle(*resolved);
        // A renderer listed twice keeps its first object; the second gets a slot of its own.
        if (handle >= 0 && handle < GetNodeCount() && m_Nodes[handle].occlusionIndex == -1)
            m_Nodes[handle].occlusionIndex = object;
        else
            m_Nodes[AppendNode(nullptr, 0, AABB())].occlusionIndex = object;
    }
    // Objects with a user ID out of range get no node; the static range would then not
    // cover every object, so the level runs without occlusion culling.
    if (GetNodeCount() < objectCount)
    {
        ReleaseOcclusionState();
        return;
    }
    // Each swap puts one node at its final index, so the inner loop ends. For three objects,
    // occlusion indices 2, 0, -1, 1 become 0, 1, 2, -1, with unbound nodes behind the static
    // range. The count check above keeps every swap target inside the array.
    for (int32_t index = 0; index < GetNodeCount(); ++index)
    {
        while (m_Nodes[index].occlusionIndex != -1 && m_Nodes[index].occlusionIndex != index)
            SwapNodes(index, m_Nodes[index].occlusionIndex);
    }
    m_OcclusionData = &data;
    m_StaticNodeCount = objectCount;
    m_OcclusionQueryBlock = AllocateWithLabel(kOcclusionQueryBlockSize, kMemCulling, 16, __FILE__, __LINE__);
    m_OcclusionQuery = kit.CreateQuery(data, m_OcclusionQueryBlock, kOcclusionQueryBlockSize);
    if (kit.GetGateCount(data) > 0 && !settings->GetPVSPortalsArray().empty() && m_OcclusionQuery != nullptr)
    {
        // All gates start closed. The query reads these words in place, so the array must not be
        // resized while the query lives.
        m_GateStates.resize_initialized(kit.GetGateStateSize(data) / sizeof(uint32_t), 0u);
        kit.SetGateStates(*m_OcclusionQuery, m_GateStates.data());
        const SceneSettings::PortalTable& portals = settings->GetPVSPortalsArray();
        for (int32_t gate = 0; gate < kit.GetGateCount(data); ++gate)
        {
            // Gate user IDs continue after the renderer table: with 10 renderers, ID 12 is portal
            // 2. An ID below 10 wraps to a huge unsigned value and fails the range test.
            const uint32_t portal = kit.GetGateUserID(data, gate) - static_cast<uint32_t>(objects.size());
            Object* resolved =
                portal < portals.size() ? InstanceIDToObject(portals[portal].GetInstanceID()) : nullptr;
            bool open = false;
            if (resolved != nullptr && hooks.bindPortalGate != nullptr &&
                hooks.bindPortalGate(*resolved, gate, open))
                SetGateOpen(gate, open);
        }
    }
}

void RendererScene::ReleaseOcclusionState()
{
    // Emptied nodes are removed below, which moves nodes: queued handles must be applied
    // first. A release inside a locked walk leaves them queued; the walk's owner flushes.
    if (!IsLocked())
        FlushDeferredRemovals();
    IOcclusionKit& kit = GetOcclusionKit();
    // The query lives inside the block and reads the gate words, so it is destroyed before either
    // is released.
    if (m_OcclusionQuery != nullptr)
        kit.DestroyQuery(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    FreeWithLabel(m_OcclusionQueryBlock, kMemCulling);
    m_OcclusionQueryBlock = nullptr;
    m_GateStates.clear();
    m_OcclusionData = nullptr;
    // Has to be 0 before the loop below, or RemoveNodeNow would only empty the slots again and the
    // loop would never advance.
    m_StaticNodeCount = 0;
    for (SceneNode& node : m_Nodes)
        node.occlusionIndex = -1;
    for (int32_t index = 0; index < GetNodeCount();)
    {
        if (m_Nodes[index].renderer == nullptr)
            RemoveNodeNow(index);
        else
            ++index;
    }
}

void RendererScene::SetGateOpen(int32_t gate, bool open)
{
    if (m_OcclusionQuery == nullptr)
        return;
    if (gate < 0 || gate >= GetOcclusionKit().GetGateCount(*m_OcclusionData))
    {
        ErrorString("Invalid portal index");
        return;
    }
    // Without portals in the settings no gate words were made, and the change is dropped.
    if (m_GateStates.empty())
        return;
    // Gate 37 is bit 5 of word 1.
    const uint32_t bit = 1u << (gate & 31);
    uint32_t& word = m_GateStates[static_cast<size_t>(gate) / 32];
    word = open ? (word | bit) : (word & ~bit);
}

bool RendererScene::IsGateOpen(int32_t gate) const
{
    const size_t word = static_cast<size_t>(gate) / 32;
    // A negative gate turns into a huge word index, but the sign test comes first; without gate
    // words every gate reads as closed.
    return gate >= 0 && word < m_GateStates.size() && (m_GateStates[word] & (1u << (gate & 31))) != 0;
}

void CreateRendererScene()
{
    // A second call keeps the existing scene.
    if (g_RendererScene == nullptr)
        g_RendererScene = VEXEL_NEW(RendererScene, kMemRenderer);
}

void DestroyRendererScene()
{
    VEXEL_DELETE(g_RendererScene, kMemRenderer);
    // Lets a later CreateRendererScene build a new scene.
    g_RendererScene = nullptr;
}

void RendererSceneNotifyInvisible()
{
    if (RendererScene* scene = GetRendererScene())
        scene->EndFrameVisibility();
}

void RendererSceneRemoveIntermediateRenderers()
{
    if (RendererScene* scene = GetRendererScene())
        scene->ClearFrameIntermediates();
}
