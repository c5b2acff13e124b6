#pragma once

// The player's --screenshot-at: the main surface's system buffer as it stands after a frame's
// present, read through the current device and written as an RGBA PNG file (top row first).
// Main thread, with the main context current; the system framebuffer is left bound.

#include "Runtime/Core/Utilities/CoreString.h"

struct VexelRenderingSurface;

// False, with the reason logged, when the device cannot read the surface or the file cannot
// be written.
bool WriteMainSurfaceScreenshot(const core::string& path, const VexelRenderingSurface& surface);
