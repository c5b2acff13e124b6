#pragma once

// Filling the extension record of the GL table for one API. Each starts with the debug
// and query entry points (LoadDebugAndQueryEntryPoints). OpenGL ES 2.0 looks each function
// up by its base name and then with "KHR", "OES", "EXT" and "NV" appended, the first hit
// winning; the program-binary functions only by their "OES" names; the uniform-block,
// bind-buffer-base, multisample, vertex-array and framebuffer-invalidation entries are
// cleared (the capabilities' multisample step fills the multisample ones). OpenGL ES 3.0
// takes its core functions. Main thread.

#include "Runtime/GfxDevice/GLES/GLFunctions.h"

// Group markers, the QCOM alpha test, the timer query counter and 64-bit result ("EXT",
// else "NV"), and the debug-message functions ("KHR", else the unsuffixed ones).
void LoadDebugAndQueryEntryPoints(GlesExtensionEntryPoints& entries, GLProcLookup lookup);
void LoadGLExtensionEntryPoints(GlesExtensionEntryPoints& entries, GLProcLookup lookup);
void LoadGLES30EntryPoints(GlesExtensionEntryPoints& entries, GLProcLookup lookup);
