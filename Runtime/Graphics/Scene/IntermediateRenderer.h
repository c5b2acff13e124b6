#pragma once

// Renderers that live for one frame and belong to no game object: a fixed matrix, material,
// layer and (for the mesh variant, Runtime/Graphics/Camera/MeshIntermediateRenderer.h) the
// asset they draw. They are culled and drawn like scene renderers through the node sets of
// a cull, out of two kinds of list: the renderer scene's, seen by every camera of the frame
// and emptied when the frame ends, and each camera's own, emptied after that camera renders.
// A list owns its renderers. Main thread.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Graphics/Scene/BaseRenderer.h"
#include "Runtime/Graphics/Scene/IntermediateUsers.h"
#include "Runtime/Graphics/Scene/RendererScene.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"

class IntermediateRenderer : public BaseRenderer
{
public:
    static constexpr int32_t kLayerCount = 32;

    IntermediateRenderer();
    // Unlinks from the asset's users list.
    ~IntermediateRenderer() override;

    // Stores the placement and the draw settings; a layer of 32 or more becomes 0. The world
    // box is the local box through the matrix; the renderer is visible and not dirty after.
    void Initialize(const Matrix4x4f& matrix, const AABB& localBounds, int32_t materialInstanceID,
                    int32_t layer, bool castShadows, bool receiveShadows);

    // The per-draw values handed to the device before the draw; an empty block clears them.
    void SetPropertyBlock(const MaterialPropertyBlock& block);

    void UpdateTransformInfo() override {}
    int32_t GetLayer() const override { return m_Layer; }
    int32_t GetMaterialCount() const override { return 1; }
    int32_t GetMaterial(int32_t) const override { return m_Material; }
    uint32_t GetLayerMask() const { return m_Layer < kLayerCount ? 1u << m_Layer : 0u; }

    // What the asset tells its users: it is going away, or its bounds changed (the queued
    // renderer keeps the bounds it was made with).
    virtual void OnAssetDeleted() = 0;
    virtual void OnAssetBoundsChanged() {}

protected:
    // Links into the asset's list; the link is dropped on destruction.
    void LinkUser(IntermediateUsers& users) { users.Add(m_UserLink); }

private:
    static void Notified(void* renderer, int32_t notification);

    IntermediateUserLink m_UserLink;
    MaterialPropertyBlock m_Properties;
    int32_t m_Material = 0;
    int32_t m_Layer = 0;
};

// One list of queued renderers: their scene nodes and world boxes, parallel, handed to a
// cull as one node set.
class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    ~IntermediateRenderers() { Truncate(0); }
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;

    // Takes ownership; the node has no occlusion entry and no LOD group.
    void Add(IntermediateRenderer* renderer, int32_t layer);
    // Destroys the renderers from `count` on, in order. 0 empties the list.
    void Truncate(size_t count);
    size_t Size() const { return m_Nodes.size(); }
    bool Empty() const { return m_Nodes.empty(); }
    const SceneNode* GetSceneNodes() const { return m_Nodes.data(); }
    const AABB* GetBoundingBoxes() const { return m_Bounds.data(); }
    IntermediateRenderer* GetRenderer(size_t index) const
    {
        return static_cast<IntermediateRenderer*>(m_Nodes[index].renderer);
    }

private:
    dynamic_array<SceneNode> m_Nodes{kMemDynamicArray};
    dynamic_array<AABB> m_Bounds{kMemDynamicArray};
};

// The renderer scene's list for every camera of the frame; null without a renderer scene.
IntermediateRenderers* GetFrameIntermediateRenderers();
