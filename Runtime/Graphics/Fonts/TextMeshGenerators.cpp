/*
 * Turns a text, a font and layout settings into a shared, ready-made mesh and keeps it for as long
 * as it is asked for. A request is first normalised (default font, alignment, ignored overrides),
 * then looked up, and on a miss laid out and added. The owning list and two hash indexes of raw
 * pointers describe the same set of generators, so whatever adds to or removes from one must
 * update the others. Requests and draws stamp generators with the frame last passed to the expiry,
 * which drops those whose stamp has grown too old. Cursor and hit-test queries work on the pen
 * positions saved by the layout, not on the mesh.
 */
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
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
    // Hashed with anchor and alignment. The pointers in both maps own nothing: the list in
    // Generators() does.
    GeneratorBuckets full;
    // Hashed without them, so generators of one text that differ just in anchor or alignment share
    // a bucket here.
    GeneratorBuckets loose;
};
// Like the list, allocated once and not deleted, so its pointers stay readable during static
// destruction.
GeneratorIndex& Index()
{
    static GeneratorIndex* index = new GeneratorIndex();
    return *index;
}
// Both indexes are maintained whatever this says, so it can be switched at any time without
// rebuilding them.
bool g_HashedLookup = true;

// Folds one 64-bit value into the hash. The result depends on the order of the calls, so equal
// keys must be mixed field by field in the same order.
uint64_t Mix(uint64_t hash, uint64_t value)
{
    hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdull;
}

// The bits of a float for hashing. Matches compares floats with ==, and values that compare equal
// must hash equal, or a lookup would search the wrong bucket; hence both zeros give 0.
uint64_t FloatBits(float value)
{
    uint32_t bits = 0;
    if (value != 0.0f) // 0 and -0 compare equal
        std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The settings of one request, gathered for hashing. It refers to the text instead of copying it,
// so a key must not outlive the string it was made from.
struct GeneratorKey
{
    const UTF16String& text;
    int32_t font, anchor, alignment;
    float wrapWidth, tabSize, lineSpacing;
    bool richText, pixelCorrect;
    uint32_t color;
    int32_t fontSize, fontStyle;

    // A hash only picks the bucket; Matches then decides, so a collision costs a comparison and
    // nothing else. Each field hashed here must also be compared by Matches, or equal requests
    // would end up in different buckets.
    uint64_t Hash(bool withAnchor) const
    {
        // Four units a step: long texts (a text editor's whole content) are hashed on every
        // measure, and one multiply per unit was most of a lookup.
        uint64_t hash = 1469598103934665603ull;
        const uint16_t* units = text.data();
        const int32_t length = text.length();
        int32_t i = 0;
        for (; i + 4 <= length; i += 4)
        {
            // Copied bytewise because the units are only sure to be aligned to two bytes. A text
            // of 6 units takes one step of four here and two single steps below.
            uint64_t word = 0;
            std::memcpy(&word, units + i, sizeof word);
            hash = (hash ^ word) * 1099511628211ull;
        }
        for (; i < length; ++i)
            hash = (hash ^ units[i]) * 1099511628211ull;
        hash = Mix(hash, static_cast<uint32_t>(length));
        hash = Mix(hash, static_cast<uint32_t>(font));
        // Two 32-bit values share one step: the wrap width in the low half, the tab size in the
        // high half. The next step puts the two flags at bits 32 and 33, above the line spacing.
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

// Needs the same hash the generator was added under. Erasing keeps the order of the others, so the
// first match is still the earliest created, and an emptied bucket goes too, so that the map does
// not grow with every text once shown.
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

// Keeps an instance ID and not a pointer, and checks the class on each call, so an ID that no
// longer leads to a font causes a new lookup. A failed lookup stores 0, and the next request tries
// again.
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

// This generator is in neither the list nor the indexes: it does not expire and is not counted.
// Only ClearTextMeshGenerators drops it, after which the message can appear again.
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

// Stores the key and makes an empty mesh; the layout happens in Generate. Nothing here changes the
// key fields afterwards, which is what lets Unindex compute the same hashes again.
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
        // One position at the origin lets the cursor queries answer with the plain anchor offset.
        m_CursorPositions.assign(1, Vector2f(0.0f, 0.0f));
        return;
    }
    Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemBaseObject);
    mesh->SetHideFlags(kGeneratorMeshHideFlags);
    m_MeshID = mesh->GetInstanceID();
}

// The mesh is looked up by ID again, so one that is already gone is not deleted twice. The hash
// indexes are not touched here: the generator must have been taken out of them before.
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

// Copies the mesh into a chunk of the dynamic buffer, which must be acquired, filled, committed
// and drawn in that order. The whole index buffer goes out as one draw, whatever submeshes it is
// divided into.
void TextMeshGenerator::Render(const VertexChannelMap& channels)
{
    // Stamped before the early returns, so a generator that is held and drawn without a new
    // request does not expire, even if nothing could be drawn.
    MarkUsed(g_GeneratorFrame);
    const Mesh* mesh = GetMesh();
    GfxDevice* device = GetGfxDevice();
    if (mesh == nullptr || device == nullptr)
        return;
    const VertexData& data = mesh->GetVertexData();
    const uint32_t vertexCount = data.GetVertexCount();
    // The index buffer is measured in bytes and holds 16-bit indices: 12 bytes are 6 indices, or
    // two triangles.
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
    // Each vertex is packed as position (bytes 0 to 11), colour (12 to 15) and texture coordinates
    // (16 to 23), which makes the 24 bytes of the step. A channel the mesh lacks is filled in:
    // origin, white or (0, 0).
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
    // Floats are compared exactly, so a slightly different wrap width is a different generator.
    // The text comes last because it is the costliest to compare.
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
    // Mesh and size are emptied before the font is checked, so a font that is gone leaves no stale
    // geometry or size behind.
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
    // The fraction is cut off here but kept in the key: tab sizes 4.2 and 4.9 lay out alike yet
    // make two generators.
    settings.tabSize = static_cast<int32_t>(m_TabSize);
    settings.pixelCorrect = m_PixelCorrect;
    // The font's request inside may rebuild its texture and with it clear this cache; this
    // generator is entered only after it returns.
    TextLayout layout(m_Text.data(), m_Text.length(), *font, settings);
    layout.Run();
    const Rectf bounds = layout.GetBounds();
    // The size comes from the layout, not from the mesh bounds set below, which may be smaller.
    // GetRectAnchorOffset places the text by this height.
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
    // The recalculated bounds stay in force when no triangle was added, as for a text of blanks;
    // otherwise the drawn ones replace them.
    mesh->RecalculateBounds();
    if (!drawn.IsEmpty())
        mesh->SetBounds(AABB(drawn));
}

Vector2f TextMeshGenerator::GetRectAnchorOffset(const Rectf& rect) const
{
    if (m_Anchor >= kAnyAnchor)
        return Vector2f(0.0f, 0.0f);
    const int32_t anchor = m_Anchor >= 0 ? m_Anchor : 0;
    // For anchor 5, column is 1 and row is 0.5. With a rect at (10, 20) of 100 by 50 and a text
    // height of 20, the offset is (110, 35): y allows for the text's size, x does not.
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
    // Five characters have six positions, so index 9 becomes 5, the end of the text.
    index = std::clamp(index, 0, last);
    return Vector2f(offset.x + m_CursorPositions[index].x, offset.y + m_CursorPositions[index].y);
}

// Binary search over the pen positions, which relies on their running line by line downwards and
// left to right within a line. A position is hit when the point lies in its line's height and
// between the midpoints to its two neighbours.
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
            // With carets at x 0, 10 and 30 on one line and a point at x 12, the middle caret
            // reaches from 5 to 20 and is returned. A neighbour on another line is replaced by a
            // far-off x, so the first and last carets of a line reach far outwards.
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
    // Reached when no caret was hit. A point above the first line, or an empty list, leaves hi at
    // -1 and gives 0; one below the last line leaves it at the last index.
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
    // Remembered before the values are zeroed below, as the warning is given only on a miss.
    // Zeroing them before the key is built lets requests with different sizes share one generator
    // of a font that is not dynamic.
    const bool overridesIgnored = !font->IsDynamic() && (fontSize != 0 || fontStyle != 0);
    if (!font->IsDynamic())
        fontSize = fontStyle = 0;
    // Resolved before the lookup, so alignment 3 with anchor 5 finds the generator made with
    // alignment 2. Anchor 9 has no column and gives 0.
    if (alignment == kAlignmentFromAnchor)
        alignment = anchor >= 0 && anchor < kAnyAnchor ? anchor % 3 : 0;
    const bool anyAnchor = anchor == kAnyAnchor;
    const int32_t fontID = font->GetInstanceID();
    const GeneratorKey key{text,        fontID,   anchor,       alignment,  wordWrapWidth, tabSize,
                           lineSpacing, richText, pixelCorrect, color.rgba, fontSize,      fontStyle};
    const auto matches = [&](const TextMeshGenerator& generator)
    {
        // For an any-anchor request the generator is compared with its own anchor and alignment,
        // so those two tests pass and the other settings decide.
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
        // Being found counts as use, which is what keeps a text requested every frame in the
        // cache.
        if (found != nullptr)
            found->MarkUsed(g_GeneratorFrame);
        return found;
    };
    if (TextMeshGenerator* cached = find())
        return cached;
    if (overridesIgnored)
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    // Stays out of the cache until it is laid out: should the font's request clear the cache
    // meanwhile, this generator is not among those destroyed.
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
    // Moving the unique_ptr, or a later growth of the list, does not move the generator itself, so
    // the pointers just put in the indexes and the one returned stay valid.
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
        // The one case that returns null, and only with word wrap on; callers have to check for
        // it.
        if (imagePosition == kImageOnly)
            return nullptr;
        wrapWidth = rect.width;
        if (imagePosition == kImageLeft && image != nullptr && image->GetDataWidth() > 0 &&
            image->GetDataHeight() > 0)
        {
            // A 64 by 40 image in a rect of 200 by 20 gets the scale min(1, 20/40, 200/64) = 0.5,
            // takes 32 units and leaves the text 168 to wrap in. The size checks above keep these
            // divisions from dividing by zero.
            const float imageWidth = static_cast<float>(image->GetDataWidth());
            const float imageHeight = static_cast<float>(image->GetDataHeight());
            const float scale = std::min(1.0f, std::min(rect.height / imageHeight, rect.width / imageWidth));
            wrapWidth -= std::floor(scale * imageWidth + 0.5f);
        }
    }
    return GetTextMeshGenerator(text, font, anchor, kAlignmentFromAnchor, wrapWidth, 16.0f, 1.0f, richText,
                                true, color, fontSize, fontStyle);
}

// Must run while the generator is still alive, since both hashes are computed from its fields, and
// before it leaves the list, or the indexes would keep a dangling pointer.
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
    // Set first, so requests from here on, including those made while meshes are being deleted,
    // carry the new frame.
    g_GeneratorFrame = frameCount;
    GeneratorList& generators = Generators();
    // Moved out first, like a clear: deleting a mesh may reach code that asks the cache.
    GeneratorList expired;
    // Walked from the end, so erasing an entry shifts only those already visited.
    for (size_t i = generators.size(); i-- > 0;)
    {
        // A generator last used in frame 10 is kept in frame 15 (difference 5) and dropped in
        // frame 16.
        if (frameCount - generators[i]->GetLastUsedFrame() <= kGeneratorLifetimeFrames)
            continue;
        TextMeshGenerator::Unindex(*generators[i]);
        // The generators are destroyed when expired goes out of scope, at which point the list and
        // the indexes no longer mention them.
        expired.push_back(std::move(generators[i]));
        generators.erase(generators.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Pointers handed out earlier by GetTextMeshGenerator are invalid after this, so callers must
// request again. The generators die on return, when the list and both indexes are already empty
// and a new request can fill them afresh.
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
