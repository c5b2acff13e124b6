/*
 * Wraps an EGL display, config, surface and context for three uses: headless, an X11 window, or
 * sharing with an existing context. The first two open the display through Initialize, then make a
 * surface where one is needed, then create the context and make it current. Shared contexts borrow
 * the display and config, and ownership flags tell Destroy what to leave alone. Presenting either
 * blits to the window and swaps, or ends a headless frame by limiting how many the GPU has queued.
 */
#include "Classes/Host/EglContext.h"

#include <EGL/eglext.h>
#include <GLES3/gl3.h>

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
EGLDisplay GetPlatformDisplay(EGLenum platform, void* nativeDisplay)
{
    // An extension function has to be looked up at run time. Without it the result is
    // EGL_NO_DISPLAY, which Initialize turns into a logged failure.
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return getPlatformDisplay != nullptr ? getPlatformDisplay(platform, nativeDisplay, nullptr)
                                         : EGL_NO_DISPLAY;
}

bool HasExtension(EGLDisplay display, const char* name)
{
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    if (list == nullptr)
        return false;
    const size_t length = std::strlen(name);
    // The list is separated by spaces and strstr also finds a name inside a longer one, so a match
    // counts only when it is a whole word. Searching "EGL_KHR_image" in "EGL_KHR_image_base
    // EGL_KHR_image" rejects the first hit, which is followed by '_', and accepts the second.
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
    {
        // The start of the list is tested first, because at[-1] would otherwise read before the
        // string.
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == '\0' || at[length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}
} // namespace

EglContext::~EglContext()
{
    Destroy();
}

bool EglContext::Initialize(EGLDisplay display, EGLint surfaceType)
{
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
    {
        ErrorString("EGL: the display could not be opened");
        return false;
    }
    // Stored only once the display is initialized, so Destroy has nothing to undo after a failure
    // above.
    m_Display = display;
    eglBindAPI(EGL_OPENGL_ES_API);
    // Only the ES 2 bit is required, so a config is also found where version 3 is missing;
    // CreateContext then settles the version. The surface type is a mask, and 0 demands no kind of
    // surface.
    const EGLint attributes[] = {EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,
                                 surfaceType,
                                 EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig succeeds even when nothing matches and then reports a count of 0, so both
    // are checked.
    if (!eglChooseConfig(m_Display, attributes, &m_Config, 1, &count) || count == 0)
    {
        ErrorString("EGL: no RGBA8 OpenGL ES configuration");
        return false;
    }
    return true;
}

bool EglContext::CreateContext(int clientVersion, EGLContext shareContext)
{
    // Asked for 3 or more, it tries 3 and then 2; asked for less, it tries 2 alone. The first
    // success ends the loop and fixes m_ClientVersion.
    for (int version = clientVersion >= 3 ? 3 : 2; version >= 2 && m_Context == EGL_NO_CONTEXT; --version)
    {
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, version, EGL_NONE};
        m_Context = eglCreateContext(m_Display, m_Config, shareContext, attributes);
        if (m_Context != EGL_NO_CONTEXT)
            m_ClientVersion = version;
    }
    if (m_Context == EGL_NO_CONTEXT || !eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context))
    {
        ErrorString("EGL: no OpenGL ES context could be made current");
        return false;
    }
    return true;
}

bool EglContext::CreateHeadless(int clientVersion, int32_t width, int32_t height)
{
    const EGLDisplay display = GetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    // The extension list can be read only from an initialized display, hence the eglInitialize
    // here. Initialize calls it again, which EGL allows on a display already initialized.
    const bool surfaceless = display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) &&
                             HasExtension(display, "EGL_KHR_surfaceless_context");
    if (!Initialize(display, surfaceless ? 0 : EGL_PBUFFER_BIT))
        return false;
    // Without surfaceless support a context needs some surface to become current, so a pbuffer
    // stands in. The width and height matter only on this path.
    if (!surfaceless)
    {
        const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        m_Surface = eglCreatePbufferSurface(m_Display, m_Config, attributes);
        if (m_Surface == EGL_NO_SURFACE)
        {
            ErrorString("EGL: no pbuffer surface");
            return false;
        }
    }
    return CreateContext(clientVersion, EGL_NO_CONTEXT);
}

bool EglContext::CreateForX11Window(void* xDisplay, unsigned long window, int clientVersion)
{
    if (!Initialize(GetPlatformDisplay(EGL_PLATFORM_X11_KHR, xDisplay), EGL_WINDOW_BIT))
        return false;
    m_Surface =
        eglCreateWindowSurface(m_Display, m_Config, static_cast<EGLNativeWindowType>(window), nullptr);
    if (m_Surface == EGL_NO_SURFACE)
    {
        ErrorString("EGL: no window surface");
        return false;
    }
    m_IsWindow = true;
    if (!CreateContext(clientVersion, EGL_NO_CONTEXT))
        return false;
    // The interval applies to the current context's surface, so this follows CreateContext. With
    // 0, a swap does not wait for the display's refresh.
    eglSwapInterval(m_Display, 0);
    return true;
}

// Joins the other context's share group without making the new one current; the caller does that
// with MakeCurrent. The lender must be destroyed last, because it may own the display and surface
// used here.
bool EglContext::CreateShared(const EglContext& shareContext)
{
    if (!shareContext.IsCreated())
    {
        ErrorString("EGL: no context to share with");
        return false;
    }
    m_Display = shareContext.m_Display;
    m_Config = shareContext.m_Config;
    m_Surface = shareContext.m_Surface;
    m_IsWindow = shareContext.m_IsWindow;
    // Cleared before the context is created, so that after a failure Destroy does not terminate
    // the lender's display.
    m_OwnsDisplay = false;
    // Exactly the other's version: the loop of CreateContext starts there and stops at 2.
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, shareContext.m_ClientVersion, EGL_NONE};
    m_Context = eglCreateContext(m_Display, m_Config, shareContext.m_Context, attributes);
    if (m_Context == EGL_NO_CONTEXT)
    {
        ErrorString("EGL: no shared OpenGL ES context could be made");
        return false;
    }
    m_ClientVersion = shareContext.m_ClientVersion;
    return true;
}

bool EglContext::CreateSharedForX11Window(const EglContext& shareContext, unsigned long window)
{
    if (!shareContext.m_IsWindow)
    {
        ErrorString("EGL: a window surface needs a window's context to share with");
        return false;
    }
    if (!CreateShared(shareContext))
        return false;
    // Replaces the surface borrowed by CreateShared. If this fails, m_Surface is EGL_NO_SURFACE,
    // so the Destroy below cannot touch the lender's surface.
    m_Surface =
        eglCreateWindowSurface(m_Display, m_Config, static_cast<EGLNativeWindowType>(window), nullptr);
    if (m_Surface == EGL_NO_SURFACE)
    {
        ErrorString("EGL: no window surface");
        Destroy();
        return false;
    }
    m_OwnsSurface = true;
    // The swap interval belongs to the surface current when it is set.
    const EGLContext context = eglGetCurrentContext();
    // Whatever was current on this thread is remembered and put back, so creating a window does
    // not disturb the caller's rendering.
    const EGLSurface draw = eglGetCurrentSurface(EGL_DRAW);
    const EGLSurface read = eglGetCurrentSurface(EGL_READ);
    if (eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context))
    {
        eglSwapInterval(m_Display, 0);
        eglMakeCurrent(m_Display, draw, read, context);
    }
    return true;
}

bool EglContext::IsCurrent() const
{
    return m_Context != EGL_NO_CONTEXT && eglGetCurrentContext() == m_Context;
}

void EglContext::MakeCurrent()
{
    // Skips the call when this thread already has the context, as switching contexts flushes the
    // outgoing one.
    if (m_Context != EGL_NO_CONTEXT && !IsCurrent())
        eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
}

void EglContext::PresentFramebuffer(uint32_t framebuffer, int32_t width, int32_t height, int32_t windowWidth,
                                    int32_t windowHeight)
{
    if (!IsCreated())
        return;
    // With no window there is nothing to blit to or swap; the frame only has to be bounded.
    if (!m_IsWindow)
    {
        EndHeadlessFrame();
        return;
    }
    // Scales the whole image to the window, for example 1280 x 720 to 2560 x 1440, with linear
    // filtering. This context must be current, and both framebuffer bindings stay changed
    // afterwards.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // A set check that returns false skips this swap, so the blitted image is not shown. With no
    // check set, each present swaps.
    if (!m_SwapCheck || m_SwapCheck())
        eglSwapBuffers(m_Display, m_Surface);
}

// Keeps the CPU from running ahead of the GPU when no swap would slow it. With a limit of two,
// frames 1 and 2 only store fences; frame 3 waits for fence 1, moves fence 2 to the front and
// stores its own behind it.
void EglContext::EndHeadlessFrame()
{
    if (m_FenceCount == kMaxFramesInFlight)
    {
        eglClientWaitSync(m_Display, m_Fences[0], EGL_SYNC_FLUSH_COMMANDS_BIT, EGL_FOREVER);
        eglDestroySync(m_Display, m_Fences[0]);
        // The oldest fence sits at index 0, so the remaining one moves down and the count restarts
        // at 1. This shift is written for two fences; a larger limit needs a longer one.
        m_Fences[0] = m_Fences[1];
        m_FenceCount = 1;
    }
    const EGLSync fence = eglCreateSync(m_Display, EGL_SYNC_FENCE, nullptr);
    if (fence == EGL_NO_SYNC)
    {
        // A driver without fences: the frame is waited for whole.
        glFinish();
        return;
    }
    // The fence reaches the driver's queue now, so that waiting on it later cannot stall.
    glFlush();
    m_Fences[m_FenceCount++] = fence;
}

// Needs a display that is still initialized, so Destroy calls it before eglTerminate.
void EglContext::DestroyFences()
{
    for (int i = 0; i < m_FenceCount; ++i)
        eglDestroySync(m_Display, m_Fences[i]);
    m_FenceCount = 0;
}

// Tears down in dependency order: fences, context, surface, display. It then resets the fields, so
// a second call returns at the display check and the object can be created anew.
void EglContext::Destroy()
{
    m_SwapCheck = nullptr;
    if (m_Display == EGL_NO_DISPLAY)
        return;
    DestroyFences();
    if (m_Context != EGL_NO_CONTEXT)
    {
        // EGL puts off destroying a context that is still current, so it is released from this
        // thread first.
        if (IsCurrent())
            eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Display, m_Context);
    }
    // A borrowed surface has neither flag set and is left to its owner.
    if ((m_OwnsDisplay || m_OwnsSurface) && m_Surface != EGL_NO_SURFACE)
        eglDestroySurface(m_Display, m_Surface);
    // Terminating the display invalidates every context on it, so contexts that share it must be
    // gone by now; AppHost::DestroyKeptContexts serves that order.
    if (m_OwnsDisplay)
        eglTerminate(m_Display);
    m_Display = EGL_NO_DISPLAY;
    m_Context = EGL_NO_CONTEXT;
    m_Surface = EGL_NO_SURFACE;
    m_ClientVersion = 0;
    m_IsWindow = false;
    // Back to true, since the headless and window paths rely on this value and do not set it
    // themselves.
    m_OwnsDisplay = true;
    m_OwnsSurface = false;
}
