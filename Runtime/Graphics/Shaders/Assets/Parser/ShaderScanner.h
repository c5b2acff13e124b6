#pragma once

// The scanner of the shader-description language: it splits the text given to ScanString
// into the grammar's tokens. Keywords are matched in either case, but only in the scanner
// states that know them (a "Fog" block knows its fog modes, a "Stencil" block its
// operations, the words after "SetTexture" the combiner sources ...); elsewhere the same
// letters are an identifier. The longest match wins, so "Passes" is an identifier. Line
// ends ("\r\n", "\n\r", "\r", "\n") are counted for the messages; comments nest; the
// directives "#line", "#warning" and "#error" set the line and report into the error set.
// The state is process-wide: one scan at a time, on the main thread.

#include <cstddef>
#include <cstdint>

namespace ShaderKit
{
enum ScannerState : int32_t
{
    kScanInitial = 0,
    kScanTexture = 1,
    kScanFog = 2,
    kScanColorMaterial = 3,
    kScanStencil = 4,
    kScanTexGen = 5,
    kScanBind = 6,
    kScanCompare = 7,
    kScanColorMask = 8,
};
constexpr int kScannerStateCount = 9;

// Scans a copy of the text from line 1 in kScanInitial. Token texts come from the parse's
// string allocator, messages go into its error set (ParserGlobals.h): both must be set.
void ScanString(const char* text, size_t length);
// Frees the copy.
void DeleteScanBuffer();
int32_t GetScannerLine();
ScannerState GetScannerState();
} // namespace ShaderKit

// The code of the next token (ShaderGrammar.h; a character stands for itself; 0 at the end of
// the input, and after a scan error), with its value in ShaderKitlval: an integer for the
// VAL_ tokens, a float for NUMBER, a text for IDENTIFIER, STRING and BRACKETED.
int ShaderKitLex();
