#pragma once

// Fog for OpenGL ES programs written without it. The devices keep, for every GLSL program,
// up to three extra program objects (one per fog mode: 1 linear, 2 exponential, 3
// exponential squared) compiled from copies of its vertex and fragment texts into which
// these functions write fog code. The patch adds the uniforms "_vexel_FogParams" (linear
// uses z * depth + w, exponential y, exponential squared x) and "_vexel_FogColor", the
// varying "_vexel_FogVar" (1 no fog, 0 full fog) and, in the per-vertex form, the varying
// "_vexel_FogColorPreMul" (the fog colour times 1 - factor); the fragment program writes
// its colour to a local "_patchFragColor" and one last statement writes the fogged colour
// to the real output. Plain text work on any thread: no GLSL is parsed.

#include <cstddef>

#include "Runtime/Core/Utilities/CoreString.h"

// Patches both texts in place for `fogMode` (the caller passes copies: on failure they may
// be partly changed). The per-vertex form computes the factor and the premultiplied colour
// in the vertex program (two varying vectors); the per-fragment form passes a float factor
// and blends rgb in the fragment program. False when the vertex text has no "gl_Position",
// nothing follows the statement holding the first one, the fragment text writes none of
// "gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor" (the first found
// in that order is the output), or has no function "main" with a body.
bool PatchFogIntoGLSLProgram(core::string& vertexText, core::string& fragmentText, int fogMode,
                             bool perVertexForm);

// Whether the per-vertex form's two varyings fit beside the "varying " declarations of
// `vertexText` within the capabilities' maxVaryingVectors.
bool FogVaryingsFit(core::string_view vertexText);

// Whether an active uniform the driver reports (name of `length` bytes, array size `size`)
// is an array: its size is above 1 or its name (at least 4 bytes) ends with "[0]";
// `*endsWithIndex`, when given, receives the name test.
bool IsGLSLArrayUniform(const char* name, size_t length, int size, bool* endsWithIndex);

// The text operations of the patch, exposed for their tests.

// The number after a leading "#version" directive (blanks allowed around '#'), else 0.
int GetGLSLVersion(core::string_view text);
// Where code begins: after the leading blanks and '#' lines (comments end the scan).
size_t FindGLSLCodeStart(core::string_view text);
// Moves `position` one past the next ';' (or to the end), then past line breaks; whether
// it is still inside the text.
bool SkipPastStatement(core::string_view text, size_t& position);
// Replaces every occurrence of `from` at or after `start` with `to`, never rescanning the
// inserted text; nothing for an empty `from`.
void ReplaceAllFrom(core::string& text, core::string_view from, core::string_view to, size_t start);
