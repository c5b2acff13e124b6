#pragma once

// GUITexture (class 131), the GUI element that draws a texture flat over a camera's picture,
// nine-sliced by four borders in texture pixels, placed by its Transform's world position
// and scale in viewport terms plus a pixel inset; and screen-space texture drawing: DrawGUITexture, the
// immediate routine that draws a texture into a pixel rectangle of the current matrices (optionally
// nine-sliced, with a source rectangle, a vertex colour and a material), used by the immediate-mode GUI and
// the scripts' Graphics.DrawTexture; and the shared material of the built-in shader
// "Internal-GUITexture.shader" it draws with when given none. Vertices are 24 bytes
// (position, colour, first texture coordinates) in the device's dynamic buffer, indexed
// triangles. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Graphics/Fonts/GUILayer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/RectTransfer.h"

class Material;
class Shader;
class Texture;

namespace ShaderKit
{
class PropertySheet;
}

// The shared material (made on first need with hide flags 13, kept until
// CleanupGUITextureMaterial) and its shader; the material is never null, its shader is when
// the built-in shader is missing.
Material* GetGUITextureMaterial();
Shader* GetGUITextureShader();
// Forgets both without destroying them (the class clean-up at shutdown).
void CleanupGUITextureMaterial();

// Sets the sheet's "_MainTex" to the texture with its scale and offset: a 2D texture whose
// size (dataWidth x dataHeight) is not a power of two and that cannot be sampled so gets the
// factors of its data within its storage, times its UV scale; any other texture its UV scale
// (DrawGUITexture), or no scale at all when `otherwiseUnscaled` (the texture element's sheet).
void SetGUITextureProperty(ShaderKit::PropertySheet& sheet, Texture& texture, int32_t dataWidth,
                           int32_t dataHeight, bool otherwiseUnscaled = false);

// y grows upward in the rectangle's pixel space; the vertices at the larger y take the
// source rectangle's lower v. Borders are in texture pixels. Without a texture it logs
// "DrawGUITexture: texture is null" and draws nothing; a refused buffer chunk draws nothing.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int32_t leftBorder,
                    int32_t rightBorder, int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color,
                    Material* material);
// The whole texture, without and with borders.
void DrawGUITexture(const Rectf& screenRect, Texture* texture, ColorRGBA32 color, Material* material);
void DrawGUITexture(const Rectf& screenRect, Texture* texture, int32_t leftBorder, int32_t rightBorder,
                    int32_t topBorder, int32_t bottomBorder, ColorRGBA32 color, Material* material);

// The 54 indices of a 4 x 4 vertex grid (vertex 4 * row + column), two triangles a cell.
extern const uint16_t kNineSliceIndices[54];

// One vertex of the screen-space textured meshes.
struct GUITextureVertex
{
    float x, y, z;
    ColorRGBA32 color;
    float u, v;
};
static_assert(sizeof(GUITextureVertex) == 24);

class GUITexture : public GUIElement
{
public:
    static constexpr int32_t kClassID = ClassID::GUITexture;
    explicit GUITexture(MemoryLabel label);
    ~GUITexture() override;
    DECLARE_OBJECT_SERIALIZE(GUITexture)

    int32_t GetClassID() const override { return ClassID::GUITexture; }
    // Colour (0.5, 0.5, 0.5, 0.5), the shader's identity; no borders, no inset.
    void Reset() override;
    // The behaviour's post-load, then the sheet is rebuilt.
    void PostLoad(int32_t mode) override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    // Relative to the camera rectangle's origin: the world position and scale in viewport
    // terms of its size, plus the pixel inset. The texture plays no part.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // Each rebuilds the sheet. A texture's data size and mip limit are cached with it.
    void SetTexture(Texture* texture);
    Texture* GetTexture() const;
    void SetColor(const ColorRGBAf& color);
    const ColorRGBAf& GetColor() const { return m_Color; }
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    // Left, right, top, bottom, in texture pixels.
    void SetBorders(int32_t left, int32_t right, int32_t top, int32_t bottom);
    int32_t GetLeftBorder() const { return m_LeftBorder; }
    int32_t GetRightBorder() const { return m_RightBorder; }
    int32_t GetTopBorder() const { return m_TopBorder; }
    int32_t GetBottomBorder() const { return m_BottomBorder; }

    // The element's own sheet from the shared shader's defaults with "_MainTex" set to the
    // texture; without a texture the previous sheet stays. Null until a texture was seen.
    void UpdatePropertySheet();
    ShaderKit::PropertySheet* GetPropertySheet() const { return m_Sheet; }

    // The class clean-up forgets the shared material.
    static void InitializeClass() {}
    static void CleanupClass() { CleanupGUITextureMaterial(); }

private:
    void DrawNineSlice(const Rectf& rect, Texture& texture);

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset{0, 0, 0, 0};
    int32_t m_LeftBorder = 0;
    int32_t m_RightBorder = 0;
    int32_t m_TopBorder = 0;
    int32_t m_BottomBorder = 0;
    // Owned: one reference, released by the destructor or a rebuild.
    ShaderKit::PropertySheet* m_Sheet = nullptr;
    int32_t m_CachedWidth = 0;
    int32_t m_CachedHeight = 0;
    int32_t m_CachedMipLimit = 0;
};

template <class TransferFunction> void GUITexture::Transfer(TransferFunction& transfer)
{
    GUIElement::Transfer(transfer);
    transfer.Transfer(m_Texture, "m_Texture", kMetaSimpleEditor);
    transfer.Transfer(m_Color, "m_Color", kMetaSimpleEditor);
    transfer.Transfer(m_PixelInset, "m_PixelInset");
    transfer.Transfer(m_LeftBorder, "m_LeftBorder");
    transfer.Transfer(m_RightBorder, "m_RightBorder");
    transfer.Transfer(m_TopBorder, "m_TopBorder");
    transfer.Transfer(m_BottomBorder, "m_BottomBorder");
}
