#include "Classes/Host/EglContext.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
EGLDisplay GetPlatformDisplay(EGLenum platform, void* nativeDisplay)
{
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
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name))
    {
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
    m_Display = display;
    eglBindAPI(EGL_OPENGL_ES_API);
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
    if (!eglChooseConfig(m_Display, attributes, &m_Config, 1, &count) || count == 0)
    {
        ErrorString("EGL: no RGBA8 OpenGL ES configuration");
        return false;
    }
    return true;
}

bool EglContext::CreateContext(int clientVersion)
{
    for (int version = clientVersion >= 3 ? 3 : 2; version >= 2 && m_Context == EGL_NO_CONTEXT; --version)
    {
        const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, version, EGL_NONE};
        m_Context = eglCreateContext(m_Display, m_Config, EGL_NO_CONTEXT, attributes);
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
    const bool surfaceless = display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr) &&
                             HasExtension(display, "EGL_KHR_surfaceless_context");
    if (!Initialize(display, surfaceless ? 0 : EGL_PBUFFER_BIT))
        return false;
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
    return CreateContext(clientVersion) && (!surfaceless || CreateRenderbufferTarget(width, height));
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
    if (!CreateContext(clientVersion))
        return false;
    eglSwapInterval(m_Display, 0);
    return true;
}

bool EglContext::CreateRenderbufferTarget(int32_t width, int32_t height)
{
    glGenFramebuffers(1, &m_Framebuffer);
    glGenRenderbuffers(1, &m_ColorRenderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorRenderbuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        ErrorString("EGL: the main surface's framebuffer is incomplete");
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

void EglContext::ResizeMainRenderbuffer(int32_t width, int32_t height)
{
    if (m_ColorRenderbuffer == 0 || !IsCreated())
        return;
    MakeCurrent();
    glBindRenderbuffer(GL_RENDERBUFFER, m_ColorRenderbuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glViewport(0, 0, width, height);
}

bool EglContext::IsCurrent() const
{
    return m_Context != EGL_NO_CONTEXT && eglGetCurrentContext() == m_Context;
}

void EglContext::MakeCurrent()
{
    if (m_Context != EGL_NO_CONTEXT && !IsCurrent())
        eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
}

void EglContext::BindMainFramebuffer()
{
    if (IsCreated())
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

void EglContext::Present()
{
    if (!IsCreated())
        return;
    if (m_Surface != EGL_NO_SURFACE)
        eglSwapBuffers(m_Display, m_Surface);
    else
        glFlush();
}

void EglContext::Destroy()
{
    if (m_Display == EGL_NO_DISPLAY)
        return;
    if (m_Context != EGL_NO_CONTEXT)
    {
        eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_ColorRenderbuffer);
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Display, m_Context);
    }
    if (m_Surface != EGL_NO_SURFACE)
        eglDestroySurface(m_Display, m_Surface);
    eglTerminate(m_Display);
    m_Display = EGL_NO_DISPLAY;
    m_Context = EGL_NO_CONTEXT;
    m_Surface = EGL_NO_SURFACE;
    m_ClientVersion = 0;
    m_Framebuffer = 0;
    m_ColorRenderbuffer = 0;
}
