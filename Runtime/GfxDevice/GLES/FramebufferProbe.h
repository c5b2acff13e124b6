#pragma once

// Asking the driver which colour formats can be rendered to: a framebuffer with an 8 x 8
// texture of the format as colour attachment beside a 16-bit depth renderbuffer, complete or
// not. The probe restores the framebuffer and renderbuffer bindings it found when it ends.
// Main thread, with the context current.

#include <GLES2/gl2.h>

class FramebufferProbe
{
public:
    FramebufferProbe();
    ~FramebufferProbe();
    FramebufferProbe(const FramebufferProbe&) = delete;
    FramebufferProbe& operator=(const FramebufferProbe&) = delete;

    GLuint GetTexture() const { return m_Texture; }
    GLuint GetRenderbuffer() const { return m_Renderbuffer; }

private:
    GLint m_SavedFramebuffer = 0;
    GLint m_SavedRenderbuffer = 0;
    GLuint m_Framebuffer = 0;
    GLuint m_Renderbuffer = 0;
    GLuint m_Texture = 0;
};

// Whether a texture of (internal format, format, type) is a complete colour attachment.
bool ProbeRenderTextureFormat(FramebufferProbe& probe, GLenum internalFormat, GLenum format, GLenum type);
