#pragma once

// Conversion between UTF-16 code units and UTF-8 engine strings. Platform strings reach the
// engine as UTF-16 units and leave it as UTF-8 text; text and audio code needs the reverse.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Utilities/CoreString.h"

// The UTF-8 text of count UTF-16 units (zero units included). A surrogate that is not
// part of a high-low pair becomes U+FFFD, so every input gives well-formed UTF-8.
core::string UTF16ToUTF8String(const uint16_t* units, size_t count);

// Converts well-formed UTF-8 into units, which must hold at least byteCount units (UTF-8
// never needs more units than bytes). An ill-formed sequence answers false with unitCount
// 0; a sequence cut off by the end of the input ends the conversion, and the units before
// it count.
bool ConvertUTF8ToUTF16(const char* bytes, size_t byteCount, uint16_t* units, size_t& unitCount);

// ConvertUTF8ToUTF16 of text into units, which ends up holding exactly the units produced.
bool ConvertUTF8ToUTF16Array(const core::string& text, dynamic_array<uint16_t>& units);
