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
#include <initializer_list>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Objects/Named/NamedObject.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/CharacterInfo.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceCache.h"
#include "Runtime/Graphics/Fonts/RichText.h"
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
    // The dynamic glyph texture (FontGlyphTexture.cpp). A dynamic font renders the
    // characters a text needs into one Alpha8 texture, packed cell by cell; when the last
    // cell is full the texture is cleared and refilled with this frame's characters, and
    // when that fails it grows one side at a time up to the device's limit (at most 4096).

    // Every character of the UTF-16 text (codes above 31) gets a record at its size and
    // style, the tags' formats applied on top of size and style. After a rebuild the text
    // mesh generators are cleared, every text mesh is rebuilt and the managed font is told,
    // once at the outermost level. False when the texture could not be set up or the text
    // does not fit the limit; true at once for a static font.
    bool RequestCharactersForText(const uint16_t* characters, int32_t length, int32_t size, int32_t style,
                                  const RichTextTagList& tags);
    // Empties a dynamic font's records and sets its glyph texture up cleared at
    // textureWidth x textureHeight; true for a static font. A size beyond the limit logs
    // the error, clamps both sides, still sets the texture up at the limit and answers false.
    bool RebuildDynamicTexture();
    // Renders, packs, uploads and records one character; false when the last cell is full.
    bool PlaceCharacterInTexture(int32_t code, int32_t size, int32_t style);
    // Doubles the shorter side (the height when square) and raises the cell to fit largest.
    void EnlargeDynamicTexture(int32_t largest);
    void ResetCellPacking();
    bool IsPackingRectFree(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // The calls of RebuildDynamicTexture in the process (tests).
    static int32_t GetDynamicTextureRebuildCount();

    // The packer's state, in cell coordinates.
    struct PackPoint
    {
        int32_t x = 0;
        int32_t y = 0;
    };
    struct PackRect
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    uint32_t GetGlyphTextureWidth() const { return m_GlyphTextureWidth; }
    uint32_t GetGlyphTextureHeight() const { return m_GlyphTextureHeight; }
    uint32_t GetCellSize() const { return m_CellSize; }
    uint32_t GetCellIndex() const { return m_CellIndex; }
    const core::vector<PackRect, kMemFont>& GetPlacedRects() const { return m_PlacedRects; }
    const core::vector<PackPoint, kMemFont>& GetFreeCorners() const { return m_FreeCorners; }
    size_t GetFreeCornerCursor() const { return m_FreeCornerCursor; }
    // Test set-up of the packer and the padding.
    void SetPackingForTests(uint32_t cellSize, int32_t padding, int32_t spacing)
    {
        m_CellSize = cellSize;
        m_CharacterPadding = padding;
        m_CharacterSpacing = spacing;
    }
    void SetFreeCornersForTests(std::initializer_list<PackPoint> corners)
    {
        m_FreeCorners.assign(corners.begin(), corners.end());
        m_FreeCornerCursor = 0;
    }
    void SetAsciiStartOffset(int32_t offset) { m_AsciiStartOffset = offset; }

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

    // The records stamped in this frame appended to the text, with their sizes and styles
    // (-1 for the text's own characters: theirs come from the tags).
    void AppendCharactersUsedThisFrame(core::vector<uint16_t, kMemFont>& characters,
                                       core::vector<int32_t, kMemFont>& sizes,
                                       core::vector<int32_t, kMemFont>& styles) const;
    // Inserts a free corner in order unless it is there; keeps the cursor on its corner.
    void InsertFreeCorner(PackPoint point);
    // The first free corner from the cursor on, else from the start; m_FreeCorners.size()
    // when none.
    size_t FindFreeCorner(int32_t width, int32_t height) const;
    uint32_t GetCellCount() const;
    void UploadGlyphBytes(const uint8_t* bytes, int32_t x, int32_t y, int32_t width, int32_t height);
    void NotifyGlyphTextureRebuilt();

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

    // The dynamic glyph texture's packing; never stored.
    uint32_t m_GlyphTextureWidth = 256;
    uint32_t m_GlyphTextureHeight = 256;
    uint32_t m_CellSize = 1;
    uint32_t m_CellIndex = 0;
    core::vector<PackRect, kMemFont> m_PlacedRects;
    // Ordered by x + y, then x; no point twice.
    core::vector<PackPoint, kMemFont> m_FreeCorners{PackPoint{}};
    size_t m_FreeCornerCursor = 0;
};
