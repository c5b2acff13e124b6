/*
 * Compiles and links through the driver and turns a failure into error lines. Both steps go by the
 * GL status and fetch the log only when it is not GL_TRUE, so warnings from a successful build are
 * not printed here.
 */
#include "Runtime/GfxDevice/GLES/GlslCompile.h"

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/Graphics/Shaders/CurrentShaderName.h"

namespace
{
constexpr GLsizei kMaxInfoLogLength = 4096;
} // namespace

bool CompileGlslShader(GLuint shader, GlslLogKind kind, const char* source)
{
    const GLFunctions& gl = GL();
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return true;
    PrintShaderInfoLog(shader, kind, source);
    return false;
}

bool PrintShaderInfoLog(GLuint object, GlslLogKind kind, const char* source)
{
    char log[kMaxInfoLogLength];
    GLsizei length = 0;
    // Shader and program objects have separate log queries in GL, so the kind must match the
    // object passed.
    if (kind == kGlslLogProgram)
        GL().glGetProgramInfoLog(object, kMaxInfoLogLength, &length, log);
    else
        GL().glGetShaderInfoLog(object, kMaxInfoLogLength, &length, log);
    if (length <= 0)
        return false;
    // The index is clamped to the last element: a length of 4096 would put the terminator at 4095,
    // still inside the buffer.
    log[length < kMaxInfoLogLength ? length : kMaxInfoLogLength - 1] = '\0';
    if (source != nullptr)
    {
        ErrorString(Format("-------- %s\n", gCurrentShaderName.c_str()));
        ErrorString(Format("-------- failed compiling %s:\n",
                           kind == kGlslLogVertex ? "vertex program" : "fragment shader"));
        PrintLongMessageLines(source);
    }
    ErrorString(Format("-------- GLSL error: %s\n\n", log));
    return true;
}

bool LinkGlslProgram(GLuint program)
{
    GL().glLinkProgram(program);
    GLint linked = GL_FALSE;
    GL().glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE)
        return true;
    PrintShaderInfoLog(program, kGlslLogProgram, nullptr);
    return false;
}
