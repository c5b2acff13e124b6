#pragma once

// The renderer that draws one sprite on its game object (class ID 212): the sprite's own
// triangle list, textured with the sprite's texture ("_MainTex", "_MainTex_TexelSize" in the
// renderer's property block) and tinted with one colour. It has no vertex buffer: each draw
// writes the sprite into the device's dynamic buffer, and runs of sprite renderers sharing a
// pass are merged into draws of at most 2048 indices. A sprite whose indices reach past its
// vertices is refused once, when it is first seen, and never drawn. New sprite renderers get
// the built-in "Sprites-Default.mat". Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Serialize/ColorTransfer.h"

struct DrawBatchEntry;
struct DynamicBatchSpriteRecord;

class SpriteRenderer : public Renderer
{
public:
    static constexpr int32_t kClassID = ClassID::SpriteRenderer;
    // The most indices one merged draw holds, and the most vertices (16-bit indices).
    static constexpr uint32_t kMaxBatchIndices = 2048;
    static constexpr uint32_t kMaxBatchVertices = 65535;
    // The animation binding's custom binding type.
    static constexpr int32_t kBindingType = 23;

    explicit SpriteRenderer(MemoryLabel label);
    ~SpriteRenderer() override;
    DECLARE_OBJECT_SERIALIZE(SpriteRenderer)
    int32_t GetClassID() const override { return kClassID; }
    // Registers the default material's loader at the end of the graphics start-up and the
    // animation binding; CleanupClass undoes both.
    static void InitializeClass();
    static void CleanupClass();
    // Looks up "Sprites-Default.mat" among the built-in resources (none when missing).
    static void LoadDefaultSpriteMaterial();
    // The default material's instance ID, 0 before graphics start or when missing.
    static int32_t GetDefaultSpriteMaterial();

    void PostLoad(int32_t mode) override;
    void ResetWithScripts() override;
    void UpdateTransformInfo() override;
    // Draws the sprite alone; the subset is ignored (one triangle list).
    void Render(int32_t subsetIndex, const VertexChannelMap& channels) override;
    // A batcher flush of sprite renderers: runs of at most kMaxBatchIndices indices (and
    // kMaxBatchVertices vertices), a larger sprite drawn alone.
    static void RenderBatched(const DrawBatchEntry* entries, int32_t count, const VertexChannelMap& channels);
    BatchRender GetBatchRender() const override { return &RenderBatched; }

    // The sprite (an instance ID, 0 for none). Setting the one held changes nothing.
    void SetSprite(int32_t sprite);
    int32_t GetSprite() const { return m_Sprite.GetInstanceID(); }
    // The sprite object when the reference resolves (however its indices look), else null.
    Sprite* ResolveSprite() const;
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    // The tint packed to bytes, in linear space when linearSpace is set (IsLinearProject,
    // which callers ask once per draw rather than once per sprite).
    ColorRGBA32 GetDrawColor32(bool linearSpace) const;
    // (indices, vertices) of a drawable sprite; both 0 without one.
    struct GeometrySize
    {
        uint32_t indexCount = 0;
        uint32_t vertexCount = 0;
    };
    GeometrySize GetGeometrySize() const;

protected:
    void UpdateLocalAABB() override;

private:
    // The sprite when it resolves and its indices stay inside its vertices; checked once
    // per sprite object, logged once. The checked sprite stands while the reference names it:
    // its deletion clears it.
    const Sprite* GetDrawableSprite() const
    {
        if (m_CheckedSprite != nullptr && m_CheckedSpriteID == m_Sprite.GetInstanceID())
            return m_CheckedSpriteValid ? m_CheckedSprite : nullptr;
        return CheckSprite();
    }
    // Resolves the reference and checks a sprite not seen before.
    const Sprite* CheckSprite() const;
    // The index of this renderer's draw slot, taken on first use, its sprite and colour
    // filled again when cleared. Main thread.
    uint32_t RefreshDrawSlot() const;
    // The draw slot of the batch entry: the expected one when it still holds the entry's
    // renderer and sprite, else the renderer's own, refreshed.
    static size_t FindDrawSlot(const DrawBatchEntry* entries, int32_t entry, int32_t count, size_t expected);
    // Clears the draw slot's sprite after a change to the sprite or the tint.
    void ForgetDrawSlot();
    void UpdateMainTexProperties();
    // One merged draw of gathered sprites, with the first renderer's own properties.
    static void DrawRun(const Renderer& first, const DynamicBatchSpriteRecord* sprites, uint32_t count,
                        uint32_t indexTotal, uint32_t vertexTotal, const VertexChannelMap& channels);
    static void HandleSpriteNotification(void* user, int32_t notification);
    static void HandleTransformChanged(Object* receiver, int32_t messageIndex, MessageData& data);

    PPtr<Sprite> m_Sprite;
    ColorRGBAf m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    // The sprite last checked and the answer; the link clears it when the sprite goes.
    mutable const Sprite* m_CheckedSprite = nullptr;
    // The reference the checked sprite was resolved from.
    mutable int32_t m_CheckedSpriteID = 0;
    mutable bool m_CheckedSpriteValid = false;
    mutable SpriteUserLink m_SpriteLink{&HandleSpriteNotification, this};
    // This renderer's slot in the batched draw's table (see RenderBatched); -1 before the
    // first batched draw.
    mutable int32_t m_DrawSlot = -1;
    // The sprite the local box was taken from: a move keeps the box while the drawable
    // sprite is still this one.
    const Sprite* m_LocalBoxSprite = nullptr;
    // The local box's corners through the world matrix's rotation and scale: a move that
    // keeps them adds only the new position.
    CornerBoundsCache m_WorldCornerBounds;
};

template <class TransferFunction> void SpriteRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    TRANSFER(m_Sprite);
    TRANSFER(m_Color);
    transfer.Align();
}
