#pragma once

// The OpenGL ES 3.0 device, for a context the platform made current. Its creation first fills
// the capabilities (which loads the GL table and makes it current) and lets the GPU-program
// code make GLSL programs. For now it is the least device the player needs: the null
// device's state keeping, and each frame clears the bound back buffer to
// kGfxDeviceGLESClearColor, its present hands the frame to the shell (ReportFramePresented)
// and its screen read reads the framebuffer; drawing comes with the full device, which
// replaces this body in place. The OpenGL ES 2.0 device is Runtime/GfxDevice/opengles20/.
// Main thread, with the context current.

#include <cstdint>

class GfxDevice;

// The colour every frame of both devices starts with, as 8-bit RGBA.
constexpr uint8_t kGfxDeviceGLESClearColor[4] = {51, 102, 153, 255};

// Renderer kind 11; the caller owns the device (VEXEL_DELETE with kMemGfxDevice).
GfxDevice* CreateGfxDeviceGLES30();
