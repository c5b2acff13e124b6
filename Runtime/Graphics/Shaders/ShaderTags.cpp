/*
 * Interns tag texts in a map whose ordering ignores ASCII case, so spellings that differ only in
 * case meet at one entry, which keeps the spelling seen first as its key. The first GetShaderTagID
 * creates the map, and the map's size before each insertion is the new ID.
 */
#include "Runtime/Graphics/Shaders/ShaderTags.h"

#include <algorithm>

#include "Runtime/Core/Memory/Allocation.h"

namespace
{
// Leaves bytes outside A to Z alone and, unlike std::tolower, does not depend on the locale.
char ToLowerASCII(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

struct LessIgnoringASCIICase
{
    using is_transparent = void;

    bool operator()(core::string_view a, core::string_view b) const
    {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                // Unsigned, so bytes from 0x80 up order alike
                                                // whether the platform's char is signed or not.
                                                return static_cast<unsigned char>(ToLowerASCII(x)) <
                                                       static_cast<unsigned char>(ToLowerASCII(y));
                                            });
    }
};

using TagMap = core::map<core::string, ShaderTagID, kMemShader, LessIgnoringASCIICase>;

// Main thread; null until the first text and after the clean-up.
TagMap* g_Tags = nullptr;
} // namespace

namespace ShaderKit
{
ShaderTagID GetShaderTagID(core::string_view text)
{
    if (g_Tags == nullptr)
        g_Tags = VEXEL_NEW(TagMap, kMemShader);
    if (auto found = g_Tags->find(text); found != g_Tags->end())
        return found->second;
    const ShaderTagID id = static_cast<ShaderTagID>(g_Tags->size());
    g_Tags->emplace(core::string(text), id);
    return id;
}

core::string GetShaderTagName(ShaderTagID id)
{
    if (g_Tags != nullptr)
        for (const auto& [text, tagID] : *g_Tags)
            if (tagID == id)
                return text;
    return "<unknown tag>";
}

void CleanupShaderTags()
{
    VEXEL_DELETE(g_Tags, kMemShader);
    g_Tags = nullptr;
}
} // namespace ShaderKit
