// Font's stored form, version 4, after the named object's fields (flags in brackets):
// m_AsciiStartOffset, m_Kerning, m_LineSpacing, m_CharacterSpacing, m_CharacterPadding,
// m_ConvertCase, m_DefaultMaterial, m_CharacterRects (0); m_Texture, m_KerningValues
// ("map" of ((left, right), value)), m_PixelScale (aligned), m_FontData (bytes, aligned),
// m_FontSize (the int as a float), m_Ascent, m_DefaultStyle, m_FontNames, m_FallbackFonts
// (aligned) (1); m_FontRenderingMode (0).

#include <algorithm>
#include <cmath>

#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/Texture.h"

IMPLEMENT_OBJECT_SERIALIZE(Font)

namespace
{
constexpr TransferMetaFlags kFontSettingsFlags = kMetaHideInEditor;

// A stored size that is NaN, negative or beyond an int reads as 0 rather than as whatever a
// plain conversion makes of it; others are truncated towards zero.
int32_t FontSizeFromStored(float stored)
{
    if (!(stored >= 0.0f) || stored >= 2147483648.0f)
        return 0;
    return static_cast<int32_t>(stored);
}

// Sorted by characters for the layout's binary search; of equal pairs the first read stays.
void SortKerningPairs(SortedPairArray<KerningPair>& pairs)
{
    pairs.SortByKey();
    auto& entries = pairs.entries;
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const KerningPair& a, const KerningPair& b) { return a.first == b.first; }),
                  entries.end());
}
} // namespace

template <class TransferFunction> void Font::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(4);
    TRANSFER(m_AsciiStartOffset);
    TRANSFER(m_Kerning);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_CharacterSpacing);
    TRANSFER(m_CharacterPadding);
    TRANSFER(m_ConvertCase);
    TRANSFER(m_DefaultMaterial);
    // A dynamic font's records belong to one run's glyph texture: none is written, stored
    // ones are skipped.
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting())
    {
        if (IsDynamic())
        {
            CharacterInfoList scratch;
            transfer.Transfer(scratch, "m_CharacterRects");
        }
        else
            TRANSFER(m_CharacterRects);
    }
    else
        TRANSFER(m_CharacterRects);
    transfer.Transfer(m_Texture, "m_Texture", kFontSettingsFlags);
    transfer.Transfer(m_KerningValues, "m_KerningValues", kFontSettingsFlags);
    if constexpr (TransferFunction::IsReading())
        SortKerningPairs(m_KerningValues);
    transfer.Transfer(m_PixelScale, "m_PixelScale", kFontSettingsFlags);
    transfer.Align();
    // Faces opened from the old bytes read them in place.
    if constexpr (TransferFunction::IsReading())
        CloseFontFaceCache(m_FaceCache);
    transfer.Transfer(m_FontData, "m_FontData", kFontSettingsFlags);
    float fontSize = static_cast<float>(m_FontSize);
    transfer.Transfer(fontSize, "m_FontSize", kFontSettingsFlags);
    if constexpr (TransferFunction::IsReading())
        m_FontSize = FontSizeFromStored(fontSize);
    transfer.Transfer(m_Ascent, "m_Ascent", kFontSettingsFlags);
    transfer.Transfer(m_DefaultStyle, "m_DefaultStyle", kFontSettingsFlags);
    transfer.Transfer(m_FontNames, "m_FontNames", kFontSettingsFlags);
    transfer.Transfer(m_FallbackFonts, "m_FallbackFonts", kFontSettingsFlags);
    transfer.Align();
    TRANSFER(m_FontRenderingMode);
}
