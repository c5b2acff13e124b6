// The OpenGL ES 2.0 device's render surfaces and targets: surface storage (textures and
// renderbuffers), the pending and bound target sets, one framebuffer object per set, the
// one-shot discards and clears, the multisample resolve and the copy of the current target
// into a texture; and the records of the platform's own buffers.

#include <algorithm>
#include <cmath>
#include <utility>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Utilities/Format.h"
#include "Runtime/GfxDevice/GLES/FramebufferStatusGLES.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"

namespace
{
// Render targets change in two steps. SetRenderTargets only records a pending set, and
// BindPendingRenderTargets later makes it the bound one, with viewport, scissor and first-use
// clears. Framebuffer objects are cached in a map keyed by the whole set, so a surface's address
// is part of the key and its entries must leave the map before the record is deleted. Per-surface
// flags ask for one discard on leaving a target or one clear on entering it. The free functions at
// the end let the platform supply its own textures, renderbuffers and framebuffers in place of the
// queried back buffer.
constexpr int32_t kDepthFormatNone = 0;
constexpr int32_t kDepthFormat24 = 2;

RenderSurfaceGLES20* AsSurface(RenderSurfaceHandle handle)
{
    return static_cast<RenderSurfaceGLES20*>(handle);
}

// Gives 0 both for the null ID and for an ID with no GL name registered yet; callers treat the two
// alike, as a surface without a texture.
GLuint TextureName(TextureID texture)
{
    return texture != 0 ? GetTextureIDHashMap().Get(texture) : 0;
}

GLenum SurfaceTarget(const RenderSurfaceGLES20& surface)
{
    return surface.dimension == kTexDimCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
}

// The lower bound is applied last, so the result is at least 1 even if the caps report 0. With a
// maximum of 4, a request for 0 gives 1 and a request for 8 gives 4.
int32_t ClampSamples(int32_t samples)
{
    return std::max(1, std::min(samples, GetGraphicsCaps().gles.maxSamples));
}

// A record with the fields every surface sets; the flags clear.
RenderSurfaceGLES20* NewSurface(TextureID textureID, int32_t width, int32_t height, int32_t samples,
                                int32_t format, uint32_t createFlags, bool isColor)
{
    auto* surface = VEXEL_NEW(RenderSurfaceGLES20, kMemGfxDevice);
    surface->textureID = textureID;
    surface->width = width;
    surface->height = height;
    surface->samples = ClampSamples(samples);
    surface->format = format;
    surface->createFlags = createFlags;
    surface->isColor = isColor;
    return surface;
}

// The renderbuffer storage of the bound renderbuffer, multisampled when asked and possible.
void AllocateRenderbuffer(GLenum internalFormat, int32_t width, int32_t height, int32_t samples)
{
    const GLFunctions& gl = GL();
    if (samples > 1 && GetGraphicsCaps().hasMultiSample && gl.ext.renderbufferStorageMultisample != nullptr)
        gl.ext.renderbufferStorageMultisample(GL_RENDERBUFFER, samples, internalFormat, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
}

// Leaves the new renderbuffer bound, since the storage call works on the binding and not on a
// name. The caller owns the name.
GLuint NewRenderbuffer(GLenum internalFormat, int32_t width, int32_t height, int32_t samples)
{
    const GLFunctions& gl = GL();
    GLuint name = 0;
    gl.glGenRenderbuffers(1, &name);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, name);
    AllocateRenderbuffer(internalFormat, width, height, samples);
    return name;
}

// One depth choice in both forms it may take: the sized format for a renderbuffer, and the format
// and type pair for a texture. The packed flag says that the same storage also holds stencil, and
// decides later whether it is attached there too.
struct DepthStorage
{
    GLenum renderbufferFormat;
    GLenum textureFormat;
    GLenum textureType;
    bool packed;
};

// Falls from the richest storage to the plainest. Format 2 gives packed depth and stencil when
// stencil is available, else plain 24-bit depth when that is supported, else 16 bits. Any other
// value, 0 and 1 included, goes straight to 16 bits, so a caller that wants no depth must test for
// that itself.
DepthStorage ChooseDepthStorage(int32_t depthFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (depthFormat == kDepthFormat24 && caps.hasStencil)
        return {GL_DEPTH24_STENCIL8_OES, GL_DEPTH_STENCIL_OES, GL_UNSIGNED_INT_24_8_OES, true};
    if (depthFormat == kDepthFormat24 && caps.gles.hasDepth24)
        return {GL_DEPTH_COMPONENT24_OES, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false};
    // The nonlinear variant changes only the renderbuffer format; a depth texture takes the same
    // 16-bit format and type either way.
    constexpr GLenum kDepthComponent16NonlinearNV = 0x8E2C;
    return {caps.gles.hasDepthNonlinearNV ? kDepthComponent16NonlinearNV : GLenum(GL_DEPTH_COMPONENT16),
            GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false};
}

GLenum CubeFaceTarget(int32_t face)
{
    // An index out of range is pulled to the nearest face, so -1 gives the positive X face and a
    // value past the end gives the last one.
    const int32_t index = face < 0 ? 0 : std::min(face, kCubeFaceCountGLES20 - 1);
    return GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(index);
}

// The renderer is checked before the downcast, so this is null when there is no device or when
// another kind of device is running. Its callers then leave the target state alone.
GfxDeviceGLES20* CurrentDeviceGLES20()
{
    GfxDevice* device = GetRealGfxDevice();
    return device != nullptr && device->GetRenderer() == kGfxRendererOpenGLES20
               ? static_cast<GfxDeviceGLES20*>(device)
               : nullptr;
}

// Forgets the cached sets that name the record, leaving their framebuffers to their owner.
void ForgetSetsHolding(RenderTargetsGLES20& targets, const RenderSurfaceGLES20* surface)
{
    std::erase_if(targets.framebuffers, [surface](const auto& entry) { return entry.first.Holds(surface); });
}
} // namespace

bool RenderTargetSetGLES20::Holds(const RenderSurfaceGLES20* surface) const
{
    if (depth == surface)
        return true;
    // Only the slots within the clamped count are searched, so what lies in the later ones cannot
    // produce a match.
    const int32_t count = std::clamp(colorCount, 0, kMaxColorTargetsGLES20);
    return std::find(color, color + count, surface) != color + count;
}

RenderTargetSetGLES20 MakeSingleTargetSet(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    // Mip level and face keep their initial values, so two sets built from the same pair are equal
    // keys and find the same cached framebuffer.
    RenderTargetSetGLES20 set = {};
    set.color[0] = color;
    set.depth = depth;
    set.colorCount = 1;
    return set;
}

// The sets point at surfaces that are members of this same object, so it has to stay at one
// address for as long as they are used. The framebuffer 0 entered for the back buffer is a
// placeholder that InitBackBuffer or SetSystemFramebufferGLES20 replaces.
RenderTargetsGLES20::RenderTargetsGLES20()
{
    for (RenderSurfaceGLES20* surface : {&nullColor, &backBufferColor})
        surface->isColor = true;
    // The flag also keeps these four away from DestroyRenderSurface, which must not delete them
    // because they are members and not heap records.
    for (RenderSurfaceGLES20* surface : {&nullColor, &nullDepth, &backBufferColor, &backBufferDepth})
        surface->backBuffer = true;
    backBufferSet = MakeSingleTargetSet(&backBufferColor, &backBufferDepth);
    pending = backBufferSet;
    bound = backBufferSet;
    framebuffers[backBufferSet] = 0;
}

// Only a real surface with a depth format refuses colour. An empty slot and a back buffer record
// both count as accepting it.
bool RenderTargetsGLES20::ColorSurfaceAcceptsColor() const
{
    const RenderSurfaceGLES20* color = pending.color[0];
    return color == nullptr || color->backBuffer || !IsDepthRTFormat(color->format);
}

// Matches the channel sizes exactly and otherwise settles on ARGB32. Bits of 5, 6, 5, 0 give
// RGB565, while 8, 8, 8, 0 matches no case and gives ARGB32.
int32_t GetBackBufferColorFormat(GLint red, GLint green, GLint blue, GLint alpha)
{
    if (red == 4 && green == 4 && blue == 4 && alpha == 4)
        return kRTFormatARGB4444;
    if (red == 5 && green == 6 && blue == 5 && alpha == 0)
        return kRTFormatRGB565;
    if (red == 5 && green == 5 && blue == 5 && alpha == 1)
        return kRTFormatARGB1555;
    return kRTFormatARGB32;
}

// Gives one format for two uses, because OpenGL ES 2.0 wants the internal format of glTexImage2D
// to equal its pixel format. sRGB changes only ARGB32; the other formats ignore it. A format not
// listed gives an empty pair.
ColorFormatGLES20 GetColorSurfaceFormatGLES20(int32_t format, bool sRGB)
{
    // The half-float type comes from the caps because its enum value differs between the OES
    // extension and core OpenGL ES 3.
    const GLenum half = GetGraphicsCaps().gles.halfFloatType;
    switch (format)
    {
    case kRTFormatARGB32:
        return {GLenum(sRGB ? GL_SRGB_ALPHA_EXT : GL_RGBA), GL_UNSIGNED_BYTE};
    case kRTFormatARGBHalf:
        return {GL_RGBA, half};
    case kRTFormatRGB565:
        return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5};
    case kRTFormatARGB4444:
        return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4};
    case kRTFormatARGB1555:
        return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1};
    case kRTFormatARGBFloat:
        return {GL_RGBA, GL_FLOAT};
    case kRTFormatRGFloat:
        return {GL_RG_EXT, GL_FLOAT};
    case kRTFormatRGHalf:
        return {GL_RG_EXT, half};
    case kRTFormatRFloat:
        return {GL_RED_EXT, GL_FLOAT};
    case kRTFormatRHalf:
        return {GL_RED_EXT, half};
    case kRTFormatR8:
        return {GL_RED_EXT, GL_UNSIGNED_BYTE};
    default:
        return {};
    }
}

// Zero means that no renderbuffer can hold the format. CreateRenderColorSurface relies on this to
// refuse a textureless surface before any record is allocated.
GLenum GetColorRenderbufferFormatGLES20(int32_t format)
{
    if (format == kRTFormatARGB32)
        return GL_RGBA8_OES;
    if (format == kRTFormatRGB565)
        return GL_RGB565;
    return 0;
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderColorSurface(TextureID textureID, int32_t width,
                                                              int32_t height, int32_t samples, int32_t,
                                                              int32_t dimension, int32_t format,
                                                              uint32_t createFlags)
{
    // The range test has to come before the lookup, as the format is used directly as an index
    // into the caps table.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || format < 0 || format >= kRenderTextureFormatCount ||
        !caps.supportsRenderTextureFormat[format])
        return nullptr;
    // A renderbuffer has storage only in the two formats it can hold: any other would make
    // every framebuffer it joins incomplete.
    if (textureID == 0 && !IsDepthRTFormat(format) && GetColorRenderbufferFormatGLES20(format) == 0)
        return nullptr;
    RenderSurfaceGLES20* surface = NewSurface(textureID, width, height, samples, format, createFlags, true);
    surface->dimension = dimension;
    // An ID that already has a GL name keeps it, and the storage call then redefines that texture.
    // Only an ID without a name gets a new one.
    TextureIDHashMap& names = GetTextureIDHashMap();
    if (textureID != 0 && names.Get(textureID) == 0)
    {
        GLuint name = 0;
        GL().glGenTextures(1, &name);
        names.Register(textureID, name);
    }
    // A depth format on a colour surface gets no colour storage. GetFramebufferForTargets never
    // attaches its texture as colour and sets its draw buffer to GL_NONE when there is no
    // renderbuffer.
    if (!IsDepthRTFormat(format))
        AllocateColorStorage(*surface);
    return surface;
}

void GfxDeviceGLES20::AllocateColorStorage(RenderSurfaceGLES20& surface)
{
    const GLFunctions& gl = GL();
    // Binds the texture to unit 0 first, because the glTexParameteri, glTexImage2D and
    // glGenerateMipmap calls below act on whatever is bound there.
    SetTexture(kShaderFragment, 0, 0, surface.textureID, surface.dimension, kNoMipBiasGLES20);
    const ColorFormatGLES20 glFormat =
        GetColorSurfaceFormatGLES20(surface.format, (surface.createFlags & kSurfaceCreateSRGB) != 0);
    const GLenum target = SurfaceTarget(surface);
    if (surface.dimension == kTexDimCube)
    {
        // All the faces must be given the same size and format, or the cube map is incomplete and
        // none of its faces can be sampled.
        for (int face = 0; face < kCubeFaceCountGLES20; ++face)
            gl.glTexImage2D(CubeFaceTarget(face), 0, static_cast<GLint>(glFormat.format), surface.width,
                            surface.height, 0, glFormat.format, glFormat.type, nullptr);
    }
    else if (surface.textureID == 0)
    {
        // The sample count matters only on this path; texture storage is allocated single-sampled.
        // The early return skips the mipmap step, which has no meaning for a renderbuffer.
        surface.glName = NewRenderbuffer(GetColorRenderbufferFormatGLES20(surface.format), surface.width,
                                         surface.height, surface.samples);
        return;
    }
    else
    {
        // The default minifying filter reads mip levels, so a texture with only level 0 would be
        // incomplete without this. Clamping is likewise needed for sizes that are not powers of
        // two in core OpenGL ES 2.0.
        gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat.format), surface.width, surface.height,
                        0, glFormat.format, glFormat.type, nullptr);
    }
    // Defines the whole mip chain from the still empty level 0, so that the lower levels exist
    // before anything is rendered into them.
    if (surface.createFlags & kSurfaceCreateMipmap)
        gl.glGenerateMipmap(target);
}

RenderSurfaceHandle GfxDeviceGLES20::CreateRenderDepthSurface(TextureID textureID, int32_t width,
                                                              int32_t height, int32_t samples, int32_t,
                                                              int32_t depthFormat, uint32_t createFlags)
{
    if (!GetGraphicsCaps().hasRenderToTexture)
        return nullptr;
    RenderSurfaceGLES20* surface =
        NewSurface(textureID, width, height, samples, depthFormat, createFlags, false);
    const DepthStorage storage = ChooseDepthStorage(depthFormat);
    surface->packedDepthStencil = storage.packed;
    const GLFunctions& gl = GL();
    // The test is on the GL name, not the ID. Unlike the colour path, nothing is generated here,
    // so an ID that has no name yet ends up with a renderbuffer.
    if (TextureName(textureID) != 0)
    {
        SetTexture(kShaderFragment, 0, 0, textureID, kTexDim2D, kNoMipBiasGLES20);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(storage.textureFormat), width, height, 0,
                        storage.textureFormat, storage.textureType, nullptr);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // With comparison on, sampling returns the result of testing the reference depth against
        // the stored one instead of the depth itself. A reference of 0.4 against a stored 0.5
        // passes.
        if (createFlags & kSurfaceCreateShadowMap)
        {
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, GL_COMPARE_REF_TO_TEXTURE_EXT);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
        // Takes the depth texture off unit 0 again, so that it is not left bound for sampling when
        // it becomes a render target.
        SetTexture(kShaderFragment, 0, 0, 0, kTexDim2D, kNoMipBiasGLES20);
    }
    else if (depthFormat != kDepthFormatNone)
    {
        // Format 0 reaches neither branch: the record has no storage, and a framebuffer built with
        // it gets no depth attachment.
        surface->glName = NewRenderbuffer(storage.renderbufferFormat, width, height, surface->samples);
    }
    return surface;
}

// Back buffer records are ignored and their handle is left as it was; any other handle is nulled.
// The GL objects go before the record, because the release finds the cached sets by the record's
// address.
void GfxDeviceGLES20::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = AsSurface(handle);
    if (surface == nullptr || surface->backBuffer)
        return;
    ReleaseSurface(surface);
    VEXEL_DELETE(surface, kMemGfxDevice);
    handle = nullptr;
    InvalidateState();
}

// Frees what the surface owns in GL and removes each trace of it from the target state, but not
// the record itself, which the caller deletes afterwards. The temporary surface of a grab comes
// through here as well as destroyed ones.
void GfxDeviceGLES20::ReleaseSurface(RenderSurfaceGLES20* surface)
{
    const GLFunctions& gl = GL();
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);

    // The loop has to bind each framebuffer to detach its surfaces, so the current binding is
    // remembered and put back on each round.
    GLint previous = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    for (auto it = m_Targets.framebuffers.begin(); it != m_Targets.framebuffers.end();)
    {
        const RenderTargetSetGLES20& set = it->first;
        if (!set.Holds(surface))
        {
            ++it;
            continue;
        }
        // The name is copied out because erasing the entry below would invalidate it.
        GLuint framebuffer = it->second;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        for (int32_t i = 0; i < std::clamp(set.colorCount, 0, kMaxColorTargetsGLES20); ++i)
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i),
                                      GL_TEXTURE_2D, 0, 0);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        gl.glDeleteFramebuffers(1, &framebuffer);
        // Deleting the bound framebuffer makes GL fall back to 0. The remembered name must follow,
        // or a later round would bind a name that no longer exists.
        if (static_cast<GLuint>(previous) == framebuffer)
            previous = 0;
        it = m_Targets.framebuffers.erase(it);
    }

    // Pending and bound are tested separately, since between a switch and the next bind they can
    // be different sets. Each one that names the surface falls back to the back buffer, so neither
    // keeps a dangling pointer.
    const bool inPending = m_Targets.pending.Holds(surface);
    const bool inBound = m_Targets.bound.Holds(surface);
    if (inPending)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        m_Targets.pending = m_Targets.backBufferSet;
    }
    if (inBound)
        m_Targets.bound = m_Targets.backBufferSet;
    if (inPending || inBound)
    {
        // Binds at once instead of waiting for the next draw, and sends the cached viewport and
        // scissor again along with the new framebuffer.
        const CachedStateGLES& cache = m_State.cache;
        gl.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferForTargets(m_Targets.pending));
        gl.glViewport(cache.viewport[0], cache.viewport[1], cache.viewport[2], cache.viewport[3]);
        gl.glScissor(cache.scissor[0], cache.scissor[1], cache.scissor[2], cache.scissor[3]);
    }
    // Comes last, after the cached framebuffers that used the renderbuffer have been detached and
    // deleted.
    if (surface->glName != 0)
        gl.glDeleteRenderbuffers(1, &surface->glName);
}

// The current blend state is dropped only when the set really changed; asking for the same targets
// again costs nothing.
void GfxDeviceGLES20::SetRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles,
                                       RenderSurfaceHandle depthHandle, int32_t mipLevel, int32_t face)
{
    if (SwitchRenderTargets(count, colorHandles, depthHandle, mipLevel, face))
        m_CurrentBlend = nullptr;
}

// Records the new set and returns whether it differs from the pending one. The new framebuffer is
// not bound here; BindPendingRenderTargets does that when it next runs.
bool GfxDeviceGLES20::SwitchRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles,
                                          RenderSurfaceHandle depthHandle, int32_t mipLevel, int32_t face)
{
    RenderTargetSetGLES20 set = {};
    set.colorCount = std::clamp(count, 0, kMaxColorTargetsGLES20);
    // Null handles become the null records, so each counted slot and the depth slot point at
    // something. GetFramebufferForTargets dereferences them without a test. With a count of 0,
    // slot 0 is not filled in, which is why its readers check for null.
    for (int32_t i = 0; i < set.colorCount; ++i)
        set.color[i] = colorHandles[i] != nullptr ? AsSurface(colorHandles[i]) : &m_Targets.nullColor;
    set.depth = depthHandle != nullptr ? AsSurface(depthHandle) : &m_Targets.nullDepth;
    set.mipLevel = mipLevel;
    set.face = face;
    if (set == m_Targets.pending)
        return false;
    ++m_Stats.frame.renderTargetChanges;
    // Must run before any other framebuffer is bound, because it takes the current binding for the
    // system one.
    InitBackBuffer();

    RenderSurfaceGLES20* boundColor = m_Targets.bound.color[0];
    RenderSurfaceGLES20* boundDepth = m_Targets.bound.depth;
    // Each flag is read and cleared in its own statement, so that both are used up even when the
    // first is already set. The discard has to happen before the switch, as it acts on the
    // framebuffer still bound.
    const bool discardColor = boundColor != nullptr && std::exchange(boundColor->discardOnSwitch, false);
    const bool discardDepth = boundDepth != nullptr && std::exchange(boundDepth->discardOnSwitch, false);
    if (discardColor || discardDepth)
        DiscardBoundSurfaces(discardColor, discardDepth);

    m_Targets.pending = set;
    m_Targets.isBound = false;
    return true;
}

// Tells the driver that the attachments need not be kept, which saves tiled GPUs from writing them
// back to memory. It does nothing without the extension.
void GfxDeviceGLES20::DiscardBoundSurfaces(bool color, bool depth)
{
    const GLFunctions& gl = GL();
    if (!GetGraphicsCaps().gles.hasDiscardFramebuffer || gl.ext.discardFramebuffer == nullptr)
        return;
    GLint framebuffer = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const RenderSurfaceGLES20* pendingColor = m_Targets.pending.color[0];
    // The extension has separate names for the attachments of framebuffer 0. A back buffer that
    // the platform keeps in a framebuffer object of its own has a nonzero binding and takes the
    // ordinary attachment names.
    const bool system = pendingColor != nullptr && pendingColor->backBuffer && framebuffer == 0;
    // Three entries cover the fullest case: colour is one, and depth always brings stencil with
    // it.
    GLenum attachments[3];
    GLsizei count = 0;
    if (color)
        attachments[count++] = system ? GL_COLOR_EXT : GL_COLOR_ATTACHMENT0;
    if (depth)
    {
        attachments[count++] = system ? GL_DEPTH_EXT : GL_DEPTH_ATTACHMENT;
        attachments[count++] = system ? GL_STENCIL_EXT : GL_STENCIL_ATTACHMENT;
    }
    gl.ext.discardFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// Runs once until ClearFramebufferCache resets the flag. The framebuffer bound at that moment is
// taken as the system one, since some platforms draw to a nonzero framebuffer, and the channel
// sizes are read from it as well.
void GfxDeviceGLES20::InitBackBuffer()
{
    if (m_Targets.backBufferInitialised)
        return;
    const GLFunctions& gl = GL();
    GLint framebuffer = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    m_Targets.systemFramebuffer = static_cast<GLuint>(framebuffer);
    GLint bits[4] = {};
    const GLenum queries[4] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS};
    for (int i = 0; i < 4; ++i)
        gl.glGetIntegerv(queries[i], &bits[i]);
    m_Targets.backBufferColorFormat = GetBackBufferColorFormat(bits[0], bits[1], bits[2], bits[3]);
    m_Targets.framebuffers[m_Targets.backBufferSet] = m_Targets.systemFramebuffer;
    GLint depthBits = 0;
    gl.glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // Reduces the bit count to the depth format numbers used for surfaces: 0 bits gives 0, 16
    // gives 1, and anything else, such as 24, gives 2.
    m_FramebufferDepthFormat = depthBits == 0 ? 0 : depthBits == 16 ? 1 : 2;
    m_Targets.backBufferInitialised = true;
}

// Follows the active colour target when it is a real colour surface, and the back buffer
// otherwise. The result is checked against the caps, so a back buffer format that cannot be a
// render texture gives ARGB32.
RenderTextureFormat GfxDeviceGLES20::GetDefaultRTFormat() const
{
    const RenderSurfaceGLES20* active = m_Targets.pending.color[0];
    const bool ownColor = active != nullptr && !active->backBuffer && active != &m_Targets.nullColor &&
                          !IsDepthRTFormat(active->format);
    const int32_t format = ownColor ? active->format : m_Targets.backBufferColorFormat;
    const bool supported = format >= 0 && format < kRenderTextureFormatCount &&
                           GetGraphicsCaps().supportsRenderTextureFormat[format];
    return supported ? static_cast<RenderTextureFormat>(format) : kRTFormatARGB32;
}

RenderTextureFormat GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    return GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf] ? kRTFormatARGBHalf
                                                                            : GetDefaultRTFormat();
}

// Forgets the framebuffer names without deleting them in GL. The back buffer entry returns to its
// placeholder, and the next InitBackBuffer reads the binding afresh.
void GfxDeviceGLES20::ClearFramebufferCache()
{
    m_Targets.framebuffers.clear();
    m_Targets.framebuffers[m_Targets.backBufferSet] = 0;
    m_Targets.backBufferInitialised = false;
    m_Targets.isBound = false;
}

void GfxDeviceGLES20::BindPendingRenderTargets()
{
    if (m_Targets.isBound)
        return;
    // Set first: the clear below binds pending targets itself and must find nothing to do.
    m_Targets.isBound = true;
    // Read before the bound set is overwritten, because the mipmap step at the end needs the
    // surface that was just left.
    RenderSurfaceGLES20* previousColor = m_Targets.bound.color[0];
    m_Targets.bound = m_Targets.pending;
    // Has to come before glBindFramebuffer: once another framebuffer is bound, the system one can
    // no longer be read from GL.
    InitBackBuffer();
    const GLFunctions& gl = GL();
    const CachedStateGLES& cache = m_State.cache;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, GetFramebufferForTargets(m_Targets.pending));
    gl.glViewport(cache.viewport[0], cache.viewport[1], cache.viewport[2], cache.viewport[3]);
    gl.glScissor(cache.scissor[0], cache.scissor[1], cache.scissor[2], cache.scissor[3]);

    RenderSurfaceGLES20* color = m_Targets.bound.color[0];
    RenderSurfaceGLES20* depth = m_Targets.bound.depth;
    // The requests are used up here even when the caps ask for no clear, so an old one cannot fire
    // on a later bind.
    const bool clearColor = color != nullptr && std::exchange(color->clearOnBind, false);
    const bool clearDepth = depth != nullptr && std::exchange(depth->clearOnBind, false);
    if ((clearColor || clearDepth) && GetGraphicsCaps().clearSurfacesOnFirstUse)
    {
        const uint32_t flags = (clearColor ? uint32_t(kGfxClearColor) : 0u) |
                               (clearDepth ? uint32_t(kGfxClearDepth | kGfxClearStencil) : 0u);
        Clear(flags, ColorRGBAf{0.0f, 0.0f, 0.0f, 1.0f}, 1.0f, 0);
    }

    // The surface rendering just left gets its mip levels when it asks for them.
    constexpr uint32_t kGenerateMips = kSurfaceCreateMipmap | kSurfaceCreateAutoGenerateMips;
    // Both flags must be present, hence the comparison with the full mask; a surface with mip
    // levels but no automatic generation is left alone. A change of only mip level or face keeps
    // the same surface and generates nothing.
    if (previousColor != nullptr && previousColor != color &&
        (previousColor->createFlags & kGenerateMips) == kGenerateMips)
    {
        SetTexture(kShaderFragment, 0, 0, previousColor->textureID, previousColor->dimension,
                   kNoMipBiasGLES20);
        gl.glGenerateMipmap(SurfaceTarget(*previousColor));
    }
}

// Only marks the back buffer as pending; the clear happens at the next bind. Passing false also
// cancels a clear requested earlier.
void GfxDeviceGLES20::ResetRenderTargetsToBackBuffer(bool clear)
{
    m_Targets.backBufferColor.clearOnBind = clear;
    m_Targets.backBufferDepth.clearOnBind = clear;
    m_Targets.pending = m_Targets.backBufferSet;
    m_Targets.isBound = false;
}

// A cached framebuffer is returned without being bound, while a new one is left bound. Callers
// must therefore bind the result themselves and save any binding they still need beforehand.
GLuint GfxDeviceGLES20::GetFramebufferForTargets(const RenderTargetSetGLES20& set)
{
    if (const auto found = m_Targets.framebuffers.find(set); found != m_Targets.framebuffers.end())
        return found->second;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLFunctions& gl = GL();
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    GLenum drawBuffers[kMaxColorTargetsGLES20] = {};
    const int32_t count = std::clamp(set.colorCount, 0, kMaxColorTargetsGLES20);
    for (int32_t i = 0; i < count; ++i)
    {
        const RenderSurfaceGLES20& surface = *set.color[i];
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        const GLuint texture = TextureName(surface.textureID);
        drawBuffers[i] = attachment;
        // With neither a usable texture nor a renderbuffer, as for the null colour record, the
        // slot stays empty and its draw buffer is switched off. This lets depth-only sets work.
        if (texture == 0 || IsDepthRTFormat(surface.format))
        {
            gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, surface.glName);
            if (surface.glName == 0)
                drawBuffers[i] = GL_NONE;
        }
        else if (surface.dimension == kTexDimCube)
        {
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, CubeFaceTarget(set.face), texture,
                                      set.mipLevel);
        }
        else if (surface.samples > 1 && caps.gles.hasMultisampleRenderToTexture)
        {
            // Here the driver renders with several samples and resolves into the single-sampled
            // texture by itself, so no separate multisampled renderbuffer is needed.
            gl.ext.framebufferTexture2DMultisample(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture,
                                                   set.mipLevel, surface.samples);
        }
        else
        {
            gl.glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, set.mipLevel);
        }
    }
    if (caps.gles.hasDrawBuffersNV)
        gl.ext.drawBuffers(count, drawBuffers);

    const RenderSurfaceGLES20& depth = *set.depth;
    if (const GLuint texture = TextureName(depth.textureID); texture != 0)
    {
        // Depth is always attached at level 0; the set's mip level applies only to colour.
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        // Stencil shares the depth texture only when that texture is packed and the device allows
        // it. Otherwise 0 leaves the stencil attachment empty.
        const bool stencil = caps.hasStencilInDepthTexture && depth.packedDepthStencil;
        gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? texture : 0,
                                  0);
    }
    else
    {
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.glName);
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     depth.packedDepthStencil ? depth.glName : 0);
    }

    const GLenum status = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete framebuffer is reported but still cached and returned, so the message appears
    // once per set and not at each bind.
    if (status != GL_FRAMEBUFFER_COMPLETE)
        ErrorString(Format("Framebuffer is not complete: %s", GetFramebufferStatusNameGLES(status)));
    m_Targets.framebuffers[set] = framebuffer;
    return framebuffer;
}

void GfxDeviceGLES20::DiscardContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES20* surface = AsSurface(handle);
    if (surface == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The surface is compared with the slot of its own kind. A discard acts on the current
    // framebuffer, so only the active surface may ask for one; for any other the flag is cleared.
    const RenderSurfaceGLES20* active =
        surface->isColor ? m_Targets.pending.color[0] : m_Targets.pending.depth;
    surface->discardOnSwitch = caps.gles.hasDiscardFramebuffer && surface == active;
    surface->clearOnBind = caps.clearSurfacesOnFirstUse;
}

// Checks that a resolve is possible before handing over: both surfaces must be colour, the source
// must have a renderbuffer and the destination a texture.
void GfxDeviceGLES20::ResolveColorSurface(RenderSurfaceHandle sourceHandle,
                                          RenderSurfaceHandle destinationHandle)
{
    RenderSurfaceGLES20* source = AsSurface(sourceHandle);
    RenderSurfaceGLES20* destination = AsSurface(destinationHandle);
    if (source == nullptr || destination == nullptr || !source->isColor || !destination->isColor)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    if (TextureName(destination->textureID) == 0 || source->glName == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    ResolveIntoSurface(*destination);
}

// Reads from whichever framebuffer is bound on entry, and leaves the read and draw bindings
// changed, so a caller that goes on drawing must bind its own again.
void GfxDeviceGLES20::ResolveIntoSurface(RenderSurfaceGLES20& destination)
{
    const GLFunctions& gl = GL();
    if (!GetGraphicsCaps().gles.hasMultisampleResolveAPPLE ||
        gl.ext.resolveMultisampleFramebufferAPPLE == nullptr)
        return;
    // A depth discard still waiting is carried out now, while the source framebuffer is bound for
    // both reading and drawing.
    RenderSurfaceGLES20* boundDepth = m_Targets.bound.depth;
    if (boundDepth != nullptr && std::exchange(boundDepth->discardOnSwitch, false))
        DiscardBoundSurfaces(false, true);
    GLint source = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &source);
    // Looked up before binding: making the framebuffer binds it.
    const GLuint resolved = GetFramebufferForTargets(MakeSingleTargetSet(&destination, &m_Targets.nullDepth));
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER_APPLE, static_cast<GLuint>(source));
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER_APPLE, resolved);
    gl.ext.resolveMultisampleFramebufferAPPLE();
    if (GetGraphicsCaps().gles.hasDiscardFramebuffer && gl.ext.discardFramebuffer != nullptr)
    {
        const GLenum color = GL_COLOR_ATTACHMENT0;
        gl.ext.discardFramebuffer(GL_READ_FRAMEBUFFER_APPLE, 1, &color);
    }
    // The colour samples were already discarded above where the device can do so, so the request
    // for the next switch is dropped.
    if (RenderSurfaceGLES20* boundColor = m_Targets.bound.color[0])
        boundColor->discardOnSwitch = false;
}

// Returns a single-sampled copy of the active colour surface, bound as the current framebuffer so
// that a following copy reads from it. The caller must release and delete it. Null means that no
// copy was made and the binding is unchanged.
RenderSurfaceGLES20* GfxDeviceGLES20::ResolveActiveSurface()
{
    const RenderSurfaceGLES20* active = m_Targets.pending.color[0];
    if (!m_Targets.ActiveColorSurfaceIsMultisampled() || !GetGraphicsCaps().gles.hasMultisampleResolveAPPLE)
        return nullptr;
    auto* temporary = AsSurface(CreateRenderColorSurface(CreateTextureID(), active->width, active->height, 1,
                                                         0, kTexDim2D, active->format, 0));
    if (temporary == nullptr)
        return nullptr;
    ResolveIntoSurface(*temporary);
    GL().glBindFramebuffer(GL_FRAMEBUFFER,
                           GetFramebufferForTargets(MakeSingleTargetSet(temporary, &m_Targets.nullDepth)));
    return temporary;
}

void GfxDeviceGLES20::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int32_t x,
                                            int32_t y, int32_t width, int32_t height)
{
    RenderSurfaceGLES20* destination = AsSurface(colorHandle);
    if (destination == nullptr || destination->backBuffer)
        return;
    // The copy reads the current target, which a pending switch has not bound yet.
    BindPendingRenderTargets();
    const GLFunctions& gl = GL();
    // Read after the pending targets are bound, so that it names the target being copied and can
    // be restored on each path out.
    GLint remembered = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &remembered);
    RenderSurfaceGLES20* temporary = nullptr;
    if (m_Targets.ActiveColorSurfaceIsMultisampled() && GetGraphicsCaps().gles.hasMultisampleResolveAPPLE)
    {
        const RenderSurfaceGLES20* active = m_Targets.pending.color[0];
        // The resolve always covers the whole surface, so it can write straight to the destination
        // only for a full copy. On a 1280 by 720 target, a grab of 640 by 360 goes through a
        // temporary surface instead.
        if (x == 0 && y == 0 && width == active->width && height == active->height)
        {
            ResolveIntoSurface(*destination);
            gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(remembered));
            return;
        }
        temporary = ResolveActiveSurface();
    }
    SetTexture(kShaderFragment, 0, 0, destination->textureID, kTexDim2D, kNoMipBiasGLES20);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(remembered));
    // Released after the binding is restored, because ReleaseSurface keeps the framebuffer it
    // finds bound and deletes the temporary's own.
    if (temporary != nullptr)
    {
        ReleaseSurface(temporary);
        VEXEL_DELETE(temporary, kMemGfxDevice);
    }
}

namespace
{
// The fields the two record functions share; null without render-to-texture or for an
// unsupported format.
RenderSurfaceGLES20* FillBackBufferRecord(RenderSurfaceGLES20* record, GLuint texture, GLuint renderbuffer,
                                          int32_t width, int32_t height, int32_t format, int32_t samples,
                                          bool isColor, bool backBuffer)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Returns before anything is touched, so a record passed in keeps its contents on failure. The
    // format is looked up only for colour, since depth formats are numbered differently.
    if (!caps.hasRenderToTexture || (isColor && !caps.supportsRenderTextureFormat[format]))
        return nullptr;
    GfxDevice* device = GetRealGfxDevice();
    // A reused record keeps its texture ID, which must be read before the reset below wipes it.
    // Registering the ID again then points it at the platform's new texture.
    const TextureID textureID = record != nullptr   ? record->textureID
                                : device != nullptr ? device->CreateTextureID()
                                                    : ::CreateTextureID();
    GetTextureIDHashMap().Register(textureID, texture);
    if (record == nullptr)
        record = VEXEL_NEW(RenderSurfaceGLES20, kMemGfxDevice);
    *record = RenderSurfaceGLES20{};
    record->textureID = textureID;
    record->width = width;
    record->height = height;
    record->samples = ClampSamples(samples);
    record->format = format;
    record->isColor = isColor;
    record->glName = renderbuffer;
    record->backBuffer = backBuffer;
    if (!isColor)
        record->packedDepthStencil = ChooseDepthStorage(format).packed;
    return record;
}

void DestroyBackBufferRecord(RenderSurfaceGLES20* record)
{
    if (record == nullptr)
        return;
    // The cached sets go first, or a later record at the same address would find a framebuffer
    // that belongs to this one. The platform's texture, renderbuffer and framebuffer are not
    // deleted.
    if (GfxDeviceGLES20* device = CurrentDeviceGLES20())
        ForgetSetsHolding(device->GetRenderTargets(), record);
    VEXEL_DELETE(record, kMemGfxDevice);
}
} // namespace

RenderSurfaceGLES20* CreateBackBufferColorSurfaceGLES20(RenderSurfaceGLES20* record, GLuint texture,
                                                        GLuint renderbuffer, int32_t width, int32_t height,
                                                        bool use32bitColor, int32_t samples, bool backBuffer)
{
    return FillBackBufferRecord(record, texture, renderbuffer, width, height,
                                use32bitColor ? kRTFormatARGB32 : kRTFormatRGB565, samples, true, backBuffer);
}

RenderSurfaceGLES20* CreateBackBufferDepthSurfaceGLES20(RenderSurfaceGLES20* record, GLuint texture,
                                                        GLuint renderbuffer, int32_t width, int32_t height,
                                                        bool use24bitDepth, int32_t samples, bool backBuffer)
{
    // The value 2 asks for 24-bit depth with stencil where available, and 1 ends in the 16-bit
    // choice of ChooseDepthStorage.
    return FillBackBufferRecord(record, texture, renderbuffer, width, height, use24bitDepth ? 2 : 1, samples,
                                false, backBuffer);
}

void DestroyBackBufferColorSurfaceGLES20(RenderSurfaceGLES20* record)
{
    DestroyBackBufferRecord(record);
}

void DestroyBackBufferDepthSurfaceGLES20(RenderSurfaceGLES20* record)
{
    DestroyBackBufferRecord(record);
}

// Puts a framebuffer made by the platform into the cache, so that the lookup finds it and builds
// none. Null surfaces become the same null records that SwitchRenderTargets puts in, which is what
// makes the keys match.
void RegisterFramebufferForSurfacesGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth,
                                          GLuint framebuffer)
{
    GfxDeviceGLES20* device = CurrentDeviceGLES20();
    if (device == nullptr)
        return;
    RenderTargetsGLES20& targets = device->GetRenderTargets();
    targets.framebuffers[MakeSingleTargetSet(color != nullptr ? color : &targets.nullColor,
                                             depth != nullptr ? depth : &targets.nullDepth)] = framebuffer;
}

// Makes the platform's surfaces the back buffer. Their fields are copied into the device's own
// records, so the address of the back buffer set does not change and it stays valid as a key.
void SetSystemFramebufferGLES20(RenderSurfaceGLES20* color, RenderSurfaceGLES20* depth)
{
    GfxDeviceGLES20* device = CurrentDeviceGLES20();
    if (device == nullptr)
        return;
    RenderTargetsGLES20& targets = device->GetRenderTargets();
    if (color != nullptr)
        targets.backBufferColor = *color;
    if (depth != nullptr)
        targets.backBufferDepth = *depth;
    // The lookup uses the records passed in, not the copies, so it finds a framebuffer registered
    // for that pair earlier and builds one only if there is none.
    const GLuint framebuffer = device->GetFramebufferForTargets(MakeSingleTargetSet(
        color != nullptr ? color : &targets.nullColor, depth != nullptr ? depth : &targets.nullDepth));
    targets.framebuffers[targets.backBufferSet] = framebuffer;
    targets.systemFramebuffer = framebuffer;
    targets.backBufferColorFormat = targets.backBufferColor.format;
    device->m_FramebufferDepthFormat = depth != nullptr ? depth->format : 0;
    // Marks the back buffer as known, so that InitBackBuffer does not replace these values with
    // whatever happens to be bound.
    targets.backBufferInitialised = true;
    device->ResetRenderTargetsToBackBuffer(true);
}
