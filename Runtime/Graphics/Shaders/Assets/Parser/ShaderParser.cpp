#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderParser.h"

#include <cstring>
#include <new>
#include <optional>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ParserGlobals.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderGrammar.h"
#include "Runtime/Graphics/Shaders/Assets/Parser/ShaderScanner.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"
#include "Runtime/Graphics/Shaders/ParseErrors.h"

namespace ShaderKit
{
namespace
{
// Token texts come from a bump allocator made per parse and dropped as a whole.
constexpr size_t kTextAllocatorSize = 0x8000;
// Room for typical shader names, so that naming the shader allocates nothing more.
constexpr size_t kShaderNameReserve = 99;
// The parse tree's record is 16-byte aligned, like every block the allocators hand out by
// default, whatever its own members need.
constexpr size_t kResultAlignment = 16;

// Main thread.
ParserGlobals g_Parser;

bool StartsWithByteOrderMark(const char* text, size_t length)
{
    return length > 2 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0;
}

const char* RendererName(int32_t rendererID)
{
    switch (rendererID)
    {
    case 0:
        return "opengl";
    case 1:
        return "d3d9";
    case 2:
        return "d3d11";
    case 3:
        return "ps3";
    case 6:
        return "xbox360";
    // The trailing spaces keep "gles " from matching inside "glesdesktop ".
    case 8:
        return "gles ";
    case 9:
        return "flash";
    case 10:
        return "glesdesktop ";
    case 12:
        return "psp2";
    case 13:
        return "ps4";
    case 14:
        return "xboxone";
    default:
        return nullptr;
    }
}
} // namespace

ParserGlobals& GetParserGlobals()
{
    return g_Parser;
}

char* AllocateParserText(const char* text, size_t length)
{
    // Pointer alignment: the allocator keeps its block headers in front of the blocks.
    char* copy = static_cast<char*>(g_Parser.strings->Allocate(length + 1, alignof(void*)));
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void ReleaseParserText(char* text)
{
    g_Parser.strings->Deallocate(text);
}

ParserShaderPtr ParseShaderText(const char* text, size_t length, int32_t rendererID, ParseErrors& errors)
{
    if (StartsWithByteOrderMark(text, length))
    {
        text += 3;
        length -= 3;
    }
    g_Parser.rendererID = rendererID;
    g_Parser.skipSubProgram = false;

    ParserState root;
    InitRootParserState(root);
    gCurrentShaderName.clear();
    gCurrentShaderName.reserve(kShaderNameReserve);
    ParserStateStack& stack = GetParserStateStack();
    stack.Reset(&root);
    g_Parser.errors = &errors;

    ParserShaderPtr result(new (VEXEL_MALLOC_ALIGNED(kMemShader, sizeof(ParserShader), kResultAlignment))
                               ParserShader());
    g_Parser.result = result.get();
    std::optional<StackAllocator> strings(std::in_place, kTextAllocatorSize, "ALLOC_TEMP_STRINGS");
    g_Parser.strings = &*strings;

    ScanString(text, length);
    const int parseResult = ShaderKitParse();
    DeleteScanBuffer();
    // Every token text has been released by now: the grammar's actions and destructors
    // free each one they take.
    strings.reset();
    g_Parser.strings = nullptr;

    gCurrentShaderName.shrink_to_fit();
    g_Parser.result = nullptr;
    g_Parser.errors = nullptr;
    // Programs of a statement outside a pass, or of a pass the parse failed in.
    for (std::unique_ptr<ParserProgram>& program : g_Parser.programs)
        program.reset();
    stack.Clear();

    if (parseResult != 0)
        return nullptr;
    return result;
}

bool IsShaderAPINotInList(int32_t rendererID, const char* api)
{
    const char* name = RendererName(rendererID);
    if (api == nullptr || name == nullptr)
        return false;
    return std::strstr(api, name) == nullptr;
}
} // namespace ShaderKit

int ShaderKitParseError(const char* message)
{
    const core::string text = Format("Parse error: %s", message);
    if (ParseErrors* errors = ShaderKit::GetParserGlobals().errors)
        ShaderKit::ReportError(*errors, text, ShaderKit::GetScannerLine(), false, false);
    else
        ErrorString(text);
    return 0;
}
