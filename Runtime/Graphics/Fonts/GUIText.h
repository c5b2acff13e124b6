#pragma once

// GUIText (class 132), the GUI element that draws a string flat over a camera's picture:
// laid out by the shared text-mesh generators with its font and settings and drawn with a
// material. Pixel-correct (the default): at the font's pixel size, its origin snapped to whole
// pixels of the camera rectangle; scaled: generator units are 0.05 of the viewport times the
// world scale and the font's pixel scale. Without a font or a material of its own it draws
// with the built-in "Arial.ttf" and its material, looked up once and kept for every element.
// Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/GUILayer.h"
#include "Runtime/Serialize/ColorTransfer.h"
#include "Runtime/Serialize/ObjectTransfer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/VectorTransfer.h"

class Font;
class Material;
class TextMeshGenerator;

class GUIText : public GUIElement
{
public:
    static constexpr int32_t kClassID = ClassID::GUIText;
    explicit GUIText(MemoryLabel label) : GUIElement(label) {}
    DECLARE_OBJECT_SERIALIZE(GUIText)

    int32_t GetClassID() const override { return ClassID::GUIText; }
    // Pixel-correct, anchor and alignment 0, line spacing 1, tab size 4, no pixel offset.
    void Reset() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    // In the window's pixels; the camera rectangle is not used and the line alignment not
    // applied. Empty without text or font.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The element's font and material, else the default font's (either may come back null).
    void GetFontAndMaterial(Font*& font, Material*& material);
    // The own font when it resolves, else the default font.
    Font* GetFont();
    Material* GetMaterial();
    void SetFont(const Font* font);
    void SetMaterial(const Material* material);

    const core::string& GetText() const { return m_Text; }
    void SetText(const core::string& text) { m_Text = text; }
    int16_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int16_t anchor) { m_Anchor = anchor; }
    int16_t GetAlignment() const { return m_Alignment; }
    void SetAlignment(int16_t alignment) { m_Alignment = alignment; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    int32_t GetFontSize() const { return m_FontSize; }
    void SetFontSize(int32_t size) { m_FontSize = size; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int32_t style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }

    // Forgets the default font, so that the next need looks it up again (tests, shutdown).
    static void ForgetDefaultFont();

private:
    TextMeshGenerator* GetGenerator(Font& font) const;
    // Where the generator's block goes relative to the element's origin.
    Vector2f GetAnchorOffset(const TextMeshGenerator& generator) const;

    core::string m_Text;
    int16_t m_Anchor = 0;
    int16_t m_Alignment = 0;
    Vector2f m_PixelOffset{0, 0};
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Material> m_Material;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color{0xffffffffu};
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};

template <class TransferFunction> void GUIText::Transfer(TransferFunction& transfer)
{
    GUIElement::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Text, "m_Text", kMetaSimpleEditor);
    transfer.Align();
    transfer.Transfer(m_Anchor, "m_Anchor", kMetaSimpleEditor);
    transfer.Transfer(m_Alignment, "m_Alignment", kMetaSimpleEditor);
    transfer.Transfer(m_PixelOffset, "m_PixelOffset");
    transfer.Transfer(m_LineSpacing, "m_LineSpacing");
    transfer.Transfer(m_TabSize, "m_TabSize");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_Material, "m_Material");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Color, "m_Color");
    transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
    transfer.Transfer(m_RichText, "m_RichText");
}
