/*
 * Converts text between UTF-16 units and UTF-8 bytes, keeping no state between calls. Towards
 * UTF-8, each unit or surrogate pair becomes one code point, which AppendUTF8 encodes. Towards
 * UTF-16, ClassifyLeadByte gives a sequence's length and second-byte range, the decoder checks the
 * later bytes against them, and code points above U+FFFF are split into surrogate pairs. The array
 * version sizes its output for the worst case, then trims it to the units written.
 */
#include "Runtime/Core/Utilities/UTF8.h"

namespace
{
constexpr uint32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Expects a code point up to U+10FFFF that is no surrogate and checks neither; the caller replaces
// lone surrogates first. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUTF8(core::string& text, uint32_t codePoint)
{
    if (codePoint < 0x80)
    {
        text += static_cast<char>(codePoint);
    }
    else if (codePoint < 0x800)
    {
        text += static_cast<char>(0xC0 | codePoint >> 6);
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else if (codePoint < 0x10000)
    {
        text += static_cast<char>(0xE0 | codePoint >> 12);
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | codePoint >> 18);
        text += static_cast<char>(0x80 | (codePoint >> 12 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint >> 6 & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// The well-formed UTF-8 sequences: a lead byte gives the sequence length and the range
// its second byte must lie in (which excludes overlong forms, surrogates and code points
// above U+10FFFF); every later byte is a plain continuation byte.
struct LeadByte
{
    int length; // 0: the byte cannot start a sequence.
    unsigned char secondMin;
    unsigned char secondMax;
};

LeadByte ClassifyLeadByte(unsigned char lead)
{
    if (lead < 0x80)
        return {1, 0, 0};
    // 0x80 to 0xBF are continuation bytes; 0xC0 and 0xC1 could only start overlong forms of ASCII.
    if (lead < 0xC2)
        return {0, 0, 0};
    if (lead < 0xE0)
        return {2, 0x80, 0xBF};
    // A second byte below 0xA0 would encode a value under 0x800. This test and the 0xED one must
    // come before the general three-byte test, which would accept both leads with too wide a
    // range.
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    // From 0xA0 on, the second byte would give U+D800 to U+DFFF, the surrogates.
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead < 0xF0)
        return {3, 0x80, 0xBF};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead < 0xF4)
        return {4, 0x80, 0xBF};
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}
} // namespace

core::string UTF16ToUTF8String(const uint16_t* units, size_t count)
{
    core::string text;
    // Exact for ASCII text only; a unit can take up to three bytes, so the string may still grow.
    text.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        uint32_t codePoint = units[i];
        // The bounds test comes before the look at the next unit, and ++i consumes the low half.
        // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (IsHighSurrogate(codePoint) && i + 1 < count && IsLowSurrogate(units[i + 1]))
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00u);
        else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint))
            codePoint = kReplacementCharacter;
        AppendUTF8(text, codePoint);
    }
    return text;
}

bool ConvertUTF8ToUTF16(const char* bytes, size_t byteCount, uint16_t* units, size_t& unitCount)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    unitCount = 0;
    size_t i = 0;
    while (i < byteCount)
    {
        const LeadByte lead = ClassifyLeadByte(in[i]);
        if (lead.length == 0)
        {
            unitCount = 0;
            return false;
        }

        // Check the bytes that are there, so a cut-off sequence is told apart from an
        // ill-formed one.
        const size_t available = byteCount - i < size_t(lead.length) ? byteCount - i : size_t(lead.length);
        // The shifted mask keeps the lead's payload bits: 0x1F, 0x0F and 0x07 for lengths 2, 3 and
        // 4. For length 1 it would be 0x3F and lose a bit of the ASCII value, so that byte is
        // taken whole.
        uint32_t codePoint = lead.length == 1 ? in[i] : in[i] & (0x7F >> lead.length);
        for (size_t k = 1; k < available; ++k)
        {
            const unsigned char byte = in[i + k];
            const bool wellFormed =
                k == 1 ? byte >= lead.secondMin && byte <= lead.secondMax : byte >= 0x80 && byte <= 0xBF;
            if (!wellFormed)
            {
                unitCount = 0;
                return false;
            }
            codePoint = codePoint << 6 | (byte & 0x3F);
        }
        // The bytes present were acceptable but the sequence is incomplete, so it adds no unit: 41
        // E2 82 answers true with the single unit 0x41.
        if (available < size_t(lead.length))
            return true;

        if (codePoint > 0xFFFF)
        {
            // U+1F600 leaves 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200 give
            // DE00.
            codePoint -= 0x10000;
            units[unitCount++] = static_cast<uint16_t>(0xD800 + (codePoint >> 10));
            units[unitCount++] = static_cast<uint16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        else
        {
            units[unitCount++] = static_cast<uint16_t>(codePoint);
        }
        i += lead.length;
    }
    return true;
}

bool ConvertUTF8ToUTF16Array(const core::string& text, dynamic_array<uint16_t>& units)
{
    units.resize_uninitialized(static_cast<uint32_t>(text.size()));
    size_t unitCount = 0;
    const bool converted = ConvertUTF8ToUTF16(text.data(), text.size(), units.data(), unitCount);
    // After a failure unitCount is 0, so the array ends up empty rather than holding partial text.
    units.resize_uninitialized(static_cast<uint32_t>(unitCount));
    return converted;
}
