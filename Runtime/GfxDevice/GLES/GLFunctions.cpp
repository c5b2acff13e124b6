/*
 * Holds the pointer to the table in use, and expands the header's function lists into the entry
 * names and the core loader, so a function added to a list reaches both.
 */
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

namespace GLFunctionsDetail
{
const GLFunctions* g_Current = nullptr;
}

namespace
{
constexpr const char* kGLFunctionNames[] = {
#define VEXEL_GL_CORE_NAME(name) #name,
#define VEXEL_GL_EXTENSION_NAME(type, member) #member,
    VEXEL_GL_CORE_FUNCTIONS(VEXEL_GL_CORE_NAME) VEXEL_GL_EXTENSION_FUNCTIONS(VEXEL_GL_EXTENSION_NAME)
#undef VEXEL_GL_CORE_NAME
#undef VEXEL_GL_EXTENSION_NAME
};
// Compares lengths only; the order of the two lists must match GLFunctionIndex by hand.
static_assert(sizeof(kGLFunctionNames) / sizeof(kGLFunctionNames[0]) == kGLFunctionCount);
} // namespace

const char* GetGLFunctionName(int index)
{
    return index >= 0 && index < kGLFunctionCount ? kGLFunctionNames[index] : "";
}

const GLFunctions* GetCurrentGLFunctions()
{
    return GLFunctionsDetail::g_Current;
}

const GLFunctions* SetCurrentGLFunctions(const GLFunctions* table)
{
    // Handed back so that a caller can reinstate the earlier table.
    const GLFunctions* previous = GLFunctionsDetail::g_Current;
    GLFunctionsDetail::g_Current = table;
    return previous;
}

void LoadGLCoreFunctions(GLFunctions& table, GLProcLookup lookup)
{
#define VEXEL_GL_CORE_LOAD(name) table.name = reinterpret_cast<decltype(table.name)>(lookup(#name));
    VEXEL_GL_CORE_FUNCTIONS(VEXEL_GL_CORE_LOAD)
#undef VEXEL_GL_CORE_LOAD
}
