#pragma once

// What culling, the render paths and shadows see of anything drawable, scene component or
// one-frame object alike: the per-renderer data read on every draw (lightmap index and
// tiling, shadow flags, the cached world transform and bounds, the renderer's own material
// properties and their hash, the sorting key) and the operations each concrete renderer
// supplies. It is not an engine object: the renderer components carry it as a second base,
// the intermediate renderers derive from it directly. Main thread.

#include <cstdint>
#include <span>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Serialize/TransferFlags.h"

class Component;
class MaterialPropertyBlock;
class VBO;
class VertexChannelMap;
namespace ShaderKit
{
class PropertySheet;
}

enum RendererType : uint8_t
{
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

// The cached placement of a renderer; the same fields, in the same order, as the transform
// part of a visible node.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float invScale = 1.0f;
    int32_t transformType = 0;
};

class BaseRenderer
{
public:
    // No lightmap.
    static constexpr uint8_t kNoLightmap = 0xFF;
    // An index is set but the renderer draws without a lightmap.
    static constexpr uint8_t kLightmappedWithoutMap = 0xFE;

    explicit BaseRenderer(RendererType type) : m_RendererType(type) {}
    virtual ~BaseRenderer() = default;
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;

    // Draws one subset with the bound pass, its inputs fed as `channels` says.
    virtual void Render(int32_t subsetIndex, const VertexChannelMap& channels) = 0;
    // Refreshes the cached transform info (world matrix and both boxes).
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int32_t GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int32_t GetMaterialCount() const = 0;
    // The material's instance ID.
    virtual int32_t GetMaterial(int32_t slot) const = 0;
    virtual int32_t GetSubsetIndex(int32_t slot) const { return slot; }
    // 0: not statically batched.
    virtual int32_t GetStaticBatchKey() const { return 0; }
    virtual VBO* GetMeshBuffer() { return nullptr; }
    // The renderer component scripts see ("OnWillRenderObject" goes to its game object);
    // null for a one-frame renderer.
    virtual Component* GetRendererComponent() { return nullptr; }

    RendererType GetRendererType() const { return static_cast<RendererType>(m_RendererType); }

    // The world box, refreshing the transform info first when the transform or the bounds
    // changed since.
    const AABB& GetWorldAABB();
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    void SetTransformDirty() { m_TransformDirty = true; }
    void SetBoundsDirty() { m_BoundsDirty = true; }
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }

    // The stored 255 reads as -1.
    int32_t GetLightmapIndex() const { return m_LightmapIndex == kNoLightmap ? -1 : m_LightmapIndex; }
    // -1 and 0-255 are stored; anything else stores 255 with an error.
    void SetLightmapIndex(int32_t index);
    bool IsLightmappedForRendering() const { return m_LightmapIndex < kLightmappedWithoutMap; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmap; }
    // Scale x, scale y, offset x, offset y.
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& tilingOffset) { m_LightmapTilingOffset = tilingOffset; }

    // The light-probe cell the renderer was last found in (the next walk's start), -1 before.
    int32_t GetLastLightProbeCell() const { return m_LastLightProbeCell; }
    void SetLastLightProbeCell(int32_t cell) { m_LastLightProbeCell = cell; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool cast) { m_CastShadows = cast; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool receive) { m_ReceiveShadows = receive; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    // Low 16 bits: the sorting layer's position relative to the default layer; high 16 bits:
    // the sorting order. Both signed.
    uint32_t GetSortingKey() const { return m_SortingKey; }
    void SetSortingKey(uint32_t key) { m_SortingKey = key; }

    // The material properties set on this renderer only. The block belongs to the renderer's
    // owner; whoever changes it refreshes the hash.
    const MaterialPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    void SetCustomPropertiesBlock(const MaterialPropertyBlock* block) { m_CustomProperties = block; }
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    // A hash of the block's value words (names and types are not hashed), 0 without a block.
    void UpdateCustomPropertiesHash();
    // Writes the block's floats, vectors and matrices of the properties the sub-shader uses
    // into the material's sheet; textures and arrays are left to the device's overrides, and
    // records whose values lie outside the value array are skipped.
    void ApplyCustomProperties(ShaderKit::PropertySheet& materialProperties,
                               std::span<const int32_t> usedPropertyNames) const;

    // The renderer's node in the renderer scene, -1 while it has none. The scene writes it
    // when it moves the node.
    int32_t GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(int32_t handle) { m_SceneHandle = handle; }

protected:
    TransformInfo& GetTransformInfoForUpdate() { return m_TransformInfo; }
    // The shadow flags, the lightmap index and its tiling offset, in their stored order (one
    // 4-byte word of flags and index, then the offset as a compact vector).
    template <class TransferFunction>
    void TransferShadowAndLightmapFields(TransferFunction& transfer, TransferMetaFlags lightmapMetaFlags)
    {
        constexpr TransferMetaFlags kCompactStyle = 0x200000;
        transfer.Transfer(m_CastShadows, "m_CastShadows");
        transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
        transfer.Transfer(m_LightmapIndex, "m_LightmapIndex", lightmapMetaFlags);
        transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset",
                          lightmapMetaFlags | kCompactStyle);
    }

private:
    Vector4f m_LightmapTilingOffset{1.0f, 1.0f, 0.0f, 0.0f};
    uint8_t m_RendererType;
    uint8_t m_LightmapIndex = kNoLightmap;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    TransformInfo m_TransformInfo;
    const MaterialPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_CustomPropertiesHash = 0;
    uint32_t m_SortingKey = 0;
    int32_t m_SceneHandle = -1;
    int32_t m_LastLightProbeCell = -1;
};
