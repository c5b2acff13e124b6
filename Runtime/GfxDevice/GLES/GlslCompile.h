#pragma once

// Compiling GLSL shaders and reporting the driver's logs. Shared by the GLSL programs and the
// generated fixed-function programs. Main thread, with the context current.

#include <GLES2/gl2.h>

enum GlslLogKind
{
    kGlslLogVertex = 0,
    kGlslLogFragment = 1,
    kGlslLogProgram = 2,
};

// Sets the source, compiles and answers GL_COMPILE_STATUS; a failure prints the shader's
// log with its source.
bool CompileGlslShader(GLuint shader, GlslLogKind kind, const char* source);

// Logs up to 4096 characters of the object's info log as errors: with a source, the
// shader's name, what failed to compile and the source line by line first; then the log
// itself. False (nothing logged) when the log is empty.
bool PrintShaderInfoLog(GLuint object, GlslLogKind kind, const char* source);

// Links `program` and answers GL_LINK_STATUS; a failure prints the program's log.
bool LinkGlslProgram(GLuint program);
