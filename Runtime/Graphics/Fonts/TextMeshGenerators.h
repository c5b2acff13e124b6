#pragma once

// The cache of text mesh generators: the laid-out mesh of one text with one font and set of
// layout settings, shared by every caller asking for the same. The layout here is the least
// one: one quad per UTF-16 unit from the font's character record, advanced by the
// character's advance, lines broken at '\n', no markup and no wrapping; the call sites and
// signatures are final. Generator mesh space has y growing downwards from the first line's
// top. Main thread.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/UTF16String.h"

class Font;
class Mesh;

class TextMeshGenerator
{
public:
    TextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment,
                      float wordWrapWidth, float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                      ColorRGBA32 color, int32_t fontSize, int32_t fontStyle);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Lays the text out into the mesh: asks a dynamic font for the characters first.
    void Generate();
    bool Matches(const UTF16String& text, int32_t font, int32_t anchor, int32_t alignment,
                 float wordWrapWidth, float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                 ColorRGBA32 color, int32_t fontSize, int32_t fontStyle) const;

    // The generated mesh (a hidden mesh the generator owns).
    Mesh* GetMesh() const;
    float GetTextWidth() const { return m_TextWidth; }
    float GetTextHeight() const { return m_TextHeight; }
    // For layouts made outside Generate (the size the mesh's text takes).
    void SetTextSize(float width, float height)
    {
        m_TextWidth = width;
        m_TextHeight = height;
    }
    // Where the text's top-left goes inside rect for the generator's anchor (0-8, row-major
    // from upper left; negative ones count as 0): x moves by rect.width times the column's
    // half (0, 1/2, 1), y by (rect.height - text height) times the row's half; rounded to
    // whole pixels when pixelCorrect. Anchors of 9 and more give (0, 0).
    Vector2f GetRectAnchorOffset(const Rectf& rect) const;

    int32_t GetAnchor() const { return m_Anchor; }
    int32_t GetAlignment() const { return m_Alignment; }
    int32_t GetFontSize() const { return m_FontSize; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    // The frame (as last given to ExpireTextMeshGenerators) in which it was last asked for.
    int32_t GetLastUsedFrame() const { return m_LastUsedFrame; }
    void MarkUsed(int32_t frame) { m_LastUsedFrame = frame; }

private:
    UTF16String m_Text;
    int32_t m_Font;
    int32_t m_Anchor;
    int32_t m_Alignment;
    float m_WordWrapWidth;
    float m_TabSize;
    float m_LineSpacing;
    bool m_RichText;
    bool m_PixelCorrect;
    ColorRGBA32 m_Color;
    int32_t m_FontSize;
    int32_t m_FontStyle;
    int32_t m_MeshID = 0;
    float m_TextWidth = 0.0f;
    float m_TextHeight = 0.0f;
    int32_t m_LastUsedFrame = 0;
};

// The shared generator of these settings, generated on the first request; null without a
// font. Valid until ClearTextMeshGenerators or until it expires.
// - alignment 3 takes the anchor's column (0, 1 or 2);
// - anchor 9 finds the earliest generator of any anchor and alignment; a new one made for it
//   stores anchor 0;
// - a font that is not dynamic ignores size and style: they count as 0, and a new generator
//   asked with either logs a warning.
TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor,
                                        int32_t alignment, float wordWrapWidth, float tabSize,
                                        float lineSpacing, bool richText, bool pixelCorrect,
                                        ColorRGBA32 color, int32_t fontSize, int32_t fontStyle);

// Destroys every cached text mesh generator: after a font's glyphs moved and at engine
// shutdown.
void ClearTextMeshGenerators();
// Drops every generator not asked for during the last five frames: frameCount -
// its last-used frame > 5. Once a frame after rendering, with the frame count; requests until
// the next call count as used in that frame.
void ExpireTextMeshGenerators(int32_t frameCount);
// The generators cached now.
int32_t GetTextMeshGeneratorCount();
