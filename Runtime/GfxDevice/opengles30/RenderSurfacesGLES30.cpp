/*
 * Makes the render surfaces of the OpenGL ES 3.0 device and the framebuffers that join them. A
 * surface, placeholders aside, owns a texture or renderbuffers and attaches itself to the bound
 * framebuffer. A set of surfaces is the key under which the current device state's cache keeps one
 * framebuffer, built on first use, and binding it also carries out the discards its surfaces have
 * pending. Keys hold plain surface pointers, so a surface's framebuffers must be dropped when it
 * goes. g_SystemFramebuffer points into the cache without owning, and is cleared when its
 * framebuffer is deleted.
 */
#include "Runtime/GfxDevice/opengles30/RenderSurfacesGLES30.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/FramebufferStatusGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/DeviceStateGLES30.h"

namespace
{
// Owned by the cache. While it is null, BindSystemFramebufferGLES30 falls back on the device
// state's backBufferFramebuffer.
FramebufferGLES30* g_SystemFramebuffer = nullptr;

constexpr GLenum kColor0 = GL_COLOR_ATTACHMENT0;

// Keeps a face within the cube: -1 becomes 0 and 9 becomes 5, so the result can index the faces
// array or be added to the first cube face target.
int32_t ClampFace(int32_t face)
{
    return std::clamp(face, 0, 5);
}

bool IsPackedDepthStencil(GLenum format)
{
    return format == GL_DEPTH24_STENCIL8 || format == GL_DEPTH32F_STENCIL8;
}

void AttachTexture(GLenum attachment, GLenum target, TextureID texture, GLenum format)
{
    const GLuint name = GetTextureIDHashMap().Get(texture);
    // Level 0 goes to whichever framebuffer is bound at the moment, so the caller binds its own
    // first.
    GL().glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, target, name, 0);
    // Depth and stencil are separate attachment points; a packed format has to fill both with the
    // same image, or the framebuffer would have no stencil.
    if (attachment == GL_DEPTH_ATTACHMENT && IsPackedDepthStencil(format))
        GL().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, target, name, 0);
}

// Binds the surface's texture on unit 0 through the device, so its cache knows.
void BindTextureOnUnit0(TextureID texture, int32_t dimension)
{
    // The GL name has to exist before SetTexture, which ignores an ID without one and would leave
    // another texture bound for the storage call that follows.
    GetOrCreateGLTextureNameGLES30(texture);
    GetGfxDevice()->SetTexture(kShaderFragment, 0, 0, texture, dimension, INFINITY);
}

void AllocateTextureLevel(GLenum target, GLenum format, int32_t width, int32_t height)
{
    // No pixels are passed, yet GL still checks the transfer format and type against the internal
    // format, hence the lookup.
    const TransferFormatGLES30 transfer = GetTransferFormatGLES30(format);
    GL().glTexImage2D(target, 0, static_cast<GLint>(format), width, height, 0, transfer.format, transfer.type,
                      nullptr);
}

void DeleteSurfaceTexture(TextureID texture)
{
    // The device may already be gone when a surface is destroyed, and ID 0 means the surface has
    // no texture.
    if (GfxDevice* device = GetGfxDevice(); device != nullptr && texture != 0)
        device->DeleteTexture(texture);
}

void DeleteFramebuffer(FramebufferGLES30* framebuffer)
{
    // Name 0 is the default framebuffer or one whose name ForgetFramebufferCacheGLES30 cleared;
    // then only the record is freed.
    if (framebuffer->name != 0)
        GL().glDeleteFramebuffers(1, &framebuffer->name);
    VEXEL_DELETE(framebuffer, kMemGfxDevice);
}

// The attachments of the set's colour surfaces, in order; their count.
GLsizei DrawListOf(const RenderTargetSetGLES30& set, GLenum (&list)[kMaxColorTargetsGLES30])
{
    GLsizei count = 0;
    for (int32_t k = 0; k < set.colorCount && k < kMaxColorTargetsGLES30; ++k)
        if (set.color[k] != nullptr)
            list[count++] = kColor0 + static_cast<GLenum>(k);
    return count;
}

// Builds the record for a set that is not in the cache yet. `existing` is 64 bits wide so that -1,
// which asks for a new framebuffer, differs from every GL name, 0 included.
FramebufferGLES30* CreateFramebuffer(const RenderTargetSetGLES30& set, int64_t existing)
{
    auto* framebuffer = VEXEL_NEW(FramebufferGLES30, kMemGfxDevice);
    framebuffer->set = set;
    if (existing != -1)
    {
        framebuffer->name = static_cast<GLuint>(existing);
        framebuffer->adopted = true;
        return framebuffer;
    }
    const GLFunctions& gl = GL();
    // The binding found here is put back at the end, so building a framebuffer in the middle of
    // other work does not move the current target.
    GLint remembered = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &remembered);
    gl.glGenFramebuffers(1, &framebuffer->name);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer->name);
    // A colour placeholder has no GL image to attach; it still counts as part of the key.
    for (int32_t i = 0; i < set.colorCount; ++i)
        if (set.color[i] != nullptr && !set.color[i]->IsPlaceholder())
            set.color[i]->AttachColor(i, set.face);
    if (set.depth != nullptr)
        set.depth->AttachDepth(set.face);
    GLenum drawList[kMaxColorTargetsGLES30];
    gl.ext.drawBuffers(DrawListOf(set, drawList), drawList);
    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is reported but still returned and cached, so the message comes
    // when it is built and not at each bind.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorString(Format("Framebuffer is not complete: %s", GetFramebufferStatusNameGLES(status)));
    gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(remembered));
    return framebuffer;
}

RenderBufferGLES30* GetTempRenderbuffer(FramebufferCacheGLES30& cache, GLenum format, int32_t width,
                                        int32_t height)
{
    // This refers to the map's own slot: a new key starts as null and is filled below. Requests
    // with the same format and size share one renderbuffer, so its contents last only until the
    // next user draws into it.
    RenderBufferGLES30*& entry = cache.tempRenderbuffers[{format, width, height}];
    if (entry == nullptr)
        entry = VEXEL_NEW(RenderBufferGLES30, kMemGfxDevice, format, width, height, 1, 0);
    return entry;
}

RenderSurfaceHandle CreateBackBufferSurface(RenderSurfaceHandle previous, GLuint texture, GLuint renderbuffer,
                                            int32_t width, int32_t height, GLenum format, int32_t samples,
                                            bool backBuffer)
{
    // A surface that replaces `previous` takes over its TextureID, so whoever holds the ID reaches
    // the new texture; without one a fresh ID is made.
    TextureID id = previous != nullptr ? AsSurfaceGLES30(previous)->textureID : 0;
    if (id == 0)
        id = GetGfxDevice()->CreateTextureID();
    GetTextureIDHashMap().Register(id, texture);
    RenderSurfaceGLES30* surface = nullptr;
    // A texture handed in already has its storage, so none is allocated. With neither a texture
    // nor a renderbuffer given, RenderBufferGLES30 creates a renderbuffer of its own.
    if (texture != 0)
        surface = VEXEL_NEW(RenderTexture2DGLES30, kMemGfxDevice, id, format, width, height, false);
    else
    {
        surface = VEXEL_NEW(RenderBufferGLES30, kMemGfxDevice, format, width, height, samples, renderbuffer);
        surface->textureID = id;
    }
    surface->backBuffer = backBuffer;
    return surface;
}

void DestroyBackBufferSurface(RenderSurfaceHandle surface)
{
    if (surface != nullptr)
        VEXEL_DELETE(AsSurfaceGLES30(surface), kMemGfxDevice);
}
} // namespace

RenderTexture2DGLES30::RenderTexture2DGLES30(TextureID texture, GLenum format, int32_t w, int32_t h,
                                             bool allocateStorage)
{
    Describe(kSurfaceTexture2DGLES30, format, w, h);
    textureID = texture;
    // The texture is only described here; its binding and storage stay as they are.
    if (!allocateStorage)
        return;
    BindTextureOnUnit0(texture, 2);
    AllocateTextureLevel(GL_TEXTURE_2D, format, w, h);
}

RenderTexture2DGLES30::~RenderTexture2DGLES30()
{
    // The surface owns its texture, so deleting the surface deletes the texture through the
    // device.
    DeleteSurfaceTexture(textureID);
}

void RenderTexture2DGLES30::AttachColor(int32_t index, int32_t)
{
    AttachTexture(kColor0 + static_cast<GLenum>(index), GL_TEXTURE_2D, textureID, internalFormat);
}

void RenderTexture2DGLES30::AttachDepth(int32_t)
{
    AttachTexture(GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, textureID, internalFormat);
}

RenderTextureCubeGLES30::RenderTextureCubeGLES30(TextureID texture, GLenum format, int32_t w, int32_t h)
{
    Describe(kSurfaceTextureCubeGLES30, format, w, h);
    textureID = texture;
    BindTextureOnUnit0(texture, 4);
    // A cube map is complete only when all six faces have the same size and format, so they are
    // all allocated together.
    for (GLenum face = 0; face < 6; ++face)
        AllocateTextureLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, format, w, h);
}

RenderTextureCubeGLES30::~RenderTextureCubeGLES30()
{
    DeleteSurfaceTexture(textureID);
}

void RenderTextureCubeGLES30::AttachColor(int32_t index, int32_t face)
{
    AttachTexture(kColor0 + static_cast<GLenum>(index),
                  GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(ClampFace(face)), textureID,
                  internalFormat);
}

void RenderTextureCubeGLES30::AttachDepth(int32_t face)
{
    AttachTexture(GL_DEPTH_ATTACHMENT, GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(ClampFace(face)),
                  textureID, internalFormat);
}

RenderBufferGLES30::RenderBufferGLES30(GLenum format, int32_t w, int32_t h, int32_t sampleCount,
                                       GLuint existing)
{
    Describe(kSurfaceRenderbufferGLES30, format, w, h);
    // Counts of 0 or less become 1, which stands for no multisampling.
    samples = std::max(1, sampleCount);
    if (existing != 0)
    {
        // A renderbuffer handed in keeps its storage, and the destructor deletes it just like one
        // made here.
        name = existing;
        return;
    }
    const GLFunctions& gl = GL();
    gl.glGenRenderbuffers(1, &name);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, name);
    // A count of 1 takes the plain call, a count of 4 the multisampled one.
    if (samples < 2)
        gl.glRenderbufferStorage(GL_RENDERBUFFER, format, w, h);
    else
        gl.ext.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, w, h);
}

RenderBufferGLES30::~RenderBufferGLES30()
{
    // The name is 0 once ForgetFramebufferCacheGLES30 has cleared it, and there is nothing in GL
    // to delete then.
    if (name != 0)
        GL().glDeleteRenderbuffers(1, &name);
}

void RenderBufferGLES30::AttachColor(int32_t index, int32_t)
{
    GL().glFramebufferRenderbuffer(GL_FRAMEBUFFER, kColor0 + static_cast<GLenum>(index), GL_RENDERBUFFER,
                                   name);
}

void RenderBufferGLES30::AttachDepth(int32_t)
{
    GL().glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, name);
    // The stencil half of a packed format needs its own attachment, as it does for textures.
    if (IsPackedDepthStencil(internalFormat))
        GL().glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, name);
}

RenderBufferCubeGLES30::RenderBufferCubeGLES30(GLenum format, int32_t w, int32_t h, int32_t sampleCount)
{
    Describe(kSurfaceRenderbufferCubeGLES30, format, w, h);
    samples = std::max(1, sampleCount);
    // A renderbuffer has no faces, so the cube keeps a separate one for each face, all with the
    // same format, size and sample count.
    for (RenderBufferGLES30*& child : faces)
        child = VEXEL_NEW(RenderBufferGLES30, kMemGfxDevice, format, w, h, samples, 0);
}

RenderBufferCubeGLES30::~RenderBufferCubeGLES30()
{
    for (RenderBufferGLES30* child : faces)
        VEXEL_DELETE(child, kMemGfxDevice);
}

void RenderBufferCubeGLES30::AttachColor(int32_t index, int32_t face)
{
    // The face is used up in picking the child, which ignores the one passed on to it.
    faces[ClampFace(face)]->AttachColor(index, face);
}

void RenderBufferCubeGLES30::AttachDepth(int32_t face)
{
    faces[ClampFace(face)]->AttachDepth(face);
}

DummyRenderSurfaceGLES30::DummyRenderSurfaceGLES30(int32_t w, int32_t h)
{
    // Format 0 and no GL object: a placeholder carries just its kind, its size and the flags set
    // on it later.
    Describe(kSurfacePlaceholderGLES30, 0, w, h);
}

bool RenderTargetSetGLES30::Holds(const RenderSurfaceGLES30* surface) const
{
    // Without this test a null surface would match each set that has no depth, and
    // DropFramebuffersWithSurfaceGLES30 would drop those framebuffers.
    if (surface == nullptr)
        return false;
    if (depth == surface)
        return true;
    for (int32_t i = 0; i < colorCount && i < kMaxColorTargetsGLES30; ++i)
        if (color[i] == surface)
            return true;
    return false;
}

// Orders sets for the cache's map, which treats two sets as one key when neither is less: same
// colour count, depth, face and colour surfaces, compared by address. Entries from colorCount on
// are not looked at, so leftovers there do not split a key.
bool RenderTargetSetLessGLES30::operator()(const RenderTargetSetGLES30& a,
                                           const RenderTargetSetGLES30& b) const
{
    // The built-in < gives no dependable order for pointers to unrelated objects; std::less does,
    // and the map needs one.
    const std::less<const void*> less;
    if (a.colorCount != b.colorCount)
        return a.colorCount < b.colorCount;
    if (a.depth != b.depth)
        return less(a.depth, b.depth);
    if (a.face != b.face)
        return a.face < b.face;
    for (int32_t i = 0; i < a.colorCount && i < kMaxColorTargetsGLES30; ++i)
        if (a.color[i] != b.color[i])
            return less(a.color[i], b.color[i]);
    return false;
}

GLenum RenderTextureFormatToGLES30(int32_t format, bool sRGB)
{
    // Indexed by `format`: 4 gives GL_RGB565 and 11 gives GL_RGBA32F. The zeros at 1 and 3 mean
    // that these have no GL format here.
    static constexpr GLenum kFormats[] = {
        GL_RGBA8, 0,          GL_RGBA16F, 0,           GL_RGB565,
        GL_RGBA4, GL_RGB5_A1, GL_RGBA8,   GL_RGB10_A2, GL_R11F_G11F_B10F,
        GL_RGBA8, GL_RGBA32F, GL_RG32F,   GL_RG16F,    GL_R32F,
        GL_R16F,  GL_R8,      GL_RGBA32I, GL_RG32I,    GL_R32I,
    };
    // This comes before the range check because sRGB overrides `format` altogether:
    // GL_SRGB8_ALPHA8 is the sRGB format that OpenGL ES 3.0 can render to.
    if (sRGB)
        return GL_SRGB8_ALPHA8;
    // A number outside the table falls back to a usable format, so 25 gives GL_RGBA8 while 1 gives
    // 0.
    if (format < 0 || format >= static_cast<int32_t>(std::size(kFormats)))
        return GL_RGBA8;
    return kFormats[format];
}

GLenum DepthFormatToGLES30(int32_t depthFormat, bool shadowMap)
{
    // No depth buffer is wanted; GetTempFramebufferGLES30 likewise reads a depth format of 0 as
    // none.
    if (depthFormat <= 0)
        return 0;
    // Shadow maps go without stencil: 1 gives 16 bits of depth, a higher number 24. For other
    // surfaces each positive number gives 24 bits with 8 of stencil.
    if (shadowMap)
        return depthFormat == 1 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24;
    return GL_DEPTH24_STENCIL8;
}

// OpenGL ES 3.0 accepts only certain format and type pairs for a sized internal format, and this
// table holds one for each. An sRGB format shares the pair of its linear counterpart, while
// integer formats need the _INTEGER transfer formats.
TransferFormatGLES30 GetTransferFormatGLES30(GLenum internalFormat)
{
    struct Entry
    {
        GLenum internalFormat;
        TransferFormatGLES30 transfer;
    };
    static constexpr Entry kTransferFormats[] = {
        {GL_R8, {GL_RED, GL_UNSIGNED_BYTE}},
        {GL_RG8, {GL_RG, GL_UNSIGNED_BYTE}},
        {GL_RGB8, {GL_RGB, GL_UNSIGNED_BYTE}},
        {GL_SRGB8, {GL_RGB, GL_UNSIGNED_BYTE}},
        {GL_RGBA8, {GL_RGBA, GL_UNSIGNED_BYTE}},
        {GL_SRGB8_ALPHA8, {GL_RGBA, GL_UNSIGNED_BYTE}},
        {GL_R8_SNORM, {GL_RED, GL_BYTE}},
        {GL_RG8_SNORM, {GL_RG, GL_BYTE}},
        {GL_RGB8_SNORM, {GL_RGB, GL_BYTE}},
        {GL_RGBA8_SNORM, {GL_RGBA, GL_BYTE}},
        {GL_RGB565, {GL_RGB, GL_UNSIGNED_SHORT_5_6_5}},
        {GL_RGBA4, {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4}},
        {GL_RGB5_A1, {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}},
        {GL_RGB10_A2, {GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV}},
        {GL_RGB10_A2UI, {GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV}},
        {GL_R11F_G11F_B10F, {GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV}},
        {GL_RGB9_E5, {GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV}},
        {GL_R16F, {GL_RED, GL_HALF_FLOAT}},
        {GL_RG16F, {GL_RG, GL_HALF_FLOAT}},
        {GL_RGB16F, {GL_RGB, GL_HALF_FLOAT}},
        {GL_RGBA16F, {GL_RGBA, GL_HALF_FLOAT}},
        {GL_R32F, {GL_RED, GL_FLOAT}},
        {GL_RG32F, {GL_RG, GL_FLOAT}},
        {GL_RGB32F, {GL_RGB, GL_FLOAT}},
        {GL_RGBA32F, {GL_RGBA, GL_FLOAT}},
        {GL_R8I, {GL_RED_INTEGER, GL_BYTE}},
        {GL_R8UI, {GL_RED_INTEGER, GL_UNSIGNED_BYTE}},
        {GL_R16I, {GL_RED_INTEGER, GL_SHORT}},
        {GL_R16UI, {GL_RED_INTEGER, GL_UNSIGNED_SHORT}},
        {GL_R32I, {GL_RED_INTEGER, GL_INT}},
        {GL_R32UI, {GL_RED_INTEGER, GL_UNSIGNED_INT}},
        {GL_RG8I, {GL_RG_INTEGER, GL_BYTE}},
        {GL_RG8UI, {GL_RG_INTEGER, GL_UNSIGNED_BYTE}},
        {GL_RG16I, {GL_RG_INTEGER, GL_SHORT}},
        {GL_RG16UI, {GL_RG_INTEGER, GL_UNSIGNED_SHORT}},
        {GL_RG32I, {GL_RG_INTEGER, GL_INT}},
        {GL_RG32UI, {GL_RG_INTEGER, GL_UNSIGNED_INT}},
        {GL_RGB8I, {GL_RGB_INTEGER, GL_BYTE}},
        {GL_RGB8UI, {GL_RGB_INTEGER, GL_UNSIGNED_BYTE}},
        {GL_RGB16I, {GL_RGB_INTEGER, GL_SHORT}},
        {GL_RGB16UI, {GL_RGB_INTEGER, GL_UNSIGNED_SHORT}},
        {GL_RGB32I, {GL_RGB_INTEGER, GL_INT}},
        {GL_RGB32UI, {GL_RGB_INTEGER, GL_UNSIGNED_INT}},
        {GL_RGBA8I, {GL_RGBA_INTEGER, GL_BYTE}},
        {GL_RGBA8UI, {GL_RGBA_INTEGER, GL_UNSIGNED_BYTE}},
        {GL_RGBA16I, {GL_RGBA_INTEGER, GL_SHORT}},
        {GL_RGBA16UI, {GL_RGBA_INTEGER, GL_UNSIGNED_SHORT}},
        {GL_RGBA32I, {GL_RGBA_INTEGER, GL_INT}},
        {GL_RGBA32UI, {GL_RGBA_INTEGER, GL_UNSIGNED_INT}},
        {GL_DEPTH_COMPONENT16, {GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT}},
        {GL_DEPTH_COMPONENT24, {GL_DEPTH_COMPONENT, GL_UNSIGNED_INT}},
        {GL_DEPTH_COMPONENT32F, {GL_DEPTH_COMPONENT, GL_FLOAT}},
        {GL_DEPTH24_STENCIL8, {GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8}},
        {GL_DEPTH32F_STENCIL8, {GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV}},
    };
    for (const Entry& entry : kTransferFormats)
        if (entry.internalFormat == internalFormat)
            return entry.transfer;
    // A format without a row gives a value-initialised result, not an error.
    return {};
}

GLenum GetSystemColorFormatGLES30()
{
    GLint bits[4] = {};
    const GLFunctions& gl = GL();
    // The counts describe the framebuffer bound at the time, so the one in question has to be
    // bound before the call.
    gl.glGetIntegerv(GL_RED_BITS, &bits[0]);
    gl.glGetIntegerv(GL_GREEN_BITS, &bits[1]);
    gl.glGetIntegerv(GL_BLUE_BITS, &bits[2]);
    gl.glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
    struct Row
    {
        GLint r, g, b, a;
        GLenum format;
    };
    // A row has to agree in all four counts: 5, 6, 5, 0 gives GL_RGB565, while 10, 10, 10, 2
    // matches no row and gives 0.
    static constexpr Row kRows[] = {{4, 4, 4, 4, GL_RGBA4},
                                    {5, 5, 5, 1, GL_RGB5_A1},
                                    {5, 6, 5, 0, GL_RGB565},
                                    {8, 8, 8, 0, GL_RGB8},
                                    {8, 8, 8, 8, GL_RGBA8}};
    for (const Row& row : kRows)
        if (bits[0] == row.r && bits[1] == row.g && bits[2] == row.b && bits[3] == row.a)
            return row.format;
    return 0;
}

bool IsScreenshotFormatGLES30(GLenum format)
{
    // The formats listed are normalised ones, which glReadPixels can hand out as RGBA bytes. Float
    // and integer formats need other transfer types and end in the default case.
    switch (format)
    {
    case GL_RGB8:
    case GL_RGBA4:
    case GL_RGB5_A1:
    case GL_RGBA8:
    case GL_RGB10_A2:
    case GL_R8:
    case GL_RG8:
    case GL_SRGB8:
    case GL_SRGB8_ALPHA8:
    case GL_RGB565:
        return true;
    default:
        return false;
    }
}

FramebufferCacheGLES30* GetFramebufferCacheGLES30()
{
    DeviceStateGLES30* state = GetCurrentDeviceStateGLES30();
    // With no device state current there is nowhere to keep a cache, so callers have to expect
    // null. Otherwise the first request makes the cache, and the state holds it.
    if (state == nullptr)
        return nullptr;
    if (state->framebufferCache == nullptr)
        state->framebufferCache = VEXEL_NEW(FramebufferCacheGLES30, kMemGfxDevice);
    return state->framebufferCache;
}

FramebufferGLES30* GetOrCreateFramebufferGLES30(FramebufferCacheGLES30& cache,
                                                const RenderTargetSetGLES30& set, int64_t existing)
{
    // On a hit `existing` is not looked at: the framebuffer first stored for the set stays.
    auto found = cache.framebuffers.find(set);
    if (found != cache.framebuffers.end())
        return found->second;
    FramebufferGLES30* framebuffer = CreateFramebuffer(set, existing);
    cache.framebuffers.emplace(framebuffer->set, framebuffer);
    return framebuffer;
}

void BindFramebufferGLES30(FramebufferGLES30& framebuffer)
{
    const RenderTargetSetGLES30& set = framebuffer.set;
    const bool system = framebuffer.name == 0;
    // Room for each colour target plus depth and stencil.
    GLenum discardList[kMaxColorTargetsGLES30 + 2];
    GLsizei discardCount = 0;
    for (int32_t k = 0; k < set.colorCount && k < kMaxColorTargetsGLES30; ++k)
    {
        RenderSurfaceGLES30* surface = set.color[k];
        if (surface == nullptr)
            continue;
        // Bit 0 asks for the contents to be thrown away. It is cleared as the entry is listed, so
        // the discard happens at one bind and cannot hit what is drawn afterwards.
        if (surface->pendingDiscard & 1)
        {
            // GL names the buffers of the default framebuffer differently from the attachments of
            // a framebuffer object: colour 2 of an object is GL_COLOR_ATTACHMENT0 + 2, while the
            // default one takes GL_COLOR.
            discardList[discardCount++] = system ? GL_COLOR : kColor0 + static_cast<GLenum>(k);
            surface->pendingDiscard &= ~1;
        }
    }
    // Depth and stencil are discarded together under the depth surface's one flag. A placeholder
    // is passed over and keeps its flag.
    if (set.depth != nullptr && (set.depth->pendingDiscard & 1) && !set.depth->IsPlaceholder())
    {
        discardList[discardCount++] = system ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
        discardList[discardCount++] = system ? GL_STENCIL : GL_STENCIL_ATTACHMENT;
        set.depth->pendingDiscard &= ~1;
    }
    const GLFunctions& gl = GL();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.name);
    // CreateFramebuffer returns early for an adopted framebuffer without setting its draw buffers,
    // so they are set at each bind.
    if (framebuffer.adopted)
    {
        GLenum drawList[kMaxColorTargetsGLES30];
        gl.ext.drawBuffers(DrawListOf(set, drawList), drawList);
    }
    // The call works on the bound framebuffer, so it has to wait until after the bind.
    if (discardCount > 0)
        gl.ext.invalidateFramebuffer(GL_FRAMEBUFFER, discardCount, discardList);
}

void BindSystemFramebufferGLES30()
{
    const GLFunctions& gl = GL();
    // The registered system framebuffer comes first, then the one in the device state; without
    // either, 0 binds the default framebuffer.
    GLuint name = 0;
    if (g_SystemFramebuffer != nullptr)
        name = g_SystemFramebuffer->name;
    else if (const DeviceStateGLES30* state = GetCurrentDeviceStateGLES30())
        name = state->backBufferFramebuffer;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, name);
    // The default framebuffer names its one colour buffer GL_BACK.
    const GLenum draw = name == 0 ? GL_BACK : kColor0;
    gl.ext.drawBuffers(1, &draw);
}

FramebufferGLES30* GetTempFramebufferGLES30(FramebufferCacheGLES30& cache, GLenum colorFormat,
                                            GLenum depthFormat, int32_t width, int32_t height)
{
    // A format of 0 leaves that half out. Since the renderbuffers are shared by format and size,
    // equal arguments give the same pointers, and so the same key and framebuffer.
    RenderTargetSetGLES30 set;
    if (colorFormat != 0)
    {
        set.colorCount = 1;
        set.color[0] = GetTempRenderbuffer(cache, colorFormat, width, height);
    }
    if (depthFormat != 0)
        set.depth = GetTempRenderbuffer(cache, depthFormat, width, height);
    return GetOrCreateFramebufferGLES30(cache, set, -1);
}

void DestroyFramebufferCacheGLES30(FramebufferCacheGLES30& cache)
{
    // Framebuffers go before the temporary renderbuffers that some of them refer to. The cache
    // object itself stays, empty and ready to be filled again.
    for (auto& entry : cache.framebuffers)
    {
        if (entry.second == g_SystemFramebuffer)
            g_SystemFramebuffer = nullptr;
        DeleteFramebuffer(entry.second);
    }
    cache.framebuffers.clear();
    for (auto& entry : cache.tempRenderbuffers)
        VEXEL_DELETE(entry.second, kMemGfxDevice);
    cache.tempRenderbuffers.clear();
}

void ForgetFramebufferCacheGLES30(FramebufferCacheGLES30& cache)
{
    // These names belong to a context that is gone, and the new one may have given the same
    // numbers to other objects. With the names at 0, the destruction below frees the records
    // without a GL delete.
    for (auto& entry : cache.framebuffers)
        entry.second->name = 0;
    for (auto& entry : cache.tempRenderbuffers)
        entry.second->name = 0;
    DestroyFramebufferCacheGLES30(cache);
}

// Belongs with the destruction of a surface: a new surface allocated at the same address would
// otherwise match the old key and get a framebuffer with dead attachments.
void DropFramebuffersWithSurfaceGLES30(FramebufferCacheGLES30& cache, const RenderSurfaceGLES30* surface)
{
    for (auto it = cache.framebuffers.begin(); it != cache.framebuffers.end();)
    {
        if (!it->second->set.Holds(surface))
        {
            ++it;
            continue;
        }
        FramebufferGLES30* framebuffer = it->second;
        // erase returns the next position, so the loop goes on from a valid iterator; the record,
        // held by pointer, is deleted afterwards.
        it = cache.framebuffers.erase(it);
        if (framebuffer == g_SystemFramebuffer)
            g_SystemFramebuffer = nullptr;
        DeleteFramebuffer(framebuffer);
    }
}

RenderSurfaceGLES30* CreateDefaultColorSurfaceGLES30()
{
    // The size stays 0 by 0 and there is no GL object; the backBuffer flag is what marks the
    // surface as the screen's.
    RenderSurfaceGLES30* surface = VEXEL_NEW(DummyRenderSurfaceGLES30, kMemGfxDevice, 0, 0);
    surface->backBuffer = true;
    surface->colorSurface = true;
    return surface;
}

RenderSurfaceGLES30* CreateDefaultDepthSurfaceGLES30()
{
    RenderSurfaceGLES30* surface = VEXEL_NEW(DummyRenderSurfaceGLES30, kMemGfxDevice, 0, 0);
    surface->backBuffer = true;
    return surface;
}

RenderSurfaceHandle CreateBackBufferColorSurfaceGLES30(RenderSurfaceHandle previous, GLuint texture,
                                                       GLuint renderbuffer, int32_t width, int32_t height,
                                                       bool use32bitColor, int32_t samples, bool backBuffer)
{
    return CreateBackBufferSurface(previous, texture, renderbuffer, width, height,
                                   use32bitColor ? GL_RGBA8 : GL_RGB565, samples, backBuffer);
}

// The unnamed flag has no effect: the format is 24 bits of depth with 8 of stencil in either case.
RenderSurfaceHandle CreateBackBufferDepthSurfaceGLES30(RenderSurfaceHandle previous, GLuint texture,
                                                       GLuint renderbuffer, int32_t width, int32_t height,
                                                       bool, int32_t samples, bool backBuffer)
{
    return CreateBackBufferSurface(previous, texture, renderbuffer, width, height, GL_DEPTH24_STENCIL8,
                                   samples, backBuffer);
}

void DestroyBackBufferColorSurfaceGLES30(RenderSurfaceHandle surface)
{
    DestroyBackBufferSurface(surface);
}

void DestroyBackBufferDepthSurfaceGLES30(RenderSurfaceHandle surface)
{
    DestroyBackBufferSurface(surface);
}

namespace
{
// Fields not set here keep their defaults, so the same two surfaces lead to the same cache entry
// from both callers below.
RenderTargetSetGLES30 PairSet(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    RenderTargetSetGLES30 set;
    set.colorCount = 1;
    set.color[0] = AsSurfaceGLES30(color);
    set.depth = AsSurfaceGLES30(depth);
    return set;
}
} // namespace

// Ties a framebuffer made elsewhere to a pair of surfaces, so that SetSystemFramebufferGLES30 with
// that pair finds it and builds none. It has to run before the pair is first looked up, because an
// entry already in the cache stays.
void RegisterFramebufferForSurfacesGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth,
                                          GLuint framebuffer)
{
    if (FramebufferCacheGLES30* cache = GetFramebufferCacheGLES30())
        GetOrCreateFramebufferGLES30(*cache, PairSet(color, depth), framebuffer);
}

void SetSystemFramebufferGLES30(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    FramebufferCacheGLES30* cache = GetFramebufferCacheGLES30();
    // Without a cache the earlier system framebuffer and the GL binding stay as they were.
    if (cache == nullptr)
        return;
    g_SystemFramebuffer = GetOrCreateFramebufferGLES30(*cache, PairSet(color, depth), -1);
    // Binding at once makes GL's target agree with the pointer just set.
    BindSystemFramebufferGLES30();
}

FramebufferGLES30* GetSystemFramebufferGLES30()
{
    return g_SystemFramebuffer;
}

void ResetSystemFramebufferGLES30()
{
    // Just the pointer is dropped: the framebuffer stays in the cache, and the GL binding does not
    // change until the next bind.
    g_SystemFramebuffer = nullptr;
}
