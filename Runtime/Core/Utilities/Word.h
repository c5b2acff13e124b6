#pragma once

// Comparisons and conversions of C strings and engine strings. None of them keeps state
// or logs; bad text is answered through the result.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Utilities/CoreString.h"

// True when text begins with prefix, compared byte by byte.
bool StartsWith(core::string_view text, core::string_view prefix);

// ASCII case-insensitive comparison: the difference of the first differing lowered
// characters (as signed chars), 0 when the texts are equal.
int StrICmp(const char* a, const char* b);
// The same without case folding.
int StrCmp(const char* a, const char* b);

// Decimal text to a number; out-of-range values saturate, text without digits gives 0.
long StringToInt(const char* text);
// The text of value as "%i" prints it.
core::string IntToString(int value);

// Reads an optional sign, decimal digits and an optional "." with more digits, summed in
// double precision and returned as float. consumed (may be null) receives the number of
// characters up to the last digit read, including a "." that no digit follows; 0 when the
// text does not start with a number.
float SimpleStringToFloat(const char* text, int* consumed);

core::string ConcatCStrings(const char* a, const char* b);
core::string ConcatStringAndCString(const core::string& a, const char* b);

// A copy with "A" to "Z" lowered; every other byte unchanged.
core::string ToLower(core::string_view text);
// A copy with "a" to "z" raised; every other byte unchanged.
core::string ToUpperASCIICopy(core::string_view text);

// Two lower-case hexadecimal digits per byte, high nibble first.
core::string BytesToHexString(const void* bytes, size_t count);
// Reads count bytes from 2 * count lower-case hexadecimal digits. Answers false, with the
// bytes before the fault already written, when the text ends early or holds any other
// character (upper-case digits included).
bool HexStringToBytes(const char* text, size_t count, void* bytes);

// Appends to pieces the non-empty runs of characters between separators, in order.
void SplitString(core::vector<core::string>& pieces, const char* characters, size_t length, char separator);

// Packs a version text such as "12.3.4p5" into one number, most significant bits first:
// major version (tens, units), minor, patch, release type, build number (hundreds, tens,
// units), four bits each. Release types: "d" 2, "a" 4, "b" 6, "f"/"r" or no letter 8,
// "p" 10 (either case), any other letter 0. An empty text gives 0.
uint32_t VersionStringToNumber(const char* text);
