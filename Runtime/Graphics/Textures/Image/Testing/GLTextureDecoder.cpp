/*
 * Runs a compressed image through the GL driver and returns the RGBA bytes the driver produces.
 * Initialize must succeed before Decode, since it opens the display, makes the context current and
 * builds the one program and vertex array that later decodes share. Decode keeps nothing between
 * calls: it uploads the image to one texture, draws it texel for texel into a second, reads that
 * back and deletes both. The destructor releases whatever stage Initialize reached.
 */
#include "Runtime/Graphics/Textures/Image/Testing/GLTextureDecoder.h"

#include "Runtime/Graphics/Textures/Image/Testing/SurfacelessEGL.h"
#include <GLES3/gl3.h>

#include <cstring>

namespace
{
// Vertex ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3), a triangle that covers the
// whole clip square without a vertex buffer or a diagonal seam.
const char* const kVertexShader = R"(#version 300 es
void main()
{
    // One triangle over the whole viewport.
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Fragment centres lie at .5, so the cast to ivec2 gives the texel index: 3.5 becomes 3.
// texelFetch takes that texel of level 0 without filtering or wrapping.
const char* const kFragmentShader = R"(#version 300 es
precision highp float;
uniform highp sampler2D image;
out vec4 color;
void main()
{
    color = texelFetch(image, ivec2(gl_FragCoord.xy), 0);
}
)";

// Returns 0 on a compile failure, with the failed shader already deleted; PrepareProgram tests for
// that 0.
GLuint CompileShader(GLenum kind, const char* text)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    glDeleteShader(shader);
    return 0;
}
} // namespace

GLTextureDecoder::~GLTextureDecoder()
{
    if (m_Display == EGL_NO_DISPLAY)
        return;
    // The program and vertex array belong to the context, so they go before it is released and
    // destroyed; the display is terminated last.
    if (m_Context != EGL_NO_CONTEXT)
    {
        glDeleteProgram(m_Program);
        glDeleteVertexArrays(1, &m_VertexArray);
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(m_Display, m_Context);
    }
    eglTerminate(m_Display);
}

bool GLTextureDecoder::Initialize(std::string& error)
{
    m_Display = OpenSurfacelessDisplay();
    if (m_Display == EGL_NO_DISPLAY)
    {
        error = "no surfaceless EGL display";
        return false;
    }
    const EGLint configAttributes[] = {EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES3_BIT,
                                       EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_NONE};
    const EGLConfig config = ChooseFirstConfig(m_Display, configAttributes);
    if (config == nullptr)
    {
        error = "no RGBA8 OpenGL ES 3 configuration";
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttributes);
    // No surface is bound, so there is no default framebuffer to draw into; Decode has to bring
    // its own framebuffer object.
    if (m_Context == EGL_NO_CONTEXT || !eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_Context))
    {
        error = "no current OpenGL ES 3.0 context without a surface";
        return false;
    }
    if (!PrepareProgram())
    {
        error = "the texel-fetch program did not build";
        return false;
    }
    return true;
}

std::string GLTextureDecoder::Renderer() const
{
    const GLubyte* name = glGetString(GL_RENDERER);
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool GLTextureDecoder::PrepareProgram()
{
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0)
        return false;
    m_Program = glCreateProgram();
    glAttachShader(m_Program, vertex);
    glAttachShader(m_Program, fragment);
    glLinkProgram(m_Program);
    // An attached shader is only marked for deletion here and lives until the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &ok);
    // The array stays empty because the vertex shader reads only gl_VertexID.
    glGenVertexArrays(1, &m_VertexArray);
    return ok != 0;
}

bool GLTextureDecoder::Decode(unsigned glFormat, int width, int height, const uint8_t* data, size_t size,
                              uint8_t* rgba)
{
    GLuint textures[2];
    glGenTextures(2, textures);
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    // GL requires size to match the format and dimensions exactly; a mismatch records an error
    // that the check at the end reports.
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, glFormat, width, height, 0, static_cast<GLsizei>(size), data);
    // The default minifying filter expects mipmaps. With only level 0 present the texture would be
    // incomplete, and fetches would not return the image.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glBindTexture(GL_TEXTURE_2D, textures[1]);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textures[1], 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    if (complete)
    {
        glViewport(0, 0, width, height);
        glUseProgram(m_Program);
        glActiveTexture(GL_TEXTURE0);
        // The target texture is still bound from its setup, so the source must be bound again
        // before the draw samples it.
        glBindTexture(GL_TEXTURE_2D, textures[0]);
        glUniform1i(glGetUniformLocation(m_Program, "image"), 0);
        glBindVertexArray(m_VertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Writes width * height * 4 bytes to rgba, starting with row 0, the first row of the
        // compressed image.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(2, textures);
    // GL keeps an error recorded until it is read, so this one call covers the upload, the draw
    // and the readback.
    return complete && glGetError() == GL_NO_ERROR;
}
