#pragma once

// The component that carries one piece of canvas geometry: whole quads of UIVertex, a tint,
// a material and a texture, and whether it masks the renderers below it through the stencil
// buffer. It draws nothing itself: the nearest canvas above it links it into its render list,
// and every later change is written straight into the linked entries, marking the canvas's
// batches dirty. A mask owns two copies of its material that open and close the masked
// region. Main thread.

#include <cstdint>

#include "Runtime/Core/GUI/UIVertex.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/UI/CanvasRenderList.h"

class Material;
class Texture;

namespace UI
{
class Canvas;

// Modes of LinkToCanvas: which of the renderer's two links the collection links.
enum CanvasLinkMode : int32_t
{
    kLinkPlain = 0,
    kLinkMaskOpen = 1,
    kLinkMaskClose = 2,
};

class UIRenderer : public Component
{
public:
    static constexpr int32_t kClassID = ClassID::UIRenderer;

    explicit UIRenderer(MemoryLabel label) : Component(label) {}
    ~UIRenderer() override;
    // The component's part only.
    DECLARE_OBJECT_SERIALIZE(UIRenderer)
    int32_t GetClassID() const override { return kClassID; }
    static void InitializeClass();
    // A renderer woken up in an active hierarchy (not a plain load) asks its canvas to collect.
    void PostLoad(int32_t mode) override;

    // Replaces the geometry with `count` vertices of `source`: a negative count is 0 and a
    // count that is not whole quads is cut to them, each with a logged error.
    void SetVertices(const UIVertex* source, int32_t count);
    void SetColor(ColorRGBA32 color);
    // Either may be null. A new material replaces the two stencil copies.
    void SetMaterial(Material* material, Texture* texture);
    void SetIsMask(bool isMask);
    void OnTransformChanged(int32_t flags);

    // Links link 1 (mode 2) or link 0 to the canvas's list when the renderer's nearest canvas
    // is `canvas`, and writes its data into the entry; answers that nearest canvas.
    static Canvas* LinkToCanvas(UIRenderer& renderer, Canvas& canvas, int32_t mode);

    ColorRGBA32 GetColor() const { return m_Color; }
    const UIVertex* GetVertices() const { return m_Vertices; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    int32_t GetMaterial() const { return m_Material; }
    int32_t GetMaskOpenMaterial() const { return m_MaskOpenMaterial; }
    int32_t GetMaskCloseMaterial() const { return m_MaskCloseMaterial; }
    int32_t GetTexture() const { return m_Texture; }
    bool IsMask() const { return m_IsMask != 0; }
    const CanvasRendererLink& GetLink(int32_t index) const { return m_Links[index]; }

private:
    void ReleaseVertices();
    void DestroyStencilCopies();
    void MakeStencilCopies(const Material& material);
    void WriteAllEntryData();
    // The entry-update family: each writes one kind of data into the linked entries and
    // marks their lists' batches dirty.
    void UpdateEntryStencilMode();
    void UpdateEntryMaterial();
    void UpdateEntryColor();
    void UpdateEntryVertices();
    void UpdateEntryMatrix();
    void UpdateEntryBounds();
    void UpdateEntryRect();
    template <class Write> void ForEachLinkedEntry(Write write);

    ColorRGBA32 m_Color{0xFFFFFFFFu};
    // Owned, 16-byte aligned, with the object's memory label.
    UIVertex* m_Vertices = nullptr;
    int32_t m_VertexCount = 0;
    int32_t m_Material = 0;
    int32_t m_MaskOpenMaterial = 0;
    int32_t m_MaskCloseMaterial = 0;
    int32_t m_Texture = 0;
    uint8_t m_IsMask = 0;
    // Link 0: the plain or mask-opening entry; link 1: the mask-closing entry.
    CanvasRendererLink m_Links[2];
};

template <class TransferFunction> void UIRenderer::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
}

// The nearest canvas of the game object: its own, then its ancestors', enabled or not.
Canvas* FindNearestCanvas(GameObject& gameObject);
} // namespace UI
