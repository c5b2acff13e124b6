#pragma once

// Filling the capabilities record for the OpenGL ES context that is current, immediately
// before the device for it is made: the driver's entry points are loaded into the GL table
// and made current, then the strings, limits, formats and quirks are read, and the console
// shows the renderer, vendor, version and extension list. Main thread.

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"

struct GraphicsCaps;

void InitGraphicsCapsGLES20(GraphicsCaps& caps);
void InitGraphicsCapsGLES30(GraphicsCaps& caps);

// The same over a table whose core functions are filled: its extension record is loaded
// through `lookup`, the table made current and its driver strings cached before the record
// is filled. Tests pass fake tables and lookups.
void FillGraphicsCapsGLES20(GraphicsCaps& caps, GLFunctions& table, GLProcLookup lookup);
void FillGraphicsCapsGLES30(GraphicsCaps& caps, GLFunctions& table, GLProcLookup lookup);

// The driver version in a version string: what follows a first word starting with "OpenGL",
// the word "ES" and a word starting with a digit, each followed by one space; else "n/a".
core::string ParseDriverVersion(core::string_view version);
