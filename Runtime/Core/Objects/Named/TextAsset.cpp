/*
 * Stores a text asset's content and decides whether it can be kept as it is. SetScriptChecked
 * measures the part before the first zero byte with TextAssetPrefixLength and hands it to
 * IsWellFormedUTF8Prefix, which walks it one sequence at a time by ClassifyLead's ranges. Text
 * that fails is rebuilt from its low bytes.
 */
#include "Runtime/Core/Objects/Named/TextAsset.h"

#include <cstring>

IMPLEMENT_OBJECT_SERIALIZE(TextAsset)

namespace
{
// The length of the sequence a lead byte starts and the range its second byte must lie in;
// length 0 for a byte that cannot start one.
struct Utf8Lead
{
    int length;
    unsigned char secondMin;
    unsigned char secondMax;
};

Utf8Lead ClassifyLead(unsigned char byte)
{
    if (byte < 0x80)
        return {1, 0, 0};
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of values below
    // 0x80.
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF};
    // A second byte from 0xA0 up would give a surrogate: ED A0 80 is U+D800.
    if (byte == 0xED)
        return {3, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3, 0x80, 0xBF};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF};
    // F4 90 80 80 would be U+110000, one past the last code point.
    if (byte == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

const core::string& EmptyText()
{
    static const core::string kEmpty;
    return kEmpty;
}
} // namespace

bool IsWellFormedUTF8Prefix(const char* bytes, size_t length)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < length && in[i] != 0;)
    {
        const Utf8Lead lead = ClassifyLead(in[i]);
        // Keeps the reads of in[i + k] inside the buffer: E2 82 at the end leaves 2 bytes for a
        // length of 3. The subtraction cannot wrap, since i is below length here.
        if (lead.length == 0 || length - i < static_cast<size_t>(lead.length))
            return false;
        for (int k = 1; k < lead.length; ++k)
        {
            const unsigned char byte = in[i + k];
            const bool fits =
                k == 1 ? byte >= lead.secondMin && byte <= lead.secondMax : byte >= 0x80 && byte <= 0xBF;
            if (!fits)
                return false;
        }
        i += static_cast<size_t>(lead.length);
    }
    return true;
}

bool TextAsset::SetScriptChecked(const core::string& text, bool verbatim)
{
    m_Script = text;
    if (verbatim || IsWellFormedUTF8Prefix(text.data(), TextAssetPrefixLength(text)))
        return true;
    m_Script.clear();
    // The filter covers the whole text, also past the first zero byte, and keeps zeros: 61 FF 00
    // 62 becomes 61 00 62.
    for (char c : text)
    {
        if (static_cast<unsigned char>(c) <= 126)
            m_Script.push_back(c);
    }
    return true;
}

const core::string& TextAsset::GetScriptClassName() const
{
    return EmptyText();
}

const core::string& TextAsset::GetAssetName() const
{
    return EmptyText();
}

size_t TextAssetPrefixLength(const core::string& text)
{
    const void* zero = memchr(text.data(), 0, text.size());
    return zero != nullptr ? static_cast<size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
}
