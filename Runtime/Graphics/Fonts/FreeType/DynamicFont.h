#pragma once

// Renders one character of a dynamic font with FreeType: chooses the face that holds it
// (the font's faces and fallbacks, then the built-in font "Arial.ttf"), synthesises bold and
// italic that the face lacks with a transform, and hands out 8-bit coverage with the glyph's
// placement. Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"

class Font;

namespace DynamicFont
{
// A dynamic font renders every code on demand: true above 31.
inline bool HasCharacter(uint32_t code)
{
    return code > 31;
}

// The coverage bytes of the character at size (0: the font's m_FontSize) in the style bits
// (the caller has added m_DefaultStyle), or null. width and height are the bitmap's columns
// and rows, pitch the bytes from one row to the next (top row first); rect is the bitmap's
// left bearing, its top above the baseline minus m_Ascent, its width and minus its rows;
// advance is the horizontal advance rounded to a pixel. The bytes belong to FreeType's
// glyph slot or to the shared conversion bitmap and stay valid only until the next call.
// Null with the outputs untouched when no face holds the character, a size below 1 or
// above 4096 is asked, or loading or rendering fails; null with the outputs written when the
// bitmap is empty (a space).
const uint8_t* AddCharacter(Font& font, uint32_t& width, uint32_t& height, int32_t& pitch, Rectf& rect,
                            float& advance, int32_t code, int32_t size, int32_t style);
} // namespace DynamicFont

// No owner in the engine: tests and benchmarks override it to hand the glyph texture
// bitmaps of chosen shapes. An empty entry renders with DynamicFont::AddCharacter.
struct GlyphRenderHooks
{
    const uint8_t* (*addCharacter)(Font& font, uint32_t& width, uint32_t& height, int32_t& pitch, Rectf& rect,
                                   float& advance, int32_t code, int32_t size, int32_t style) = nullptr;
};

// FreeType's load flags for a font rendering mode: 0 and 3 unhinted, 1 hinted, 2 hinted for
// monochrome. Any other mode logs "Unknown font rendering mode." and is rendered as mode 0.
int32_t GetFontRenderModeFlags(int32_t mode);
