#pragma once

// An OpenGL ES context of a host and the surface it draws to, through EGL on Mesa:
// - headless: the surfaceless platform (eglGetPlatformDisplayEXT with
//   EGL_PLATFORM_SURFACELESS_MESA) and no surface; where the driver has no surfaceless
//   contexts, a pbuffer of the drawable's size instead;
// - X11: EGL_PLATFORM_X11_KHR on the host's connection, a window surface, swap interval 0;
//   another window of the connection gets a shared context with a window surface of its own.
// The shell draws into framebuffers of its own (its rendering surfaces); only the window's
// present copies one to the surface. A shared context uses the display, configuration and
// surface of the context it shares with, which owns them and must outlive it. Never the
// default display: without a display server it crashes the driver. Main thread.

#include <EGL/egl.h>

#include <cstdint>
#include <functional>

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
    // A context of the other's client version in its share group. False, logged, when none
    // could be made or the other has none.
    bool CreateShared(const EglContext& shareContext);
    // The same, drawing to a window surface of its own on another window of the other's X11
    // connection (swap interval 0); the other must be a window's context.
    bool CreateSharedForX11Window(const EglContext& shareContext, unsigned long window);

    // Releases the context, its surface and the display; the host does so before it closes
    // the window system's connection.
    void Destroy();

    // The window was destroyed or its connection lost: presents do nothing from now on.
    void ForgetWindow() { m_IsWindow = false; }
    // Asked before each swap; false skips it. The window system's host answers whether its
    // connection still stands: a driver handed a swap on a connection that has failed may
    // spin on it for many seconds before it returns.
    void SetSwapCheck(std::function<bool()> check) { m_SwapCheck = std::move(check); }

    bool IsCreated() const { return m_Context != EGL_NO_CONTEXT; }
    // 3 or 2; 0 before a context exists.
    int GetClientVersion() const { return m_ClientVersion; }
    bool IsCurrent() const;
    void MakeCurrent();
    // A window's present: copies the framebuffer's (0, 0, width, height) scaled onto the
    // window's (0, 0, windowWidth, windowHeight), then swaps. Headless there is no one to show
    // it to, but the present still paces the frames as a swap would: a fence ends each frame,
    // and a third frame waits for the first's to pass (the driver would otherwise queue
    // frames without bound). Nothing without a context.
    void PresentFramebuffer(uint32_t framebuffer, int32_t width, int32_t height, int32_t windowWidth,
                            int32_t windowHeight);

private:
    bool Initialize(EGLDisplay display, EGLint surfaceType);
    void EndHeadlessFrame();
    void DestroyFences();
    bool CreateContext(int clientVersion, EGLContext shareContext);

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLConfig m_Config = nullptr;
    EGLContext m_Context = EGL_NO_CONTEXT;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    int m_ClientVersion = 0;
    // A window surface (presents swap it).
    bool m_IsWindow = false;
    std::function<bool()> m_SwapCheck;
    // False for a shared context: the display and surface are the other's.
    bool m_OwnsDisplay = true;
    // A shared context's window surface of its own.
    bool m_OwnsSurface = false;
    // The fences of the headless frames in flight, oldest first.
    static constexpr int kMaxFramesInFlight = 2;
    EGLSync m_Fences[kMaxFramesInFlight] = {};
    int m_FenceCount = 0;
};
