/*
 * Sets up one framebuffer with a depth renderbuffer and a texture name, then respecifies that
 * texture for each format asked about and reads the completeness status. The constructor leaves
 * its framebuffer bound, and both the probe function and the destructor act on whatever is bound,
 * so other code must not rebind GL_FRAMEBUFFER in between.
 */
#include "Runtime/GfxDevice/GLES/FramebufferProbe.h"

#include "Runtime/GfxDevice/GLES/GLFunctions.h"

namespace
{
// Shared by the colour and depth images, because OpenGL ES 2.0 requires attachments of equal
// dimensions.
constexpr GLsizei kProbeSize = 8;
} // namespace

FramebufferProbe::FramebufferProbe()
{
    const GLFunctions& gl = GL();
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_SavedFramebuffer);
    gl.glGetIntegerv(GL_RENDERBUFFER_BINDING, &m_SavedRenderbuffer);
    gl.glGenFramebuffers(1, &m_Framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    gl.glGenRenderbuffers(1, &m_Renderbuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kProbeSize, kProbeSize);
    gl.glGenTextures(1, &m_Texture);
}

FramebufferProbe::~FramebufferProbe()
{
    const GLFunctions& gl = GL();
    // Detaching comes before the restore below: once the earlier framebuffer is bound again, these
    // two calls would strip its attachments instead.
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_SavedFramebuffer));
    gl.glDeleteFramebuffers(1, &m_Framebuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(m_SavedRenderbuffer));
    gl.glDeleteRenderbuffers(1, &m_Renderbuffer);
    gl.glDeleteTextures(1, &m_Texture);
}

bool ProbeRenderTextureFormat(FramebufferProbe& probe, GLenum internalFormat, GLenum format, GLenum type)
{
    const GLFunctions& gl = GL();
    gl.glBindTexture(GL_TEXTURE_2D, probe.GetTexture());
    // Only level 0 is specified, whereas the default minification filter expects mipmaps.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), kProbeSize, kProbeSize, 0, format,
                    type, nullptr);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, probe.GetTexture(), 0);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                 probe.GetRenderbuffer());
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves texture 0 bound on the active unit, not the texture that was bound before the call.
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    return complete;
}
