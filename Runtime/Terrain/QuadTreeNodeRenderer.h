#pragma once

// The one-frame renderer of one terrain patch and one material, queued in the camera's
// intermediate renderers like a mesh draw but drawing the patch's own buffer. The renderers
// live in the blocks of the "QuadTreeNodeRenderer" allocator, made at start-up and freed at
// shutdown. The terrain renderer that queued it clears the back pointers when it goes first,
// and a renderer that goes first unlists itself. Main thread.

#include <cstdint>

#include "Runtime/Graphics/Camera/MeshIntermediateRenderer.h"

class IntermediateRenderers;
class TerrainRenderer;
struct QuadTreeNode;

class QuadTreeNodeRenderer final : public MeshIntermediateRenderer
{
public:
    QuadTreeNodeRenderer() = default;
    ~QuadTreeNodeRenderer() override;
    static void* operator new(size_t size) = delete;
    static void operator delete(void* block);

    // Made from the pool and queued in the list; null without a block.
    static QuadTreeNodeRenderer* Create(const Matrix4x4f& matrix, const AABB& localBounds,
                                        int32_t materialInstanceID, int32_t layer, bool castShadows,
                                        IntermediateRenderers& list);
    // The renderers alive now (the pool's blocks in use).
    static int32_t GetLiveCount();

    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;
    void Link(TerrainRenderer* terrain, QuadTreeNode* node, int32_t slot)
    {
        m_Terrain = terrain, m_Node = node, m_Slot = slot;
    }
    void Unlink() { m_Terrain = nullptr, m_Node = nullptr; }
    void SetSlot(int32_t slot) { m_Slot = slot; }
    TerrainRenderer* GetTerrainRenderer() const { return m_Terrain; }
    QuadTreeNode* GetNode() const { return m_Node; }

private:
    TerrainRenderer* m_Terrain = nullptr;
    QuadTreeNode* m_Node = nullptr;
    // Its place in the terrain renderer's list of queued renderers.
    int32_t m_Slot = -1;
};
