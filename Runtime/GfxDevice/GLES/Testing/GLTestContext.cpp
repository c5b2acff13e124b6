/*
 * Builds an EGL display, pbuffer surface and context in that order, and makes the context current
 * on the calling thread. Create stops at the first step that fails and leaves what it already made
 * in the members, where the destructor finds and releases it.
 */
#include "Runtime/GfxDevice/GLES/Testing/GLTestContext.h"

#include "Runtime/Graphics/Textures/Image/Testing/SurfacelessEGL.h"

GLTestContext::~GLTestContext()
{
    // Each handle starts as its EGL_NO_ value, so this also cleans up after a Create that stopped
    // half way.
    if (m_Display == EGL_NO_DISPLAY)
        return;
    // EGL puts off destroying a context or surface that is still current, so both are released
    // from the thread first.
    eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_Context != EGL_NO_CONTEXT)
        eglDestroyContext(m_Display, m_Context);
    if (m_Surface != EGL_NO_SURFACE)
        eglDestroySurface(m_Display, m_Surface);
    eglTerminate(m_Display);
}

bool GLTestContext::Create(int clientVersion, int width, int height, std::string& error)
{
    m_Display = OpenSurfacelessDisplay();
    if (m_Display == EGL_NO_DISPLAY)
    {
        error = "no surfaceless EGL display";
        return false;
    }
    // Name and value pairs ended by EGL_NONE; EGL takes the colour, depth and stencil sizes as
    // minimums.
    const EGLint configAttributes[] = {EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       24,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_NONE};
    const EGLConfig config = ChooseFirstConfig(m_Display, configAttributes);
    if (config == nullptr)
    {
        error = "no RGBA8 configuration with depth 24 and stencil 8";
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    m_Surface = eglCreatePbufferSurface(m_Display, config, surfaceAttributes);
    if (m_Surface == EGL_NO_SURFACE)
    {
        error = "no pbuffer surface";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, clientVersion, EGL_NONE};
    m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttributes);
    // A context that cannot be made current is reported like one that could not be created.
    if (m_Context == EGL_NO_CONTEXT || !eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context))
    {
        error = "no OpenGL ES context of client version " + std::to_string(clientVersion);
        return false;
    }
    // Recorded only on success, so after a failed first Create the getters still return 0.
    m_AskedClientVersion = clientVersion;
    m_Width = width;
    m_Height = height;
    return true;
}
