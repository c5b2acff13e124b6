#pragma once

// The OpenGL ES 3.0 device's render surfaces and framebuffers. A surface owns its GL storage
// (a 2D or cube texture registered for its texture ID, a renderbuffer, six renderbuffers for a
// cube, or nothing for a placeholder) and attaches itself to the bound framebuffer. One
// framebuffer object exists per distinct combination of surfaces, kept in the device's cache
// with single-sample temporary renderbuffers that screenshots, read-backs and grabs resolve
// multisampled sources into. Targets are bound the moment they are set; a surface's discard is
// issued at once when it is bound, else at the next bind of a framebuffer holding it. The
// back buffer is the system framebuffer: the one the platform handed over, or else the one GL
// had bound when the device first left the back buffer. Main thread, with the context current.

#include <GLES3/gl3.h>

#include <cstdint>
#include <functional>
#include <tuple>

#include "Runtime/Core/Utilities/CoreString.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/TextureID.h"

// Create flags of surfaces the device reads.
enum RenderSurfaceCreateFlagsGLES30 : uint32_t
{
    kSurfaceCreateSRGBGLES30 = 1u << 2,
    kSurfaceCreateShadowMapGLES30 = 1u << 3,
    // The render texture has no colour storage.
    kSurfaceCreateNoColorGLES30 = 1u << 6,
};

enum RenderSurfaceKindGLES30 : int32_t
{
    kSurfaceTexture2DGLES30 = 0,
    kSurfaceTextureCubeGLES30 = 1,
    kSurfaceRenderbufferGLES30 = 2,
    kSurfaceRenderbufferCubeGLES30 = 3,
    kSurfacePlaceholderGLES30 = 4,
};

struct RenderSurfaceGLES30 : RenderSurfaceBase
{
    TextureID textureID = 0;
    int32_t samples = 1;
    // Set on the default colour surface only.
    bool colorSurface = false;
    // The surface belongs to the screen.
    bool backBuffer = false;
    int32_t kind = kSurfacePlaceholderGLES30;
    GLenum internalFormat = 0;
    // Bit 0: discard the contents at the next bind of a framebuffer holding the surface.
    int32_t pendingDiscard = 0;

    // Attach to the bound framebuffer; cube surfaces clamp the face to 0..5.
    virtual void AttachColor(int32_t index, int32_t face) = 0;
    virtual void AttachDepth(int32_t face) = 0;
    bool IsPlaceholder() const { return kind == kSurfacePlaceholderGLES30; }

protected:
    void Describe(int32_t surfaceKind, GLenum format, int32_t surfaceWidth, int32_t surfaceHeight)
    {
        kind = surfaceKind;
        internalFormat = format;
        width = surfaceWidth;
        height = surfaceHeight;
    }
};

// The record behind a handle the device gave out.
inline RenderSurfaceGLES30* AsSurfaceGLES30(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES30*>(handle);
}

// A texture surface's storage is the GL texture registered for its texture ID.
struct RenderTexture2DGLES30 final : RenderSurfaceGLES30
{
    // With `allocateStorage` false the texture keeps what it has (the platform's own).
    RenderTexture2DGLES30(TextureID texture, GLenum format, int32_t width, int32_t height,
                          bool allocateStorage);
    // Deletes the texture and its ID's registration.
    ~RenderTexture2DGLES30() override;
    void AttachColor(int32_t index, int32_t face) override;
    void AttachDepth(int32_t face) override;
};

struct RenderTextureCubeGLES30 final : RenderSurfaceGLES30
{
    RenderTextureCubeGLES30(TextureID texture, GLenum format, int32_t width, int32_t height);
    // Deletes the texture and its ID's registration, as the 2D surface does.
    ~RenderTextureCubeGLES30() override;
    void AttachColor(int32_t index, int32_t face) override;
    void AttachDepth(int32_t face) override;
};

struct RenderBufferGLES30 final : RenderSurfaceGLES30
{
    // A non-zero `existing` name is adopted without a GL call.
    RenderBufferGLES30(GLenum format, int32_t width, int32_t height, int32_t samples, GLuint existing);
    ~RenderBufferGLES30() override;
    void AttachColor(int32_t index, int32_t face) override;
    void AttachDepth(int32_t face) override;
    // 0 after the context was lost.
    GLuint name = 0;
};

struct RenderBufferCubeGLES30 final : RenderSurfaceGLES30
{
    RenderBufferCubeGLES30(GLenum format, int32_t width, int32_t height, int32_t samples);
    ~RenderBufferCubeGLES30() override;
    void AttachColor(int32_t index, int32_t face) override;
    void AttachDepth(int32_t face) override;
    RenderBufferGLES30* faces[6] = {};
};

struct DummyRenderSurfaceGLES30 final : RenderSurfaceGLES30
{
    DummyRenderSurfaceGLES30(int32_t width, int32_t height);
    void AttachColor(int32_t, int32_t) override {}
    void AttachDepth(int32_t) override {}
};

constexpr int kMaxColorTargetsGLES30 = 4;

struct RenderTargetSetGLES30
{
    int32_t colorCount = 0;
    RenderSurfaceGLES30* color[kMaxColorTargetsGLES30] = {};
    RenderSurfaceGLES30* depth = nullptr;
    // -1: not a cube face.
    int32_t face = -1;

    // Whether the surface is the depth surface or one of the first colorCount colours.
    bool Holds(const RenderSurfaceGLES30* surface) const;
};

// Count, depth address, face, then the colour addresses below the count.
struct RenderTargetSetLessGLES30
{
    bool operator()(const RenderTargetSetGLES30& a, const RenderTargetSetGLES30& b) const;
};

struct FramebufferGLES30
{
    GLuint name = 0;
    RenderTargetSetGLES30 set;
    // A framebuffer the device did not make: its draw buffers are set at each bind, since
    // others may change them. The device's own get theirs once, when made (they are the
    // framebuffer's state, and its set never changes).
    bool adopted = false;
};

struct FramebufferCacheGLES30
{
    using TempKey = std::tuple<GLenum, int32_t, int32_t>;
    core::map<RenderTargetSetGLES30, FramebufferGLES30*, kMemGfxDevice, RenderTargetSetLessGLES30>
        framebuffers;
    core::map<TempKey, RenderBufferGLES30*, kMemGfxDevice> tempRenderbuffers;
};

// Render-texture format code to colour internal format (0 for codes 1 and 3, which store no
// colour); the sRGB flag gives GL_SRGB8_ALPHA8.
GLenum RenderTextureFormatToGLES30(int32_t format, bool sRGB);
// 0 for depth format 0; GL_DEPTH24_STENCIL8 unless a shadow map.
GLenum DepthFormatToGLES30(int32_t depthFormat, bool shadowMap);
struct TransferFormatGLES30
{
    GLenum format = 0;
    GLenum type = 0;
};
TransferFormatGLES30 GetTransferFormatGLES30(GLenum internalFormat);
// The bound framebuffer's colour format from its channel bits; 0 when none matches.
GLenum GetSystemColorFormatGLES30();
// Whether a screenshot reads a colour attachment of this format.
bool IsScreenshotFormatGLES30(GLenum internalFormat);

// The current device's cache (made on first call); null without an OpenGL ES 3.0 device.
FramebufferCacheGLES30* GetFramebufferCacheGLES30();
// An equal set's cached record, else a new one: adopting `existing` (nothing attached, not
// checked) when it is not -1, else generated, attached and checked for completeness once.
FramebufferGLES30* GetOrCreateFramebufferGLES30(FramebufferCacheGLES30& cache,
                                                const RenderTargetSetGLES30& set, int64_t existing);
// Binds it with its draw buffers and issues the pending discards of its surfaces.
void BindFramebufferGLES30(FramebufferGLES30& framebuffer);
// The system framebuffer's name with one draw buffer.
void BindSystemFramebufferGLES30();
// The framebuffer of one temporary colour and/or depth renderbuffer (format 0: none).
FramebufferGLES30* GetTempFramebufferGLES30(FramebufferCacheGLES30& cache, GLenum colorFormat,
                                            GLenum depthFormat, int32_t width, int32_t height);
// Deletes every framebuffer and temporary renderbuffer, in GL where their names are not 0.
void DestroyFramebufferCacheGLES30(FramebufferCacheGLES30& cache);
// After the context was lost: every name becomes 0, so the teardown makes no GL call.
void ForgetFramebufferCacheGLES30(FramebufferCacheGLES30& cache);
// Removes and deletes every cached framebuffer holding the surface.
void DropFramebuffersWithSurfaceGLES30(FramebufferCacheGLES30& cache, const RenderSurfaceGLES30* surface);

// Placeholders of size 0 with the back-buffer flag (the colour one the colour-surface flag).
RenderSurfaceGLES30* CreateDefaultColorSurfaceGLES30();
RenderSurfaceGLES30* CreateDefaultDepthSurfaceGLES30();

// The platform's side: surfaces over its colour and depth buffers (a non-zero texture gives a
// texture surface over it, else a renderbuffer adopting its name; `previous` lends its
// texture ID), which framebuffer holds a pair, and the pair that is the system framebuffer.
RenderSurfaceHandle CreateBackBufferColorSurfaceGLES30(RenderSurfaceHandle previous, GLuint texture,
                                                       GLuint renderbuffer, int32_t width, int32_t height,
                                                       bool use32bitColor, int32_t samples, bool backBuffer);
RenderSurfaceHandle CreateBackBufferDepthSurfaceGLES30(RenderSurfaceHandle previous, GLuint texture,
                                                       GLuint renderbuffer, int32_t width, int32_t height,
                                                       bool use32bitColor, int32_t samples, bool backBuffer);
// Null is ignored.
void DestroyBackBufferColorSurfaceGLES30(RenderSurfaceHandle surface);
void DestroyBackBufferDepthSurfaceGLES30(RenderSurfaceHandle surface);
void RegisterFramebufferForSurfacesGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                          GLuint framebuffer);
void SetSystemFramebufferGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth);
// The system framebuffer's record; null until the platform set one.
FramebufferGLES30* GetSystemFramebufferGLES30();
// Forgets the system framebuffer (the device that held it is going).
void ResetSystemFramebufferGLES30();
