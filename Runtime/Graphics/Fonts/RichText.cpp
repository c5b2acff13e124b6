#include "Runtime/Graphics/Fonts/RichText.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"

// The markup of a text: its tags, their values and colours.

namespace
{
uint16_t LowerASCII(uint16_t c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<uint16_t>(c + ('a' - 'A')) : c;
}

// Whether text[at..] starts with the lower-case ASCII word, ignoring case.
bool StartsWithWord(const uint16_t* text, int32_t length, int32_t at, const char* word)
{
    for (int32_t k = 0; word[k] != 0; ++k)
        if (at + k >= length || LowerASCII(text[at + k]) != static_cast<uint16_t>(word[k]))
            return false;
    return true;
}

int32_t HexDigit(uint16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = LowerASCII(c);
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

uint32_t PackColor(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return r | (g << 8) | (b << 16) | (a << 24);
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct NamedColor
{
    const char* name;
    uint32_t rgb;
};

constexpr NamedColor kNamedColors[] = {
    {"red", 0xff0000},       {"cyan", 0x00ffff},    {"blue", 0x0000ff},   {"darkblue", 0x0000a0},
    {"lightblue", 0xadd8e6}, {"purple", 0x800080},  {"yellow", 0xffff00}, {"lime", 0x00ff00},
    {"fuchsia", 0xff00ff},   {"white", 0xffffff},   {"silver", 0xc0c0c0}, {"grey", 0x808080},
    {"black", 0x000000},     {"orange", 0xffa500},  {"brown", 0xa52a2a},  {"maroon", 0x800000},
    {"green", 0x008000},     {"olive", 0x808000},   {"navy", 0x000080},   {"teal", 0x008080},
    {"aqua", 0x00ffff},      {"magenta", 0xff00ff},
};

// The text of a value as ASCII (anything wider becomes '?'), without matching quotes.
std::string ValueText(const uint16_t* text, int32_t begin, int32_t end)
{
    if (end - begin >= 2 && (text[begin] == '"' || text[begin] == '\'') && text[end - 1] == text[begin])
    {
        ++begin;
        --end;
    }
    std::string value;
    for (int32_t k = begin; k < end; ++k)
        value.push_back(text[k] < 128 ? static_cast<char>(text[k]) : '?');
    return value;
}

int32_t ParseDecimal(const std::string& value)
{
    return static_cast<int32_t>(std::strtol(value.c_str(), nullptr, 10));
}

// A size tag's value in pixels: at most kMaxRichTextSize (warned); 0 or less means "keep".
int32_t SizeTagValue(double requested, bool& warned)
{
    if (requested <= 0.0)
        return 0;
    if (requested > kMaxRichTextSize)
    {
        if (!warned)
            WarningString(Format("Text size tags are limited to %d pixels.", kMaxRichTextSize).c_str());
        warned = true;
        return kMaxRichTextSize;
    }
    return static_cast<int32_t>(requested);
}

// The tag names in matching order; the last four only appear inside quads.
constexpr const char* kTagNames[] = {"b",    "i", "color", "size",  "material",
                                     "quad", "x", "y",     "width", "height"};
constexpr int32_t kTagFlags[] = {RichTextTag::kBold,    RichTextTag::kItalic,   RichTextTag::kColor,
                                 RichTextTag::kSize,    RichTextTag::kMaterial, RichTextTag::kQuad,
                                 RichTextTag::kClosing, RichTextTag::kClosing,  RichTextTag::kClosing,
                                 RichTextTag::kClosing};
constexpr int32_t kQuadName = 5;

int32_t FindClose(const uint16_t* text, int32_t length, int32_t from)
{
    for (int32_t k = from; k < length; ++k)
        if (text[k] == '>')
            return k;
    return -1;
}

// The attributes of a quad tag, between from and the closing '>' at end.
void ParseQuadAttributes(const uint16_t* text, int32_t from, int32_t end, RichTextTag& tag, bool& warned)
{
    static constexpr const char* kAttributes[] = {"color", "size", "material", "x", "y", "width", "height"};
    int32_t k = from;
    while (k < end)
    {
        int32_t matched = -1;
        for (int32_t a = 0; a < 7 && matched < 0; ++a)
        {
            const int32_t nameLength = static_cast<int32_t>(std::strlen(kAttributes[a]));
            if (StartsWithWord(text, end, k, kAttributes[a]) && k + nameLength < end &&
                text[k + nameLength] == '=')
                matched = a;
        }
        if (matched < 0)
        {
            ++k;
            continue;
        }
        const int32_t valueStart = k + static_cast<int32_t>(std::strlen(kAttributes[matched])) + 1;
        int32_t valueEnd = valueStart;
        while (valueEnd < end && text[valueEnd] != ' ')
            ++valueEnd;
        const std::string value = ValueText(text, valueStart, valueEnd);
        switch (matched)
        {
        case 0:
            tag.flags |= RichTextTag::kColor;
            tag.format.color = ParseMarkupColor(text + valueStart, valueEnd - valueStart);
            break;
        case 1:
            tag.flags |= RichTextTag::kSize;
            tag.format.size = SizeTagValue(ParseDecimal(value), warned);
            break;
        case 2:
            tag.flags |= RichTextTag::kMaterial;
            tag.format.material = ParseDecimal(value);
            break;
        default:
            tag.format.extra[matched - 3] = std::strtof(value.c_str(), nullptr);
            break;
        }
        k = valueEnd;
    }
}
} // namespace

uint32_t ParseMarkupColor(const uint16_t* value, int32_t length)
{
    if (length >= 2 && (value[0] == '"' || value[0] == '\'') && value[length - 1] == value[0])
    {
        ++value;
        length -= 2;
    }
    if (length > 0 && value[0] == '#')
    {
        uint16_t digits[8];
        int32_t count = length - 1;
        if (count == 3 || count == 4)
        {
            for (int32_t k = 0; k < count; ++k)
                digits[2 * k] = digits[2 * k + 1] = value[1 + k];
            count *= 2;
        }
        else if (count == 6 || count == 8)
        {
            for (int32_t k = 0; k < count; ++k)
                digits[k] = value[1 + k];
        }
        else
            return kWhite;
        uint32_t bytes[4] = {0, 0, 0, 255};
        for (int32_t k = 0; k < count / 2; ++k)
        {
            const int32_t high = HexDigit(digits[2 * k]), low = HexDigit(digits[2 * k + 1]);
            if (high < 0 || low < 0)
                return kWhite;
            bytes[k] = static_cast<uint32_t>(high * 16 + low);
        }
        return PackColor(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kNamedColors)
        if (static_cast<int32_t>(std::strlen(named.name)) == length &&
            StartsWithWord(value, length, 0, named.name))
            return PackColor(named.rgb >> 16, (named.rgb >> 8) & 0xFF, named.rgb & 0xFF, 255);
    return kWhite;
}

void ParseMarkup(const uint16_t* text, int32_t length, float scale, RichTextTagList& tags)
{
    tags.clear();
    bool warned = false;
    for (int32_t i = 0; i + 1 < length; ++i)
    {
        if (text[i] != '<')
            continue;
        const bool closing = text[i + 1] == '/';
        const int32_t nameStart = i + (closing ? 2 : 1);
        int32_t name = -1, after = 0;
        for (int32_t n = 0; n < 10 && name < 0; ++n)
        {
            if (!StartsWithWord(text, length, nameStart, kTagNames[n]))
                continue;
            const int32_t next = nameStart + static_cast<int32_t>(std::strlen(kTagNames[n]));
            if (next >= length)
                continue;
            const uint16_t c = text[next];
            if (c == '>' || (c == '=' && !closing) || (c == ' ' && n == kQuadName && !closing))
            {
                name = n;
                after = next;
            }
        }
        if (name < 0)
            continue;
        const int32_t end = FindClose(text, length, after);
        if (end < 0)
            continue;
        RichTextTag tag;
        tag.start = i;
        tag.length = end - i + 1;
        tag.flags = kTagFlags[name] | (closing ? RichTextTag::kClosing : 0);
        tag.format.color = kWhite;
        if (!closing && name == kQuadName)
            ParseQuadAttributes(text, after, end, tag, warned);
        else if (!closing && text[after] == '=')
        {
            const std::string value = ValueText(text, after + 1, end);
            if (name == 2)
                tag.format.color = ParseMarkupColor(text + after + 1, end - after - 1);
            else if (name == 3)
                tag.format.size =
                    SizeTagValue(std::floor(scale * std::strtod(value.c_str(), nullptr) + 0.5), warned);
            else if (name == 4)
                tag.format.material = ParseDecimal(value);
        }
        tags.push_back(tag);
        if (!closing && name == kQuadName)
        {
            RichTextTag ending = tag;
            ending.length = 0;
            ending.flags |= RichTextTag::kClosing;
            tags.push_back(ending);
        }
        i = end;
    }

    // Every closing record must end the innermost open one.
    std::vector<int32_t> open;
    for (const RichTextTag& tag : tags)
    {
        if ((tag.flags & RichTextTag::kClosing) == 0)
        {
            open.push_back(tag.flags);
            continue;
        }
        if (open.empty() || open.back() != (tag.flags & ~RichTextTag::kClosing))
        {
            tags.clear();
            return;
        }
        open.pop_back();
    }
    if (!open.empty())
        tags.clear();
}
