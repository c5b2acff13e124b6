#pragma once

// The base of every renderer component (class ID 25): a component that is also what
// cameras cull and draw (BaseRenderer). It owns what all renderers share: the materials and
// the sub-meshes they draw when statically batched, sorting layer and order, light-probe
// use, the LOD group it is bound to, and its membership in the renderer scene. Entering the
// scene is deferred to a pending list the render manager drains once a frame; leaving it is
// immediate; bounds changes reach the scene as a list of dirty nodes. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/VectorTransfer.h"

class GfxDevice;
class MaterialPropertyBlock;
struct DrawBatchEntry;

class Renderer : public Component, public BaseRenderer
{
public:
    static constexpr int32_t kClassID = ClassID::Renderer;

    Renderer(RendererType type, MemoryLabel label);
    ~Renderer() override;
    // The fields every renderer stores, after the component's; the concrete classes declare
    // the object serialization and call this first.
    DECLARE_SERIALIZE(Renderer)
    int32_t GetClassID() const override { return kClassID; }
    static void InitializeClass();
    // Frees the pending scene-update list; the renderers still on it are unlinked.
    static void CleanupClass();

    void PostLoad(int32_t mode) override;
    void ResetWithScripts() override;
    void CheckConsistency() override;
    void Deactivate(int32_t operation) override;
    void SetMessageInterest(uint32_t mask) override;

    // BaseRenderer.
    void UpdateTransformInfo() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    int32_t GetLayer() const override;
    int32_t GetMaterialCount() const override { return static_cast<int32_t>(m_Materials.size()); }
    int32_t GetMaterial(int32_t slot) const override
    {
        return m_Materials[static_cast<size_t>(slot)].GetInstanceID();
    }
    int32_t GetSubsetIndex(int32_t slot) const override;
    Component* GetRendererComponent() override { return this; }

    // How the draw batcher (DrawBatcher.h) puts a run of this class's renderers on the device:
    // `count` entries (at least two), one channel map. Null, the default: each draw is the
    // renderer's own Render.
    using BatchRender = void (*)(const DrawBatchEntry* entries, int32_t count,
                                 const VertexChannelMap& channels);
    virtual BatchRender GetBatchRender() const { return nullptr; }

    // Materials are instance IDs; SetMaterial stores into an existing slot.
    void SetMaterialCount(int32_t count);
    void SetMaterial(int32_t material, int32_t slot)
    {
        m_Materials[static_cast<size_t>(slot)] = PPtr<Material>(material);
    }
    // Starts the subset indices as the identity over the materials when there are none; an
    // out-of-range slot is ignored. Always marks the scene node dirty.
    virtual void SetSubsetIndex(int32_t slot, int32_t subMesh);
    void ClearSubsetIndices();
    const dynamic_array<uint32_t>& GetSubsetIndices() const { return m_SubsetIndices; }
    bool IsStaticBatched() const { return !m_SubsetIndices.empty(); }

    // The static batch root (a Transform's instance ID), 0 for none.
    void SetStaticBatchRoot(int32_t transform) { m_StaticBatchRoot = PPtr<Transform>(transform); }
    int32_t GetStaticBatchRoot() const { return m_StaticBatchRoot.GetInstanceID(); }
    // The root when statically batched and it resolves; null (draw at the identity) for a
    // batched renderer whose root is gone; otherwise the game object's own transform. Inline:
    // every world-box refresh asks.
    Transform* GetTransformForRendering() const
    {
        if (IsStaticBatched())
            return ResolveStaticBatchRoot();
        const GameObject* gameObject = GetGameObjectOrNull();
        return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Subclasses clear it while they have nothing to draw.
    void SetDrawable(bool drawable);
    bool ShouldBeInScene() const;

    // The marks are inline: every move of a renderer's transform runs one of them.
    void MarkSceneNodeDirty()
    {
        SetBoundsDirty();
        ListNodeAsDirty();
    }
    void MarkTransformDirty()
    {
        SetTransformDirty();
        MarkSceneNodeDirty();
    }
    // The transform moved and nothing else: the world matrix and box are refreshed at the
    // next query, the local box stands. For renderers whose local box does not depend on
    // the transform.
    void MarkWorldPlacementDirty()
    {
        SetTransformDirty();
        ListNodeAsDirty();
    }
    // The transform moved, for renderers that keep the base's transform info: the local box
    // stands while it is the one UpdateLocalAABB gave at the last refresh, and is taken
    // again after a refresh folded a non-uniform scale into it, after a load, or after
    // ForgetLocalBox.
    void MarkTransformMoved()
    {
        if (m_MoveKeepsLocalBox)
            MarkWorldPlacementDirty();
        else
            MarkTransformDirty();
    }

    // Lit by a lightmap yet drawn without one.
    static constexpr int32_t kLightmappedWithoutMap = BaseRenderer::kLightmappedWithoutMap;
    bool IsLightmapped() const { return IsLightmappedForRendering(); }

    // The LOD group the renderer is bound to (instance ID), 0 for none.
    int32_t GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(int32_t group) { m_LODGroup = group; }
    // Lit by the level's light probes (when it has any) in place of lightmaps.
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    // The transform whose position the light probes are sampled at (instance ID), 0 for none.
    int32_t GetLightProbeAnchor() const { return m_LightProbeAnchor.GetInstanceID(); }
    void SetLightProbeAnchor(int32_t transform) { m_LightProbeAnchor = PPtr<Transform>(transform); }
    // The anchor's world position when it resolves, else `fallback`.
    Vector3f GetLightProbeInterpolationPosition(const Vector3f& fallback) const;

    // The material properties set on this renderer only: a private block the renderer owns.
    // Creating it does not rehash; whoever fills it calls UpdateCustomPropertiesHash.
    MaterialPropertyBlock& GetOrCreateCustomProperties();
    // Replaces the block by a copy of `block` and rehashes.
    void SetCustomProperties(const MaterialPropertyBlock& block);
    void ClearCustomProperties();
    // Copies the renderer's block into `out`, or empties `out` when it has none.
    void GetCustomProperties(MaterialPropertyBlock& out) const;
    using BaseRenderer::GetCustomProperties;
    // What culling and the render paths see of this renderer.
    BaseRenderer* GetBaseRenderer() { return this; }

    // Sorting: the layer is named by its user ID or name through the tag manager's sorting
    // layers; the default layer reads as user ID 0 and the empty name.
    void SetSortingOrder(int16_t order);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingLayerUserID(int32_t userID);
    int32_t GetSortingLayerUserID() const;
    const char* GetSortingLayerName() const;
    void SetSortingLayerName(const char* name);

    // Links (true) or unlinks the renderer on the pending scene-update list.
    void SetPendingSceneUpdate(bool pending);
    bool IsPendingSceneUpdate() const { return m_PendingSlot != -1; }
    // Adds, refreshes or removes the scene nodes of every queued renderer; once a frame.
    static void ProcessPendingSceneUpdates();
    virtual void UpdateSceneMembership();
    void RemoveFromScene();

protected:
    // The bounds in the renderer's own space, into the transform info's local box.
    virtual void UpdateLocalAABB();
    // What UpdateLocalAABB gives changed without a bounds mark: the next move takes it again.
    void ForgetLocalBox() { m_MoveKeepsLocalBox = false; }

private:
    Transform* ResolveStaticBatchRoot() const;
    void ListNodeAsDirty()
    {
        if (GetSceneHandle() != -1)
            GetRendererScene()->SetBoundsDirty(GetSceneHandle());
    }
    void SyncSubsetIndices();
    void ClearCustomPropertyBlock();
    void UpdateSceneNode();
    void RebuildSortingKey();
    // The position of a sorting layer relative to the default layer; 0 when unknown.
    static int16_t SortingLayerIndexFromUniqueID(uint32_t uniqueID);
    void OnTransformChanged();
    void OnLayersChanged();
    static void HandleTransformChanged(Object* receiver, int32_t messageIndex, MessageData& data);
    static void HandleLayersChanged(Object* receiver, int32_t messageIndex, MessageData& data);

    // The renderer's slot on the pending scene-update list; -1 while unlinked.
    int32_t m_PendingSlot = -1;
    dynamic_array<PPtr<Material>> m_Materials;
    dynamic_array<uint32_t> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    int32_t m_LODGroup = 0;
    // Owned; the base renderer's block pointer names it while it exists.
    MaterialPropertyBlock* m_CustomPropertyBlock = nullptr;
    PPtr<Transform> m_LightProbeAnchor;
    uint32_t m_SortingLayerID = 0;
    int16_t m_SortingOrder = 0;
    int16_t m_SortingLayerIndex = 0;
    bool m_Enabled = true;
    bool m_Drawable = true;
    bool m_UseLightProbes = false;
    // The transform info's local box is UpdateLocalAABB's own (see MarkTransformMoved).
    bool m_MoveKeepsLocalBox = false;
    friend struct PendingSceneList;
};

// Hands a renderer's own properties, when it has any, to the device for its next draw.
void ApplyRendererProperties(GfxDevice& device, const BaseRenderer& renderer);

template <class TransferFunction> void Renderer::Transfer(TransferFunction& transfer)
{
    // Hidden from the inspector / kept out of animation, as the stored files have them.
    constexpr TransferMetaFlags kHidden = 0x1;
    constexpr TransferMetaFlags kHiddenNotAnimated = 0x800001;
    Component::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled", kHidden);
    TransferShadowAndLightmapFields(transfer, kHiddenNotAnimated);
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices", kHidden);
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot", kHidden);
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    transfer.Align();
    transfer.Transfer(m_SortingLayerID, "m_SortingLayerID", kHidden);
    if constexpr (TransferFunction::IsReading())
        m_SortingLayerIndex = SortingLayerIndexFromUniqueID(m_SortingLayerID);
    transfer.Transfer(m_SortingOrder, "m_SortingOrder", kHidden);
    transfer.Align();
}
