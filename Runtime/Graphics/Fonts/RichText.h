#pragma once

// The rich-text input of a glyph request, shared with the text layout that builds it: the
// markup tags of a text, in position order, and the stack of formats they open and close.
// The layout parses the markup; requests only apply the tags. Main thread.

#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// One entry of a format stack. The four floats are read by the text layout only.
struct RichTextFormat
{
    int32_t style = 0;
    uint32_t color = 0xFFFFFFFFu;
    int32_t size = 0;
    int32_t material = 0;
    float extra[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

// One tag: where it starts and how many UTF-16 units of the text it occupies, the values it
// sets and which of them (the flags).
struct RichTextTag
{
    enum Flags : int32_t
    {
        kBold = 1 << 0,
        kItalic = 1 << 1,
        kColor = 1 << 2,
        kSize = 1 << 3,
        kMaterial = 1 << 4,
        kQuad = 1 << 5,
        kClosing = 1 << 15,
    };

    int32_t start = 0;
    int32_t length = 0;
    RichTextFormat format;
    int32_t flags = 0;
};

using RichTextTagList = core::vector<RichTextTag, kMemFont>;
using RichTextFormatStack = core::vector<RichTextFormat, kMemFont>;

// A closing tag pops the top entry (never the base one); any other tag pushes a copy of the
// top with the fields its flags name replaced (bold adds style bit 1, italic style bit 2). A
// size of 0 or less keeps the size below.
void ApplyRichTextTag(RichTextFormatStack& stack, const RichTextTag& tag);

// The largest size a size tag may ask for; larger ones are clamped to it with a warning.
constexpr int32_t kMaxRichTextSize = 1000;

// Fills tags (cleared first) with the markup tags of text, in position order: <b>, <i>,
// <color=...>, <size=...>, <material=...> and <quad ...> with their closing forms, names
// matched without regard to ASCII case. Sizes of size tags are multiplied by scale and
// rounded. A quad tag is followed by a 0-length closing record at its start. When the tags
// do not nest and close properly, tags is left empty and the text is drawn as it stands.
void ParseMarkup(const uint16_t* text, int32_t length, float scale, RichTextTagList& tags);

// A colour value of a tag: "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name, as
// packed ColorRGBA32 bits (r in the lowest byte); anything else gives white.
uint32_t ParseMarkupColor(const uint16_t* value, int32_t length);
