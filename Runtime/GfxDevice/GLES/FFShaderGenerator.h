#pragma once

// The GLSL texts that emulate a fixed-function key: version 200 for OpenGL ES 2.0 (no
// version line, attribute and varying), 300 for OpenGL ES 3.0 ("#version 300 es", in and
// out, the built-in matrices in the uniform blocks "_ffTransform" and "_ffUVTransform" when
// useUniformBlocksForFixedFunction is set). The generated programs read the fixed-function
// values through built-in uniforms the device sets by name. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"

struct FFProgramKey;

// Evaluates min(light count, 4) lights of the key; texture coordinates, colour, lighting and
// fog as the key says.
void GenerateFFVertexShader(core::string& text, const FFProgramKey& key, int version);
// Applies each unit's combiners, then fog, then the alpha test.
void GenerateFFFragmentShader(core::string& text, const FFProgramKey& key, int version);
