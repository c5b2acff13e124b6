/*
 * Serves a font's character records to text layout and keeps the lookup caches in step with them.
 * A request's code, size and style are first normalised into a key, which picks a slot of the
 * 256-entry table or is searched for in the sorted list. m_CharacterRects is the master copy and
 * the caches hold copies with positions into it, so whatever replaces or rescales records must
 * rebuild the caches afterwards. Loading therefore converts legacy scales first, then fills the
 * caches, and for a dynamic font opens the faces and starts a cleared glyph texture.
 */
#include "Runtime/Graphics/Fonts/Font.h"

#include <algorithm>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/SavedPropertySheet.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/Texture.h"

namespace
{
// Its width stays 0, which is how IsCharacterCached recognises a table slot nothing was entered
// into.
CharacterInfo UnusedRecord()
{
    CharacterInfo record;
    record.index = kUnusedCharacterIndex;
    return record;
}

// The order of the list: index and style unsigned, size signed.
bool RecordLess(const CharacterInfo& record, uint32_t index, int32_t size, int32_t style)
{
    // Insertion and search both use this order; if they differed, the binary search would miss
    // entries.
    if (record.index != index)
        return record.index < index;
    if (record.size != size)
        return record.size < size;
    return static_cast<uint32_t>(record.style) < static_cast<uint32_t>(style);
}

bool SameKey(const CharacterInfo& record, uint32_t index, int32_t size, int32_t style)
{
    return record.index == index && record.size == size && record.style == style;
}

// The index is unsigned, so a code below m_AsciiStartOffset wraps to a huge value and goes to the
// list instead of reading before the table.
bool IsTableKey(uint32_t index, int32_t size, int32_t style)
{
    return index <= 255 && size == 0 && style == 0;
}

// The class is checked before the cast, so a reference to an object of another class counts as no
// material.
Material* ResolveMaterial(const PPtr<Material>& reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Material)
               ? static_cast<Material*>(object)
               : nullptr;
}

FastPropertyName MainTextureName()
{
    static const FastPropertyName name = InternPropertyName("_MainTex");
    return name;
}
} // namespace

Font::Font(MemoryLabel label) : NamedObject(label)
{
    m_AsciiCache.fill(CachedCharacter{UnusedRecord(), kNoRecordPosition});
}

Font::~Font()
{
    // Members are destroyed after this body, so m_FontData is still alive while the faces close.
    CloseFontFaceCache(m_FaceCache);
}

void Font::Reset()
{
    NamedObject::Reset();
    m_AsciiStartOffset = 0;
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_ConvertCase = 0;
}

// With kUpperCase and an offset of 32, 'a' (97) becomes 65 and then index 33. A dynamic font's
// m_ConvertCase matches neither conversion, so its codes keep their case.
uint32_t Font::CharacterToIndex(int32_t code) const
{
    // Only the ASCII letters change case; every other code, also above 255, passes as it is.
    if (m_ConvertCase == kLowerCase && code >= 'A' && code <= 'Z')
        code += 'a' - 'A';
    else if (m_ConvertCase == kUpperCase && code >= 'a' && code <= 'z')
        code -= 'a' - 'A';
    return static_cast<uint32_t>(code) - static_cast<uint32_t>(m_AsciiStartOffset);
}

Font::LookupKey Font::MakeLookupKey(int32_t code, int32_t size, int32_t style) const
{
    // The font's own size folds to 0, so with m_FontSize 16 the requests for 16 and 0 share one
    // record. The folding comes before the static font's check, which therefore accepts its own
    // size without logging.
    LookupKey key{CharacterToIndex(code), size == m_FontSize ? 0 : size, style};
    if (!IsDynamic() && (key.size != 0 || key.style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        key.size = 0;
        key.style = 0;
    }
    return key;
}

const Font::CachedCharacter* Font::FindCached(const LookupKey& key) const
{
    // The slot is returned even when unused; its zero rectangles and zero width then serve as the
    // answer.
    if (IsTableKey(key.index, key.size, key.style))
        return &m_AsciiCache[key.index];
    const auto found =
        std::lower_bound(m_CharacterCache.begin(), m_CharacterCache.end(), key,
                         [](const CachedCharacter& entry, const LookupKey& wanted)
                         { return RecordLess(entry.record, wanted.index, wanted.size, wanted.style); });
    // The search gives the first entry not below the key, which may belong to another key, so
    // equality is tested too.
    return found != m_CharacterCache.end() && SameKey(found->record, key.index, key.size, key.style)
               ? &*found
               : nullptr;
}

void Font::GetCharacterInfo(int32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                            bool& flipped) const
{
    const CachedCharacter* entry = FindCached(MakeLookupKey(code, size, style));
    if (entry == nullptr)
    {
        vert = Rectf();
        uv = Rectf();
        flipped = false;
        return;
    }
    vert = entry->record.vert;
    uv = entry->record.uv;
    flipped = entry->record.flipped;
}

float Font::GetCharacterAdvance(int32_t code, int32_t size, int32_t style) const
{
    const CachedCharacter* entry = FindCached(MakeLookupKey(code, size, style));
    return entry != nullptr ? entry->record.width * m_Kerning : 0.0f;
}

bool Font::IsCharacterCached(int32_t code, int32_t size, int32_t style)
{
    const LookupKey key = MakeLookupKey(code, size, style);
    const CachedCharacter* entry = FindCached(key);
    // A table slot without an advance is unused or holds an empty glyph: the list, which
    // holds no table keys, has no record of it either.
    if (entry == nullptr || (IsTableKey(key.index, key.size, key.style) && entry->record.width == 0.0f))
        return false;
    // The stamp goes to the master record, not to the cached copy, because
    // AppendCharactersUsedThisFrame reads m_CharacterRects. An unused slot must not get this far:
    // its position is kNoRecordPosition.
    m_CharacterRects[entry->position].lastUsedFrame = GetFontFrameCounter();
    return true;
}

bool Font::HasCharacter(int32_t code)
{
    // For a dynamic font this asks whether a glyph can be had, not whether it is in the texture,
    // and stamps nothing.
    return IsDynamic() ? DynamicFont::HasCharacter(static_cast<uint32_t>(code))
                       : IsCharacterCached(code, 0, 0);
}

float Font::GetLineSpacing(int32_t size) const
{
    // Also keeps a font size of 0 out of the division below. With a spacing of 20 at size 16, size
    // 32 gives 40.
    if (size == 0 || m_FontSize == 0)
        return m_LineSpacing;
    return m_LineSpacing * static_cast<float>(size) / static_cast<float>(m_FontSize);
}

float Font::GetSizeForLineHeight(float lineHeight) const
{
    // Without a line spacing every line height maps to the font's own size, not to an
    // infinity or NaN that the layout would turn into a glyph size.
    if (m_LineSpacing == 0.0f)
        return static_cast<float>(m_FontSize);
    // The inverse of GetLineSpacing: at size 16 with spacing 20, a line height of 40 gives 32.
    return static_cast<float>(m_FontSize) * lineHeight / m_LineSpacing;
}

void Font::RebuildCharacterCache()
{
    m_AsciiCache.fill(CachedCharacter{UnusedRecord(), kNoRecordPosition});
    m_CharacterCache.clear();
    for (uint32_t position = 0; position < m_CharacterRects.size(); ++position)
    {
        // The position is written back to the record itself, so the third record of such a list
        // has index 2 from here on.
        if (m_CharacterRects[position].index == kUnusedCharacterIndex)
            m_CharacterRects[position].index = position;
        CacheCharacterRect(position);
    }
}

void Font::CacheCharacterRect(uint32_t position)
{
    const CachedCharacter entry{m_CharacterRects[position], position};
    const CharacterInfo& record = entry.record;
    if (IsTableKey(record.index, record.size, record.style))
    {
        // In the table a later record of the same key replaces the earlier one, unlike in the list
        // below.
        m_AsciiCache[record.index] = entry;
        return;
    }
    const auto at =
        std::lower_bound(m_CharacterCache.begin(), m_CharacterCache.end(), record,
                         [](const CachedCharacter& cached, const CharacterInfo& wanted)
                         { return RecordLess(cached.record, wanted.index, wanted.size, wanted.style); });
    // The earlier record of a key stays.
    if (at != m_CharacterCache.end() && SameKey(at->record, record.index, record.size, record.style))
        return;
    m_CharacterCache.insert(at, entry);
}

void Font::AppendCharacterRect(const Rectf& uv, const Rectf& vert, float advance, int32_t code, bool flipped,
                               int32_t size, int32_t style)
{
    CharacterInfo record;
    // Must agree with CharacterToIndex and, for the size below, with MakeLookupKey, or the new
    // record would never be found.
    record.index = static_cast<uint32_t>(code) - static_cast<uint32_t>(m_AsciiStartOffset);
    record.uv = uv;
    record.vert = vert;
    record.width = advance;
    record.size = size == m_FontSize ? 0 : size;
    record.style = style;
    record.lastUsedFrame = GetFontFrameCounter();
    record.flipped = flipped;
    m_CharacterRects.push_back(record);
    // Runs after the push, since the cache entry is copied from the record at that position.
    CacheCharacterRect(static_cast<uint32_t>(m_CharacterRects.size() - 1));
}

void Font::SetCharacterRects(const CharacterInfoList& records)
{
    m_CharacterRects = records;
    RebuildCharacterCache();
}

// A negative m_PixelScale marks the legacy form. With -25.6 and a texture 256 wide the scale
// becomes 0.1, each quad 10 by -10 pixels, and an advance of 0.5 becomes 5.
void Font::ConvertLegacyPixelScale()
{
    Texture* texture = ResolveTexture(m_Texture);
    if (texture == nullptr)
        if (Material* material = ResolveMaterial(m_DefaultMaterial))
            texture = material->GetTexture(MainTextureName());
    const int32_t dataWidth = texture != nullptr ? texture->GetDataWidth() : 0;
    // A texture without data has no width to divide by: it scales like no texture.
    const float scale = dataWidth > 0 ? -m_PixelScale / static_cast<float>(dataWidth) : 1.0f;
    // The stored scale is now positive, so a later OnLoaded does not convert the same records
    // twice.
    m_PixelScale = scale;
    for (CharacterInfo& record : m_CharacterRects)
    {
        record.vert = Rectf{0.0f, 0.0f, 1.0f / scale, -1.0f / scale};
        record.width = record.width / scale;
    }
    m_LineSpacing = m_LineSpacing / scale;
}

void Font::OnLoaded(int32_t mode)
{
    NamedObject::PostLoad(mode);
    // Comes before the caches are filled, because they copy the records' quads and advances.
    if (m_PixelScale < 0.0f)
        ConvertLegacyPixelScale();
    RebuildCharacterCache();
    if (IsDynamic())
    {
        // The names are ensured before the faces are opened and the texture is set up.
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            m_FontNames.push_back("Arial");
        }
        LoadFontFromMemory(*this);
        RebuildDynamicTexture();
    }
    // Bit 0: just read from a file, where no text mesh can have used the font yet.
    if ((mode & 1) == 0)
        RebuildAllTextMeshes();
}

void Font::SetFontNames(const FontNameList& names)
{
    if (!IsDynamic())
    {
        ErrorString("Font.names can only be set for dynamic fonts.");
        return;
    }
    // The four-iterator form compares the lengths too, so a list that is only a prefix of the
    // other counts as different.
    if (std::equal(names.begin(), names.end(), m_FontNames.begin(), m_FontNames.end()))
        return;
    m_FontNames = names;
    // Drops the records made under the previous names; characters are rendered again when next
    // requested.
    RebuildDynamicTexture();
}

void Font::RebuildAllTextMeshes()
{
    dynamic_array<Object*> textMeshes(kMemTempAlloc);
    // The class filter is what makes the cast in the loop valid.
    FindAllDerivedObjects(ClassID::TextMesh, &textMeshes, false);
    for (Object* textMesh : textMeshes)
        static_cast<TextMesh*>(textMesh)->ApplyToMesh();
}
