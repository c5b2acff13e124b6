/*
 * Keeps records of colour and depth surfaces whose GL objects are made elsewhere, and copies a
 * texture to the bound framebuffer with a small program. A record is made or refreshed by the
 * update function, given its framebuffer by the bind function, and only then ready to be set as
 * back buffer, which binds the framebuffer stored in it. The copy path is independent of the
 * records and shares just the cached program between calls.
 */
#include "Runtime/GfxDevice/GLES/ExternalRenderSurfaceGLES.h"

#include <EGL/egl.h>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace
{
// Maps clip-space corners to texture coordinates: -1 becomes 0 and 1 becomes 1, so the whole
// texture covers the whole viewport.
constexpr const char* kCopyVertexShader = "attribute vec2 position;\n"
                                          "varying mediump vec2 uv;\n"
                                          "void main() {\n"
                                          "    uv = position * 0.5 + 0.5;\n"
                                          "    gl_Position = vec4(position, 0.0, 1.0);\n"
                                          "}\n";
constexpr const char* kCopyFragmentShader = "uniform sampler2D source;\n"
                                            "varying mediump vec2 uv;\n"
                                            "void main() { gl_FragColor = texture2D(source, uv); }\n";

// Main thread: the copy program of the context it was made in. A context gone and a new one
// at the same address would keep a stale name; the shell's contexts live to the end.
struct CopyProgram
{
    EGLContext context = EGL_NO_CONTEXT;
    GLuint program = 0;
};
// A single slot: it serves the context that used it last, and a call under another context builds
// the program again and replaces the entry.
CopyProgram g_CopyProgram;

GLuint CompileShader(GLenum type, const char* text)
{
    const GLuint shader = GL().glCreateShader(type);
    GL().glShaderSource(shader, 1, &text, nullptr);
    GL().glCompileShader(shader);
    return shader;
}

GLuint GetCopyProgram()
{
    const EGLContext context = eglGetCurrentContext();
    // A zero name is not taken as a hit, so a failed glCreateProgram is tried again on the next
    // call.
    if (g_CopyProgram.context == context && g_CopyProgram.program != 0)
        return g_CopyProgram.program;
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kCopyVertexShader);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kCopyFragmentShader);
    const GLuint program = GL().glCreateProgram();
    GL().glAttachShader(program, vertex);
    GL().glAttachShader(program, fragment);
    // Attribute bindings take effect at link time, so this has to come before glLinkProgram; the
    // copy relies on position being attribute 0.
    GL().glBindAttribLocation(program, 0, "position");
    GL().glLinkProgram(program);
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    GL().glDeleteShader(vertex);
    GL().glDeleteShader(fragment);
    g_CopyProgram = {context, program};
    return program;
}

ExternalRenderSurfaceGLES* AsExternal(RenderSurfaceHandle surface)
{
    // The cast is unchecked: every handle given to these functions must be a record made by
    // UpdateExternalRenderSurfaceGLES.
    return static_cast<ExternalRenderSurfaceGLES*>(surface);
}
} // namespace

RenderSurfaceHandle UpdateExternalRenderSurfaceGLES(RenderSurfaceHandle previous, bool isColor,
                                                    uint32_t texture, uint32_t renderbuffer, int32_t width,
                                                    int32_t height, bool wideFormat, int32_t samples,
                                                    int32_t dimension)
{
    // The framebuffer field is not written below, so a refreshed record keeps its old one and a
    // new record holds 0 until BindExternalRenderSurfacesGLES.
    ExternalRenderSurfaceGLES* surface =
        previous != nullptr ? AsExternal(previous) : VEXEL_NEW(ExternalRenderSurfaceGLES, kMemGfxDevice);
    surface->isColor = isColor;
    surface->texture = texture;
    surface->renderbuffer = renderbuffer;
    surface->width = width;
    surface->height = height;
    surface->wideFormat = wideFormat;
    surface->samples = samples;
    surface->dimension = dimension;
    return surface;
}

void DestroyExternalRenderSurfaceGLES(RenderSurfaceHandle surface)
{
    // Frees the record with the same label it was allocated under; no GL object is deleted here.
    if (surface != nullptr)
        VEXEL_DELETE(AsExternal(surface), kMemGfxDevice);
}

void BindExternalRenderSurfacesGLES(RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                    uint32_t framebuffer)
{
    for (RenderSurfaceHandle surface : {color, depth})
        if (surface != nullptr)
            AsExternal(surface)->framebuffer = framebuffer;
}

void SetExternalBackBufferGLES(GfxDevice& device, RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    device.SetBackBufferColorSurface(color);
    device.SetBackBufferDepthSurface(depth);
    // With both handles null the device is still told, but the framebuffer binding stays as it
    // was.
    if (RenderSurfaceHandle bound = color != nullptr ? color : depth)
        GL().glBindFramebuffer(GL_FRAMEBUFFER, AsExternal(bound)->framebuffer);
}

void BlitTextureWithCopyProgramGLES(uint32_t texture, int32_t width, int32_t height)
{
    static constexpr GLfloat kCorners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    const GLuint program = GetCopyProgram();
    GLint viewport[4];
    // Read before the change below, as this is the only state put back to its earlier value. The
    // capabilities stay disabled, the colour mask stays fully open and texture unit 0 stays
    // active, so a caller that relies on other values must set them again.
    GL().glGetIntegerv(GL_VIEWPORT, viewport);
    GL().glViewport(0, 0, width, height);
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_SCISSOR_TEST, GL_CULL_FACE})
        GL().glDisable(capability);
    GL().glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GL().glUseProgram(program);
    // glUniform1i writes to the program in use, so glUseProgram comes first; the 0 matches the
    // texture unit made active next.
    GL().glUniform1i(GL().glGetUniformLocation(program, "source"), 0);
    GL().glActiveTexture(GL_TEXTURE0);
    GL().glBindTexture(GL_TEXTURE_2D, texture);
    // With no array buffer bound, glVertexAttribPointer takes kCorners as a memory address; with
    // one bound, it would be read as an offset into that buffer.
    GL().glBindBuffer(GL_ARRAY_BUFFER, 0);
    GL().glEnableVertexAttribArray(0);
    GL().glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kCorners);
    GL().glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    GL().glDisableVertexAttribArray(0);
    GL().glBindTexture(GL_TEXTURE_2D, 0);
    GL().glUseProgram(0);
    GL().glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
