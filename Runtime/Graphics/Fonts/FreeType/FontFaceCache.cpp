/*
 * Finds a FreeType face that can draw a given character and keeps the faces it opens in per-font
 * caches. FindFaceForCharacter proposes family and style keys, GetFaceWithCharacter tests the face
 * of each key for the character, and FindOrOpenFontFace supplies that face from the caches, the OS
 * font index or the built-in font. LoadFontFromMemory fills the same cache from a font's embedded
 * bytes instead. A cache owns its faces: it joins the engine's shared list of live caches with its
 * first entry and leaves it when closed.
 */
#include "Runtime/Graphics/Fonts/FreeType/FontFaceCache.h"

#include <algorithm>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
FT_Face OpenMemoryFace(const FontDataBytes& bytes)
{
    FT_Library library = GetFontLibrary();
    FT_Face face = nullptr;
    // FreeType does not copy the buffer, so the bytes must stay in place, unchanged, until the
    // face is done. Index 0 opens the first face of the file.
    if (library == nullptr || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                                 static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
        return nullptr;
    return face;
}

Font* ResolveFont(const PPtr<Font>& reference)
{
    Object* object = InstanceIDToObject(reference.GetInstanceID());
    // The class check makes the downcast valid; an ID that resolves to nothing or to another type
    // gives null, and callers skip that fallback.
    return object != nullptr && IsDerivedFromClassID(object->GetClassID(), ClassID::Font)
               ? static_cast<Font*>(object)
               : nullptr;
}

// Removes the first occurrence of part; whether there was one.
bool RemoveFirst(core::string& name, core::string_view part)
{
    const size_t at = name.find(part);
    if (at == core::string::npos)
        return false;
    name.erase(at, part.size());
    return true;
}

// This platform's font folder has no "Arial", the first fallback family: the built-in font,
// which bears that name, stands in for it, answering from its own faces (never opened here).
FT_Face FindBuiltinFontFace(const FontFaceKey& key)
{
    Object* object = GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf");
    if (object == nullptr || !IsDerivedFromClassID(object->GetClassID(), ClassID::Font))
        return nullptr;
    Font& builtin = static_cast<Font&>(*object);
    const FontNameList& names = builtin.GetFontNames();
    if (names.empty() || std::find(names.begin(), names.end(), key.family) == names.end())
        return nullptr;
    // The lookup uses the font's first name, not the requested one, because LoadFontFromMemory
    // enters faces under the name it keeps in front. With names {"X", "Arial"}, a request for
    // {"Arial", 1} reads the entry {"X", 1}.
    FT_Face const* entry = builtin.GetFaceCache().Find(FontFaceKey{names.front(), key.style});
    return entry != nullptr ? *entry : nullptr;
}

bool HoldsCharacter(FT_Face face, uint32_t code)
{
    // Glyph index 0 is FreeType's answer for a character the face's charmap does not map.
    return face != nullptr && FT_Get_Char_Index(face, code) != 0;
}
} // namespace

FontFaceCache::~FontFaceCache()
{
    CloseFontFaceCache(*this);
}

FT_Face const* FontFaceCache::Find(const FontFaceKey& key) const
{
    const auto found = m_Faces.find(key);
    // Returns a pointer to the entry, so that callers can tell a missing key (null pointer) from a
    // recorded failed open (pointer to a null face).
    return found != m_Faces.end() ? &found->second : nullptr;
}

FT_Face& FontFaceCache::Entry(const FontFaceKey& key)
{
    // Links the cache on its first entry only; after a close has unlinked it, the next entry links
    // it again.
    if (!m_LiveNode.IsInList())
        if (FontEngineGlobals* globals = GetFontEngineGlobals())
            globals->liveFaceCaches.push_back(m_LiveNode);
    // An existing entry keeps its face: try_emplace stores null only for a new key.
    return m_Faces.try_emplace(key, nullptr).first->second;
}

void FontFaceCache::Enter(const FontFaceKey& key, FT_Face face)
{
    FT_Face& entry = Entry(key);
    // Entering the face already held must not close it, or the entry would keep a released face.
    if (entry != nullptr && entry != face)
        FT_Done_Face(entry);
    entry = face;
}

void CloseFontFaceCache(FontFaceCache& cache)
{
    for (const auto& [key, face] : cache.m_Faces)
        if (face != nullptr)
            FT_Done_Face(face);
    cache.m_Faces.clear();
    cache.m_LiveNode.RemoveFromList();
}

void LoadFontFromMemory(Font& font)
{
    if (font.m_FontData.empty())
        return;
    FT_Face face = OpenMemoryFace(font.m_FontData);
    if (face == nullptr)
    {
        LogFontEngineError("Failed to load font from memory");
        return;
    }
    const core::string family = face->family_name != nullptr ? face->family_name : "Unreadeable font name.";
    // Puts the file's own family in front, where FindBuiltinFontFace expects the name its faces
    // are stored under. A family already listed further back is inserted again rather than moved.
    if (font.m_FontNames.empty() || font.m_FontNames.front() != family)
        font.m_FontNames.insert(font.m_FontNames.begin(), family);
    const FontFaceKey key{family, StyleBitsOfFreeTypeFlags(face->style_flags)};
    // The cache owns the face from here on. A bold file of family "X" ends with {"X", 1} and {"X",
    // 0}, each holding a separate face, because closing the cache releases every entry once.
    font.m_FaceCache.Enter(key, face);
    // A bold or italic file answers its family's regular style too, through a face of its
    // own; when that cannot be opened the family simply has no regular face here.
    if (key.style != 0)
        if (FT_Face regular = OpenMemoryFace(font.m_FontData))
            font.m_FaceCache.Enter(FontFaceKey{family, 0}, regular);
}

FT_Face FindOrOpenFontFace(FontFaceCache& cache, const FontFaceKey& key,
                           const FontReferenceList& fallbackFonts)
{
    // A null entry is an answer too: it ends the search here, before the fallback fonts and the
    // index are asked.
    if (FT_Face const* entry = cache.Find(key))
        return *entry;
    // A fallback font's cache is only read: nothing is opened on its behalf.
    for (const PPtr<Font>& reference : fallbackFonts)
        if (Font* fallback = ResolveFont(reference))
            if (FT_Face const* entry = fallback->GetFaceCache().Find(key))
                return *entry;
    FontEngineGlobals* globals = GetFontEngineGlobals();
    if (globals == nullptr)
        return nullptr;
    // The index is built lazily, so the first lookup that gets this far pays for scanning the font
    // folder. The pointer is tested again because the build can leave it null.
    if (globals->osFontIndex == nullptr)
        BuildOSFontIndex();
    if (globals->osFontIndex == nullptr)
        return nullptr;
    const auto found = globals->osFontIndex->find(key);
    // The built-in font's face is returned without an entry in this cache, since that font's cache
    // owns it and a second owner would release it twice.
    if (found == globals->osFontIndex->end())
        return FindBuiltinFontFace(key);
    if (found->second.path.empty())
        return nullptr;
    // A failed open stays recorded as null, so it is never tried again.
    FT_Face& entry = cache.Entry(key);
    if (globals->library == nullptr ||
        FT_New_Face(globals->library, found->second.path.c_str(), found->second.faceIndex, &entry) != 0)
        entry = nullptr;
    return entry;
}

FT_Face GetFaceWithCharacter(FontFaceCache& cache, const FontFaceKey& key,
                             const FontReferenceList& fallbackFonts, uint32_t code)
{
    // A face that lacks the character stays in the cache, ready for later characters.
    if (FT_Face face = FindOrOpenFontFace(cache, key, fallbackFonts); HoldsCharacter(face, code))
        return face;
    if (key.style == 0)
        return nullptr;
    // Style 0 already failed above when it was the requested style, so this retry runs only for
    // bold or italic requests.
    FT_Face regular = FindOrOpenFontFace(cache, FontFaceKey{key.family, 0}, fallbackFonts);
    return HoldsCharacter(regular, code) ? regular : nullptr;
}

FT_Face FindFaceForCharacter(FontFaceCache& cache, const FontNameList& names,
                             const FontReferenceList& fallbackFonts, int32_t style, uint32_t code)
{
    for (const core::string& name : names)
    {
        if (FT_Face face = GetFaceWithCharacter(cache, FontFaceKey{name, style}, fallbackFonts, code))
            return face;
        // "Family Bold Italic" names the family's face in those styles. A name without
        // either part would only repeat the lookup above.
        FontFaceKey styled{name, style};
        const bool bold = RemoveFirst(styled.family, " Bold");
        const bool italic = RemoveFirst(styled.family, " Italic");
        if (!bold && !italic)
            continue;
        // For "X Bold Italic" in style 0 the family becomes "X" and the style 0 | 1 | 2 = 3. Bits
        // already requested are kept, so "X Bold" in style 2 also gives 3.
        styled.style |= (bold ? kFontStyleBold : 0) | (italic ? kFontStyleItalic : 0);
        if (FT_Face face = GetFaceWithCharacter(cache, styled, fallbackFonts, code))
            return face;
    }
    // Reached only when none of the font's own names has the character; these families are tried
    // as written, without taking style words out.
    for (const core::string& family : GetFallbackFontFamilies())
        if (FT_Face face = GetFaceWithCharacter(cache, FontFaceKey{family, style}, fallbackFonts, code))
            return face;
    return nullptr;
}
