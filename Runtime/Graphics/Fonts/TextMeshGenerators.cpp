#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/ObjectDestruction.h"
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
    const int32_t anchor = m_Anchor >= 0 && m_Anchor <= 8 ? m_Anchor : 0;
    const float column = static_cast<float>(anchor % 3) * 0.5f;
    const float row = static_cast<float>(anchor / 3) * 0.5f;
    return Vector2f(rect.x + rect.width * column, rect.y + (rect.height - m_TextHeight) * row);
}

TextMeshGenerator* GetTextMeshGenerator(const UTF16String& text, Font* font, int32_t anchor,
                                        int32_t alignment, float wordWrapWidth, float tabSize,
                                        float lineSpacing, bool richText, bool pixelCorrect,
                                        ColorRGBA32 color, int32_t fontSize, int32_t fontStyle)
{
    if (font == nullptr)
        return nullptr;
    const int32_t fontID = font->GetInstanceID();
    const auto find = [&]() -> TextMeshGenerator*
    {
        for (const auto& generator : Generators())
            if (generator->Matches(text, fontID, anchor, alignment, wordWrapWidth, tabSize, lineSpacing,
                                   richText, pixelCorrect, color, fontSize, fontStyle))
                return generator.get();
        return nullptr;
    };
    if (TextMeshGenerator* cached = find())
        return cached;
    auto generator =
        std::make_unique<TextMeshGenerator>(text, font, anchor, alignment, wordWrapWidth, tabSize,
                                            lineSpacing, richText, pixelCorrect, color, fontSize, fontStyle);
    generator->Generate();
    // A rebuild inside the generation may have made the same generator already.
    if (TextMeshGenerator* cached = find())
        return cached;
    Generators().push_back(std::move(generator));
    return Generators().back().get();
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
