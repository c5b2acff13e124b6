#pragma once

// What one parse shares between the driver, the scanner and the grammar's actions: the
// result being built, the error set, the programs of the pass being read, the renderer the
// sub-programs are filtered for and the allocator of the token texts. ParseShaderText sets
// them up and clears them again; one parse at a time, on the main thread.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "Runtime/Graphics/Shaders/Assets/Parser/ParserShader.h"

class ParseErrors;
class StackAllocator;

namespace ShaderKit
{
struct ParserGlobals
{
    ParserShader* result = nullptr;
    ParseErrors* errors = nullptr;
    // By program kind; taken by the pass that ends, dropped by the next pass that begins.
    std::unique_ptr<ParserProgram> programs[kProgramKindCount];
    // Set while a sub-program written for other renderers is read.
    bool skipSubProgram = false;
    int32_t rendererID = 0;
    StackAllocator* strings = nullptr;
};

ParserGlobals& GetParserGlobals();

// A zero-terminated copy of the length bytes at text, from the parse's string allocator.
char* AllocateParserText(const char* text, size_t length);
// Gives a token text back (null is ignored).
void ReleaseParserText(char* text);
} // namespace ShaderKit
