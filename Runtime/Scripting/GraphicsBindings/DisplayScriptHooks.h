#pragma once

// What VexelEngine.Display asks of the platform shell: its display manager's backends over a
// screen handle of the display list. A hook table (Runtime/Core/Interfaces/HookSlot.h).
// Owner: the shell's application controller (Classes/Vexel/AppController.cpp), installed
// while it lives. Each entry answers false for a handle without a connected screen; an empty
// entry answers false too. Main thread.

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"

struct DisplayScriptHooks
{
    // The display's surface size in pixels, its view and surface made on first use.
    bool (*getSystemSize)(const void* screen, int32_t& width, int32_t& height) = nullptr;
    // The display's colour and depth surfaces; either out pointer may be null.
    bool (*getRenderingBuffers)(const void* screen, RenderSurfaceHandle* color,
                                RenderSurfaceHandle* depth) = nullptr;
    // Asks for another rendering resolution.
    bool (*setRenderingResolution)(const void* screen, int32_t width, int32_t height) = nullptr;
};
