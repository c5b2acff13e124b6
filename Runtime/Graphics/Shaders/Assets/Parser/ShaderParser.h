#pragma once

// Parsing a shader text into its parse tree (ParserShader.h): the scanner and grammar run
// over the text for the renderer the shader is loaded for, and every scan, syntax and
// content error becomes an entry of the caller's error set. The text is never trusted: a
// parse ends on any input, and a failed one leaves nothing behind. Not re-entrant (the
// parser's state is process-wide): one parse at a time, on the main thread.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Shaders/Assets/Parser/ParserShader.h"

class ParseErrors;

namespace ShaderKit
{
// The tree of `length` bytes of shader text (a leading UTF-8 byte-order mark is skipped),
// with sub-programs kept only when written for `rendererID` (see IsShaderAPINotInList); null
// after a syntax error or when the nesting exceeds the parser's stacks. Entries go into
// `errors`, all transient; a tree is returned even when some are errors (a "#error"
// directive, a bad program kind, an invalid channel binding), so the caller decides from
// the set. gCurrentShaderName keeps the shader's name until the next parse.
ParserShaderPtr ParseShaderText(const char* text, size_t length, int32_t rendererID, ParseErrors& errors);

// Whether a sub-program whose API list reads `api` is written for other renderers than
// `rendererID`: false without a list or for a renderer without a name (the null device, the
// OpenGL ES 3.0 device, whose programs their own prefix picks), else whether the renderer's
// name ("gles " for OpenGL ES 2.0 ...) is missing from the list.
bool IsShaderAPINotInList(int32_t rendererID, const char* api);
} // namespace ShaderKit

// Reports "Parse error: " and `message` at the scanner's line into the error set of the
// parse in progress, or logs it as an error when no parse runs; 0.
int ShaderKitParseError(const char* message);
