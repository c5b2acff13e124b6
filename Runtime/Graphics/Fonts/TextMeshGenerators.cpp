#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/RichText.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
using GeneratorList = std::vector<std::unique_ptr<TextMeshGenerator>>;

// Made on first use and never destroyed: the player clears the cache at shutdown, and a
// process that ends without that must not delete the generators' meshes during static
// destruction, after the mesh ID pool they return their IDs to may already be gone.
GeneratorList& Generators()
{
    static GeneratorList* generators = new GeneratorList();
    return *generators;
}

// Hidden and not saved, like every run-time mesh nobody edits.
constexpr uint32_t kGeneratorMeshHideFlags = 13;

// Generators unused for more frames than this are dropped.
constexpr int32_t kGeneratorLifetimeFrames = 5;
// The anchor that matches any anchor and alignment.
constexpr int32_t kAnyAnchor = 9;
// The alignment that follows the anchor's column.
constexpr int32_t kAlignmentFromAnchor = 3;

// The frame count of the latest expiry: what requests stamp their generators with.
int32_t g_GeneratorFrame = 0;
} // namespace

TextMeshGenerator::TextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment,
                                     float wordWrapWidth, float tabSize, float lineSpacing, bool richText,
                                     bool pixelCorrect, ColorRGBA32 color, int32_t fontSize,
                                     int32_t fontStyle)
    : m_Text(text), m_Font(font != nullptr ? font->GetInstanceID() : 0), m_Anchor(anchor),
      m_Alignment(alignment), m_WordWrapWidth(wordWrapWidth), m_TabSize(tabSize), m_LineSpacing(lineSpacing),
      m_RichText(richText), m_PixelCorrect(pixelCorrect), m_Color(color), m_FontSize(fontSize),
      m_FontStyle(fontStyle)
{
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
    mesh->SetHideFlags(kGeneratorMeshHideFlags);
    m_MeshID = mesh->GetInstanceID();
}

TextMeshGenerator::~TextMeshGenerator()
{
    if (Mesh* mesh = GetMesh())
        DeleteObject(mesh);
}

Mesh* TextMeshGenerator::GetMesh() const
{
    return ResolveMesh(m_MeshID);
}

bool TextMeshGenerator::Matches(const UTF16String& text, int32_t font, int32_t anchor, int32_t alignment,
                                float wordWrapWidth, float tabSize, float lineSpacing, bool richText,
                                bool pixelCorrect, ColorRGBA32 color, int32_t fontSize,
                                int32_t fontStyle) const
{
    return m_Font == font && m_Anchor == anchor && m_Alignment == alignment &&
           m_WordWrapWidth == wordWrapWidth && m_TabSize == tabSize && m_LineSpacing == lineSpacing &&
           m_RichText == richText && m_PixelCorrect == pixelCorrect && m_Color.rgba == color.rgba &&
           m_FontSize == fontSize && m_FontStyle == fontStyle && m_Text == text;
}

void TextMeshGenerator::Generate()
{
    Mesh* mesh = GetMesh();
    Font* font = static_cast<Font*>(InstanceIDToObject(m_Font));
    if (mesh == nullptr)
        return;
    mesh->Clear(false);
    m_TextWidth = 0.0f;
    m_TextHeight = 0.0f;
    if (font == nullptr)
        return;
    // The request may rebuild the font's texture and with it clear this cache; this
    // generator is entered only after it returns.
    if (font->IsDynamic())
        font->RequestCharactersForText(m_Text.data(), m_Text.length(), m_FontSize, m_FontStyle,
                                       RichTextTagList());

    const float lineHeight = font->GetLineSpacing(m_FontSize) * m_LineSpacing;
    std::vector<Vector3f> positions;
    std::vector<Vector2f> uvs;
    std::vector<uint16_t> indices;
    float penX = 0.0f;
    float top = 0.0f;
    int32_t lines = m_Text.length() > 0 ? 1 : 0;
    for (int32_t i = 0; i < m_Text.length(); ++i)
    {
        const int32_t code = m_Text.data()[i];
        if (code == '\n')
        {
            penX = 0.0f;
            top += lineHeight;
            ++lines;
            continue;
        }
        if (code == '\t')
        {
            penX += m_TabSize * font->GetCharacterAdvance(' ', m_FontSize, m_FontStyle);
            m_TextWidth = std::max(m_TextWidth, penX);
            continue;
        }
        Rectf vert, uv;
        bool flipped = false;
        font->GetCharacterInfo(code, m_FontSize, m_FontStyle, vert, uv, flipped);
        if (vert.width != 0.0f && vert.height != 0.0f && positions.size() + 4 < 65000)
        {
            // Record y points up from the line's top; mesh y points down.
            const float left = penX + vert.x;
            const float right = left + vert.width;
            const float upper = top - vert.y;
            const float lower = upper - vert.height;
            const uint16_t first = static_cast<uint16_t>(positions.size());
            positions.insert(positions.end(), {Vector3f(left, upper, 0.0f), Vector3f(right, upper, 0.0f),
                                               Vector3f(right, lower, 0.0f), Vector3f(left, lower, 0.0f)});
            // uv.y is the texel edge below the glyph, uv.y + uv.height the one above it; a
            // flipped glyph is stored reflected across the anti-diagonal.
            const float minU = uv.x, maxU = uv.x + uv.width;
            const float belowV = uv.y, aboveV = uv.y + uv.height;
            if (!flipped)
                uvs.insert(uvs.end(), {Vector2f(minU, aboveV), Vector2f(maxU, aboveV), Vector2f(maxU, belowV),
                                       Vector2f(minU, belowV)});
            else
                uvs.insert(uvs.end(), {Vector2f(maxU, belowV), Vector2f(maxU, aboveV), Vector2f(minU, aboveV),
                                       Vector2f(minU, belowV)});
            indices.insert(indices.end(),
                           {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2),
                            static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3), first});
        }
        penX += font->GetCharacterAdvance(code, m_FontSize, m_FontStyle);
        m_TextWidth = std::max(m_TextWidth, penX);
    }
    m_TextHeight = static_cast<float>(lines) * lineHeight;
    if (positions.empty())
        return;
    const std::vector<ColorRGBA32> colors(positions.size(), m_Color);
    const uint32_t count = static_cast<uint32_t>(positions.size());
    mesh->SetVertices(positions.data(), count);
    mesh->SetUV(0, uvs.data(), count);
    mesh->SetColors32(colors.data(), count);
    mesh->SetSubMeshIndices(0, indices.data(), static_cast<uint32_t>(indices.size()), kPrimitiveTriangles,
                            kSubMeshIndices16Bit);
    mesh->RecalculateBounds();
}

Vector2f TextMeshGenerator::GetRectAnchorOffset(const Rectf& rect) const
{
    if (m_Anchor >= kAnyAnchor)
        return Vector2f(0.0f, 0.0f);
    const int32_t anchor = m_Anchor >= 0 ? m_Anchor : 0;
    const float column = static_cast<float>(anchor % 3) * 0.5f;
    const float row = static_cast<float>(anchor / 3) * 0.5f;
    Vector2f offset(rect.x + rect.width * column, rect.y + (rect.height - m_TextHeight) * row);
    if (m_PixelCorrect)
        offset = Vector2f(std::floor(offset.x + 0.5f), std::floor(offset.y + 0.5f));
    return offset;
}

TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor,
                                        int32_t alignment, float wordWrapWidth, float tabSize,
                                        float lineSpacing, bool richText, bool pixelCorrect,
                                        ColorRGBA32 color, int32_t fontSize, int32_t fontStyle)
{
    if (font == nullptr)
        return nullptr;
    const bool overridesIgnored = !font->IsDynamic() && (fontSize != 0 || fontStyle != 0);
    if (!font->IsDynamic())
        fontSize = fontStyle = 0;
    if (alignment == kAlignmentFromAnchor)
        alignment = anchor >= 0 && anchor < kAnyAnchor ? anchor % 3 : 0;
    const bool anyAnchor = anchor == kAnyAnchor;
    const int32_t fontID = font->GetInstanceID();
    const auto find = [&]() -> TextMeshGenerator*
    {
        for (const auto& generator : Generators())
        {
            const int32_t wantedAnchor = anyAnchor ? generator->GetAnchor() : anchor;
            const int32_t wantedAlignment = anyAnchor ? generator->GetAlignment() : alignment;
            if (generator->Matches(text, fontID, wantedAnchor, wantedAlignment, wordWrapWidth, tabSize,
                                   lineSpacing, richText, pixelCorrect, color, fontSize, fontStyle))
            {
                generator->MarkUsed(g_GeneratorFrame);
                return generator.get();
            }
        }
        return nullptr;
    };
    if (TextMeshGenerator* cached = find())
        return cached;
    if (overridesIgnored)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    auto generator = std::make_unique<TextMeshGenerator>(text, font, anyAnchor ? 0 : anchor, alignment,
                                                         wordWrapWidth, tabSize, lineSpacing, richText,
                                                         pixelCorrect, color, fontSize, fontStyle);
    generator->MarkUsed(g_GeneratorFrame);
    generator->Generate();
    // A rebuild inside the generation may have made the same generator already.
    if (TextMeshGenerator* cached = find())
        return cached;
    Generators().push_back(std::move(generator));
    return Generators().back().get();
}

void ExpireTextMeshGenerators(int32_t frameCount)
{
    g_GeneratorFrame = frameCount;
    GeneratorList& generators = Generators();
    // Moved out first, like a clear: deleting a mesh may reach code that asks the cache.
    GeneratorList expired;
    for (size_t i = generators.size(); i-- > 0;)
    {
        if (frameCount - generators[i]->GetLastUsedFrame() <= kGeneratorLifetimeFrames)
            continue;
        expired.push_back(std::move(generators[i]));
        generators.erase(generators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ClearTextMeshGenerators()
{
    // Moved out first: deleting a generator's mesh may reach code that asks the cache.
    GeneratorList generators;
    generators.swap(Generators());
}

int32_t GetTextMeshGeneratorCount()
{
    return static_cast<int32_t>(Generators().size());
}

// Markup ------------------------------------------------------------------------------------

namespace
{
uint16_t LowerASCII(uint16_t c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<uint16_t>(c + ('a' - 'A')) : c;
}

// Whether text[at..] starts with the lower-case ASCII word, ignoring case.
bool StartsWithWord(const uint16_t* text, int32_t length, int32_t at, const char* word)
{
    for (int32_t k = 0; word[k] != 0; ++k)
        if (at + k >= length || LowerASCII(text[at + k]) != static_cast<uint16_t>(word[k]))
            return false;
    return true;
}

int32_t HexDigit(uint16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerASCII(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

uint32_t PackColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct NamedColor
{
    const char* name;
    uint32_t rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"red", 0xff0000},       {"cyan", 0x00ffff},    {"blue", 0x0000ff},   {"darkblue", 0x0000a0},
    {"lightblue", 0xadd8e6}, {"purple", 0x800080},  {"yellow", 0xffff00}, {"lime", 0x00ff00},
    {"fuchsia", 0xff00ff},   {"white", 0xffffff},   {"silver", 0xc0c0c0}, {"grey", 0x808080},
    {"black", 0x000000},     {"orange", 0xffa500},  {"brown", 0xa52a2a},  {"maroon", 0x800000},
    {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00ffff},      {"magenta", 0xff00ff},
};

// The text of a value as ASCII (anything wider becomes '?'), without matching quotes.
std::string ValueText(const uint16_t* text, int32_t begin, int32_t end)
{
    if (end - begin >= 2 && (text[begin] == '"' || text[begin] == '\'') && text[end - 1] == text[begin])
    {
        ++begin;
        --end;
    }
    std::string value;
    for (int32_t k = begin; k < end; ++k)
        value.push_back(text[k] < 128 ? static_cast<char>(text[k]) : '?');
    return value;
}

int32_t ParseDecimal(const std::string& value)
{
    return static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
}

// A size tag's value in pixels: at most kMaxRichTextSize (warned); 0 or less means "keep".
int32_t SizeTagValue(double requested, bool& warned)
{
    if (requested <= 0.0)
        return 0;
    if (requested > kMaxRichTextSize)
    {
        if (!warned)
            WarningString(Format("Text size tags are limited to %d pixels.", kMaxRichTextSize).c_str());
        warned = true;
        return kMaxRichTextSize;
    }
    return static_cast<int32_t>(requested);
}

// The tag names in matching order; the last four only appear inside quads.
constexpr const char* kTagNames[] = {"b",    "i", "color", "size",  "material",
                                     "quad", "x", "y",     "width", "height"};
constexpr int32_t kTagFlags[] = {RichTextTag::kBold,    RichTextTag::kItalic,   RichTextTag::kColor,
                                 RichTextTag::kSize,    RichTextTag::kMaterial, RichTextTag::kQuad,
                                 RichTextTag::kClosing, RichTextTag::kClosing,  RichTextTag::kClosing,
                                 RichTextTag::kClosing};
constexpr int32_t kQuadName = 5;

int32_t FindClose(const uint16_t* text, int32_t length, int32_t from)
{
    for (int32_t k = from; k < length; ++k)
        if (text[k] == '>')
            return k;
    return -1;
}

// The attributes of a quad tag, between from and the closing '>' at end.
void ParseQuadAttributes(const uint16_t* text, int32_t from, int32_t end, RichTextTag& tag, bool& warned)
{
    static constexpr const char* kAttributes[] = {"color", "size", "material", "x", "y", "width", "height"};
    int32_t k = from;
    while (k < end)
    {
        int32_t matched = -1;
        for (int32_t a = 0; a < 7 && matched < 0; ++a)
        {
            const int32_t nameLength = static_cast<int32_t>(std::strlen(kAttributes[a]));
            if (StartsWithWord(text, end, k, kAttributes[a]) && k + nameLength < end &&
                text[k + nameLength] == '=')
                matched = a;
        }
        if (matched < 0)
        {
            ++k;
            continue;
        }
        const int32_t valueStart = k + static_cast<int32_t>(std::strlen(kAttributes[matched])) + 1;
        int32_t valueEnd = valueStart;
        while (valueEnd < end && text[valueEnd] != ' ')
            ++valueEnd;
        const std::string value = ValueText(text, valueStart, valueEnd);
        switch (matched)
        {
        case 0:
            tag.flags |= RichTextTag::kColor;
            tag.format.color = ParseMarkupColor(text + valueStart, valueEnd - valueStart);
            break;
        case 1:
            tag.flags |= RichTextTag::kSize;
            tag.format.size = SizeTagValue(ParseDecimal(value), warned);
            break;
        case 2:
            tag.flags |= RichTextTag::kMaterial;
            tag.format.material = ParseDecimal(value);
            break;
        default:
            tag.format.extra[matched - 3] = std::strtof(value.c_str(), nullptr);
            break;
        }
        k = valueEnd;
    }
}
} // namespace

uint32_t ParseMarkupColor(const uint16_t* value, int32_t length)
{
    if (length >= 2 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0])
    {
        ++value;
        length -= 2;
    }
    if (length > 0 && value[0] == '#')
    {
        uint16_t digits[8];
        int32_t count = length - 1;
        if (count == 3 || count == 4)
        {
            for (int32_t k = 0; k < count; ++k)
                digits[2 * k] = digits[2 * k + 1] = value[1 + k];
            count *= 2;
        }
        else if (count == 6 || count == 8)
        {
            for (int32_t k = 0; k < count; ++k)
                digits[k] = value[1 + k];
        }
        else
            return kWhite;
        uint32_t bytes[4] = {0, 0, 0, 255};
        for (int32_t k = 0; k < count / 2; ++k)
        {
            const int32_t high = HexDigit(digits[2 * k]), low = HexDigit(digits[2 * k + 1]);
            if (high < 0 || low < 0)
                return kWhite;
            bytes[k] = static_cast<uint32_t>(high * 16 + low);
        }
        return PackColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kNamedColors)
        if (static_cast<int32_t>(std::strlen(named.name)) == length &&
            StartsWithWord(value, length, 0, named.name))
            return PackColor(named.rgb >> 16, (named.rgb >> 8) & 0xFF, named.rgb & 0xFF, 255);
    return kWhite;
}

void ParseMarkup(const uint16_t* text, int32_t length, float scale, RichTextTagList& tags)
{
    tags.clear();
    bool warned = false;
    for (int32_t i = 0; i + 1 < length; ++i)
    {
        if (text[i] != '<')
            continue;
        const bool closing = text[i + 1] == '/';
        const int32_t nameStart = i + (closing ? 2 : 1);
        int32_t name = -1, after = 0;
        for (int32_t n = 0; n < 10 && name < 0; ++n)
        {
            if (!StartsWithWord(text, length, nameStart, kTagNames[n]))
                continue;
            const int32_t next = nameStart + static_cast<int32_t>(std::strlen(kTagNames[n]));
            if (next >= length)
                continue;
            const uint16_t c = text[next];
            if (c == '>' || (c == '=' && !closing) || (c == ' ' && n == kQuadName && !closing))
            {
                name = n;
                after = next;
            }
        }
        if (name < 0)
            continue;
        const int32_t end = FindClose(text, length, after);
        if (end < 0)
            continue;
        RichTextTag tag;
        tag.start = i;
        tag.length = end - i + 1;
        tag.flags = kTagFlags[name] | (closing ? RichTextTag::kClosing : 0);
        tag.format.color = kWhite;
        if (!closing && name == kQuadName)
            ParseQuadAttributes(text, after, end, tag, warned);
        else if (!closing && text[after] == '=')
        {
            const std::string value = ValueText(text, after + 1, end);
            if (name == 2)
                tag.format.color = ParseMarkupColor(text + after + 1, end - after - 1);
            else if (name == 3)
                tag.format.size =
                    SizeTagValue(std::floor(scale * std::strtod(value.c_str(), nullptr) + 0.5), warned);
            else if (name == 4)
                tag.format.material = ParseDecimal(value);
        }
        tags.push_back(tag);
        if (!closing && name == kQuadName)
        {
            RichTextTag ending = tag;
            ending.length = 0;
            ending.flags |= RichTextTag::kClosing;
            tags.push_back(ending);
        }
        i = end;
    }

    // Every closing record must end the innermost open one.
    std::vector<int32_t> open;
    for (const RichTextTag& tag : tags)
    {
        if ((tag.flags & RichTextTag::kClosing) == 0)
        {
            open.push_back(tag.flags);
            continue;
        }
        if (open.empty() || open.back() != (tag.flags & ~RichTextTag::kClosing))
        {
            tags.clear();
            return;
        }
        open.pop_back();
    }
    if (!open.empty())
        tags.clear();
}
