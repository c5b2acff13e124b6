/*
 * Fetches one pending GL error per call and logs it, leaving the caller's control flow unchanged.
 */
#include "Classes/Vexel/GLESHelper.h"

#include <GLES2/gl2.h>

#include "Runtime/Core/Logging/LogAssert.h"

void CheckGLESError(const char* file, int line)
{
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        LogPrintf("OpenGLES error 0x%04X in %s:%i\n", static_cast<unsigned>(error), file, line);
}
