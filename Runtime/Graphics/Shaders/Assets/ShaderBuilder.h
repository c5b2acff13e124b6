#pragma once

// Building a runtime shader from a shader text: the text is parsed, then its declared
// properties become the default sheet, its sub-shaders and passes are made (render state,
// channel bindings, texture stages, programs from their compiled variants), use-passes,
// the fallback and the dependencies are resolved through the shader look-up by name, and
// whatever this device cannot run is removed. What has to be left out is reported into the
// caller's error set or to the console. Main thread; the build of another shader found by
// name runs only after this text's parse has returned.

#include <cstddef>
#include <cstdint>

#include "Runtime/Graphics/Shaders/Assets/Parser/ParserShader.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"

class ParseErrors;

namespace ShaderKit
{
class RuntimeShader;

// The most sub-shaders a shader text may declare, and the most passes of all its sub-shaders
// together (use-passes and grab passes count): each pass compiles its programs in the driver,
// so a text of thousands of passes would take gigabytes there.
constexpr size_t kMaxShaderSubShaders = 16;
constexpr size_t kMaxShaderPasses = 64;

// The runtime form of `length` bytes of text, or null (syntax or content errors, more
// sub-shaders or passes than the bounds above, or no sub-shader that runs here). `parsed` receives the parse
// tree (the caller destroys it). Without `baked`, `dependencies` is refilled with exactly the shaders the
// build used.
RuntimeShader* ParseShader(const char* text, size_t length, Shader::Dependencies& dependencies, bool baked,
                           ParserShaderPtr& parsed, ParseErrors& errors, int32_t renderer, Shader* shader);
RuntimeShader* CreateRuntimeShader(const ParserShader& parsed, Shader::Dependencies& dependencies, bool baked,
                                   ParseErrors& errors, Shader* shader);
} // namespace ShaderKit
