#pragma once

// The main OpenGL ES context of a host and the surface it draws to, through EGL on Mesa:
// - headless: the surfaceless platform (eglGetPlatformDisplayEXT with
//   EGL_PLATFORM_SURFACELESS_MESA), the main surface one framebuffer with a colour
//   renderbuffer of the drawable's size; where the driver has no surfaceless contexts, a
//   pbuffer of that size instead;
// - X11: EGL_PLATFORM_X11_KHR on the host's connection, a window surface, swap interval 0.
// Never the default display: without a display server it crashes the driver. Main thread.

#include <EGL/egl.h>

#include <cstdint>

class EglContext
{
public:
    EglContext() = default;
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Each makes the context current: client version 3 when asked and the driver has it,
    // else 2. False, with the reason logged, when no context could be made.
    bool CreateHeadless(int clientVersion, int32_t width, int32_t height);
    bool CreateForX11Window(void* xDisplay, unsigned long window, int clientVersion);

    // Releases the context, its surface and the display; the host does so before it closes
    // the window system's connection.
    void Destroy();

    bool IsCreated() const { return m_Context != EGL_NO_CONTEXT; }
    // 3 or 2; 0 before a context exists.
    int GetClientVersion() const { return m_ClientVersion; }
    bool IsCurrent() const;
    void MakeCurrent();
    // Gives the headless main surface's renderbuffer a new size; nothing for a window or
    // pbuffer surface, or without a context.
    void ResizeMainRenderbuffer(int32_t width, int32_t height);
    // Binds the main surface's framebuffer for drawing; nothing without a context.
    void BindMainFramebuffer();
    // Shows the main surface: swaps a window or pbuffer surface; a renderbuffer has no one to
    // show it to, so its commands are only flushed. Nothing without a context.
    void Present();

private:
    bool Initialize(EGLDisplay display, EGLint surfaceType);
    bool CreateContext(int clientVersion);
    bool CreateRenderbufferTarget(int32_t width, int32_t height);

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLConfig m_Config = nullptr;
    EGLContext m_Context = EGL_NO_CONTEXT;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    int m_ClientVersion = 0;
    // The headless main surface (0 when it is the EGL surface's own).
    uint32_t m_Framebuffer = 0;
    uint32_t m_ColorRenderbuffer = 0;
};
