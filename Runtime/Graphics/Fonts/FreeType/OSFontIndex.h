#pragma once

// The OS font index: every scalable face of the operating system's font folder by family and
// style, with the file and face index to open it, built once per run on the first face
// lookup that misses the fonts' caches; and the fixed list of fallback families that face
// selection tries after a font's own names. Both live in FontEngineGlobals. The system font
// scan that fills them comes with the OS font support; until then the index is built empty
// and the fallback list is empty. Main thread only.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceKey.h"

struct OSFontLocation
{
    core::string path;
    int32_t faceIndex = 0;
};

using OSFontIndex = core::map<FontFaceKey, OSFontLocation, kMemFont>;
using FontFileList = core::vector<core::string, kMemFont>;
using FontFamilyList = core::vector<core::string, kMemFont>;

// Creates the index and installs it in FontEngineGlobals; the caller makes sure none
// exists and the font engine runs.
void BuildOSFontIndex();
// Frees the index and clears its pointer; nothing when there is none.
void FreeOSFontIndex();
// The fallback families, in the order face selection tries them.
const FontFamilyList& GetFallbackFontFamilies();
