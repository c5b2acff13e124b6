#pragma once

// The render surfaces and render targets of the OpenGL ES 2.0 device. A surface is a record
// of a render texture's colour or depth buffer, or of one of the back buffer's two; the
// engine's selection of surfaces is the pending target set, which GL binds lazily at the
// next clear, draw or read (the bound set), through one framebuffer object per distinct set
// kept in a cache. The back-buffer set maps to the system framebuffer: the platform's own
// framebuffer, read from GL at the first use of the back buffer or handed over by the
// platform (SetSystemFramebufferGLES20). Surface flags are one-shot: a discard is done when
// rendering leaves the surface, a clear when it is next bound. Main thread.

#include <GLES2/gl2.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/TextureID.h"

// Create flags of surfaces.
enum RenderSurfaceCreateFlagsGLES20 : uint32_t
{
    kSurfaceCreateMipmap = 1u << 1,
    kSurfaceCreateSRGB = 1u << 2,
    kSurfaceCreateShadowMap = 1u << 3,
    // With kSurfaceCreateMipmap: the mip levels are generated when rendering leaves it.
    kSurfaceCreateAutoGenerateMips = 1u << 7,
};

struct RenderSurfaceGLES20 : RenderSurfaceBase
{
    // 0: no texture; the storage is a renderbuffer or the platform's framebuffer.
    TextureID textureID = 0;
    // The requested count limited to the driver's; multisampled above 1.
    int32_t samples = 1;
    uint32_t createFlags = 0;
    bool isColor = false;
    // The system framebuffer's: never destroyed, never a copy target.
    bool backBuffer = false;
    bool discardOnSwitch = false;
    bool clearOnBind = false;
    // A renderbuffer, or the platform's GL object.
    GLuint glName = 0;
    // Render-texture format of a colour surface; depth format of a depth one (0 none,
    // 1 16-bit, 2 24-bit).
    int32_t format = 0;
    // Colour surfaces: 2, or 4 for cube maps.
    int32_t dimension = 2;
    // Depth surfaces: depth and stencil in one buffer.
    bool packedDepthStencil = false;
};

constexpr int kMaxColorTargetsGLES20 = 4;

// Compared and ordered as raw bytes; the explicit tail field leaves no padding, so equal
// sets are equal bytes however they were built.
struct RenderTargetSetGLES20
{
    RenderSurfaceGLES20* color[kMaxColorTargetsGLES20] = {};
    RenderSurfaceGLES20* depth = nullptr;
    int32_t colorCount = 0;
    int32_t mipLevel = 0;
    // -1: not a cube face.
    int32_t face = -1;
    int32_t unused = 0;

    bool operator==(const RenderTargetSetGLES20& other) const
    {
        return std::memcmp(this, &other, sizeof(*this)) == 0;
    }
    // Whether the surface is the depth surface or one of the first colorCount colours.
    bool Holds(const RenderSurfaceGLES20* surface) const;
};
static_assert(sizeof(RenderTargetSetGLES20) == 56);
static_assert(std::has_unique_object_representations_v<RenderTargetSetGLES20>);

struct RenderTargetSetLessGLES20
{
    bool operator()(const RenderTargetSetGLES20& a, const RenderTargetSetGLES20& b) const
    {
        return std::memcmp(&a, &b, sizeof(a)) < 0;
    }
};

// {colour, depth, count 1, mip 0, no face}.
RenderTargetSetGLES20 MakeSingleTargetSet(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);

struct RenderTargetsGLES20
{
    RenderTargetsGLES20();
    RenderTargetsGLES20(const RenderTargetsGLES20&) = delete;
    RenderTargetsGLES20& operator=(const RenderTargetsGLES20&) = delete;

    // Stand in for a missing colour or depth surface of a set.
    RenderSurfaceGLES20 nullColor;
    RenderSurfaceGLES20 nullDepth;
    RenderSurfaceGLES20 backBufferColor;
    RenderSurfaceGLES20 backBufferDepth;
    RenderTargetSetGLES20 backBufferSet;
    // What the engine selected last, and what GL has bound.
    RenderTargetSetGLES20 pending;
    RenderTargetSetGLES20 bound;
    // False while the pending set is not yet bound.
    bool isBound = false;
    bool backBufferInitialised = false;
    // Render-texture format of the back buffer's colour.
    int32_t backBufferColorFormat = 0;
    GLuint systemFramebuffer = 0;
    // One framebuffer per distinct set, checked for completeness when it is made.
    core::map<RenderTargetSetGLES20, GLuint, kMemGfxDevice, RenderTargetSetLessGLES20> framebuffers;

    // Whether the pending colour surface takes colour: none, a back-buffer one or one whose
    // format is not a depth format.
    bool ColorSurfaceAcceptsColor() const;
    bool ActiveColorSurfaceIsMultisampled() const
    {
        return pending.color[0] != nullptr && pending.color[0]->samples > 1;
    }
};

// The render-texture format of a back buffer with these channel bits.
int32_t GetBackBufferColorFormat(GLint red, GLint green, GLint blue, GLint alpha);

// The GL format and type of a colour texture of a render-texture format; 0 for none.
struct ColorFormatGLES20
{
    GLenum format = 0;
    GLenum type = 0;
};
ColorFormatGLES20 GetColorSurfaceFormatGLES20(int32_t format, bool sRGB);
// The renderbuffer storage of a colour surface without a texture; 0 for other formats.
GLenum GetColorRenderbufferFormatGLES20(int32_t format);

// The shell's side: records of the platform's colour and depth buffers (a new record when
// `record` is null, else that one refilled), which framebuffer holds a pair, and the pair
// that is the system framebuffer. The record functions answer null without render-to-texture
// or for an unsupported format; the others do nothing without an OpenGL ES 2.0 device.
RenderSurfaceGLES20* CreateBackBufferColorSurfaceGLES20(RenderSurfaceGLES20* record, GLuint texture,
                                                        GLuint renderbuffer, int32_t width, int32_t height,
                                                        bool use32bitColor, int32_t samples, bool backBuffer);
RenderSurfaceGLES20* CreateBackBufferDepthSurfaceGLES20(RenderSurfaceGLES20* record, GLuint texture,
                                                        GLuint renderbuffer, int32_t width, int32_t height,
                                                        bool use24bitDepth, int32_t samples, bool backBuffer);
// Null is ignored.
void DestroyBackBufferColorSurfaceGLES20(RenderSurfaceGLES20* record);
void DestroyBackBufferDepthSurfaceGLES20(RenderSurfaceGLES20* record);
void RegisterFramebufferForSurfacesGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth,
                                          GLuint framebuffer);
void SetSystemFramebufferGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth);
