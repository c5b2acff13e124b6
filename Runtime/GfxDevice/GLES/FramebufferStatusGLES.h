#pragma once

// The names both OpenGL ES devices give framebuffer completeness states in their logs.

#include <GLES2/gl2.h>

// "COMPLETE", "INCOMPLETE_ATTACHMENT", "INCOMPLETE_MISSING_ATTACHMENT",
// "INCOMPLETE_DIMENSIONS", "UNSUPPORTED"; "unknown error" for any other status.
const char* GetFramebufferStatusNameGLES(GLenum status);
