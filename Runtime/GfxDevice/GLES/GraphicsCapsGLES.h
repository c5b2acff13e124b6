#pragma once

// Filling the capabilities record for the OpenGL ES context that is current, immediately
// before the device for it is made: the driver's entry points are loaded into the GL table
// and made current, then the strings, limits, formats and quirks are read. Main thread.

struct GraphicsCaps;

void InitGraphicsCapsGLES20(GraphicsCaps& caps);
void InitGraphicsCapsGLES30(GraphicsCaps& caps);
