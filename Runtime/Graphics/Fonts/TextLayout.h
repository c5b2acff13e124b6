#pragma once

// The layout of one text with one font: markup, wrapping, tab stops, alignment, kerning and
// pixel snapping, into the quads and lines a text mesh generator turns into its mesh. Main
// thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Fonts/RichText.h"

class Font;

// One laid-out vertex: position, colour and glyph texture coordinate.
struct TextVertex
{
    Vector3f position;
    ColorRGBA32 color;
    Vector2f uv;
};

// Lays a UTF-16 text out into quads: four vertices per text position (tags and blanks get
// degenerate ones), one triangle list per material, the pen position before every position
// and the lines. Mesh space has y growing downwards from the first line's top; lines are
// moved by their alignment (centre by -round(width / 2), right by -width). Main thread.
class TextLayout
{
public:
    // At most this many positions are laid out, so that every vertex index fits 16 bits.
    static constexpr int32_t kMaxCharacters = 16382;
    static constexpr int32_t kMaxMaterials = 8;

    struct Settings
    {
        ColorRGBA32 color;
        int32_t fontSize = 0;   // 0: the font's own
        float wrapWidth = 0.0f; // 0 or less: no wrapping
        float maxHeight = 3.4028235e38f;
        bool richText = false;
        int32_t fontStyle = 0;
        float lineSpacing = 1.0f;
        int32_t alignment = 0; // 0 left, 1 centre, 2 right
        int32_t tabSize = 4;
        bool pixelCorrect = false;
        float scale = 1.0f;
    };

    TextLayout(const uint16_t* text, int32_t length, Font& font, const Settings& settings);
    // Parses the markup, asks the font for the characters and lays every position out; false
    // when the text did not fit the height.
    bool Run();

    int32_t GetCount() const { return m_Count; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    const std::vector<TextVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<uint16_t>& GetIndices(int32_t material) const { return m_Indices[material]; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const std::vector<float>& GetCharacterWidths() const { return m_CharWidths; }
    const std::vector<int32_t>& GetLineStarts() const { return m_LineStarts; }
    const std::vector<float>& GetLineHeights() const { return m_LineHeights; }
    float GetDefaultLineHeight() const { return m_DefaultLineHeight; }
    // x and width follow the alignment; y 0; height the text's.
    Rectf GetBounds() const;

private:
    float Round(float v) const;
    float LineHeightForSize(int32_t size) const;
    void Degenerate(int32_t i);
    void Move(int32_t first, int32_t last, float dx, float dy);
    void AlignLine(int32_t first, int32_t end, float width);
    void ApplyFormats(int32_t& i);
    void ImageQuad(int32_t i, const RichTextTag& tag);
    // A glyph at position i: kerned against the previous character, its quad written, and its
    // word moved to a new line when it passes the wrap width (false: the text no longer fits
    // the height).
    bool Glyph(int32_t i, uint16_t code);
    void Kern(uint16_t code);
    void GlyphQuad(int32_t i, const Rectf& vert, const Rectf& uv, bool flipped, const RichTextFormat& format);
    bool WrapWord(int32_t i);
    void Space(int32_t i);
    void Tab(int32_t i);
    bool LineFeed(int32_t i);
    float MaxHeight(int32_t first, int32_t end) const;

    const uint16_t* m_Text;
    Font& m_Font;
    Settings m_Settings;
    int32_t m_FontSize = 0;
    int32_t m_Count = 0;
    int32_t m_MaterialCount = 1;
    RichTextTagList m_Tags;
    RichTextFormatStack m_Formats;
    size_t m_NextTag = 0;
    std::vector<TextVertex> m_Vertices;
    std::vector<uint16_t> m_Indices[kMaxMaterials];
    std::vector<Vector2f> m_CursorPositions;
    std::vector<float> m_CharWidths;
    std::vector<float> m_CharHeights;
    std::vector<int32_t> m_LineStarts;
    std::vector<float> m_LineHeights;
    bool m_FirstLinePending = true;
    int32_t m_PreviousChar = -1;
    int32_t m_WordStart = 0, m_LineStart = 0, m_WordEnd = 0;
    float m_FirstLineOffset = 0.0f;
    float m_LineHeight = 0.0f;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_WordEndX = 0.0f;
    float m_WordStartX = 0.0f;
    float m_TrailingSpace = 0.0f;
    float m_MaxLineWidth = 0.0f;
    float m_PenX = 0.0f, m_PenY = 0.0f;
    float m_DefaultLineHeight = 0.0f;
    // The line height of the size in force.
    float m_SizeLineHeight = 0.0f;
};
