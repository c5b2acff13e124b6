#pragma once

// Test and benchmark support: an OpenGL ES context of the test's own, on Mesa's surfaceless
// EGL platform (Runtime/Graphics/Textures/Image/Testing/SurfacelessEGL.h), with an RGBA8
// configuration with 24-bit depth and 8-bit stencil and a pbuffer surface: 64 x 64 for pixel tests, 1 x 1 for
// benchmarks. Mesa answers a request for version 2 with its newest version (3.2), so the version asked for is
// kept: tests of the OpenGL ES 2.0 paths go by it. One thread; the context is current on the thread that made
// it until it ends.

#include <EGL/egl.h>

#include <string>

class GLTestContext
{
public:
    GLTestContext() = default;
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    // Makes the context current. False, with the reason, when no display, configuration,
    // surface or context can be had.
    bool Create(int clientVersion, int width, int height, std::string& error);

    // The client version asked for (2 or 3), 0 before Create.
    int GetAskedClientVersion() const { return m_AskedClientVersion; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
    int m_AskedClientVersion = 0;
    int m_Width = 0;
    int m_Height = 0;
};
