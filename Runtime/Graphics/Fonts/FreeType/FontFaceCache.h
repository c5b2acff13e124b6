#pragma once

// A font's open FreeType faces by family and style (FontFaceCache), and the face selection
// over them: the font's own names, then its fallback fonts' caches, the OS font index and
// the fallback families. Faces opened from a font's embedded file read its bytes in place,
// so a cache is closed before those bytes are freed or replaced. Every face belongs to
// exactly one cache. Main thread only.

#include <cstdint>

#include "Runtime/Core/Objects/Scene/IntrusiveList.h"
#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceKey.h"
#include "Runtime/Serialize/PPtr.h"

struct FT_FaceRec_;
class Font;

using FontNameList = core::vector<core::string, kMemFont>;
using FontReferenceList = core::vector<PPtr<Font>, kMemFont>;

class FontFaceCache
{
public:
    // A null face records that opening the face the OS font index names failed: lookups
    // answer null at once and never retry.
    using Faces = core::map<FontFaceKey, FT_FaceRec_*, kMemFont>;

    FontFaceCache() : m_LiveNode(this) {}
    // Closes every face.
    ~FontFaceCache();
    FontFaceCache(const FontFaceCache&) = delete;
    FontFaceCache& operator=(const FontFaceCache&) = delete;

    // The entry of the key, or null when the cache has none.
    FT_FaceRec_* const* Find(const FontFaceKey& key) const;
    // The entry of the key, created null when missing. The font engine must be running.
    FT_FaceRec_*& Entry(const FontFaceKey& key);
    // Enters the face under the key; a different face it displaces is closed.
    void Enter(const FontFaceKey& key, FT_FaceRec_* face);
    const Faces& GetFaces() const { return m_Faces; }

private:
    friend void CloseFontFaceCache(FontFaceCache& cache);

    Faces m_Faces;
    // Listed in FontEngineGlobals::liveFaceCaches exactly while the cache holds entries.
    ListNode<FontFaceCache> m_LiveNode;
};

// Closes every face of the cache and empties it.
void CloseFontFaceCache(FontFaceCache& cache);

// Opens the embedded font file of a dynamic font and enters its faces in the font's cache
// under its family (which joins the front of the font's names when it is not already
// first); a bold or italic file also answers its family's regular style, through a second
// face of its own. The font has at least one name.
void LoadFontFromMemory(Font& font);

// The face of the key: the cache's entry; else the entry of the first fallback font whose
// cache has the key (only read); else the OS font index's face, opened into the cache.
// Null when none is found or it cannot be opened.
FT_FaceRec_* FindOrOpenFontFace(FontFaceCache& cache, const FontFaceKey& key,
                                const FontReferenceList& fallbackFonts);
// FindOrOpenFontFace's face of the key, or of the family's style 0, that holds the code.
FT_FaceRec_* GetFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key,
                                  const FontReferenceList& fallbackFonts, uint32_t code);
// The first face that holds the code: each name in the style, then the name with " Bold"
// and " Italic" taken out as style bits, then each fallback family in the style (each
// also tried in style 0). Null when none does.
FT_FaceRec_* FindFaceForCharacter(FontFaceCache& cache, const FontNameList& names,
                                  const FontReferenceList& fallbackFonts, int32_t style, uint32_t code);
