#pragma once

// The cache of text mesh generators: the laid-out mesh of one text with one font and set of
// layout settings, shared by every caller asking for the same, laid out by TextLayout
// (markup, wrapping, tab stops, alignment, kerning, pixel snapping). Generator mesh space
// has y growing downwards from the first line's top. Main thread.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/Graphics/Fonts/TextLayout.h"

class Font;
class Mesh;
class Texture;
class VertexChannelMap;

class TextMeshGenerator
{
public:
    TextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment,
                      float wordWrapWidth, float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                      ColorRGBA32 color, int32_t fontSize, int32_t fontStyle);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    // Lays the text out into the mesh: asks a dynamic font for the characters first. The
    // mesh's bounds hold the drawn quads only, not the degenerate ones at the pen.
    void Generate();
    bool Matches(const UTF16String& text, int32_t font, int32_t anchor, int32_t alignment,
                 float wordWrapWidth, float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                 ColorRGBA32 color, int32_t fontSize, int32_t fontStyle) const;

    // The generated mesh (a hidden mesh the generator owns).
    Mesh* GetMesh() const;
    // The generator's font, else the built-in default font "Arial.ttf" (null without one).
    Font* GetFont() const;
    // Draws the mesh through the device's dynamic buffer with the channels of the pass the
    // caller set up (nothing when the buffer refuses a chunk) and marks the generator used.
    void Render(const VertexChannelMap& channels);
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

    // The pen position before each character (one more than the text's length).
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }

    // Where the caret before character index goes inside rect: a negative index is 0, one past
    // the text is its end.
    Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
    // The index of the caret nearest point inside rect: a point left of a line gives the
    // line's first index, one right of it the line's last.
    int32_t GetCursorIndexAt(const Rectf& rect, Vector2f point) const;

    int32_t GetAnchor() const { return m_Anchor; }
    int32_t GetAlignment() const { return m_Alignment; }
    int32_t GetFontSize() const { return m_FontSize; }
    int32_t GetFontStyle() const { return m_FontStyle; }
    // The frame (as last given to ExpireTextMeshGenerators) in which it was last asked for.
    int32_t GetLastUsedFrame() const { return m_LastUsedFrame; }
    void MarkUsed(int32_t frame) { m_LastUsedFrame = frame; }
    // Takes a generator out of the cache's hash indexes.
    static void Unindex(const TextMeshGenerator& generator);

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
    std::vector<Vector2f> m_CursorPositions;
};

// The shared generator of these settings, generated on the first request; never null. A
// null font means the built-in "Arial.ttf"; without it every request gets one empty generator
// (no mesh, no size, one cursor position), made with the message "Couldn't load default
// font or font material!". Valid until ClearTextMeshGenerators or until it expires.
// - alignment 3 takes the anchor's column (0, 1 or 2);
// - anchor 9 finds the earliest generator of any anchor and alignment; a new one made for it
//   stores anchor 0;
// - a font that is not dynamic ignores size and style: they count as 0, and a new generator
//   asked with either logs a warning.
TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor,
                                        int32_t alignment, float wordWrapWidth, float tabSize,
                                        float lineSpacing, bool richText, bool pixelCorrect,
                                        ColorRGBA32 color, int32_t fontSize, int32_t fontStyle);

// The generator of a GUI style's text inside rect, with alignment from the anchor, tab size
// 16, line spacing 1 and pixel-correct placement. Without word wrap the text is not wrapped;
// with it, an image-only content (imagePosition 2) has no generator (null) and otherwise the
// text wraps at rect.width, less, for an image on the left (imagePosition 0), the image's
// width scaled to fit rect (never enlarged).
TextMeshGenerator* GetGeneratorForStyle(const Rectf& rect, const UTF16String& text, const Texture* image,
                                        Font* font, int32_t anchor, bool wordWrap, bool richText,
                                        ColorRGBA32 color, int32_t fontSize, int32_t fontStyle,
                                        int32_t imagePosition);

// Destroys every cached text mesh generator: after a font's glyphs moved and at engine
// shutdown.
void ClearTextMeshGenerators();
// Drops every generator not asked for during the last five frames: frameCount -
// its last-used frame > 5. Once a frame after rendering, with the frame count; requests until
// the next call count as used in that frame.
void ExpireTextMeshGenerators(int32_t frameCount);
// Whether requests find generators through the hash indexes (the default) or by scanning
// the cache in creation order; both give the earliest-created match. For comparisons.
void SetTextMeshGeneratorHashedLookup(bool hashed);
// The generators cached now.
int32_t GetTextMeshGeneratorCount();
