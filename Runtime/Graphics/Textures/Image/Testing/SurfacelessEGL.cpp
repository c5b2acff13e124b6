/*
 * Opens and initialises a display on Mesa's surfaceless platform through the EGL extension entry
 * point, and picks a configuration on it for the caller's context.
 */
#include "Runtime/Graphics/Textures/Image/Testing/SurfacelessEGL.h"

#include <EGL/eglext.h>

EGLDisplay OpenSurfacelessDisplay()
{
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    const EGLDisplay display =
        getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    // The bound API is per-thread state that decides which kind of context eglCreateContext makes.
    eglBindAPI(EGL_OPENGL_ES_API);
    return display;
}

EGLConfig ChooseFirstConfig(EGLDisplay display, const EGLint* attributes)
{
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count needs its own test.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0)
        return nullptr;
    return config;
}
