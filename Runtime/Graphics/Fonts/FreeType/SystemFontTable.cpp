/*
 * Answers questions about known system font files from compiled-in rows, so that GetFontFaceInfo
 * need not open them. GetSystemFontRowSet picks the rows by OS version, BuildSystemFontTable
 * copies them into the engine's table, and LookupSystemFontTable triggers that build and reads the
 * result. The table belongs to the font engine's globals; without them every lookup reports the
 * file as unknown.
 */
#include "Runtime/Graphics/Fonts/FreeType/SystemFontTable.h"

#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Platform/OSVersionFlags.h"

namespace
{
// Scalable, SFNT, horizontal, hinter, plus kerning (0x859) or not (0x819).
constexpr int32_t kKerningFaceFlags = 2137;
// Both flag values include FT_FACE_FLAG_SCALABLE, without which BuildOSFontIndex would drop the
// face.
constexpr int32_t kPlainFaceFlags = 2073;

// The rows every set shares, then set 8's own.
constexpr SystemFontRow kArialRows[] = {
    {"Arial", 0, {"Arial", "Regular", 0, kKerningFaceFlags}},
    {"ArialBold", 0, {"Arial", "Bold", FT_STYLE_FLAG_BOLD, kKerningFaceFlags}},
};

// Several rows share a family and style bits, and the style name then decides in IndexFace:
// "Light" at index 4 has the same key as "Regular" at index 0 and does not take it.
constexpr SystemFontRow kSet8Rows[] = {
    kArialRows[0],
    kArialRows[1],
    {"_H_Helvetica", 0, {"Helvetica", "Regular", 0, kPlainFaceFlags}},
    {"_H_Helvetica", 1, {"Helvetica", "Bold", FT_STYLE_FLAG_BOLD, kPlainFaceFlags}},
    {"_H_Helvetica", 2, {"Helvetica", "Oblique", FT_STYLE_FLAG_ITALIC, kPlainFaceFlags}},
    {"_H_Helvetica",
     3,
     {"Helvetica", "Bold Oblique", FT_STYLE_FLAG_BOLD | FT_STYLE_FLAG_ITALIC, kPlainFaceFlags}},
    {"_H_Helvetica", 4, {"Helvetica", "Light", 0, kKerningFaceFlags}},
    {"_H_Helvetica", 5, {"Helvetica", "Light Oblique", FT_STYLE_FLAG_ITALIC, kKerningFaceFlags}},
    {"_H_Helvetica", 6, {".Helvetica Light", "Regular", 0, kKerningFaceFlags}},
    {"_H_Helvetica", 7, {".Helvetica Light", "Oblique", FT_STYLE_FLAG_ITALIC, kKerningFaceFlags}},
};

SystemFontTable* GetTable()
{
    FontEngineGlobals* globals = GetFontEngineGlobals();
    return globals != nullptr ? globals->systemFontTable : nullptr;
}
} // namespace

const SystemFontRow* GetSystemFontRowSet(size_t& count)
{
    const OSVersionFlags& flags = GetOSVersionFlags();
    // The newest version is tested first, so set 8 wins when both flags are set.
    if (flags.iOS8)
    {
        count = std::size(kSet8Rows);
        return kSet8Rows;
    }
    // Sets 4 to 7 carry only the rows they share with every set here.
    if (flags.iOS42)
    {
        count = std::size(kArialRows);
        return kArialRows;
    }
    count = 0;
    return nullptr;
}

void BuildSystemFontTable(SystemFontTable& table)
{
    // Keeps the first set entered. If the chosen set has no rows the table stays empty, and the
    // next lookup chooses again.
    if (!table.empty())
        return;
    size_t count = 0;
    const SystemFontTableHooks& hooks = HookSlot<SystemFontTableHooks>::Get();
    const SystemFontRow* rows = hooks.rowSet != nullptr ? hooks.rowSet(count) : GetSystemFontRowSet(count);
    // Rows are grouped by file, then by face index; a later row with the same pair replaces the
    // earlier one. A count of 0 leaves the row pointer untouched, so it may be null.
    for (size_t i = 0; i < count; ++i)
        table[core::string(rows[i].baseName)][rows[i].faceIndex] = rows[i].record;
}

bool LookupSystemFontTable(core::string_view baseName, const char*& family, const char*& styleName,
                           int32_t& styleFlags, int32_t& faceFlags, int32_t faceIndex, int32_t& numberOfFaces,
                           bool& exists)
{
    SystemFontTable* table = GetTable();
    if (table == nullptr)
        return false;
    BuildSystemFontTable(*table);
    const auto file = table->find(baseName);
    if (file == table->end() || file->second.empty())
        return false;
    // The map is ordered by face index, so the last key is the largest: indexes 0 to 7 give 8. The
    // empty check above makes rbegin valid.
    numberOfFaces = file->second.rbegin()->first + 1;
    const auto face = file->second.find(faceIndex);
    // With a gap in the indexes a face below the count can be absent; the function still returns
    // true, so callers must look at exists before using the names.
    exists = face != file->second.end();
    if (exists)
    {
        family = face->second.family;
        styleName = face->second.styleName;
        styleFlags = face->second.styleFlags;
        faceFlags = face->second.faceFlags;
    }
    return true;
}
