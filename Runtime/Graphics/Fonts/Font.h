#pragma once

// The font asset (class 128): the placement record of every character in the glyph
// texture, the texture and material that draw text, the metrics, the kerning pairs and,
// for a dynamic font (m_ConvertCase -2), the embedded font file, the family names and the
// fallback fonts from which glyphs are rendered on demand (FreeType/). A static font's
// records were made with the asset; a dynamic font starts every run without records.
//
// Characters 0 to 255 at the default size and style are served from a fixed 256-slot table,
// every other (index, size, style) by binary search in a sorted list; a lookup never
// allocates. Main thread only.

#include <array>
#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/CharacterInfo.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceCache.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SortedPairArray.h"

class Material;
class Texture;

// A kerning pair's characters, left then right; ordered by left, then right.
struct KerningCharacters
{
    uint16_t first = 0;
    uint16_t second = 0;

    auto operator<=>(const KerningCharacters&) const = default;
};

VEXEL_VALUE_SERIALIZE_TRAITS(KerningCharacters, "pair", 4)
{
    transfer.Transfer(data.first, "first");
    transfer.Transfer(data.second, "second");
}

// A kerning pair and its value in pixels at m_FontSize.
struct KerningPair
{
    KerningCharacters first;
    float second = 0.0f;
};

VEXEL_VALUE_SERIALIZE_TRAITS(KerningPair, "pair", 8)
{
    transfer.Transfer(data.first, "first");
    transfer.Transfer(data.second, "second");
}

using CharacterInfoList = core::vector<CharacterInfo, kMemFont>;
using FontDataBytes = core::vector<char, kMemFont>;

class Font : public NamedObject
{
public:
    static constexpr int32_t kClassID = ClassID::Font;
    // m_ConvertCase of a dynamic font; 1 converts to upper case, 2 to lower case.
    static constexpr int32_t kDynamicFont = -2;
    static constexpr int32_t kUpperCase = 1;
    static constexpr int32_t kLowerCase = 2;

    explicit Font(MemoryLabel label);
    // Closes the face cache first: its faces read m_FontData in place.
    ~Font() override;

    // Version 4, after the named object's fields: see FontTransfer.cpp. A dynamic font
    // neither writes nor keeps character records; kerning pairs are read sorted by their
    // characters, the first of equal pairs kept.
    DECLARE_OBJECT_SERIALIZE(Font)
    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    void PostLoad(int32_t mode) override { OnLoaded(mode); }

    // The set-up after loading or creation: legacy pixel scales converted, the caches rebuilt
    // and, for a dynamic font, its names ensured ("Arial" after "Font does not contain font
    // names!"), its faces opened and its texture rebuilt. Unless bit 0 of mode is set (just
    // read from a file), every text mesh is rebuilt.
    void OnLoaded(int32_t mode);

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    // Character queries. A code is a UTF-16 unit, a size in pixels (0 or m_FontSize: the
    // font's own), a style the style bits. A static font serves every request at size 0 and
    // style 0, logging "Font size and style overrides are only supported for dynamic fonts."
    // for each request that asks otherwise.
    uint32_t CharacterToIndex(int32_t code) const;
    // Zero rectangles, not flipped, when there is no record; marks nothing.
    void GetCharacterInfo(int32_t code, int32_t size, int32_t style, Rectf& vert, Rectf& uv,
                          bool& flipped) const;
    // The record's advance times m_Kerning; 0 without a record.
    float GetCharacterAdvance(int32_t code, int32_t size, int32_t style) const;
    // Whether a record with an advance exists; stamps it with FontFrameCounter.
    bool IsCharacterCached(int32_t code, int32_t size, int32_t style);
    bool HasCharacter(int32_t code);
    float GetLineSpacing(int32_t size) const;
    // The size whose line spacing is the line height; m_FontSize when m_LineSpacing is 0.
    float GetSizeForLineHeight(float lineHeight) const;

    // Record maintenance. The caches keep, with each record, its position in
    // m_CharacterRects, where a hit's frame stamp goes: the glyph texture's refill keeps the
    // records stamped in the current frame.
    void RebuildCharacterCache();
    // Enters the record at the position of m_CharacterRects into the caches.
    void CacheCharacterRect(uint32_t position);
    void AppendCharacterRect(const Rectf& uv, const Rectf& vert, float advance, int32_t code, bool flipped,
                             int32_t size, int32_t style);

    // Names of a dynamic font; a static font keeps its names after "Font.names can only be
    // set for dynamic fonts.". Equal names change nothing; others rebuild the texture.
    void SetFontNames(const FontNameList& names);
    // TextMesh::ApplyToMesh on every live text mesh.
    static void RebuildAllTextMeshes();
    // Empties a dynamic font's records and sets its glyph texture up empty; true for a
    // static font. The glyph texture comes with the dynamic glyph cache: until then the
    // records are emptied and the call is counted (GetDynamicTextureRebuildCount).
    bool RebuildDynamicTexture();
    static int32_t GetDynamicTextureRebuildCount();

    const PPtr<Material>& GetDefaultMaterial() const { return m_DefaultMaterial; }
    void SetDefaultMaterial(const PPtr<Material>& material) { m_DefaultMaterial = material; }
    const CharacterInfoList& GetCharacterRects() const { return m_CharacterRects; }
    // Replaces the records and rebuilds the caches.
    void SetCharacterRects(const CharacterInfoList& records);
    const PPtr<Texture>& GetTexture() const { return m_Texture; }
    const core::vector<KerningPair>& GetKerningValues() const { return m_KerningValues.entries; }
    float GetPixelScale() const { return m_PixelScale; }
    float GetLineSpacingAtFontSize() const { return m_LineSpacing; }
    int32_t GetFontSize() const { return m_FontSize; }
    float GetAscent() const { return m_Ascent; }
    uint32_t GetDefaultStyle() const { return m_DefaultStyle; }
    int32_t GetFontRenderingMode() const { return m_FontRenderingMode; }
    const FontDataBytes& GetFontData() const { return m_FontData; }
    const FontNameList& GetFontNames() const { return m_FontNames; }
    const FontReferenceList& GetFallbackFonts() const { return m_FallbackFonts; }
    FontFaceCache& GetFaceCache() { return m_FaceCache; }

private:
    friend void LoadFontFromMemory(Font& font);

    // A request's key after the override rule.
    struct LookupKey
    {
        uint32_t index;
        int32_t size;
        int32_t style;
    };
    struct CachedCharacter
    {
        CharacterInfo record;
        // In m_CharacterRects; kNoRecordPosition for an unused table slot.
        uint32_t position;
    };
    static constexpr uint32_t kNoRecordPosition = 0xFFFFFFFFu;

    LookupKey MakeLookupKey(int32_t code, int32_t size, int32_t style) const;
    // The entry of the key: the table's slot for 0 to 255 at size 0 and style 0 (used or
    // not), else the list's entry or null.
    const CachedCharacter* FindCached(const LookupKey& key) const;
    void ConvertLegacyPixelScale();

    int32_t m_AsciiStartOffset = 0;
    float m_Kerning = 1.0f;
    float m_LineSpacing = 0.1f;
    int32_t m_CharacterSpacing = 1;
    int32_t m_CharacterPadding = 0;
    int32_t m_ConvertCase = 0;
    PPtr<Material> m_DefaultMaterial;
    CharacterInfoList m_CharacterRects;
    PPtr<Texture> m_Texture;
    SortedPairArray<KerningPair> m_KerningValues;
    float m_PixelScale = 0.1f;
    FontDataBytes m_FontData;
    int32_t m_FontSize = 0;
    float m_Ascent = 0.0f;
    uint32_t m_DefaultStyle = 0;
    FontNameList m_FontNames;
    FontReferenceList m_FallbackFonts;
    int32_t m_FontRenderingMode = 0;

    // Not stored. The records of indices 0 to 255 at size 0 and style 0, by index.
    std::array<CachedCharacter, 256> m_AsciiCache;
    // Every other record, sorted by index (unsigned), size (signed), style (unsigned); one
    // per key.
    core::vector<CachedCharacter> m_CharacterCache;
    FontFaceCache m_FaceCache;
};
