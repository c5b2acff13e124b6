#pragma once

// The record of one character of a font at one size and style: where its glyph lies in the
// font's texture and where its quad goes relative to the pen. Stored ("CharacterInfo",
// version 2) as index, uv, vert, width and flipped, 41 bytes and 3 of padding; size, style
// and lastUsedFrame live only in memory.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Serialize/RectTransfer.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct CharacterInfo
{
    // The character code after case conversion, minus the font's m_AsciiStartOffset; all
    // bits set in an unused slot and in a stored record that takes its position as index.
    uint32_t index = 0;
    // In texture coordinates; width and height may be negative.
    Rectf uv;
    // The quad in pixels: top-left corner relative to the pen on the line's top edge, y up;
    // the height is negative (the quad extends downwards).
    Rectf vert;
    // The advance in pixels before the font's m_Kerning.
    float width = 0.0f;
    // 0: the font's m_FontSize.
    int32_t size = 0;
    // Style bits: bold 1, italic 2.
    int32_t style = 0;
    // FontFrameCounter when the record was last asked for.
    int32_t lastUsedFrame = 0;
    // The glyph is stored rotated in the texture.
    bool flipped = false;
};

constexpr uint32_t kUnusedCharacterIndex = 0xFFFFFFFFu;

VEXEL_VALUE_SERIALIZE_TRAITS(CharacterInfo, "CharacterInfo", 41)
{
    transfer.SetVersion(2);
    transfer.Transfer(data.index, "index");
    transfer.Transfer(data.uv, "uv");
    transfer.Transfer(data.vert, "vert");
    transfer.Transfer(data.width, "width");
    transfer.Transfer(data.flipped, "flipped");
    transfer.Align();
}
