#pragma once

// The component that ties renderers of one object to levels of detail (class ID 205): level
// 0 is the most detailed, each further level takes over when the object covers less of the
// screen, and beyond the last one the object is not drawn. It draws nothing itself: while
// registered it owns an entry of the LOD group manager (none while disabled: index 0) and
// writes the entry's index and a bit per level into the scene node of each renderer it
// lists. A renderer belongs to one group at most; the first to bind it keeps it. It is
// registered exactly while its game object is active. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Graphics/Scene/SceneSettings.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/VectorTransfer.h"

class Renderer;

struct LODRenderer
{
    DECLARE_SERIALIZE(LODRenderer)
    PPtr<Renderer> renderer;
};

struct LOD
{
    DECLARE_SERIALIZE(LOD)
    // The fraction of the screen height below which this level is left for the next.
    float screenRelativeHeight = 0.0f;
    dynamic_array<LODRenderer> renderers;
};

class LODGroup : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::LODGroup;
    static constexpr int32_t kMaxLODs = 8;
    // managerIndex of a group that owns no entry.
    static constexpr int32_t kNotRegistered = -1;
    static constexpr int32_t kDisabledEntry = 0;

    explicit LODGroup(MemoryLabel label);
    ~LODGroup() override;
    DECLARE_OBJECT_SERIALIZE(LODGroup)
    int32_t GetClassID() const override { return kClassID; }
    void PostLoad(int32_t mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetWithScripts() override;
    void Deactivate(int32_t operation) override;
    // The manager's life and the transform-changed handler.
    static void InitializeClass();
    static void CleanupClass();

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& point);
    float GetSize() const { return m_Size; }
    void SetSize(float size);
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float height);
    int32_t GetLODCount() const { return static_cast<int32_t>(m_LODs.size()); }
    const LOD& GetLOD(int32_t index) const { return m_LODs[index]; }
    void SetLODArray(const dynamic_array<LOD>& lods);
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);

    int32_t GetManagerIndex() const { return m_ManagerIndex; }
    // The entry moved (the manager removed another group): the bound renderers' nodes follow.
    void SetManagerIndex(int32_t index);
    // The group's entry index and the levels that list the renderer; (0, 0) when the
    // renderer is not bound to this group.
    void QueryRenderer(const Renderer& renderer, int32_t& managerIndex, int32_t& lodMask) const;
    // The renderer is being destroyed: the group no longer refers to it.
    void ForgetRenderer(const Renderer& renderer);
    void OnTransformChanged(int32_t changeFlags);

    // The reference point and size from the boxes of the listed renderers, measured in the
    // group's own space; (0, 0, 0) and 1 when none contributes.
    void RecalculateBounds();
    // Shows only level `index` (-1 ends forcing); an index outside the levels is refused
    // with a warning, and an unregistered group ignores it.
    void ForceLOD(int32_t index);

    Vector3f GetWorldReferencePoint() const;
    // m_Size times the largest absolute component of the world scale.
    float GetWorldSize() const;

private:
    void Register();
    void Unregister();
    void Reregister();
    void BindRenderers();
    void UnbindRenderers();

    Vector3f m_LocalReferencePoint = Vector3f::zero;
    float m_Size = 1.0f;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    dynamic_array<LOD> m_LODs;
    bool m_Enabled = true;
    int32_t m_ManagerIndex = kNotRegistered;
    // Instance IDs of the renderers the last BindRenderers bound to this group.
    dynamic_array<int32_t> m_BoundRenderers;
};

template <class TransferFunction> void LODRenderer::Transfer(TransferFunction& transfer)
{
    TRANSFER(renderer);
}

template <class TransferFunction> void LOD::Transfer(TransferFunction& transfer)
{
    TRANSFER(screenRelativeHeight);
    TRANSFER(renderers);
}

template <class TransferFunction> void LODGroup::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TRANSFER(m_LocalReferencePoint);
    TRANSFER(m_Size);
    TRANSFER(m_ScreenRelativeTransitionHeight);
    TRANSFER(m_LODs);
    TRANSFER(m_Enabled);
    transfer.Align();
}
