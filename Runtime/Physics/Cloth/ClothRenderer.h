#pragma once

// Draws its game object's InteractiveCloth: takes the kit's results into the cloth's drawn
// arrays when new ones arrived, packs the drawn vertices into one interleaved dynamic vertex
// buffer and draws it at the identity (the vertices are in world space), with world bounds
// around them. Pauses the cloth while no camera sees it (m_PauseWhenNotVisible). Main thread.

#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Serialize/ObjectTransfer.h"

class VBO;

namespace Vexel
{
class InteractiveCloth;

class ClothRenderer final : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID::ClothRenderer;

    explicit ClothRenderer(MemoryLabel label);
    ~ClothRenderer() override;
    // Stored: the renderer's fields, then m_PauseWhenNotVisible (no alignment after it).
    DECLARE_OBJECT_SERIALIZE(ClothRenderer)
    int32_t GetClassID() const override { return kClassID; }

    void PostLoad(int32_t mode) override;
    void Reset() override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;
    void UpdateTransformInfo() override;
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    const AABB& GetClothBounds() const { return m_Bounds; }
    uint32_t GetBufferChannels() const { return m_BufferChannels; }
    VBO* GetVertexBuffer() const { return m_VertexBuffer; }

private:
    InteractiveCloth* GetCloth() const;
    // The cloth's results into its drawn arrays and the bounds around them.
    void TakeResults(InteractiveCloth& cloth);
    void FillBuffer(InteractiveCloth& cloth, uint32_t requested);

    VBO* m_VertexBuffer = nullptr;
    uint32_t m_BufferChannels = 0;
    // What the buffer's indices were last given.
    const uint16_t* m_UploadedIndices = nullptr;
    int32_t m_UploadedIndexCount = -1;
    uint32_t m_UploadedGeneration = 0;
    AABB m_Bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    bool m_PauseWhenNotVisible = true;
    bool m_PausedByInvisibility = false;
    bool m_SyncPending = true;
};
} // namespace Vexel
