#pragma once

// The OpenGL ES devices, for a context the platform made current. Each creation first fills
// the capabilities for its API (which loads the GL table and makes it current) and lets the
// GPU-program code make GLSL programs. For now both are the least device the player needs:
// the null device's state keeping, and each frame clears the bound back buffer to
// kGfxDeviceGLESClearColor, its present hands the frame to the shell (ReportFramePresented)
// and its screen read reads the framebuffer; drawing comes with the full devices, which
// replace this body in place. Main thread, with the context current.

#include <cstdint>

class GfxDevice;

// The colour every frame starts with, as 8-bit RGBA.
constexpr uint8_t kGfxDeviceGLESClearColor[4] = {51, 102, 153, 255};

// Renderer kinds 8 and 11; the caller owns the device (VEXEL_DELETE with kMemGfxDevice).
GfxDevice* CreateGfxDeviceGLES20();
GfxDevice* CreateGfxDeviceGLES30();
