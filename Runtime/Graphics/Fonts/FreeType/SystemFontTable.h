#pragma once

// The built-in system font table: for the font files each range of operating-system versions
// ships, the family, style name and FreeType flags of every face, so that building the OS
// font index need not open those files. Keyed by the file's base name (no folder, no
// extension; byte-wise, case-sensitive), then by face index. The row set of the running
// version (OSVersionFlags) is entered at the first lookup and kept until the font engine
// stops. Only the rows whose facts are known without reading the platform's own files are
// carried: "Arial" and "ArialBold" in every set and the eight "_H_Helvetica" faces from 8.0
// on; every other file is opened with FreeType, which gives its true facts. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "Runtime/Core/Utilities/CoreString.h"

// Refers to texts of static lifetime; nothing is copied.
struct SystemFontFaceRecord
{
    const char* family = nullptr;
    const char* styleName = nullptr;
    int32_t styleFlags = 0;
    int32_t faceFlags = 0;
};

struct SystemFontRow
{
    const char* baseName = nullptr;
    int32_t faceIndex = 0;
    SystemFontFaceRecord record;
};

using SystemFontFaces = core::map<int32_t, SystemFontFaceRecord, kMemFont>;
using SystemFontTable = core::map<core::string, SystemFontFaces, kMemFont, std::less<>>;

// The row set chosen for an OS version. No owner in the engine (tests override it to inject
// a set); an empty entry chooses by OSVersionFlags.
struct SystemFontTableHooks
{
    // The rows to enter and their count.
    const SystemFontRow* (*rowSet)(size_t& count) = nullptr;
};

// The rows of the set for the running OS version: set 8 from 8.0, 7 from 7.0, 6 from 6.0,
// 5 from 5.0, 4 from 4.2; none below (count 0).
const SystemFontRow* GetSystemFontRowSet(size_t& count);
// Enters the chosen set when the table is still empty; nothing once it holds rows.
void BuildSystemFontTable(SystemFontTable& table);
// True when the table knows the base name: then numberOfFaces is the largest face index
// held plus one, and exists tells whether faceIndex is held; only then are family,
// styleName, styleFlags and faceFlags written. False writes nothing. Builds the table first.
bool LookupSystemFontTable(core::string_view baseName, const char*& family, const char*& styleName,
                           int32_t& styleFlags, int32_t& faceFlags, int32_t faceIndex, int32_t& numberOfFaces,
                           bool& exists);
