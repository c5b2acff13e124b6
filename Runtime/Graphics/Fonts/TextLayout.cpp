/*
 * Lays text out in one pass with a pen that moves right along a line and down between lines. Run
 * prepares the arrays, then gives each position to the glyph, space, tab or line feed step, after
 * ApplyFormats has consumed any tags in front of it. Lines are built from x 0 at the default
 * height; when one closes, its vertices and cursor positions are shifted into alignment, and a
 * wrap or line feed also moves them down for taller characters. The pen, word and line members
 * carry state between these steps, so results are read after Run.
 */
#include "Runtime/Graphics/Fonts/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Fonts/Font.h"

// The text and the font are referenced, not copied, and must stay valid until Run is done.
TextLayout::TextLayout(const uint16_t* text, int32_t length, Font& font, const Settings& settings)
    : m_Text(text), m_Font(font), m_Settings(settings)
{
    const int32_t requested = settings.fontSize != 0 ? settings.fontSize : font.GetFontSize();
    // Held to what a size tag may ask for: a larger size (a style's 2,147,483,647) would not
    // even convert to an int, and no glyph of it fits a font texture.
    const float size = std::floor(static_cast<float>(requested) * settings.scale + 0.5f);
    // Asking for not greater than 0 also sends a NaN size, as from a NaN scale, to 0.
    m_FontSize = !(size > 0.0f)             ? 0
                 : size >= kMaxRichTextSize ? kMaxRichTextSize
                                            : static_cast<int32_t>(size);
    // A negative length counts as empty. At the limit, the closing position 16382 owns vertices
    // 65528 to 65531, still within 16 bits.
    m_Count = std::clamp(length, 0, kMaxCharacters);
}

float TextLayout::Round(float v) const
{
    return m_Settings.pixelCorrect ? std::floor(v + 0.5f) : v;
}

float TextLayout::LineHeightForSize(int32_t size) const
{
    return Round(m_Font.GetLineSpacing(size) * m_Settings.lineSpacing);
}

void TextLayout::Degenerate(int32_t i)
{
    // Four coincident vertices keep the rule that position i owns vertices 4 * i to 4 * i + 3
    // where no glyph is drawn.
    for (int32_t k = 0; k < 4; ++k)
        m_Vertices[4 * i + k] = TextVertex{Vector3f(m_PenX, m_PenY, 0.0f),
                                           ColorRGBA32{m_Formats.back().color}, Vector2f(0.0f, 0.0f)};
}

void TextLayout::Move(int32_t first, int32_t last, float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
    // last is inclusive, unlike the end AlignLine takes. Position m_Count can be moved too,
    // because the arrays hold one position more than the text.
    for (int32_t i = std::max(first, 0); i <= last && i <= m_Count; ++i)
    {
        for (int32_t k = 0; k < 4; ++k)
        {
            m_Vertices[4 * i + k].position.x += dx;
            m_Vertices[4 * i + k].position.y += dy;
        }
        m_CursorPositions[i].x += dx;
        m_CursorPositions[i].y += dy;
    }
}

void TextLayout::AlignLine(int32_t first, int32_t end, float width)
{
    // A centred width of 25 moves the line by -13: the shift is a whole number, so snapped glyphs
    // stay on whole pixels.
    if (m_Settings.alignment == 1)
        Move(first, end - 1, -std::floor(width * 0.5f + 0.5f), 0.0f);
    else if (m_Settings.alignment == 2)
        Move(first, end - 1, -width, 0.0f);
}

float TextLayout::MaxHeight(int32_t first, int32_t end) const
{
    // An empty range still yields a height: that of first, or m_LineHeight if none is stored for
    // it yet.
    float height = first < static_cast<int32_t>(m_CharHeights.size()) ? m_CharHeights[first] : m_LineHeight;
    for (int32_t i = first; i < end && i < static_cast<int32_t>(m_CharHeights.size()); ++i)
        height = std::max(height, m_CharHeights[i]);
    return height;
}

// Meant for one call per object: the pen, m_NextTag, the index lists and the line lists are not
// reset here.
bool TextLayout::Run()
{
    if (m_Settings.richText)
        ParseMarkup(m_Text, m_Count, m_Settings.scale, m_Tags);
    // largest goes to the font request, smallest to the default line height. INT32_MAX leaves
    // m_FontSize in force when no size tag opens.
    int32_t largest = m_FontSize, smallest = INT32_MAX;
    for (RichTextTag& tag : m_Tags)
    {
        if ((tag.flags & RichTextTag::kClosing) != 0)
            continue;
        if ((tag.flags & RichTextTag::kSize) != 0)
        {
            const int32_t size = tag.format.size > 0 ? tag.format.size : m_FontSize;
            largest = std::max(largest, size);
            smallest = std::min(smallest, size);
        }
        if ((tag.flags & (RichTextTag::kMaterial | RichTextTag::kQuad)) != 0)
        {
            // Corrected in the tag list itself, because ApplyFormats reads it later and the
            // material becomes an index into m_Indices.
            if (tag.format.material < 0 || tag.format.material >= kMaxMaterials)
            {
                WarningString(Format("Only %d materials are allowed per TextMesh.", kMaxMaterials).c_str());
                tag.format.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, tag.format.material + 1);
        }
    }
    if (m_Font.IsDynamic())
        m_Font.RequestCharactersForText(m_Text, m_Count, largest, m_Settings.fontStyle, m_Tags);
    // Lines start at the smallest height in use and grow as needed: for size 20 with a tag of size
    // 10, the default is the height for 10.
    m_DefaultLineHeight = LineHeightForSize(std::min(m_FontSize, smallest));
    m_LineHeight = m_DefaultLineHeight;
    m_Vertices.assign(4 * static_cast<size_t>(m_Count) + 4, TextVertex{});
    m_CursorPositions.assign(static_cast<size_t>(m_Count) + 1, Vector2f(0.0f, 0.0f));
    m_CharWidths.assign(static_cast<size_t>(m_Count) + 1, 0.0f);
    m_CharHeights.clear();
    // Sized once: growing these per character would cost more than the layout.
    m_CharHeights.reserve(static_cast<size_t>(m_Count) + 1);
    m_Indices[0].reserve(6 * static_cast<size_t>(m_Count));
    RichTextFormat base;
    base.style = m_Settings.fontStyle;
    base.color = m_Settings.color.rgba;
    base.size = m_FontSize;
    m_Formats.assign(1, base);
    m_SizeLineHeight = LineHeightForSize(m_FontSize);

    // Position m_Count is handled as a line feed, which closes the last line and gives an empty
    // text one line.
    for (int32_t i = 0; i <= m_Count; ++i)
    {
        // May advance i past tag characters, so it has to run before anything is read at i.
        if (m_NextTag < m_Tags.size())
            ApplyFormats(i);
        m_CursorPositions[i] = Vector2f(m_PenX, m_PenY);
        const uint16_t code = i < m_Count ? m_Text[i] : uint16_t('\n');
        if (static_cast<int32_t>(m_CharHeights.size()) <= i)
            m_CharHeights.resize(static_cast<size_t>(i) + 1, m_SizeLineHeight);
        if (code == '\n')
        {
            // LineFeed returns false when one more default line would not fit, which does not
            // matter at the end of the text. With lines of 20 and a maxHeight of 50, two lines
            // succeed, but a line feed character after the second stops the layout.
            if (!LineFeed(i))
                return i == m_Count;
        }
        else if (code == ' ')
            Space(i);
        else if (code == '\t')
            Tab(i);
        else if (!Glyph(i, code))
            return false;
    }
    return true;
}

void TextLayout::ApplyFormats(int32_t& i)
{
    while (m_NextTag < m_Tags.size() && m_Tags[m_NextTag].start <= i)
    {
        const RichTextTag& tag = m_Tags[m_NextTag++];
        const int32_t end = std::min(i + tag.length, m_Count);
        // Tag characters keep their positions but take no width: they share the present pen.
        for (; i < end; ++i)
        {
            m_CursorPositions[i] = Vector2f(m_PenX, m_PenY);
            Degenerate(i);
            m_CharHeights.resize(static_cast<size_t>(i) + 1, m_LineHeight);
        }
        // Must precede ImageQuad, which takes size, colour and material from the top of the stack.
        ApplyRichTextTag(m_Formats, tag);
        m_SizeLineHeight = LineHeightForSize(m_Formats.back().size);
        // The image takes over the vertices of the tag's last character, since i already belongs
        // to what follows.
        if ((tag.flags & RichTextTag::kQuad) != 0 && (tag.flags & RichTextTag::kClosing) == 0 && i > 0)
            ImageQuad(i - 1, tag);
        if (i >= m_Count)
            break;
    }
    if (static_cast<int32_t>(m_CharHeights.size()) <= i)
        m_CharHeights.resize(static_cast<size_t>(i) + 1, m_SizeLineHeight);
}

void TextLayout::ImageQuad(int32_t i, const RichTextTag& tag)
{
    const float fontSize = static_cast<float>(m_Font.GetFontSize());
    const float ascent = m_Font.GetAscent();
    const int32_t size = m_Formats.back().size != 0 ? m_Formats.back().size : m_Font.GetFontSize();
    // The image height is the ascent scaled to the size in force: size 32 in a font of size 16
    // with ascent 12 gives 24.
    const float b = fontSize != 0.0f || m_Font.IsDynamic()
                        ? (fontSize != 0.0f ? static_cast<float>(size) / fontSize * ascent : ascent)
                        : ascent;
    const float x = tag.format.extra[0], y = tag.format.extra[1], w = tag.format.extra[2],
                h = tag.format.extra[3];
    // The width keeps the proportions of the texture rectangle: w 0.5 and h 0.25 at height 24 give
    // 48. An h of 0 gives width 0 instead of a division by zero.
    const float t = h != 0.0f ? b * (w / h) : 0.0f;
    const ColorRGBA32 color{m_Formats.back().color};
    const float top = ascent + m_PenY - b, bottom = ascent + m_PenY;
    m_Vertices[4 * i + 0] = TextVertex{Vector3f(m_PenX, top, 0.0f), color, Vector2f(x, y + h)};
    m_Vertices[4 * i + 1] = TextVertex{Vector3f(m_PenX + t, top, 0.0f), color, Vector2f(x + w, y + h)};
    m_Vertices[4 * i + 2] = TextVertex{Vector3f(m_PenX + t, bottom, 0.0f), color, Vector2f(x + w, y)};
    m_Vertices[4 * i + 3] = TextVertex{Vector3f(m_PenX, bottom, 0.0f), color, Vector2f(x, y)};
    const uint16_t q = static_cast<uint16_t>(4 * i);
    m_Indices[m_Formats.back().material].insert(
        m_Indices[m_Formats.back().material].end(),
        {uint16_t(q + 1), uint16_t(q + 2), q, uint16_t(q + 2), uint16_t(q + 3), q});
    m_PenX += Round(t);
    m_LineWidth = m_PenX;
    m_LineHeight = std::max(m_LineHeight, t);
}

bool TextLayout::Glyph(int32_t i, uint16_t code)
{
    const RichTextFormat& format = m_Formats.back();
    // A static font has one size and style: markup does not ask it for others.
    const bool dynamic = m_Font.IsDynamic();
    const int32_t size = dynamic ? format.size : 0;
    const int32_t style = dynamic ? format.style : 0;
    Rectf vert, uv;
    bool flipped = false;
    m_Font.GetCharacterInfo(code, size, style, vert, uv, flipped);
    const float advance = Round(m_Font.GetCharacterAdvance(code, size, style));
    m_CharWidths[i] = advance;
    if (m_Settings.pixelCorrect)
        vert = Rectf{Round(vert.x), Round(vert.y), Round(vert.width), Round(vert.height)};
    // Kerning shifts the pen, so it comes before the quad is placed; the quad must exist before
    // WrapWord, which moves it with its word.
    Kern(code);
    GlyphQuad(i, vert, uv, flipped, format);
    m_LineHeight = std::max(m_LineHeight, m_CharHeights[i]);
    if (m_Settings.wrapWidth > 0.0f && m_PenX + advance > m_Settings.wrapWidth && !WrapWord(i))
        return false;
    m_WordWidth += advance;
    m_PenX += advance;
    // Spaces enter the line width once a glyph follows them, so blanks at a line's end do not
    // affect its alignment.
    m_LineWidth += advance + m_TrailingSpace;
    m_TrailingSpace = 0.0f;
    m_PreviousChar = code;
    return true;
}

void TextLayout::Kern(uint16_t code)
{
    const auto& kerning = m_Font.GetKerningValues();
    if (kerning.empty() || m_PreviousChar == -1)
        return;
    const KerningCharacters pair{static_cast<uint16_t>(m_PreviousChar), code};
    // The binary search relies on the kerning values being sorted by pair.
    const auto found = std::lower_bound(kerning.begin(), kerning.end(), pair,
                                        [](const KerningPair& entry, const KerningCharacters& key)
                                        { return entry.first < key; });
    if (found == kerning.end() || found->first != pair)
        return;
    float offset = found->second;
    // Scales from the font's own size to the layout's: -3 at size 16 becomes -6 at size 32. If
    // either size is 0, the offset is used as it is.
    if (m_FontSize != 0 && m_Font.GetFontSize() != 0)
        offset = std::floor(
            offset * static_cast<float>(m_FontSize) / static_cast<float>(m_Font.GetFontSize()) + 0.5f);
    m_PenX += offset;
}

void TextLayout::GlyphQuad(int32_t i, const Rectf& vert, const Rectf& uv, bool flipped,
                           const RichTextFormat& format)
{
    const ColorRGBA32 color{format.color};
    const float left = m_PenX + vert.x, right = left + vert.width;
    const float top = m_PenY - vert.y, bottom = m_PenY - (vert.y + vert.height);
    Vector2f topLeft(uv.x, uv.y + uv.height), bottomRight(uv.x + uv.width, uv.y);
    // Swapping two opposite corners while the other two stay mirrors the texture coordinates about
    // a diagonal.
    if (flipped)
        std::swap(topLeft, bottomRight);
    m_Vertices[4 * i + 0] = TextVertex{Vector3f(left, top, 0.0f), color, topLeft};
    m_Vertices[4 * i + 1] =
        TextVertex{Vector3f(right, top, 0.0f), color, Vector2f(uv.x + uv.width, uv.y + uv.height)};
    m_Vertices[4 * i + 2] = TextVertex{Vector3f(right, bottom, 0.0f), color, bottomRight};
    m_Vertices[4 * i + 3] = TextVertex{Vector3f(left, bottom, 0.0f), color, Vector2f(uv.x, uv.y)};
    const uint16_t q = static_cast<uint16_t>(4 * i);
    std::vector<uint16_t>& indices = m_Indices[format.material];
    const size_t at = indices.size();
    indices.resize(at + 6);
    uint16_t* triangle = indices.data() + at;
    triangle[0] = uint16_t(q + 1);
    triangle[1] = uint16_t(q + 2);
    triangle[2] = q;
    triangle[3] = uint16_t(q + 2);
    triangle[4] = uint16_t(q + 3);
    triangle[5] = q;
}

bool TextLayout::WrapWord(int32_t i)
{
    // No blank since the line began, so the word alone is too wide. It is split here: glyph i
    // starts the next line and what precedes it stays.
    if (m_WordStart == m_LineStart)
    {
        m_WordStart = i;
        m_WordWidth = 0.0f;
        m_WordEndX = m_WordStartX = m_PenX;
        m_WordEnd = m_LineStart;
    }
    // Measures just the part that stays on the line; the word about to move may be taller.
    const float w = MaxHeight(m_LineStart, m_WordStart);
    if (m_FirstLinePending && m_Font.IsDynamic() && m_Font.GetLineSpacingAtFontSize() != 0.0f)
    {
        // Moves the first line by the change in ascent: ascent 12, spacing 16 and height 32 give
        // 12. The pen follows, as the current glyph has yet to advance it.
        m_FirstLineOffset = Round(m_Font.GetAscent() * (w / m_Font.GetLineSpacingAtFontSize() - 1.0f));
        Move(m_LineStart, i, 0.0f, m_FirstLineOffset);
        m_PenY += m_FirstLineOffset;
        m_FirstLinePending = false;
    }
    else if (w > m_DefaultLineHeight)
    {
        // The line was placed for the default height: 30 against 20 pushes it, and the word still
        // on it, down by 10.
        Move(m_LineStart, i, 0.0f, w - m_DefaultLineHeight);
        m_PenY += w - m_DefaultLineHeight;
    }
    m_LineHeight = MaxHeight(m_WordStart, i + 1);
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(m_LineHeight);
    AlignLine(m_LineStart, m_WordStart, m_WordEndX);
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_WordStartX);
    m_PenY += m_LineHeight;
    if (m_Settings.maxHeight < m_PenY + m_LineHeight - m_FirstLineOffset)
    {
        // The word has no line left to go to, so its triangles are removed, or it would be drawn
        // past the wrap width. Dividing a vertex index by 4 gives its position.
        for (int32_t k = m_WordStart; k <= i; ++k)
            for (std::vector<uint16_t>& list : m_Indices)
                std::erase_if(list, [k](uint16_t index) { return index / 4 == k; });
        return false;
    }
    // With glyphs and spaces 10 wide and a wrap width of 35, the c of "ab cd" at x 30 wraps: the
    // word moves by -30 and the pen returns to 0.
    Move(m_WordStart, i, -m_WordStartX, m_LineHeight);
    m_PenX -= m_WordStartX;
    m_LineWidth = m_WordWidth;
    m_LineStart = m_WordEnd = m_WordStart;
    m_WordStartX = 0.0f;
    // Otherwise Glyph would add the blanks left on the old line to the width of the new one.
    m_TrailingSpace = 0.0f;
    return true;
}

void TextLayout::Space(int32_t i)
{
    Degenerate(i);
    // Snapped like glyph advances, so that a pixel-correct pen stays on whole pixels.
    const bool dynamic = m_Font.IsDynamic();
    const float width = Round(m_Font.GetCharacterAdvance(' ', dynamic ? m_Formats.back().size : 0,
                                                         dynamic ? m_Formats.back().style : 0));
    m_CharWidths[i] = width;
    // The first blank of a run marks where the word ended; later ones must not move that mark.
    if (m_TrailingSpace == 0.0f)
    {
        m_WordEndX = m_PenX;
        m_WordEnd = i;
    }
    m_TrailingSpace += width;
    // There is no wrap test here: blanks may pass the wrap width, and the next glyph then starts a
    // new line.
    m_WordStart = i + 1;
    m_WordWidth = 0.0f;
    m_PenX += width;
    m_WordStartX = m_PenX;
}

void TextLayout::Tab(int32_t i)
{
    if (m_TrailingSpace == 0.0f)
    {
        m_WordEndX = m_PenX;
        m_WordEnd = i;
    }
    m_TrailingSpace = 0.0f;
    // A pen already on a stop goes on to the next: with a tab size of 40, 55 moves to 80 and 80 to
    // 120.
    const float tabSize = static_cast<float>(m_Settings.tabSize);
    // A tab size of 0 or less would divide by zero: such a tab is a stop at the pen.
    const float nextStop = tabSize > 0.0f ? tabSize * (std::floor(m_PenX / tabSize) + 1.0f) : m_PenX;
    // The tab itself ends the line, and the new line begins at its first stop instead of at 0.
    if (m_Settings.wrapWidth > 0.0f && m_Settings.wrapWidth < nextStop)
    {
        Degenerate(i);
        m_CharWidths[i] = 0.0f;
        AlignLine(m_LineStart, i, m_LineWidth);
        m_LineStarts.push_back(m_LineStart);
        m_LineHeights.push_back(m_LineHeight);
        m_LineHeight = m_DefaultLineHeight;
        m_PenY += m_DefaultLineHeight;
        m_PenX = m_LineWidth = std::max(tabSize, 0.0f);
        m_LineStart = m_WordStart = m_WordEnd = i + 1;
        m_MaxLineWidth = std::max(m_MaxLineWidth, m_PenX);
        return;
    }
    m_PenX = m_LineWidth = nextStop;
    Degenerate(i);
    m_WordStart = i + 1;
    m_WordWidth = 0.0f;
    m_WordStartX = m_PenX;
}

bool TextLayout::LineFeed(int32_t i)
{
    Degenerate(i);
    m_CharWidths[i] = 0.0f;
    AlignLine(m_LineStart, i + 1, m_LineWidth);
    float h = m_LineHeight;
    if (m_FirstLinePending && m_Font.IsDynamic() && m_Font.GetLineSpacingAtFontSize() != 0.0f)
    {
        // Same shift as in WrapWord. With ascent 12, spacing 16, line height 32 and default 16,
        // the offset is 12 and the pen goes down 28.
        m_FirstLineOffset =
            Round(m_Font.GetAscent() * (m_LineHeight / m_Font.GetLineSpacingAtFontSize() - 1.0f));
        Move(m_LineStart, i, 0.0f, m_FirstLineOffset);
        m_FirstLinePending = false;
        h = m_FirstLineOffset + m_DefaultLineHeight;
    }
    else
    {
        if (m_LineHeight > m_DefaultLineHeight)
            Move(m_LineStart, i, 0.0f, m_LineHeight - m_DefaultLineHeight);
        // Uses the size in force at the line feed, so an empty line inside a larger size tag keeps
        // that size's height.
        if (m_Font.IsDynamic() && !m_FirstLinePending && m_LineHeight == m_DefaultLineHeight)
            h = m_CharHeights[i];
    }
    m_PenY += h;
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(h);
    m_LineHeight = m_DefaultLineHeight;
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
    // Tested after the line is recorded, so the line remains in the lists. The first line's offset
    // does not count against maxHeight.
    if (m_Settings.maxHeight < m_DefaultLineHeight + m_PenY - m_FirstLineOffset)
        return false;
    m_PenX = m_LineWidth = m_TrailingSpace = 0.0f;
    m_LineStart = m_WordStart = m_WordEnd = i + 1;
    return true;
}

Rectf TextLayout::GetBounds() const
{
    // Rounds as AlignLine does, so the left edge matches the widest line: a centred width of 25
    // gives -13.
    float x = 0.0f;
    if (m_Settings.alignment == 1)
        x = -std::floor(m_MaxLineWidth * 0.5f + 0.5f);
    else if (m_Settings.alignment == 2)
        x = -m_MaxLineWidth;
    return Rectf{x, 0.0f, m_MaxLineWidth, m_PenY};
}
