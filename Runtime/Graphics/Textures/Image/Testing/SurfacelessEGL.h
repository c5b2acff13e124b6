#pragma once

// Test and benchmark support: the EGL display the tests' own OpenGL ES contexts are made on,
// Mesa's surfaceless platform (the default display needs a display server and crashes the
// driver without one), shared by the texture decoder here and the device tests' context
// (Runtime/GfxDevice/GLES/Testing/GLTestContext.h).

#include <EGL/egl.h>

// The display, initialised and with OpenGL ES bound; EGL_NO_DISPLAY when there is none.
EGLDisplay OpenSurfacelessDisplay();
// The display's first configuration with the EGL_NONE-ended attributes; null when none.
EGLConfig ChooseFirstConfig(EGLDisplay display, const EGLint* attributes);
