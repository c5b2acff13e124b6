/*
 * Turns keyword names into small indices and keeps sets of those indices as bits in two 32-bit
 * words. A name enters through GetOrCreateShaderKeyword, which builds the registry when needed,
 * and the index that comes back picks a word and a bit in a ShaderKeywordSet. The registry and the
 * global set are separate state, and freeing the registry does not touch the set's bits.
 */
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
using KeywordMap = core::map<core::string, ShaderKeyword, kMemShader, std::less<>>;

// The position in this list becomes the keyword's index, so inserting or reordering entries
// renumbers the built-ins.
const char* const kBuiltinKeywords[] = {
    "SPOT",           "DIRECTIONAL",      "DIRECTIONAL_COOKIE",    "POINT",
    "POINT_COOKIE",   "SHADOWS_OFF",      "SHADOWS_DEPTH",         "SHADOWS_SCREEN",
    "SHADOWS_CUBE",   "SHADOWS_SOFT",     "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE",
    "LIGHTMAP_OFF",   "LIGHTMAP_ON",      "DIRLIGHTMAP_OFF",       "DIRLIGHTMAP_ON",
    "VERTEXLIGHT_ON", "SOFTPARTICLES_ON", "HDR_LIGHT_PREPASS_ON",
};

// Main thread; null until the first use and after Cleanup.
KeywordMap* g_Keywords = nullptr;
ShaderKeywordSet g_GlobalKeywords;

ShaderKeyword FindOrAdd(KeywordMap& keywords, core::string_view name)
{
    if (auto found = keywords.find(name); found != keywords.end())
        return found->second;
    // Tested after the lookup, so names already registered still resolve when the registry is
    // full.
    if (keywords.size() >= kMaxShaderKeywords)
        return kInvalidShaderKeyword;
    const ShaderKeyword index = static_cast<ShaderKeyword>(keywords.size());
    keywords.emplace(core::string(name), index);
    return index;
}

bool IsValidKeyword(ShaderKeyword keyword)
{
    // Guards the word index as well as the bit: 64 >> 5 would be word 2 of an array of two.
    return keyword >= 0 && keyword < kMaxShaderKeywords;
}

uint32_t BitOf(ShaderKeyword keyword)
{
    // The position inside the word: 40 & 31 is bit 8, and callers pick the word with 40 >> 5,
    // which is 1.
    return 1u << (keyword & 31);
}
} // namespace

void ShaderKeywordRegistry::Initialize()
{
    if (g_Keywords != nullptr)
        return;
    g_Keywords = VEXEL_NEW(KeywordMap, kMemShader);
    for (const char* keyword : kBuiltinKeywords)
        FindOrAdd(*g_Keywords, keyword);
}

void ShaderKeywordRegistry::Cleanup()
{
    VEXEL_DELETE(g_Keywords, kMemShader);
    g_Keywords = nullptr;
}

ShaderKeyword GetOrCreateShaderKeyword(core::string_view name)
{
    ShaderKeywordRegistry::Initialize();
    return FindOrAdd(*g_Keywords, name);
}

void ShaderKeywordSet::Enable(ShaderKeyword keyword)
{
    if (IsValidKeyword(keyword))
        m_Words[keyword >> 5] |= BitOf(keyword);
}

void ShaderKeywordSet::Disable(ShaderKeyword keyword)
{
    if (IsValidKeyword(keyword))
        m_Words[keyword >> 5] &= ~BitOf(keyword);
}

bool ShaderKeywordSet::IsEnabled(ShaderKeyword keyword) const
{
    return IsValidKeyword(keyword) && (m_Words[keyword >> 5] & BitOf(keyword)) != 0;
}

ShaderKeywordSet& ShaderKeywordSet::operator|=(const ShaderKeywordSet& other)
{
    m_Words[0] |= other.m_Words[0];
    m_Words[1] |= other.m_Words[1];
    return *this;
}

ShaderKeywordSet& GlobalShaderKeywordSet()
{
    return g_GlobalKeywords;
}
