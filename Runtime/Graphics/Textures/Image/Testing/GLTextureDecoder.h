#pragma once

// Test and benchmark support: decodes compressed textures with the GL driver, for checking
// the software decoders bit for bit against it. A surfaceless EGL display and an OpenGL ES
// 3.0 context (Mesa's software renderer on a machine without a GPU); the image is uploaded
// with glCompressedTexImage2D, fetched texel by texel into an RGBA8 framebuffer and read
// back. One thread; the context is current on the thread that made it.

#include <cstddef>
#include <cstdint>
#include <string>

#include <EGL/egl.h>

class GLTextureDecoder
{
public:
    GLTextureDecoder() = default;
    ~GLTextureDecoder();
    GLTextureDecoder(const GLTextureDecoder&) = delete;
    GLTextureDecoder& operator=(const GLTextureDecoder&) = delete;

    // False, with the reason, when no EGL display or OpenGL ES 3.0 context can be had.
    bool Initialize(std::string& error);
    // The renderer's name, for the benchmark's report.
    std::string Renderer() const;

    // Decodes one width x height image of a GL compressed format (GL_COMPRESSED_RGB8_ETC2
    // ...) into width x height RGBA pixels, rows bottom-up as stored. False on a GL error.
    bool Decode(unsigned glFormat, int width, int height, const uint8_t* data, size_t size, uint8_t* rgba);

private:
    bool PrepareProgram();

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLContext m_Context = EGL_NO_CONTEXT;
    unsigned m_Program = 0;
    unsigned m_VertexArray = 0;
};
