// The OpenGL ES 3.0 device's targets: surface creation and destruction, binding a target set at
// once, discards, resolves by framebuffer blits, screenshots, read-back and grabs.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/ReadbackImageGLES.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/GfxDeviceGLES30.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
// The two dimension codes the surface factories below accept. With any other value they return
// null, so a creation call can hand back a null surface.
constexpr int32_t kDimension2D = 2;
constexpr int32_t kDimensionCube = 4;

// Brings a requested sample count into 1..maxSamples. The inner max keeps the upper bound at 1 or
// more, as std::clamp needs, even when the caps report 0. With a maximum of 4, a request for 8
// gives 4 and a request for 0 gives 1.
int32_t ClampSamples(int32_t samples)
{
    return std::clamp(samples, 1, std::max(1, GetGraphicsCaps().gles.maxSamples));
}

RenderSurfaceGLES30* NewPlaceholder(int32_t width, int32_t height)
{
    return VEXEL_NEW(DummyRenderSurfaceGLES30, kMemGfxDevice, width, height);
}

RenderSurfaceGLES30* NewRenderbuffer(int32_t dimension, GLenum format, int32_t width, int32_t height,
                                     int32_t samples)
{
    if (dimension == kDimensionCube)
        return VEXEL_NEW(RenderBufferCubeGLES30, kMemGfxDevice, format, width, height, samples);
    // The trailing 0 means there is no existing name to adopt, so the surface makes its own
    // renderbuffer.
    if (dimension == kDimension2D)
        return VEXEL_NEW(RenderBufferGLES30, kMemGfxDevice, format, width, height, samples, 0);
    return nullptr;
}

RenderSurfaceGLES30* NewTextureSurface(int32_t dimension, TextureID texture, GLenum format, int32_t width,
                                       int32_t height)
{
    if (dimension == kDimensionCube)
        return VEXEL_NEW(RenderTextureCubeGLES30, kMemGfxDevice, texture, format, width, height);
    // The trailing true asks for storage to be allocated; only a texture that already has its
    // storage is wrapped with false.
    if (dimension == kDimension2D)
        return VEXEL_NEW(RenderTexture2DGLES30, kMemGfxDevice, texture, format, width, height, true);
    return nullptr;
}

// The first colour slot of the set holding a surface; -1 for none.
int32_t FirstColorSlot(const RenderTargetSetGLES30& set)
{
    for (int32_t i = 0; i < set.colorCount && i < kMaxColorTargetsGLES30; ++i)
        if (set.color[i] != nullptr)
            return i;
    return -1;
}

// Asks GL about the framebuffer bound at that moment, so the answer describes the system
// framebuffer only while that one is bound, which is when currentFramebuffer is null. Callers test
// that first.
bool SystemFramebufferIsMultisampled()
{
    GLint value = 0;
    GL().glGetIntegerv(GL_SAMPLE_BUFFERS, &value);
    // Either value is enough: a non-zero GL_SAMPLE_BUFFERS settles it, and otherwise a GL_SAMPLES
    // of 2 or more does. A sample count of 1 counts as single-sampled.
    if (value > 0)
        return true;
    GL().glGetIntegerv(GL_SAMPLES, &value);
    return value > 1;
}

// The platform's registered framebuffer wins. Without one, the name is the binding that
// SetRenderTargets recorded when leaving the back buffer.
GLuint SystemFramebufferName()
{
    if (const FramebufferGLES30* system = GetSystemFramebufferGLES30())
        return system->name;
    return GetCurrentDeviceStateGLES30()->backBufferFramebuffer;
}

// The default framebuffer (name 0) calls its one colour buffer GL_BACK.
GLenum ColorBufferOf(GLuint framebuffer)
{
    // GL accepts GL_BACK only for framebuffer 0 and GL_COLOR_ATTACHMENTi only for framebuffer
    // objects, so a platform framebuffer with a non-zero name has to use attachment 0.
    return framebuffer == 0 ? GL_BACK : GL_COLOR_ATTACHMENT0;
}

// Acts on whatever is bound to GL_DRAW_FRAMEBUFFER, so bind the destination first. That must be a
// framebuffer object, since GL_COLOR_ATTACHMENT0 is not a valid draw buffer for framebuffer 0.
void SetSingleDrawBuffer()
{
    const GLenum draw = GL_COLOR_ATTACHMENT0;
    GL().ext.drawBuffers(1, &draw);
}

// Copies colour from the read framebuffer's current read buffer to the draw framebuffer's draw
// buffers. A multisampled source is resolved on the way, and OpenGL ES 3.0 then demands identical
// source and destination rectangles and matching formats. The callers split their work into two
// blits where that would not hold.
void BlitColor(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t dx0, int32_t dy0, int32_t dx1,
               int32_t dy1)
{
    GL().ext.blitFramebuffer(x0, y0, x1, y1, dx0, dy0, dx1, dy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// Finds or makes the framebuffer for one colour and an optional depth surface. The face stays at
// -1, and the set is cached by surface address, so repeated resolves between the same surfaces
// reuse one framebuffer object.
FramebufferGLES30* SingleTargetFramebuffer(FramebufferCacheGLES30& cache, RenderSurfaceHandle color,
                                           RenderSurfaceHandle depth)
{
    RenderTargetSetGLES30 set;
    set.colorCount = 1;
    set.color[0] = AsSurfaceGLES30(color);
    set.depth = AsSurfaceGLES30(depth);
    return GetOrCreateFramebufferGLES30(cache, set, -1);
}
} // namespace

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderColorSurface(TextureID textureID, int32_t width,
                                                              int32_t height, int32_t samples, int32_t,
                                                              int32_t dimension, int32_t format,
                                                              uint32_t createFlags)
{
    const GLenum internal =
        RenderTextureFormatToGLES30(format, (createFlags & kSurfaceCreateSRGBGLES30) != 0);
    // No colour storage, or a format that stores none (depth, shadow map): a placeholder.
    if ((createFlags & kSurfaceCreateNoColorGLES30) != 0 || internal == 0)
        return NewPlaceholder(width, height);
    // Only a single-sampled surface renders straight into the texture. From 2 samples up it
    // becomes a multisampled renderbuffer even when a texture ID is given, because core OpenGL ES
    // 3.0 cannot attach a multisampled 2D texture; the contents reach a texture through a later
    // resolve.
    if (textureID != 0 && samples < 2)
        return NewTextureSurface(dimension, textureID, internal, width, height);
    return NewRenderbuffer(dimension, internal, width, height, ClampSamples(samples));
}

RenderSurfaceHandle GfxDeviceGLES30::CreateRenderDepthSurface(TextureID textureID, int32_t width,
                                                              int32_t height, int32_t samples,
                                                              int32_t dimension, int32_t depthFormat,
                                                              uint32_t createFlags)
{
    if (depthFormat == 0 || (createFlags & kSurfaceCreateNoColorGLES30) != 0)
        return NewPlaceholder(width, height);
    const bool shadowMap = (createFlags & kSurfaceCreateShadowMapGLES30) != 0;
    const GLenum internal = DepthFormatToGLES30(depthFormat, shadowMap);
    // The same split as for colour: a texture ID with fewer than 2 samples gives a texture
    // surface, everything else a renderbuffer with its sample count clamped.
    if (textureID == 0 || samples >= 2)
        return NewRenderbuffer(dimension, internal, width, height, ClampSamples(samples));
    RenderSurfaceGLES30* surface = NewTextureSurface(dimension, textureID, internal, width, height);
    if (surface != nullptr && shadowMap)
    {
        // The texture is bound on unit 0 by its construction.
        const GLenum target = dimension == kDimensionCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
        // Makes sampling return the result of comparing the reference depth with the stored one,
        // as shadow samplers need. With GL_LEQUAL, a reference of 0.4 against a stored 0.5 passes
        // and counts as lit. Renderbuffers returned earlier cannot be sampled and need none of
        // this.
        GL().glTexParameteri(target, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        GL().glTexParameteri(target, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    return surface;
}

// Null counts as the back buffer, so a caller that passes no surface means the screen. The
// identity test has to come before the cast on the last line, which reads a field only this
// device's own records have.
bool GfxDeviceGLES30::IsBackBufferSurface(RenderSurfaceHandle surface)
{
    // The platform may have installed records of its own as the back buffer: they are known
    // by identity, never read as this device's surfaces.
    if (surface == nullptr || surface == GetBackBufferColorSurface() ||
        surface == GetBackBufferDepthSurface())
        return true;
    return AsSurfaceGLES30(surface)->backBuffer;
}

void GfxDeviceGLES30::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = AsSurfaceGLES30(handle);
    // The default surfaces outlive these calls: asking to destroy one does nothing and leaves the
    // caller's handle as it was. Otherwise the handle is nulled at the end.
    if (surface == nullptr || surface == m_DefaultColor || surface == m_DefaultDepth)
        return;
    FramebufferGLES30* current = m_State30.currentFramebuffer;
    if (current != nullptr && current->set.Holds(surface))
    {
        // Moves off the framebuffer before it is deleted. GL would otherwise fall back to
        // framebuffer 0 by itself, which need not be the platform's, and currentFramebuffer would
        // point at a deleted record.
        BindSystemFramebufferGLES30();
        m_State30.currentFramebuffer = nullptr;
    }
    // The cached framebuffers go before the surface does, because their sets hold its raw address
    // and are looked up by it. A stale entry could later match a new surface allocated at the same
    // address.
    if (m_State30.framebufferCache != nullptr)
        DropFramebuffersWithSurfaceGLES30(*m_State30.framebufferCache, surface);
    VEXEL_DELETE(surface, kMemGfxDevice);
    handle = nullptr;
}

void GfxDeviceGLES30::SetRenderTargets(int32_t count, RenderSurfaceHandle* colorHandles,
                                       RenderSurfaceHandle depthHandle, int32_t, int32_t face)
{
    // The clamp keeps the loop below inside the set's four colour slots. With a count of 0 the
    // colour array is never read, so it may then be null.
    count = std::clamp(count, 0, kMaxColorTargetsGLES30);
    RenderSurfaceHandle color0 = count > 0 ? colorHandles[0] : nullptr;
    // The first colour and the depth decide together: both must be the back buffer, or null, to
    // select the system framebuffer. A null colour with a depth texture therefore takes the other
    // branch and makes a depth-only framebuffer.
    if (IsBackBufferSurface(color0) && IsBackBufferSurface(depthHandle))
    {
        if (m_State30.currentFramebuffer == nullptr)
            return;
        BindSystemFramebufferGLES30();
        m_State30.currentFramebuffer = nullptr;
    }
    else
    {
        RenderTargetSetGLES30 set;
        set.colorCount = count;
        for (int32_t i = 0; i < count; ++i)
            set.color[i] = AsSurfaceGLES30(colorHandles[i]);
        set.depth = AsSurfaceGLES30(depthHandle);
        set.face = face;
        // Binding the current targets again: their framebuffer is known without a cache search.
        FramebufferGLES30* current = m_State30.currentFramebuffer;
        // Two sets are equal when neither orders before the other, the same test the cache's map
        // uses. The count, depth, face and each used colour must all match, so switching a cube
        // from face 2 to face 3 is a real change.
        const RenderTargetSetLessGLES30 less;
        if (current != nullptr && !less(set, current->set) && !less(current->set, set))
            return;
        FramebufferCacheGLES30& cache = *GetFramebufferCacheGLES30();
        FramebufferGLES30* framebuffer = GetOrCreateFramebufferGLES30(cache, set, -1);
        if (current == nullptr && GetSystemFramebufferGLES30() == nullptr)
        {
            // Leaving the back buffer: what GL has bound, unless it is one of the device's own
            // framebuffers, is the platform's.
            GLint bound = 0;
            GL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            const bool own =
                std::any_of(cache.framebuffers.begin(), cache.framebuffers.end(),
                            [&](const auto& entry) { return entry.second->name == GLuint(bound); });
            if (!own)
                m_State30.backBufferFramebuffer = static_cast<GLuint>(bound);
        }
        BindFramebufferGLES30(*framebuffer);
        m_State30.currentFramebuffer = framebuffer;
    }
    // Reached only when the binding really changed; the early returns above skip both the counter
    // and the reset of the current blend state.
    ++m_Stats.frame.renderTargetChanges;
    m_CurrentBlend = nullptr;
}

// Whether drawing can write colour anywhere. The back buffer always counts as taking colour; a set
// whose colour slots are all null or placeholders, as in a depth-only pass, does not.
bool GfxDeviceGLES30::ActiveTargetTakesColor() const
{
    const FramebufferGLES30* current = m_State30.currentFramebuffer;
    if (current == nullptr)
        return true;
    for (int32_t i = 0; i < current->set.colorCount; ++i)
        if (current->set.color[i] != nullptr && !current->set.color[i]->IsPlaceholder())
            return true;
    return false;
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderColorSurface(int32_t index)
{
    const FramebufferGLES30* current = m_State30.currentFramebuffer;
    // On the back buffer only index 0 has a surface. For a target set, an index outside
    // 0..colorCount-1 gives null, and an index inside it can still give null for an empty slot.
    if (current == nullptr)
        return index == 0 ? GetBackBufferColorSurface() : nullptr;
    if (index < 0 || index >= current->set.colorCount)
        return nullptr;
    return current->set.color[index];
}

RenderSurfaceHandle GfxDeviceGLES30::GetActiveRenderDepthSurface()
{
    const FramebufferGLES30* current = m_State30.currentFramebuffer;
    // Null is a possible answer here: it means the current target set has no depth surface, not
    // that the back buffer is active.
    return current != nullptr ? current->set.depth : GetBackBufferDepthSurface();
}

GLuint GfxDeviceGLES30::CurrentFramebufferName() const
{
    const FramebufferGLES30* current = m_State30.currentFramebuffer;
    return current != nullptr ? current->name : SystemFramebufferName();
}

// Restores the state the device believes is bound, for use after code that bound framebuffers by
// name. Unlike a plain glBindFramebuffer it goes through the bind helpers, which also see to the
// draw buffers and pending discards.
void GfxDeviceGLES30::RebindCurrentTarget()
{
    if (m_State30.currentFramebuffer != nullptr)
        BindFramebufferGLES30(*m_State30.currentFramebuffer);
    else
        BindSystemFramebufferGLES30();
}

void GfxDeviceGLES30::ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination)
{
    if (source == nullptr || destination == nullptr)
        return;
    FramebufferCacheGLES30& cache = *GetFramebufferCacheGLES30();
    const FramebufferGLES30* from = SingleTargetFramebuffer(cache, source, nullptr);
    const FramebufferGLES30* to = SingleTargetFramebuffer(cache, destination, nullptr);
    const GLFunctions& gl = GL();
    // Bound by raw name rather than through BindFramebufferGLES30, which would issue a pending
    // discard on either surface in the middle of the resolve.
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, from->name);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->name);
    // The destination's size is used for both rectangles, as a multisample resolve allows no
    // scaling or offset. The source should be at least that large.
    const int32_t w = destination->width;
    const int32_t h = destination->height;
    BlitColor(0, 0, w, h, 0, 0, w, h);
    // GL_FRAMEBUFFER sets the read and the draw binding together, undoing the split made above.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, CurrentFramebufferName());
}

// Copies depth from the framebuffer being rendered to, not from a surface passed in; both
// arguments describe the destination. OpenGL ES 3.0 requires the two depth formats to match and
// GL_NEAREST filtering for a depth blit.
void GfxDeviceGLES30::ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    if (depth == nullptr)
        return;
    const FramebufferGLES30* target = SingleTargetFramebuffer(*GetFramebufferCacheGLES30(), color, depth);
    const GLFunctions& gl = GL();
    gl.glBindFramebuffer(GL_FRAMEBUFFER, target->name);
    // The read buffer is state of the bound framebuffer, so this changes the target's and leaves
    // that of the current one alone.
    gl.ext.readBuffer(GL_NONE);
    // Taken from the device's records, not from GL, whose binding is the target at this point. The
    // same name serves as the blit's source and as the binding to restore.
    const GLuint current = CurrentFramebufferName();
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, current);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
    gl.ext.blitFramebuffer(0, 0, depth->width, depth->height, 0, 0, depth->width, depth->height,
                           GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, current);
}

// A surface in the current set is invalidated now. Any other is only marked, and the discard is
// issued when a framebuffer holding it is next bound. Null and back-buffer surfaces are ignored.
void GfxDeviceGLES30::DiscardContents(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES30* surface = AsSurfaceGLES30(handle);
    if (surface == nullptr || IsBackBufferSurface(surface))
        return;
    if (const FramebufferGLES30* current = m_State30.currentFramebuffer)
    {
        // Room for four colours and one depth attachment. SetRenderTargets clamps the colour count
        // to four, so the list cannot overflow, even if one surface sits in several slots.
        GLenum attachments[kMaxColorTargetsGLES30 + 1];
        GLsizei count = 0;
        for (int32_t i = 0; i < current->set.colorCount; ++i)
            if (current->set.color[i] == surface)
                attachments[count++] = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
        if (current->set.depth == surface)
            attachments[count++] = GL_DEPTH_STENCIL_ATTACHMENT;
        if (count > 0)
        {
            GL().ext.invalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
            return;
        }
    }
    surface->pendingDiscard |= 1;
}

bool GfxDeviceGLES30::IsSourceMultisampled() const
{
    if (const FramebufferGLES30* current = m_State30.currentFramebuffer)
    {
        const int32_t slot = FirstColorSlot(current->set);
        // The first occupied colour slot stands for the whole set. A set without colour reports
        // false, whatever its depth surface's sample count.
        return slot >= 0 && current->set.color[slot]->samples > 1;
    }
    return SystemFramebufferIsMultisampled();
}

// Reads RGBA bytes from the active target, first resolving a multisampled source into a temporary
// framebuffer, since glReadPixels cannot read multisampled ones. The caller's buffer must hold
// width * height * 4 bytes. Returns false, with the buffer untouched, when the target has no
// colour surface of a readable format.
bool GfxDeviceGLES30::CaptureScreenshot(int32_t left, int32_t bottom, int32_t width, int32_t height,
                                        uint8_t* rgba)
{
    const GLFunctions& gl = GL();
    // Rows are written without padding, which matches the tightly packed buffers the callers pass.
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    FramebufferCacheGLES30& cache = *GetFramebufferCacheGLES30();
    const FramebufferGLES30* current = m_State30.currentFramebuffer;
    if (current != nullptr)
    {
        const int32_t slot = FirstColorSlot(current->set);
        const RenderSurfaceGLES30* surface = slot >= 0 ? current->set.color[slot] : nullptr;
        if (surface == nullptr || !IsScreenshotFormatGLES30(surface->internalFormat))
        {
            ErrorString("Active FBO is not compatible with screenshots");
            return false;
        }
        const GLenum readBuffer = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(slot);
        if (surface->samples <= 1)
        {
            gl.ext.readBuffer(readBuffer);
            gl.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return true;
        }
        const FramebufferGLES30* temp =
            GetTempFramebufferGLES30(cache, surface->internalFormat, 0, surface->width, surface->height);
        // Only the draw side moves to the temporary framebuffer. The read side is still the
        // current target, so the read buffer set two lines down selects the source slot.
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp->name);
        SetSingleDrawBuffer();
        gl.ext.readBuffer(readBuffer);
        // Starts at the origin so that both rectangles are identical and pixels keep their
        // coordinates in the copy; glReadPixels can then use the same left and bottom. For left 10
        // and width 100 the blit covers x from 0 to 110.
        BlitColor(0, 0, left + width, bottom + height, 0, 0, left + width, bottom + height);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, temp->name);
        gl.ext.readBuffer(GL_COLOR_ATTACHMENT0);
        gl.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        // Puts both bindings back on the current target, as the read side was left on the
        // temporary framebuffer.
        BindFramebufferGLES30(*m_State30.currentFramebuffer);
        return true;
    }
    if (!SystemFramebufferIsMultisampled())
    {
        gl.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return true;
    }
    // There is no surface record to take a size from, so the temporary one is just large enough to
    // reach the rectangle's far corner: left 10, width 100, bottom 20 and height 50 need 110 by
    // 70.
    const FramebufferGLES30* temp =
        GetTempFramebufferGLES30(cache, GetSystemColorFormatGLES30(), 0, left + width, bottom + height);
    gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp->name);
    SetSingleDrawBuffer();
    gl.ext.readBuffer(ColorBufferOf(SystemFramebufferName()));
    BlitColor(0, 0, left + width, bottom + height, 0, 0, left + width, bottom + height);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, temp->name);
    gl.ext.readBuffer(GL_COLOR_ATTACHMENT0);
    gl.glReadPixels(left, bottom, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    BindSystemFramebufferGLES30();
    // The single-sampled path above reads without choosing a read buffer, so the system
    // framebuffer is left with its own colour buffer selected.
    gl.ext.readBuffer(ColorBufferOf(SystemFramebufferName()));
    return true;
}

bool GfxDeviceGLES30::ReadbackImage(ImageReference& image, int32_t left, int32_t bottom, int32_t width,
                                    int32_t height, int32_t destX, int32_t destY)
{
    if (width <= 0 || height <= 0 || image.GetImageData() == nullptr)
        return false;
    // Straight into the image only when the rectangle fills whole rows that lie inside it.
    if (image.GetFormat() == kTexFormatRGBA32 && destX == 0 && image.GetRowBytes() == width * 4 &&
        ReadbackFitsImageGLES(image, width, height, destX, destY))
        return CaptureScreenshot(left, bottom, width, height,
                                 image.GetImageData() + static_cast<ptrdiff_t>(destY) * image.GetRowBytes());
    const int32_t rowBytes = width * 4;
    dynamic_array<uint8_t> pixels(kMemTempAlloc);
    // Cleared first, so pixels GL leaves unwritten do not carry stray memory into the image. The
    // size is multiplied as size_t to avoid 32-bit overflow on large rectangles.
    pixels.resize_initialized(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
    if (!CaptureScreenshot(left, bottom, width, height, pixels.data()))
        return false;
    BlitImageAt(image, destX, destY,
                ImageReference(width, height, rowBytes, kTexFormatRGBA32, pixels.data()));
    return true;
}

// Copies a rectangle of the active target to the destination's origin. It takes the cheapest route
// that works: a direct texture copy, one blit, or a blit through a temporary framebuffer.
void GfxDeviceGLES30::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle, int32_t x,
                                            int32_t y, int32_t width, int32_t height)
{
    RenderSurfaceGLES30* destination = AsSurfaceGLES30(colorHandle);
    if (destination == nullptr)
        return;
    if (destination->samples >= 2)
    {
        ErrorString("GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported");
        return;
    }
    const GLFunctions& gl = GL();
    const FramebufferGLES30* current = m_State30.currentFramebuffer;
    const bool multisampled = IsSourceMultisampled();
    // glCopyTexSubImage2D reads from the bound framebuffer and cannot read a multisampled one, so
    // this shortcut is for a single-sampled back buffer and a 2D texture. No framebuffer binding
    // changes, so there is nothing to restore.
    if (destination->kind == kSurfaceTexture2DGLES30 && current == nullptr && !multisampled)
    {
        SetTexture(kShaderFragment, 0, 0, destination->textureID, kDimension2D, INFINITY);
        gl.glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    FramebufferCacheGLES30& cache = *GetFramebufferCacheGLES30();
    const FramebufferGLES30* target = SingleTargetFramebuffer(cache, destination, nullptr);
    GLenum readBuffer = ColorBufferOf(SystemFramebufferName());
    GLenum sourceFormat = 0;
    // For the back buffer, the extent from the origin to the rectangle's far corner; for a target
    // set it is replaced below by the source surface's full size.
    int32_t sourceWidth = x + width;
    int32_t sourceHeight = y + height;
    if (current != nullptr)
    {
        const int32_t slot = FirstColorSlot(current->set);
        if (slot < 0)
            return;
        const RenderSurfaceGLES30* source = current->set.color[slot];
        readBuffer = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(slot);
        sourceFormat = source->internalFormat;
        sourceWidth = source->width;
        sourceHeight = source->height;
    }
    else
    {
        sourceFormat = GetSystemColorFormatGLES30();
    }
    // A multisampled source can be blitted only between equal rectangles of equal format. So an
    // offset or a format change takes two steps: a same-size resolve into a temporary in the
    // source's format, then a single-sampled blit that may shift and convert.
    if (sourceFormat != destination->internalFormat || x != 0 || y != 0)
    {
        const FramebufferGLES30* temp =
            GetTempFramebufferGLES30(cache, sourceFormat, 0, sourceWidth, sourceHeight);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, temp->name);
        // Must come before the read binding moves to the temporary framebuffer, since it selects
        // the buffer of the source that is still bound for reading.
        gl.ext.readBuffer(readBuffer);
        SetSingleDrawBuffer();
        BlitColor(0, 0, sourceWidth, sourceHeight, 0, 0, sourceWidth, sourceHeight);
        gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, temp->name);
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        gl.ext.readBuffer(GL_COLOR_ATTACHMENT0);
        SetSingleDrawBuffer();
    }
    else
    {
        gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target->name);
        SetSingleDrawBuffer();
        gl.ext.readBuffer(readBuffer);
    }
    // With x 10, y 20, width 100 and height 50, this copies (10, 20)-(110, 70) to (0, 0)-(100,
    // 50). On the direct route x and y are 0, so the two rectangles coincide.
    BlitColor(x, y, x + width, y + height, 0, 0, width, height);
    RebindCurrentTarget();
    // The grab may have pointed the source's read buffer at a later slot; this returns it to the
    // first attachment, or to GL_BACK for framebuffer 0. It has to follow the rebind, as it
    // changes whichever framebuffer is bound for reading.
    gl.ext.readBuffer(ColorBufferOf(CurrentFramebufferName()));
}
