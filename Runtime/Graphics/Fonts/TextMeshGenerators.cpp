#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/RichText.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Textures/Texture.h"
#include "Runtime/Loading/BuiltinResources.h"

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

// Position, colour and the first texture coordinates of a drawn vertex.
constexpr uint32_t kTextVertexBytes = 24;

// Hash indexes over the cache: by the whole key, and by the key without anchor and
// alignment (for the any-anchor requests). Each bucket keeps creation order, so its first
// match is the earliest-created one, as a scan of the cache finds.
using GeneratorBuckets = std::unordered_map<uint64_t, std::vector<TextMeshGenerator*>>;
struct GeneratorIndex
{
    GeneratorBuckets full;
    GeneratorBuckets loose;
};
GeneratorIndex& Index()
{
    static GeneratorIndex* index = new GeneratorIndex();
    return *index;
}
bool g_HashedLookup = true;

uint64_t Mix(uint64_t hash, uint64_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdull;
}

uint64_t FloatBits(float value)
{
    uint32_t bits = 0;
    if (value != 0.0f) // 0 and -0 compare equal
        std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct GeneratorKey
{
    const UTF16String& text;
    int32_t font, anchor, alignment;
    float wrapWidth, tabSize, lineSpacing;
    bool richText, pixelCorrect;
    uint32_t color;
    int32_t fontSize, fontStyle;

    uint64_t Hash(bool withAnchor) const
    {
        uint64_t hash = 1469598103934665603ull;
        for (int32_t i = 0; i < text.length(); ++i)
            hash = (hash ^ text.data()[i]) * 1099511628211ull;
        hash = Mix(hash, static_cast<uint32_t>(font));
        hash = Mix(hash, FloatBits(wrapWidth) | (FloatBits(tabSize) << 32));
        hash =
            Mix(hash, FloatBits(lineSpacing) | (uint64_t(richText) << 32) | (uint64_t(pixelCorrect) << 33));
        hash = Mix(hash, color | (uint64_t(static_cast<uint32_t>(fontSize)) << 32));
        hash = Mix(hash, static_cast<uint32_t>(fontStyle));
        if (withAnchor)
            hash =
                Mix(hash, static_cast<uint32_t>(anchor) | (uint64_t(static_cast<uint32_t>(alignment)) << 32));
        return hash;
    }
};

void RemoveFromBucket(GeneratorBuckets& buckets, uint64_t hash, const TextMeshGenerator* generator)
{
    const auto found = buckets.find(hash);
    if (found == buckets.end())
        return;
    std::erase(found->second, generator);
    if (found->second.empty())
        buckets.erase(found);
}
} // namespace

namespace
{
// The built-in default font of requests that name none, looked up until found. Main thread.
int32_t g_DefaultTextFont = 0;

Font* DefaultTextFont()
{
    Object* cached = InstanceIDToObject(g_DefaultTextFont);
    if (cached != nullptr && cached->GetClassID() == ClassID::Font)
        return static_cast<Font*>(cached);
    Object* found = GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf");
    g_DefaultTextFont = found != nullptr ? found->GetInstanceID() : 0;
    return static_cast<Font*>(found);
}

// What requests get while no font can be had: made, with its message, once until the cache
// is cleared.
std::unique_ptr<TextMeshGenerator>& EmptyGeneratorSlot()
{
    static std::unique_ptr<TextMeshGenerator> s_Empty;
    return s_Empty;
}

TextMeshGenerator& EmptyGenerator()
{
    std::unique_ptr<TextMeshGenerator>& slot = EmptyGeneratorSlot();
    if (slot == nullptr)
    {
        LogString("Couldn't load default font or font material!");
        slot = std::make_unique<TextMeshGenerator>(UTF16String(), nullptr, 0, 0, 0.0f, 0.0f, 1.0f, false,
                                                   false, ColorRGBA32{0xffffffffu}, 0, 0);
    }
    return *slot;
}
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
    // Without a font there is nothing to lay out: no mesh, one cursor position.
    if (font == nullptr)
    {
        m_CursorPositions.assign(1, Vector2f(0.0f, 0.0f));
        return;
    }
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

Font* TextMeshGenerator::GetFont() const
{
    Object* object = InstanceIDToObject(m_Font);
    if (object != nullptr && object->GetClassID() == ClassID::Font)
        return static_cast<Font*>(object);
    return static_cast<Font*>(GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"));
}

void TextMeshGenerator::Render(const VertexChannelMap& channels)
{
    MarkUsed(g_GeneratorFrame);
    const Mesh* mesh = GetMesh();
    GfxDevice* device = GetGfxDevice();
    if (mesh == nullptr || device == nullptr)
        return;
    const VertexData& data = mesh->GetVertexData();
    const uint32_t vertexCount = data.GetVertexCount();
    const uint32_t indexCount = static_cast<uint32_t>(mesh->GetIndexBuffer().size() / sizeof(uint16_t));
    if (vertexCount == 0 || indexCount == 0)
        return;
    DynamicVBO& buffer = device->GetDynamicVBO();
    void* vertexMemory = nullptr;
    void* indexMemory = nullptr;
    constexpr uint32_t kChannels =
        (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    if (!buffer.AcquireChunk(kChannels, vertexCount, indexCount, kDrawIndexedTriangles, &vertexMemory,
                             &indexMemory))
        return;
    const StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const StrideIterator<ColorRGBA32> colors = data.MakeColorIterator();
    const StrideIterator<Vector2f> uvs = data.MakeUVIterator(kShaderChannelTexCoord0);
    auto* out = static_cast<uint8_t*>(vertexMemory);
    for (uint32_t i = 0; i < vertexCount; ++i, out += kTextVertexBytes)
    {
        const Vector3f position = positions.IsNull() ? Vector3f::zero : positions[i];
        const ColorRGBA32 color = colors.IsNull() ? ColorRGBA32{0xffffffffu} : colors[i];
        const Vector2f uv = uvs.IsNull() ? Vector2f(0, 0) : uvs[i];
        std::memcpy(out, &position, sizeof(position));
        std::memcpy(out + 12, &color, sizeof(color));
        std::memcpy(out + 16, &uv, sizeof(uv));
    }
    std::memcpy(indexMemory, mesh->GetIndexBuffer().data(), indexCount * sizeof(uint16_t));
    buffer.CommitChunk(vertexCount, indexCount);
    buffer.DrawLastChunk(channels);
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

    TextLayout::Settings settings;
    settings.color = m_Color;
    settings.fontSize = m_FontSize;
    settings.wrapWidth = m_WordWrapWidth;
    settings.richText = m_RichText;
    settings.fontStyle = m_FontStyle;
    settings.lineSpacing = m_LineSpacing;
    settings.alignment = m_Alignment;
    settings.tabSize = static_cast<int32_t>(m_TabSize);
    settings.pixelCorrect = m_PixelCorrect;
    // The font's request inside may rebuild its texture and with it clear this cache; this
    // generator is entered only after it returns.
    TextLayout layout(m_Text.data(), m_Text.length(), *font, settings);
    layout.Run();
    const Rectf bounds = layout.GetBounds();
    m_TextWidth = bounds.width;
    m_TextHeight = bounds.height;
    m_CursorPositions = layout.GetCursorPositions();

    const std::vector<TextVertex>& vertices = layout.GetVertices();
    const uint32_t count = static_cast<uint32_t>(vertices.size());
    std::vector<Vector3f> positions(count);
    std::vector<Vector2f> uvs(count);
    std::vector<ColorRGBA32> colors(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        positions[i] = vertices[i].position;
        uvs[i] = vertices[i].uv;
        colors[i] = vertices[i].color;
    }
    mesh->SetVertices(positions.data(), count);
    mesh->SetUV(0, uvs.data(), count);
    mesh->SetColors32(colors.data(), count);
    const int32_t materials = layout.GetMaterialCount();
    mesh->SetSubMeshCount(static_cast<uint32_t>(materials));
    // The bounds hold what is drawn: the degenerate quads of blanks, tags and the end of the
    // text sit at the pen, which may lie outside every glyph.
    MinMaxAABB drawn;
    for (int32_t m = 0; m < materials; ++m)
    {
        const std::vector<uint16_t>& indices = layout.GetIndices(m);
        mesh->SetSubMeshIndices(static_cast<uint32_t>(m), indices.data(),
                                static_cast<uint32_t>(indices.size()), kPrimitiveTriangles,
                                kSubMeshIndices16Bit);
        for (uint16_t index : indices)
            if (index < count)
                drawn.Encapsulate(positions[index]);
    }
    mesh->RecalculateBounds();
    if (!drawn.IsEmpty())
        mesh->SetBounds(AABB(drawn));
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

Vector2f TextMeshGenerator::GetCursorPosition(const Rectf& rect, int32_t index) const
{
    const Vector2f offset = GetRectAnchorOffset(rect);
    if (m_CursorPositions.empty())
        return offset;
    const int32_t last = static_cast<int32_t>(m_CursorPositions.size()) - 1;
    index = std::clamp(index, 0, last);
    return Vector2f(offset.x + m_CursorPositions[index].x, offset.y + m_CursorPositions[index].y);
}

int32_t TextMeshGenerator::GetCursorIndexAt(const Rectf& rect, Vector2f point) const
{
    const Vector2f offset = GetRectAnchorOffset(rect);
    const Vector2f p(point.x - offset.x, point.y - offset.y);
    const Font* font = static_cast<Font*>(InstanceIDToObject(m_Font));
    float lineHeight = font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
    if (m_PixelCorrect)
        lineHeight = std::floor(lineHeight + 0.5f);
    const std::vector<Vector2f>& positions = m_CursorPositions;
    const int32_t n = static_cast<int32_t>(positions.size());
    int32_t lo = 0, hi = n - 1;
    while (lo <= hi)
    {
        const int32_t mid = (lo + hi) / 2;
        const Vector2f at = positions[mid];
        if (p.y - lineHeight >= at.y)
            lo = mid + 1;
        else if (p.y < at.y)
            hi = mid - 1;
        else
        {
            const Vector2f next = positions[mid + 1 < n ? mid + 1 : mid];
            const float right = (at.x + (next.y == at.y ? next.x : 10000.0f)) * 0.5f;
            if (right < p.x)
            {
                lo = mid + 1;
                continue;
            }
            const Vector2f previous = positions[mid > 0 ? mid - 1 : mid];
            const float left = (at.x + (previous.y == at.y ? previous.x : -10000.0f)) * 0.5f;
            if (p.x >= left)
                return mid;
            hi = mid - 1;
        }
    }
    return hi < 0 ? 0 : hi;
}

TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor,
                                        int32_t alignment, float wordWrapWidth, float tabSize,
                                        float lineSpacing, bool richText, bool pixelCorrect,
                                        ColorRGBA32 color, int32_t fontSize, int32_t fontStyle)
{
    if (font == nullptr)
        font = DefaultTextFont();
    if (font == nullptr)
        return &EmptyGenerator();
    const bool overridesIgnored = !font->IsDynamic() && (fontSize != 0 || fontStyle != 0);
    if (!font->IsDynamic())
        fontSize = fontStyle = 0;
    if (alignment == kAlignmentFromAnchor)
        alignment = anchor >= 0 && anchor < kAnyAnchor ? anchor % 3 : 0;
    const bool anyAnchor = anchor == kAnyAnchor;
    const int32_t fontID = font->GetInstanceID();
    const GeneratorKey key{text,        fontID,   anchor,       alignment,  wordWrapWidth, tabSize,
                           lineSpacing, richText, pixelCorrect, color.rgba, fontSize,      fontStyle};
    const auto matches = [&](const TextMeshGenerator& generator)
    {
        const int32_t wantedAnchor = anyAnchor ? generator.GetAnchor() : anchor;
        const int32_t wantedAlignment = anyAnchor ? generator.GetAlignment() : alignment;
        return generator.Matches(text, fontID, wantedAnchor, wantedAlignment, wordWrapWidth, tabSize,
                                 lineSpacing, richText, pixelCorrect, color, fontSize, fontStyle);
    };
    const auto find = [&]() -> TextMeshGenerator*
    {
        TextMeshGenerator* found = nullptr;
        if (g_HashedLookup)
        {
            const GeneratorBuckets& buckets = anyAnchor ? Index().loose : Index().full;
            const auto bucket = buckets.find(key.Hash(!anyAnchor));
            if (bucket != buckets.end())
                for (TextMeshGenerator* generator : bucket->second)
                    if (matches(*generator))
                    {
                        found = generator;
                        break;
                    }
        }
        else
        {
            for (const auto& generator : Generators())
                if (matches(*generator))
                {
                    found = generator.get();
                    break;
                }
        }
        if (found != nullptr)
            found->MarkUsed(g_GeneratorFrame);
        return found;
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
    // Indexed under the key it stores (an any-anchor request stores anchor 0).
    const GeneratorKey stored{
        text,        fontID,   generator->GetAnchor(), alignment,  wordWrapWidth, tabSize,
        lineSpacing, richText, pixelCorrect,           color.rgba, fontSize,      fontStyle};
    Index().full[stored.Hash(true)].push_back(generator.get());
    Index().loose[stored.Hash(false)].push_back(generator.get());
    Generators().push_back(std::move(generator));
    return Generators().back().get();
}

TextMeshGenerator* GetGeneratorForStyle(const Rectf& rect, const UTF16String& text, const Texture* image,
                                        Font* font, int32_t anchor, bool wordWrap, bool richText,
                                        ColorRGBA32 color, int32_t fontSize, int32_t fontStyle,
                                        int32_t imagePosition)
{
    constexpr int32_t kImageLeft = 0;
    constexpr int32_t kImageOnly = 2;
    float wrapWidth = 0.0f;
    if (wordWrap)
    {
        if (imagePosition == kImageOnly)
            return nullptr;
        wrapWidth = rect.width;
        if (imagePosition == kImageLeft && image != nullptr && image->GetDataWidth() > 0 &&
            image->GetDataHeight() > 0)
        {
            const float imageWidth = static_cast<float>(image->GetDataWidth());
            const float imageHeight = static_cast<float>(image->GetDataHeight());
            const float scale = std::min(1.0f, std::min(rect.height / imageHeight, rect.width / imageWidth));
            wrapWidth -= std::floor(scale * imageWidth + 0.5f);
        }
    }
    return GetTextMeshGenerator(text, font, anchor, kAlignmentFromAnchor, wrapWidth, 16.0f, 1.0f, richText,
                                true, color, fontSize, fontStyle);
}

void TextMeshGenerator::Unindex(const TextMeshGenerator& generator)
{
    const GeneratorKey key{generator.m_Text,        generator.m_Font,          generator.m_Anchor,
                           generator.m_Alignment,   generator.m_WordWrapWidth, generator.m_TabSize,
                           generator.m_LineSpacing, generator.m_RichText,      generator.m_PixelCorrect,
                           generator.m_Color.rgba,  generator.m_FontSize,      generator.m_FontStyle};
    RemoveFromBucket(Index().full, key.Hash(true), &generator);
    RemoveFromBucket(Index().loose, key.Hash(false), &generator);
}

void SetTextMeshGeneratorHashedLookup(bool hashed)
{
    g_HashedLookup = hashed;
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
        TextMeshGenerator::Unindex(*generators[i]);
        expired.push_back(std::move(generators[i]));
        generators.erase(generators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void ClearTextMeshGenerators()
{
    EmptyGeneratorSlot().reset();
    // Moved out first: deleting a generator's mesh may reach code that asks the cache.
    GeneratorList generators;
    generators.swap(Generators());
    Index().full.clear();
    Index().loose.clear();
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

// Layout --------------------------------------------------------------------------------------

TextLayout::TextLayout(const uint16_t* text, int32_t length, Font& font, const Settings& settings)
    : m_Text(text), m_Font(font), m_Settings(settings)
{
    const int32_t requested = settings.fontSize != 0 ? settings.fontSize : font.GetFontSize();
    // Held to what a size tag may ask for: a larger size (a style's 2,147,483,647) would not
    // even convert to an int, and no glyph of it fits a font texture.
    const float size = std::floor(static_cast<float>(requested) * settings.scale + 0.5f);
    m_FontSize = !(size > 0.0f)             ? 0
                 : size >= kMaxRichTextSize ? kMaxRichTextSize
                                            : static_cast<int32_t>(size);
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
    for (int32_t k = 0; k < 4; ++k)
        m_Vertices[4 * i + k] = TextVertex{Vector3f(m_PenX, m_PenY, 0.0f),
                                           ColorRGBA32{m_Formats.back().color}, Vector2f(0.0f, 0.0f)};
}

void TextLayout::Move(int32_t first, int32_t last, float dx, float dy)
{
    if (dx == 0.0f && dy == 0.0f)
        return;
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
    if (m_Settings.alignment == 1)
        Move(first, end - 1, -std::floor(width * 0.5f + 0.5f), 0.0f);
    else if (m_Settings.alignment == 2)
        Move(first, end - 1, -width, 0.0f);
}

float TextLayout::MaxHeight(int32_t first, int32_t end) const
{
    float height = first < static_cast<int32_t>(m_CharHeights.size()) ? m_CharHeights[first] : m_LineHeight;
    for (int32_t i = first; i < end && i < static_cast<int32_t>(m_CharHeights.size()); ++i)
        height = std::max(height, m_CharHeights[i]);
    return height;
}

bool TextLayout::Run()
{
    if (m_Settings.richText)
        ParseMarkup(m_Text, m_Count, m_Settings.scale, m_Tags);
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

    for (int32_t i = 0; i <= m_Count; ++i)
    {
        if (m_NextTag < m_Tags.size())
            ApplyFormats(i);
        m_CursorPositions[i] = Vector2f(m_PenX, m_PenY);
        const uint16_t code = i < m_Count ? m_Text[i] : uint16_t('\n');
        if (static_cast<int32_t>(m_CharHeights.size()) <= i)
            m_CharHeights.resize(static_cast<size_t>(i) + 1, m_SizeLineHeight);
        if (code == '\n')
        {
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
        for (; i < end; ++i)
        {
            m_CursorPositions[i] = Vector2f(m_PenX, m_PenY);
            Degenerate(i);
            m_CharHeights.resize(static_cast<size_t>(i) + 1, m_LineHeight);
        }
        ApplyRichTextTag(m_Formats, tag);
        m_SizeLineHeight = LineHeightForSize(m_Formats.back().size);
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
    const float b = fontSize != 0.0f || m_Font.IsDynamic()
                        ? (fontSize != 0.0f ? static_cast<float>(size) / fontSize * ascent : ascent)
                        : ascent;
    const float x = tag.format.extra[0], y = tag.format.extra[1], w = tag.format.extra[2],
                h = tag.format.extra[3];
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

    const auto& kerning = m_Font.GetKerningValues();
    if (!kerning.empty() && m_PreviousChar != -1)
    {
        const KerningCharacters pair{static_cast<uint16_t>(m_PreviousChar), code};
        const auto found = std::lower_bound(kerning.begin(), kerning.end(), pair,
                                            [](const KerningPair& entry, const KerningCharacters& key)
                                            { return entry.first < key; });
        if (found != kerning.end() && found->first == pair)
        {
            float offset = found->second;
            if (m_FontSize != 0 && m_Font.GetFontSize() != 0)
                offset = std::floor(offset * static_cast<float>(m_FontSize) /
                                        static_cast<float>(m_Font.GetFontSize()) +
                                    0.5f);
            m_PenX += offset;
        }
    }

    const ColorRGBA32 color{format.color};
    const float left = m_PenX + vert.x, right = left + vert.width;
    const float top = m_PenY - vert.y, bottom = m_PenY - (vert.y + vert.height);
    Vector2f topLeft(uv.x, uv.y + uv.height), bottomRight(uv.x + uv.width, uv.y);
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
    m_LineHeight = std::max(m_LineHeight, m_CharHeights[i]);

    if (m_Settings.wrapWidth > 0.0f && m_PenX + advance > m_Settings.wrapWidth)
    {
        if (m_WordStart == m_LineStart)
        {
            m_WordStart = i;
            m_WordWidth = 0.0f;
            m_WordEndX = m_WordStartX = m_PenX;
            m_WordEnd = m_LineStart;
        }
        const float w = MaxHeight(m_LineStart, m_WordStart);
        if (m_FirstLinePending && m_Font.IsDynamic() && m_Font.GetLineSpacingAtFontSize() != 0.0f)
        {
            m_FirstLineOffset = Round(m_Font.GetAscent() * (w / m_Font.GetLineSpacingAtFontSize() - 1.0f));
            Move(m_LineStart, i, 0.0f, m_FirstLineOffset);
            m_PenY += m_FirstLineOffset;
            m_FirstLinePending = false;
        }
        else if (w > m_DefaultLineHeight)
        {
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
            for (int32_t k = m_WordStart; k <= i; ++k)
                for (std::vector<uint16_t>& list : m_Indices)
                    std::erase_if(list, [k](uint16_t index) { return index / 4 == k; });
            return false;
        }
        Move(m_WordStart, i, -m_WordStartX, m_LineHeight);
        m_PenX -= m_WordStartX;
        m_LineWidth = m_WordWidth;
        m_LineStart = m_WordEnd = m_WordStart;
        m_WordStartX = 0.0f;
        m_TrailingSpace = 0.0f;
    }
    m_WordWidth += advance;
    m_PenX += advance;
    m_LineWidth += advance + m_TrailingSpace;
    m_TrailingSpace = 0.0f;
    m_PreviousChar = code;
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
    if (m_TrailingSpace == 0.0f)
    {
        m_WordEndX = m_PenX;
        m_WordEnd = i;
    }
    m_TrailingSpace += width;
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
    const float tabSize = static_cast<float>(m_Settings.tabSize);
    // A tab size of 0 or less would divide by zero: such a tab is a stop at the pen.
    const float nextStop = tabSize > 0.0f ? tabSize * (std::floor(m_PenX / tabSize) + 1.0f) : m_PenX;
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
        if (m_Font.IsDynamic() && !m_FirstLinePending && m_LineHeight == m_DefaultLineHeight)
            h = m_CharHeights[i];
    }
    m_PenY += h;
    m_LineStarts.push_back(m_LineStart);
    m_LineHeights.push_back(h);
    m_LineHeight = m_DefaultLineHeight;
    m_MaxLineWidth = std::max(m_MaxLineWidth, m_LineWidth);
    if (m_Settings.maxHeight < m_DefaultLineHeight + m_PenY - m_FirstLineOffset)
        return false;
    m_PenX = m_LineWidth = m_TrailingSpace = 0.0f;
    m_LineStart = m_WordStart = m_WordEnd = i + 1;
    return true;
}

Rectf TextLayout::GetBounds() const
{
    float x = 0.0f;
    if (m_Settings.alignment == 1)
        x = -std::floor(m_MaxLineWidth * 0.5f + 0.5f);
    else if (m_Settings.alignment == 2)
        x = -m_MaxLineWidth;
    return Rectf{x, 0.0f, m_MaxLineWidth, m_PenY};
}
