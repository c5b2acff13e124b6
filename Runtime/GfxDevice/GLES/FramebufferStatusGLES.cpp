/*
 * Maps a framebuffer status to a string literal through one switch, so the result is never null,
 * stays valid for the whole run and must not be freed.
 */
#include "Runtime/GfxDevice/GLES/FramebufferStatusGLES.h"

const char* GetFramebufferStatusNameGLES(GLenum status)
{
    switch (status)
    {
    case GL_FRAMEBUFFER_COMPLETE:
        return "COMPLETE";
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
        return "INCOMPLETE_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
        return "INCOMPLETE_MISSING_ATTACHMENT";
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS:
        return "INCOMPLETE_DIMENSIONS";
    case GL_FRAMEBUFFER_UNSUPPORTED:
        return "UNSUPPORTED";
    default:
        return "unknown error";
    }
}
