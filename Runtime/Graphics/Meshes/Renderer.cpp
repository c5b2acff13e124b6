/*
 * Keeps renderers in step with the scene they are drawn in. Changes to enabled, drawable or active
 * state go through ShouldBeInScene: leaving the scene happens at once, while entering waits in a
 * main-thread queue that ProcessPendingSceneUpdates drains through UpdateSceneMembership. A scene
 * handle of -1 means the renderer has no node, and code touching the node checks the handle or
 * relies on a caller that did. The rest maintains data read when drawing: world matrix and boxes,
 * material to submesh mapping, the packed sorting key and a custom property block mirrored into
 * the base renderer.
 */
#include "Runtime/Graphics/Meshes/Renderer.h"

#include <cstring>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Messages/CoreMessages.h"
#include "Runtime/Core/Objects/Messages/MessageRegistration.h"
#include "Runtime/Core/Objects/Named/TagManager.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Meshes/RendererAnimationBindings.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"

// The pending scene-update list: renderers in the order they were queued, each knowing its
// slot, so that unlinking is a store. An unlinked renderer leaves an empty slot; the drain
// skips those, and the slots are compacted when most of them are empty. Kept in an array
// rather than linked through the renderers so that the drain can read ahead: a queue of
// thousands of renderers (a level's first frame) is otherwise a chain of cache misses.
struct PendingSceneList
{
    // Created by the first PushBack and freed by Release, so it is null before and after use.
    dynamic_array<Renderer*>* slots = nullptr;
    // Number of slots that hold a renderer; slots->size() minus this is the number of empty ones.
    int32_t linked = 0;
    // While set, Remove only empties slots, because the drain walks them by index and must not see
    // them move or vanish.
    bool draining = false;

    void PushBack(Renderer& renderer)
    {
        if (slots == nullptr)
            slots = VEXEL_NEW(dynamic_array<Renderer*>, kMemRenderer, kMemRenderer);
        // The slot is the size before the push: the first renderer queued gets 0, the next 1.
        renderer.m_PendingSlot = static_cast<int32_t>(slots->size());
        slots->push_back(&renderer);
        ++linked;
    }

    void Remove(Renderer& renderer)
    {
        // The renderer must be queued, since its slot is used as an index without a check.
        const int32_t slot = renderer.m_PendingSlot;
        renderer.m_PendingSlot = -1;
        (*slots)[static_cast<size_t>(slot)] = nullptr;
        --linked;
        if (draining)
            return;
        // Three ways to give space back: drop everything when nothing is linked, pop when the last
        // slot was emptied, or compact once over half of more than 64 slots are empty. With 65
        // slots and 32 linked, 64 < 65 compacts; with 33 linked, 66 does not. The threshold keeps
        // the cost of compacting spread over many removals.
        if (linked == 0)
            slots->resize_uninitialized(0);
        else if (slot + 1 == static_cast<int32_t>(slots->size()))
            slots->pop_back();
        else if (slots->size() > 64 && size_t(linked) * 2 < slots->size())
            Compact();
    }

    // Closes the empty slots, keeping the queue's order.
    void Compact()
    {
        // Compacts in place: kept never passes the slot being read, so no unread entry is
        // overwritten. Slots A, empty, B become A, B, and B's stored slot changes from 2 to 1.
        size_t kept = 0;
        for (Renderer* renderer : *slots)
        {
            if (renderer == nullptr)
                continue;
            renderer->m_PendingSlot = static_cast<int32_t>(kept);
            (*slots)[kept++] = renderer;
        }
        slots->resize_uninitialized(kept);
    }

    void Release()
    {
        if (slots == nullptr)
            return;
        // Renderers may outlive the queue. Resetting their slots keeps a later destructor from
        // trying to unlink itself from an array that is gone.
        for (Renderer* renderer : *slots)
        {
            if (renderer != nullptr)
                renderer->m_PendingSlot = -1;
        }
        VEXEL_DELETE(slots, kMemRenderer);
        slots = nullptr;
        linked = 0;
    }
};

namespace
{
// Main thread.
PendingSceneList s_PendingSceneUpdates;

// The wants-"OnWillRenderObject" bit of a game object's message-interest mask.
constexpr uint32_t kWillRenderObjectInterest = 16;

// Appends every record of `from`, with its values, to `to`.
void CopyPropertyBlock(const MaterialPropertyBlock& from, MaterialPropertyBlock& to)
{
    to.AppendRecordsOf(from);
}

// May be null; the sorting layer lookups below then fall back to the default layer or an empty
// result.
const TagManager* GetTagManager()
{
    return static_cast<const TagManager*>(GetManagerPtrFromContext(kTagManagerIndex));
}

// The live transform a reference names; null when it does not resolve to one.
Transform* ResolveTransform(const PPtr<Transform>& reference)
{
    Object* object = FindObjectInInstanceIDMap(reference.GetInstanceID());
    return object != nullptr && object->GetClassIDFromFlags() == ClassID::Transform
               ? static_cast<Transform*>(object)
               : nullptr;
}

const SortingLayerEntry* SortingLayerAt(int16_t index);
} // namespace

// The index is relative to the default layer, which is therefore 0 whatever its position. With the
// default at position 2, the layer at position 0 gets -2 and the one at position 3 gets 1. An
// unknown ID also gives 0, the default layer.
int16_t Renderer::SortingLayerIndexFromUniqueID(uint32_t uniqueID)
{
    const TagManager* tags = GetTagManager();
    if (tags == nullptr)
        return 0;
    const TagManager::SortingLayers& layers = tags->GetSortingLayers();
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].uniqueID == uniqueID)
            return static_cast<int16_t>(static_cast<int32_t>(i) - tags->GetDefaultSortingLayerIndex());
    return 0;
}

namespace
{
const SortingLayerEntry* SortingLayerAt(int16_t index)
{
    const TagManager* tags = GetTagManager();
    if (tags == nullptr)
        return nullptr;
    // Reverses the relative index: -2 with the default at position 2 is position 0. The sum is
    // taken in 64 bits and range checked, because a stored index can outlast a change to the layer
    // list.
    const int64_t position = int64_t{index} + tags->GetDefaultSortingLayerIndex();
    if (position < 0 || position >= static_cast<int64_t>(tags->GetSortingLayers().size()))
        return nullptr;
    return &tags->GetSortingLayers()[static_cast<size_t>(position)];
}
} // namespace

Renderer::Renderer(RendererType type, MemoryLabel label)
    : Component(label), BaseRenderer(type), m_Materials(label), m_SubsetIndices(label)
{
}

Renderer::~Renderer()
{
    // Leaving the scene here keeps it from holding a dangling renderer when a renderer is
    // destroyed without being deactivated first; no callbacks run this late.
    if (GetSceneHandle() != -1)
    {
        if (RendererScene* scene = GetRendererScene())
            scene->RemoveNode(GetSceneHandle());
        SetSceneHandle(-1);
    }
    ClearCustomPropertyBlock();
    // The queue holds bare pointers, so a renderer still linked here would be read by the next
    // drain after its memory is gone.
    SetPendingSceneUpdate(false);
}

void Renderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &HandleTransformChanged, kMessageParameterInt);
    RegisterMessageCallback(kClassID, kOnLayersChanged, &HandleLayersChanged, kMessageParameterNone);
    RegisterRendererAnimationBindings();
}

void Renderer::HandleTransformChanged(Object* receiver, int32_t, MessageData&)
{
    static_cast<Renderer*>(receiver)->OnTransformChanged();
}

void Renderer::HandleLayersChanged(Object* receiver, int32_t, MessageData&)
{
    static_cast<Renderer*>(receiver)->OnLayersChanged();
}

void Renderer::OnTransformChanged()
{
    MarkTransformDirty();
}

// The node holds a copy of the layer. Outside the scene nothing needs updating, as UpdateSceneNode
// copies the layer on entry.
void Renderer::OnLayersChanged()
{
    if (GetSceneHandle() != -1)
        GetRendererScene()->GetNode(GetSceneHandle()).layer = GetLayer();
}

void Renderer::PostLoad(int32_t mode)
{
    Component::PostLoad(mode);
    if ((mode & kPostLoadLoadedOnDemand) == 0)
        SetDrawable(m_Drawable);
    // Queues an active renderer even if it already has a node, so that the drain refreshes the
    // node with the loaded state. When SetDrawable has queued it already, this changes nothing.
    SetPendingSceneUpdate(IsGameObjectActive());
    RebuildSortingKey();
    // Loading may have replaced what the local box is made of.
    ForgetLocalBox();
}

void Renderer::ResetWithScripts()
{
    SetMaterialCount(1);
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    // The loaded material and subset arrays may differ in length; this brings them back to one
    // subset entry per material.
    SyncSubsetIndices();
}

void Renderer::Deactivate(int32_t operation)
{
    Component::Deactivate(operation);
    RemoveFromScene();
    // Comes after RemoveFromScene, whose invisibility callbacks could queue the renderer again.
    SetPendingSceneUpdate(false);
}

// Updates the node's copy of the interest bit while in the scene; a renderer outside it picks the
// bit up in UpdateSceneNode.
void Renderer::SetMessageInterest(uint32_t mask)
{
    if (GetSceneHandle() != -1)
        GetRendererScene()->GetNode(GetSceneHandle()).wantsWillRender =
            (mask & kWillRenderObjectInterest) != 0;
}

int32_t Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObjectOrNull();
    return gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
}

// An empty map stands for the identity: slot 3 draws submesh 3. Otherwise slot must be a valid
// index into the map.
int32_t Renderer::GetSubsetIndex(int32_t slot) const
{
    return m_SubsetIndices.empty() ? slot : static_cast<int32_t>(m_SubsetIndices[static_cast<size_t>(slot)]);
}

// count must not be negative. Added slots hold a default material reference, and a non-empty
// subset map is resized along with the materials.
void Renderer::SetMaterialCount(int32_t count)
{
    if (count == GetMaterialCount())
        return;
    m_Materials.resize_initialized(static_cast<size_t>(count), PPtr<Material>());
    SyncSubsetIndices();
    MarkSceneNodeDirty();
}

// Keeps the subset map either empty or as long as the material list. Growing fills new entries
// with their own index: {2, 0} with four materials becomes {2, 0, 2, 3}. Shrinking just cuts the
// tail, and the loop does not run.
void Renderer::SyncSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize_initialized(m_Materials.size(), 0u);
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<uint32_t>(i);
    MarkSceneNodeDirty();
}

void Renderer::SetSubsetIndex(int32_t slot, int32_t subMesh)
{
    // The implicit identity map must be written out before one entry can differ from it. With
    // three materials, setting slot 1 to 5 gives {0, 5, 2}; left unfilled, the other slots would
    // all draw submesh 0.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_initialized(m_Materials.size(), 0u);
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<uint32_t>(i);
    }
    // A slot out of range is ignored.
    if (slot >= 0 && static_cast<size_t>(slot) < m_SubsetIndices.size())
        m_SubsetIndices[static_cast<size_t>(slot)] = static_cast<uint32_t>(subMesh);
    MarkSceneNodeDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    MarkSceneNodeDirty();
}

Transform* Renderer::ResolveStaticBatchRoot() const
{
    return ResolveTransform(m_StaticBatchRoot);
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // The drawable flag is unchanged; the call is made to compare scene membership with the new
    // enabled state.
    SetDrawable(m_Drawable);
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Drawable && IsGameObjectActive();
}

void Renderer::SetDrawable(bool drawable)
{
    m_Drawable = drawable;
    const bool should = ShouldBeInScene();
    const bool has = GetSceneHandle() != -1;
    // A renderer that is queued but not yet inserted may stop here with its queue entry left in
    // place. That does no harm, as UpdateSceneMembership asks ShouldBeInScene again when the drain
    // reaches it.
    if (should == has)
        return;
    if (should)
    {
        // Insertion waits for the drain, so several changes before it cost a single insertion.
        SetPendingSceneUpdate(true);
        return;
    }
    RemoveFromScene();
    SetPendingSceneUpdate(false);
    InvokeEventCallbacks(kEventRendererBecameInvisible);
}

void Renderer::RemoveFromScene()
{
    if (GetSceneHandle() == -1)
        return;
    // Visibility is read before the node goes, and the callbacks run after the handle is cleared,
    // so a callback that gets back here finds the renderer already out and returns early.
    const bool wasVisible = IsVisibleInScene();
    GetRendererScene()->RemoveNode(GetSceneHandle());
    SetSceneHandle(-1);
    if (wasVisible)
        RendererBecameInvisible();
}

// Native event callbacks run before the message here; RendererBecameInvisible sends the message
// first and the events after.
void Renderer::RendererBecameVisible()
{
    BaseRenderer::RendererBecameVisible();
    InvokeEventCallbacks(kEventRendererBecameVisible);
    MessageData data;
    SendMessageAny(kOnBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
    BaseRenderer::RendererBecameInvisible();
    MessageData data;
    SendMessageAny(kOnBecameInvisible, data);
    InvokeEventCallbacks(kEventRendererBecameInvisible);
}

void Renderer::SetPendingSceneUpdate(bool pending)
{
    // Keeps each renderer to one slot at most and guarantees that Remove sees only queued
    // renderers.
    if (pending == IsPendingSceneUpdate())
        return;
    if (pending)
        s_PendingSceneUpdates.PushBack(*this);
    else
        s_PendingSceneUpdates.Remove(*this);
}

void Renderer::ProcessPendingSceneUpdates()
{
    PendingSceneList& list = s_PendingSceneUpdates;
    // A drain started from inside a drain returns at once; the outer loop reaches whatever was
    // queued meanwhile.
    if (list.slots == nullptr || list.draining)
        return;
    // Renderers queued while the drain runs (by the messages a membership change sends) are
    // appended and drained too; slots stay where they are until the end.
    list.draining = true;
    dynamic_array<Renderer*>& slots = *list.slots;
    constexpr size_t kObjectAhead = 8;
    constexpr size_t kGameObjectAhead = 4;
    // The size is read anew at each step so that renderers appended during the drain are visited.
    // Indexing also survives the array moving its storage as it grows, which an iterator would
    // not.
    for (size_t index = 0; index < slots.size(); ++index)
    {
        // The renderers a few slots on are read while this one waits on memory; their game
        // objects once the renderers have arrived.
        if (index + kObjectAhead < slots.size())
        {
            if (const Renderer* ahead = slots[index + kObjectAhead])
            {
                const char* bytes = reinterpret_cast<const char*>(ahead);
                // One prefetch per 64-byte cache line, to cover the whole object.
                for (size_t offset = 0; offset < sizeof(Renderer); offset += 64)
                    __builtin_prefetch(bytes + offset);
            }
        }
        if (index + kGameObjectAhead < slots.size())
        {
            // Reading the game object pointer touches the renderer itself, which was prefetched
            // four steps earlier. Prefetching a null address does not fault.
            if (const Renderer* ahead = slots[index + kGameObjectAhead])
                __builtin_prefetch(ahead->GetGameObjectOrNull());
        }
        Renderer* renderer = slots[index];
        if (renderer == nullptr)
            continue;
        // Unlinked before the update, so that messages sent by the update can queue the renderer
        // again, in a new slot at the end.
        list.Remove(*renderer);
        renderer->UpdateSceneMembership();
    }
    list.draining = false;
    if (list.linked == 0)
        slots.resize_uninitialized(0);
    else
        list.Compact();
}

void Renderer::CleanupClass()
{
    s_PendingSceneUpdates.Release();
    ReleaseRendererAnimationBindings();
}

void Renderer::UpdateSceneMembership()
{
    // State may have changed since queuing, so membership is decided afresh here.
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    RendererScene* scene = GetRendererScene();
    if (scene == nullptr)
        return;
    if (GetSceneHandle() == -1)
    {
        SetSceneHandle(scene->InsertRenderer(*this));
        // The scene did not take the renderer; it stays out, and no longer queued, until something
        // queues it again.
        if (GetSceneHandle() == -1)
            return;
    }
    UpdateSceneNode();
}

// Requires a scene handle and a game object; UpdateSceneMembership has established both. Later
// changes to the copied interest bit and layer arrive through SetMessageInterest and
// OnLayersChanged.
void Renderer::UpdateSceneNode()
{
    RendererScene& scene = *GetRendererScene();
    scene.RefreshNodeBounds(GetSceneHandle());
    SceneNode& node = scene.GetNode(GetSceneHandle());
    node.wantsWillRender = (GetGameObject().GetMessageInterest() & kWillRenderObjectInterest) != 0;
    node.layer = GetLayer();
}

void Renderer::UpdateLocalAABB()
{
    GetTransformInfoForUpdate().localAABB = AABB(Vector3f::zero, Vector3f::zero);
}

// Refreshes only what is dirty, then always derives the world box. The order matters: the world
// box needs the full matrix and the unscaled local box, and the scale split below may replace
// both.
void Renderer::UpdateTransformInfo()
{
    TransformInfo& info = GetTransformInfoForUpdate();
    const Transform* transform = GetTransformForRendering();
    if (IsTransformDirty())
    {
        info.invScale = 1.0f;
        if (transform != nullptr)
            info.transformType = transform->ComputeLocalToWorldMatrix(info.worldMatrix);
        else
        {
            info.worldMatrix.SetIdentity();
            info.transformType = 0;
        }
    }
    if (IsBoundsDirty())
    {
        UpdateLocalAABB();
        m_MoveKeepsLocalBox = true;
    }
    TransformAABBByMatrix(info.localAABB, info.worldMatrix, info.worldAABB);
    // Type 0, also used when there is no transform, needs no scale split: matrix and local box
    // stay as they are.
    if (info.transformType == 0 || transform == nullptr)
        return;
    Matrix4x4f residual;
    float uniformScale = 1.0f;
    const uint8_t type = transform->ComputeWorldMatrixSplitScale(info.worldMatrix, residual, uniformScale);
    // A uniform scale of 2 is stored as 0.5.
    info.invScale = 1.0f / uniformScale;
    if ((type & kNonUniformScaleTransform) != 0)
    {
        // Non-uniform scale is put into the local box through the residual matrix. The box is
        // rebuilt first because it may already carry the scale of an earlier pass, which would
        // otherwise be applied twice.
        UpdateLocalAABB();
        AABB scaled;
        TransformAABBByMatrix(info.localAABB, residual, scaled);
        info.localAABB = scaled;
        // The local box now depends on the current scale, so it cannot be reused once the
        // transform changes.
        m_MoveKeepsLocalBox = false;
    }
}

void Renderer::RebuildSortingKey()
{
    // Order fills the high 16 bits and layer index the low 16: order 2 in layer 1 gives
    // 0x00020001. The casts to uint16_t stop sign extension; without them a layer index of -1
    // would set the order bits as well.
    SetSortingKey(static_cast<uint32_t>(static_cast<uint16_t>(m_SortingOrder)) << 16 |
                  static_cast<uint16_t>(m_SortingLayerIndex));
}

void Renderer::SetSortingOrder(int16_t order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    RebuildSortingKey();
}

// Translates the user ID to the layer's unique ID, which is what the renderer stores, together
// with the relative index. An ID matching no layer becomes unique ID 0.
void Renderer::SetSortingLayerUserID(int32_t userID)
{
    uint32_t uniqueID = 0;
    if (const TagManager* tags = GetTagManager())
        for (const SortingLayerEntry& layer : tags->GetSortingLayers())
            if (layer.userID == static_cast<uint32_t>(userID))
            {
                uniqueID = layer.uniqueID;
                break;
            }
    // Compares unique IDs, so choosing the current layer again leaves index and key untouched.
    if (uniqueID == m_SortingLayerID)
        return;
    m_SortingLayerID = uniqueID;
    m_SortingLayerIndex = SortingLayerIndexFromUniqueID(uniqueID);
    RebuildSortingKey();
}

int32_t Renderer::GetSortingLayerUserID() const
{
    // The default layer answers 0 without a lookup, as does an index that no longer names a layer.
    if (m_SortingLayerIndex == 0)
        return 0;
    const SortingLayerEntry* layer = SortingLayerAt(m_SortingLayerIndex);
    return layer != nullptr ? static_cast<int32_t>(layer->userID) : 0;
}

const char* Renderer::GetSortingLayerName() const
{
    if (m_SortingLayerIndex == 0)
        return "";
    const SortingLayerEntry* layer = SortingLayerAt(m_SortingLayerIndex);
    return layer != nullptr ? layer->name.c_str() : "";
}

// A null, empty or unknown name falls back to user ID 0. If several layers share the name, the
// first one wins.
void Renderer::SetSortingLayerName(const char* name)
{
    int32_t userID = 0;
    if (const TagManager* tags = GetTagManager(); tags != nullptr && name != nullptr && name[0] != '\0')
        for (const SortingLayerEntry& layer : tags->GetSortingLayers())
            if (std::strcmp(layer.name.c_str(), name) == 0)
            {
                userID = static_cast<int32_t>(layer.userID);
                break;
            }
    SetSortingLayerUserID(userID);
}

// The anchor's position replaces the fallback only while the reference resolves to a live
// transform.
Vector3f Renderer::GetLightProbeInterpolationPosition(const Vector3f& fallback) const
{
    const Transform* anchor = ResolveTransform(m_LightProbeAnchor);
    return anchor != nullptr ? anchor->GetPosition() : fallback;
}

// Drops this renderer's reference and clears the base renderer's pointer to the same block, which
// would otherwise dangle. The hash is left to the callers.
void Renderer::ClearCustomPropertyBlock()
{
    if (m_CustomPropertyBlock != nullptr)
        m_CustomPropertyBlock->Release();
    m_CustomPropertyBlock = nullptr;
    SetCustomPropertiesBlock(nullptr);
}

// Does not refresh the hash; SetCustomProperties does that once the block is filled.
MaterialPropertyBlock& Renderer::GetOrCreateCustomProperties()
{
    if (m_CustomPropertyBlock == nullptr)
    {
        m_CustomPropertyBlock = VEXEL_NEW(MaterialPropertyBlock, kMemShader);
        SetCustomPropertiesBlock(m_CustomPropertyBlock);
    }
    return *m_CustomPropertyBlock;
}

void Renderer::SetCustomProperties(const MaterialPropertyBlock& block)
{
    // Copying appends, so the old block is dropped first and the records land in a fresh, empty
    // one.
    ClearCustomPropertyBlock();
    CopyPropertyBlock(block, GetOrCreateCustomProperties());
    UpdateCustomPropertiesHash();
}

void Renderer::ClearCustomProperties()
{
    ClearCustomPropertyBlock();
    UpdateCustomPropertiesHash();
}

void Renderer::GetCustomProperties(MaterialPropertyBlock& out) const
{
    // Cleared first, so a renderer without custom properties yields an empty block rather than the
    // caller's old contents.
    out.Clear();
    if (m_CustomPropertyBlock != nullptr)
        CopyPropertyBlock(*m_CustomPropertyBlock, out);
}

void ApplyRendererProperties(GfxDevice& device, const BaseRenderer& renderer)
{
    const MaterialPropertyBlock* block = renderer.GetCustomProperties();
    // Without a block the device call is skipped, leaving the device's current properties as they
    // were.
    if (block == nullptr)
        return;
    device.SetMaterialProperties(block->GetRecords().data(), block->GetRecords().size(),
                                 block->GetValues().data(), block->GetValues().size());
}
