#pragma once

// Finding OpenGL ES entry points of the driver. The process's own image is searched first
// (dlsym over dlopen(NULL), opened once): it holds every core function of the linked GL
// library. Extension entry points are not exported there, so a name the image lacks is
// asked of EGL, but only when the extension that defines it is in the context's extension
// list (IsGLExtensionSupported): eglGetProcAddress answers a stub for any name at all.

#include "Runtime/GfxDevice/GLES/GLFunctions.h"

// Null when neither has the name. Main thread; the EGL step needs the context's extension
// list cached (the capabilities' initialiser caches it first).
void* GetGLProcAddress(const char* name);

// The driver's table, which the capabilities' initialiser fills and makes current.
GLFunctions& GetDriverGLFunctions();
