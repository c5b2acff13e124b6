#pragma once

// The OS font index: every scalable face of the operating system's font folder by family and
// style, with the file and face index to open it, built once per run on the first face
// lookup that misses the fonts' caches; and the fixed list of fallback families that face
// selection tries after a font's own names. Both live in FontEngineGlobals. A face's facts
// come from the built-in system font table (SystemFontTable.h) when it knows the file, else
// from the face opened with FreeType. The index sees the folder as it was when it was built.
// Nothing here logs: an unreadable folder or file just indexes nothing. Main thread only.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceKey.h"

struct OSFontLocation
{
    core::string path;
    int32_t faceIndex = 0;

    bool operator==(const OSFontLocation& other) const = default;
};

using OSFontIndex = core::map<FontFaceKey, OSFontLocation, kMemFont>;
using FontFileList = core::vector<core::string, kMemFont>;
using FontFamilyList = core::vector<core::string, kMemFont>;

// The folder where Debian's DejaVu packages install their files: this platform's one system
// font folder.
constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

// The faces of one file that the index reads at most (collections hold a few dozen).
constexpr int32_t kMaxIndexedFacesPerFile = 256;

// Reads one face of a font file: the signature of GetFontFaceInfo.
using FontFaceReader = bool (*)(core::string_view path, core::string& family, core::string& styleName,
                                int32_t& styleFlags, int32_t& faceFlags, int32_t faceIndex,
                                int32_t& numberOfFaces);

// No owner in the engine: tests override it to list another folder and to count or stub the
// faces read. An empty entry lists kSystemFontFolder / reads with ReadFontFaceWithFreeType.
struct OSFontIndexHooks
{
    const char* (*systemFontFolder)() = nullptr;
    // Reads the faces of files the system font table does not know.
    FontFaceReader readFace = nullptr;
};

// Creates the index and installs it in FontEngineGlobals, then fills it from the system
// font folder; nothing when one exists or the engine does not run.
void BuildOSFontIndex();
// Frees the index and clears its pointer; nothing when there is none.
void FreeOSFontIndex();
// Replaces paths with the font files (regular files, or links to them, with the extension
// ttf, ttc, otf or dfont in any ASCII case) of
// the system font folders, listed without recursion, in byte order of their paths. Resets
// SystemFontFolders to the one platform folder first.
void FindSystemFontFiles(FontFileList& paths);
// True when the face exists and its description was written. numberOfFaces is written
// whenever the table knows the file or the face could be opened, also on false. A face
// without a style name reports "".
bool GetFontFaceInfo(core::string_view path, core::string& family, core::string& styleName,
                     int32_t& styleFlags, int32_t& faceFlags, int32_t faceIndex, int32_t& numberOfFaces);
// The step of GetFontFaceInfo for a file the table does not know: opens the file without
// blocking, and only a regular file, reads the face with FreeType through the descriptor and
// closes it. False, nothing written, when it cannot be opened; false
// with numberOfFaces written when the face has no family.
bool ReadFontFaceWithFreeType(core::string_view path, core::string& family, core::string& styleName,
                              int32_t& styleFlags, int32_t& faceFlags, int32_t faceIndex,
                              int32_t& numberOfFaces);
// The fallback families, in the order face selection tries them; filled on the first call.
const FontFamilyList& GetFallbackFontFamilies();
