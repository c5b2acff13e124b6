/*
 * Compares, parses and formats strings with small loops over their characters. Case folding and
 * the digit tests know ASCII only, so other bytes pass through unchanged or count as non-digits.
 * The static helpers at the top serve several functions: ToLowerASCII is behind both the
 * case-insensitive comparison and the lowering copy, and the digit helpers are behind the number,
 * hexadecimal and version parsers. The C string functions rely on a terminating zero, while the
 * hexadecimal and splitting functions also take a count.
 */
#include "Runtime/Core/Utilities/Word.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// The signed result makes bytes from 0x80 up compare as negative whether or not plain char is
// signed on the platform.
signed char ToLowerASCII(char c)
{
    return static_cast<signed char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A character that stands where a digit belongs but is none counts as 0.
uint32_t DigitValue(char c)
{
    return IsDigit(c) ? static_cast<uint32_t>(c - '0') : 0u;
}

int HexDigitValue(char c)
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The values rise from "d" through "a", "b" and "f" to "p", so versions with equal number fields
// sort in that order once packed.
uint32_t ReleaseType(char letter)
{
    switch (ToLowerASCII(letter))
    {
    case 'd':
        return 2;
    case 'a':
        return 4;
    case 'b':
        return 6;
    case 'f':
    case 'r':
    case '\0':
        return 8;
    case 'p':
        return 10;
    default:
        return 0;
    }
}

// One ".digit" step of a version text: reads the digit after a "." that is not the last
// character. A "." at the end is consumed and leaves the field 0; any other character is
// left for the next field.
uint32_t ReadVersionField(const char*& p)
{
    if (*p != '.')
        return 0;
    // Without this case the step of two below would move past the terminator.
    if (p[1] == '\0')
    {
        ++p;
        return 0;
    }
    const uint32_t value = DigitValue(p[1]);
    // Moves past the dot and exactly one character, digit or not, so a field stays within 0 to 9
    // and fits its four bits.
    p += 2;
    return value;
}
} // namespace

bool StartsWith(core::string_view text, core::string_view prefix)
{
    // substr stops at the end of a text shorter than prefix, which then compares unequal. An empty
    // prefix matches any text.
    return text.substr(0, prefix.size()) == prefix;
}

int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const signed char ca = ToLowerASCII(*a);
        const signed char cb = ToLowerASCII(*b);
        // Equal characters end the loop only when both are the terminator, so neither text is read
        // past its end. "Abc" against "abd" gives -1.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

// Unlike strcmp, which compares unsigned bytes, this puts bytes from 0x80 up before ASCII: 0xE9
// counts as -23.
int StrCmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        const signed char ca = static_cast<signed char>(*a);
        const signed char cb = static_cast<signed char>(*b);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

long StringToInt(const char* text)
{
    // strtol skips leading white space and stops at the first character that is no digit.
    // Saturation is at the limits of long, whose width depends on the platform.
    return std::strtol(text, nullptr, 10);
}

core::string IntToString(int value)
{
    char buffer[255];
    std::snprintf(buffer, sizeof(buffer), "%i", value);
    return core::string(buffer);
}

float SimpleStringToFloat(const char* text, int* consumed)
{
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;

    // Starts at the sign rather than after it, so a sign with nothing behind it consumes 0
    // characters. For "-2.5x" it ends after the "5": consumed is 4 and the result -2.5. Exponents
    // are not read, so "1e5" gives 1 with 1 consumed.
    const char* lastRead = text;
    double value = 0.0;
    for (; IsDigit(*p); ++p)
    {
        value = value * 10.0 + (*p - '0');
        lastRead = p + 1;
    }
    if (*p == '.')
    {
        lastRead = ++p;
        double weight = 0.1;
        for (; IsDigit(*p); ++p)
        {
            value += (*p - '0') * weight;
            weight *= 0.1;
            lastRead = p + 1;
        }
    }
    if (consumed != nullptr)
        *consumed = static_cast<int>(lastRead - text);
    return static_cast<float>(negative ? -value : value);
}

core::string ConcatCStrings(const char* a, const char* b)
{
    core::string result(a);
    result += b;
    return result;
}

core::string ConcatStringAndCString(const core::string& a, const char* b)
{
    core::string result(a);
    result += b;
    return result;
}

core::string ToLower(core::string_view text)
{
    core::string result(text);
    for (char& c : result)
        c = static_cast<char>(ToLowerASCII(c));
    return result;
}

core::string ToUpperASCIICopy(core::string_view text)
{
    core::string result(text);
    for (char& c : result)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

core::string BytesToHexString(const void* bytes, size_t count)
{
    static const char kDigits[] = "0123456789abcdef";
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    core::string result(count * 2, '\0');
    for (size_t i = 0; i < count; ++i)
    {
        // The bytes are read as unsigned, so the shift gives an index from 0 to 15; 0xA7 becomes
        // "a7".
        result[2 * i] = kDigits[in[i] >> 4];
        result[2 * i + 1] = kDigits[in[i] & 0xf];
    }
    return result;
}

bool HexStringToBytes(const char* text, size_t count, void* bytes)
{
    if (text == nullptr)
        return count == 0;
    unsigned char* out = static_cast<unsigned char*>(bytes);
    for (size_t i = 0; i < count; ++i)
    {
        // The high digit is checked before the low one is read, so a text that ends
        // early is never read past its terminator.
        const int high = HexDigitValue(text[2 * i]);
        if (high < 0)
            return false;
        const int low = HexDigitValue(text[2 * i + 1]);
        if (low < 0)
            return false;
        out[i] = static_cast<unsigned char>(high << 4 | low);
    }
    return true;
}

void SplitString(core::vector<core::string>& pieces, const char* characters, size_t length, char separator)
{
    size_t start = 0;
    // Runs one step past the last character so that the end closes the final piece like a
    // separator. The length test comes first, which keeps characters[length] from being read.
    // "a,,b" split at "," gives "a" and "b".
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || characters[i] == separator)
        {
            if (i > start)
                pieces.emplace_back(characters + start, i - start);
            start = i + 1;
        }
    }
}

uint32_t VersionStringToNumber(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;

    const char* p = text;
    uint32_t major = DigitValue(*p++);
    // Takes at most two major digits, one for each of the two top fields.
    if (IsDigit(*p))
        major = major * 10 + DigitValue(*p++);
    const uint32_t minor = ReadVersionField(p);
    const uint32_t patch = ReadVersionField(p);

    const char letter = *p;
    uint32_t build = 0;
    // At the terminator p stays put, so nothing behind it is read, and the build number remains 0.
    if (letter != '\0')
    {
        ++p;
        for (int i = 0; i < 3 && IsDigit(*p); ++i)
            build = build * 10 + DigitValue(*p++);
    }

    // Each decimal digit gets its own four bits, so the number reads in hexadecimal like the text:
    // "12.3.4p5" gives 0x1234A005.
    return (major / 10 % 10) << 28 | (major % 10) << 24 | minor << 20 | patch << 16 |
           ReleaseType(letter) << 12 | (build / 100) << 8 | (build / 10 % 10) << 4 | (build % 10);
}
