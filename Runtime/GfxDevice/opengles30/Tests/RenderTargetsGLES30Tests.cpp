// Render surfaces and framebuffers of the OpenGL ES 3.0 device on the 64 x 64 context: what
// each creation request makes, cube faces, discards now and at the next bind, destruction of
// the current target, screenshots and grabs of multisampled and other-format targets, resolves
// and read-back.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

// Fixture for tests that switch render targets. SetUp stores the back buffer's two surfaces, Color
// and Keep record what a test creates, and TearDown returns to the back buffer and destroys the
// recorded surfaces. Target and BackBuffer pair each bind with a viewport of matching size, so a
// later draw covers the surface just bound.
class RenderTargetsGLES30 : public GLES30DeviceTest
{
protected:
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so this one has to ask before
        // it touches the device.
        if (IsSkipped())
            return;
        // Caps every sample request at 4, which is why the table below expects a request for 8
        // samples to give 4.
        GetGraphicsCaps().gles.maxSamples = 4;
        SetOpaqueFlatDrawing();
        m_BackColor = Device().GetBackBufferColorSurface();
        m_BackDepth = Device().GetBackBufferDepthSurface();
    }
    void TearDown() override
    {
        // TearDown also runs after a skipped SetUp. The back buffer handles are still null then,
        // and BackBuffer would read them.
        if (!IsSkipped())
        {
            // The back buffer is bound first, so that no surface destroyed in the loop is the
            // current target. The loop goes by reference because destruction nulls the handle it
            // is given.
            BackBuffer();
            for (RenderSurfaceHandle& surface : m_Surfaces)
                Device().DestroyRenderSurface(surface);
        }
        GLES30DeviceTest::TearDown();
    }

    void SetOpaqueFlatDrawing()
    {
        // The blend state comes after SetFlatDrawing so that it is the one in force. Source times
        // one plus destination times zero means a draw replaces what was there, whatever its
        // alpha.
        SetFlatDrawing();
        GfxBlendStateDesc desc;
        desc.srcBlend = desc.srcBlendAlpha = 1;
        desc.dstBlend = desc.dstBlendAlpha = 0;
        Device().SetBlendState(Device().CreateBlendState(desc), 0.0f);
    }
    // Creating a texture surface binds its texture on unit 0, which the generated programs
    // would then sample: untextured draws start from a reset state with the target bound again.
    void UntexturedInto(RenderSurfaceHandle color, RenderSurfaceHandle depth = nullptr)
    {
        // The order matters: the reset forgets the binding on unit 0 and the target alike, so the
        // target is bound after it, then the drawing state. The viewport is set once more at the
        // end, so it covers the target whatever the drawing setup did to it.
        Device().InvalidateState();
        Target(color, depth);
        SetOpaqueFlatDrawing();
        Device().SetViewport(0, 0, color->width, color->height);
    }
    RenderSurfaceHandle Keep(RenderSurfaceHandle surface)
    {
        // Null results are not recorded. The handle is passed through, so a creation call can be
        // wrapped where it stands.
        if (surface != nullptr)
            m_Surfaces.push_back(surface);
        return surface;
    }
    // Asks for a square surface with a fresh texture ID. With more than one sample the result is a
    // renderbuffer all the same, as the creation table shows. Dimension 2 is a 2D surface and 4 a
    // cube.
    RenderSurfaceHandle Color(int32_t size, int32_t samples = 1, int32_t format = kRTFormatARGB32,
                              int32_t dimension = 2)
    {
        return Keep(Device().CreateRenderColorSurface(CreateTextureID(), size, size, samples, 0, dimension,
                                                      format, 0));
    }
    // Needs a colour surface that is not null, since its width and height give the viewport. Face
    // matters for cubes only; the default of -1 ends up on the positive X face there.
    void Target(RenderSurfaceHandle color, RenderSurfaceHandle depth = nullptr, int32_t face = -1)
    {
        Device().SetRenderTargets(1, &color, depth, 0, face);
        Device().SetViewport(0, 0, color->width, color->height);
    }
    void BackBuffer()
    {
        Device().SetRenderTargets(1, &m_BackColor, m_BackDepth, 0, -1);
        Device().SetViewport(0, 0, 64, 64);
    }
    // Only the colour flag is passed, so the depth and stencil arguments have no effect. The clear
    // obeys the scissor rectangle, which the grab test uses to paint a small block.
    void Fill(const ColorRGBAf& color) { Device().Clear(kGfxClearColor, color, 1.0f, 0); }
    // A triangle over the lower-left half of a size x size target: its diagonal edge.
    void LowerLeftTriangle(float size, const ColorRGBAf& color)
    {
        // The long edge runs along x + y = size, in the units of the flat-drawing setup and not in
        // target pixels. There 64 spans the whole target even when it is 16 pixels wide, so 64
        // halves the target and 128 covers all of it.
        const float corners[3][2] = {{0, 0}, {size, 0}, {0, size}};
        Device().ImmediateBegin(kPrimitiveTriangles);
        for (const auto& corner : corners)
        {
            Device().ImmediateColor(color.r, color.g, color.b, color.a);
            Device().ImmediateVertex(corner[0], corner[1], -1.0f);
        }
        Device().ImmediateEnd();
    }
    // The cast is unchecked: the handle must not be null and must come from the OpenGL ES 3.0
    // device.
    static const RenderSurfaceGLES30& Surface(RenderSurfaceHandle handle)
    {
        return *static_cast<const RenderSurfaceGLES30*>(handle);
    }
    // The cache holds one framebuffer per distinct set of targets, so a colour surface bound once
    // with depth and once without counts as two.
    size_t CachedFramebuffers() { return GetFramebufferCacheGLES30()->framebuffers.size(); }

    RenderSurfaceHandle m_BackColor = nullptr;
    RenderSurfaceHandle m_BackDepth = nullptr;
    // Surfaces TearDown will destroy. A test that destroys one itself must leave it out of this
    // list or null its entry first, or it would be destroyed twice.
    std::vector<RenderSurfaceHandle> m_Surfaces;
};

TEST_F(RenderTargetsGLES30, EachCreationRequestMakesItsKindOfSurface)
{
    struct Case
    {
        const char* name;
        bool color;
        bool textureID;
        int32_t samples;
        int32_t dimension;
        int32_t format; // render-texture format, or depth format
        uint32_t flags;
        // Below zero the creation must return null, and the two expectations after it are not
        // read.
        int32_t kind; // -1: null
        int32_t expectedSamples;
        GLenum internalFormat;
    };
    // The first three rows show the sample rules: more than one sample gives a renderbuffer
    // despite the texture ID, 8 is lowered to 4, and 0 counts as 1. Placeholders have no GL
    // storage, hence internal format 0. For depth, flag 8 drops the stencil bits: code 2 gives
    // 24-bit depth with it and packed depth and stencil without it.
    const Case cases[] = {
        {"texture ID, 4 samples", true, true, 4, 2, 0, 0, kSurfaceRenderbufferGLES30, 4, GL_RGBA8},
        {"texture ID, 8 samples", true, true, 8, 2, 0, 0, kSurfaceRenderbufferGLES30, 4, GL_RGBA8},
        {"0 samples, no ID", true, false, 0, 2, 0, 0, kSurfaceRenderbufferGLES30, 1, GL_RGBA8},
        {"single-sample texture", true, true, 1, 2, 4, 0, kSurfaceTexture2DGLES30, 1, GL_RGB565},
        {"sRGB flag", true, true, 1, 2, 2, 4, kSurfaceTexture2DGLES30, 1, GL_SRGB8_ALPHA8},
        {"cube texture", true, true, 1, 4, 0, 0, kSurfaceTextureCubeGLES30, 1, GL_RGBA8},
        {"multisampled cube", true, true, 4, 4, 0, 0, kSurfaceRenderbufferCubeGLES30, 4, GL_RGBA8},
        {"no colour storage flag", true, true, 1, 2, 0, 0x40, kSurfacePlaceholderGLES30, 1, 0},
        {"colour code 1", true, true, 1, 2, 1, 0, kSurfacePlaceholderGLES30, 1, 0},
        {"colour code 3", true, true, 1, 2, 3, 0, kSurfacePlaceholderGLES30, 1, 0},
        {"3D colour", true, true, 1, 3, 0, 0, -1, 0, 0},
        {"depth 1", false, true, 1, 2, 1, 0, kSurfaceTexture2DGLES30, 1, GL_DEPTH24_STENCIL8},
        {"depth 2 shadow map", false, true, 1, 2, 2, 8, kSurfaceTexture2DGLES30, 1, GL_DEPTH_COMPONENT24},
        {"depth, no ID", false, false, 1, 2, 2, 0, kSurfaceRenderbufferGLES30, 1, GL_DEPTH24_STENCIL8},
        {"depth format 0", false, true, 1, 2, 0, 0, kSurfacePlaceholderGLES30, 1, 0},
        {"3D depth", false, true, 1, 3, 1, 0, -1, 0, 0},
    };
    // One capture spans all rows, so refused requests and placeholders have to stay silent too.
    LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // ID 0 stands for no texture, which yields a renderbuffer even at one sample.
        const TextureID id = c.textureID ? CreateTextureID() : 0;
        // Cube faces are square.
        const int32_t height = c.dimension == 4 ? 16 : 8;
        RenderSurfaceHandle handle = c.color
                                         ? Device().CreateRenderColorSurface(id, 16, height, c.samples, 0,
                                                                             c.dimension, c.format, c.flags)
                                         : Device().CreateRenderDepthSurface(id, 16, height, c.samples,
                                                                             c.dimension, c.format, c.flags);
        if (c.kind < 0)
        {
            EXPECT_EQ(handle, nullptr);
            continue;
        }
        // An assertion, not an expectation, because the checks below dereference the handle.
        ASSERT_NE(handle, nullptr);
        Keep(handle);
        EXPECT_EQ(Surface(handle).kind, c.kind);
        EXPECT_EQ(Surface(handle).samples, c.expectedSamples);
        EXPECT_EQ(Surface(handle).internalFormat, c.internalFormat);
        EXPECT_EQ(handle->width, 16);
        EXPECT_EQ(handle->height, height);
    }
    EXPECT_TRUE(log.Texts().empty());
}

TEST_F(RenderTargetsGLES30, AShadowMapComparesAndAPackedDepthAttachesAsDepthAndStencil)
{
    // Depth code 1 with the shadow flag gives 16 bits, while the same code without the flag gives
    // the packed 24-bit format in the table above.
    RenderSurfaceHandle shadow = Keep(Device().CreateRenderDepthSurface(CreateTextureID(), 8, 8, 1, 2, 1, 8));
    EXPECT_EQ(Surface(shadow).internalFormat, static_cast<GLenum>(GL_DEPTH_COMPONENT16));
    GLint mode = 0;
    // A TextureID is the engine's own number. The hash map turns it into the GL name that raw GL
    // calls and attachment queries use.
    GL().glBindTexture(GL_TEXTURE_2D, GetTextureIDHashMap().Get(Surface(shadow).textureID));
    GL().glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, &mode);
    EXPECT_EQ(mode, GL_COMPARE_REF_TO_TEXTURE);

    RenderSurfaceHandle color = Color(8);
    RenderSurfaceHandle depth = Keep(Device().CreateRenderDepthSurface(CreateTextureID(), 8, 8, 1, 2, 1, 0));
    Target(color, depth);
    GLint stencilName = 0;
    // Finding the depth texture's name at the stencil point shows that one packed texture serves
    // both attachments.
    GL().glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &stencilName);
    EXPECT_EQ(static_cast<GLuint>(stencilName), GetTextureIDHashMap().Get(Surface(depth).textureID));
}

TEST_F(RenderTargetsGLES30, CubeFacesAreClampedAndADestroyedCubeLeavesNoTexture)
{
    // Not passed to Keep, because the test destroys the cube itself.
    RenderSurfaceHandle cube = Device().CreateRenderColorSurface(CreateTextureID(), 8, 8, 1, 0, 4, 0, 0);
    // Faces run from 0 to 5: -1 is raised to 0 (positive X), 7 is lowered to 5 (negative Z), and 2
    // is taken as it is (positive Y).
    for (const auto& [face, expected] :
         {std::pair{-1, GL_TEXTURE_CUBE_MAP_POSITIVE_X}, std::pair{7, GL_TEXTURE_CUBE_MAP_NEGATIVE_Z},
          std::pair{2, GL_TEXTURE_CUBE_MAP_POSITIVE_Y}})
    {
        Target(cube, nullptr, face);
        GLint attached = 0;
        GL().glGetFramebufferAttachmentParameteriv(
            GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_CUBE_MAP_FACE, &attached);
        EXPECT_EQ(attached, static_cast<GLint>(expected)) << face;
    }
    // The ID and the GL name are read now, since destruction nulls the handle. The cube is still
    // the current target at that point.
    const TextureID id = Surface(cube).textureID;
    const GLuint name = GetTextureIDHashMap().Get(id);
    Device().DestroyRenderSurface(cube);
    EXPECT_EQ(cube, nullptr);
    EXPECT_EQ(GetTextureIDHashMap().Get(id), 0u);
    EXPECT_FALSE(GL().glIsTexture(name));
}

// Records each invalidation's attachments and each draw-buffer list's length.
struct ScopedTargetCallCapture
{
    // Puts recording wrappers in the driver's function table. A lambda that becomes a plain
    // function pointer can't capture anything, so the saved pointers and records are static. Only
    // one instance may live at a time: a second would save the first one's wrapper as the driver's
    // function, and that wrapper would then call itself without end.
    ScopedTargetCallCapture()
    {
        // The records are static and outlive an instance, so entries from an earlier test are
        // dropped here.
        s_Invalidated.clear();
        s_DrawBufferCounts.clear();
        GlesExtensionEntryPoints& ext = GetDriverGLFunctions().ext;
        s_Invalidate = ext.invalidateFramebuffer;
        s_DrawBuffers = ext.drawBuffers;
        ext.invalidateFramebuffer = [](GLenum target, GLsizei count, const GLenum* attachments)
        {
            // The list is copied because the caller's array need not outlive the call. The call
            // then goes on to the driver, so rendering is unchanged.
            s_Invalidated.emplace_back(attachments, attachments + count);
            s_Invalidate(target, count, attachments);
        };
        ext.drawBuffers = [](GLsizei count, const GLenum* buffers)
        {
            s_DrawBufferCounts.push_back(count);
            s_DrawBuffers(count, buffers);
        };
    }
    ~ScopedTargetCallCapture()
    {
        GetDriverGLFunctions().ext.invalidateFramebuffer = s_Invalidate;
        GetDriverGLFunctions().ext.drawBuffers = s_DrawBuffers;
    }
    static inline PFNGLINVALIDATEFRAMEBUFFERPROC s_Invalidate = nullptr;
    static inline PFNGLDRAWBUFFERSNVPROC s_DrawBuffers = nullptr;
    static inline std::vector<std::vector<GLenum>> s_Invalidated;
    static inline std::vector<GLsizei> s_DrawBufferCounts;
};

TEST_F(RenderTargetsGLES30, ABoundSurfaceIsDiscardedAtOnceAnotherAtItsNextBind)
{
    ScopedTargetCallCapture capture;
    RenderSurfaceHandle bound = Color(8);
    RenderSurfaceHandle other = Color(8);
    Target(bound);
    // The surface is attached to the current framebuffer, so the invalidation is issued during the
    // call and the count becomes 1.
    Device().DiscardContents(bound);
    ASSERT_EQ(capture.s_Invalidated.size(), 1u);
    EXPECT_EQ(capture.s_Invalidated[0], (std::vector<GLenum>{GL_COLOR_ATTACHMENT0}));
    // This surface is not attached, so it is only marked and the count stays at 1. Binding it on
    // the next line carries the discard out and makes it 2.
    Device().DiscardContents(other);
    EXPECT_EQ(capture.s_Invalidated.size(), 1u);
    Target(other);
    ASSERT_EQ(capture.s_Invalidated.size(), 2u);
    EXPECT_EQ(capture.s_Invalidated[1], (std::vector<GLenum>{GL_COLOR_ATTACHMENT0}));
    // The mark is gone: binding it again discards nothing.
    Target(bound);
    Target(other);
    EXPECT_EQ(capture.s_Invalidated.size(), 2u);

    // Four colours and a depth surface, all marked: one bind, four draw buffers, six discards.
    RenderSurfaceHandle colors[4] = {Color(8), Color(8), Color(8), Color(8)};
    // Without a texture ID, depth code 2 makes a packed depth and stencil renderbuffer. That is
    // why one depth surface accounts for two of the six discards.
    RenderSurfaceHandle depth = Keep(Device().CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0));
    BackBuffer();
    for (RenderSurfaceHandle& color : colors)
        Device().DiscardContents(color);
    Device().DiscardContents(depth);
    // Forgets the draw-buffer calls made so far, so that the last check sees the four-colour bind
    // alone.
    capture.s_DrawBufferCounts.clear();
    Device().SetRenderTargets(4, colors, depth, 0, -1);
    ASSERT_EQ(capture.s_Invalidated.size(), 3u);
    // All marks go out in one call, with the colours in slot order, then depth, then stencil.
    EXPECT_EQ(capture.s_Invalidated[2],
              (std::vector<GLenum>{GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                   GL_COLOR_ATTACHMENT3, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT}));
    EXPECT_EQ(capture.s_DrawBufferCounts, (std::vector<GLsizei>{4}));
}

TEST_F(RenderTargetsGLES30, ATargetsDrawBuffersAreSetWhenItIsMadeNotAtEachBind)
{
    // The surfaces are made before the capture starts, so nothing their creation does is recorded.
    RenderSurfaceHandle first = Color(8);
    RenderSurfaceHandle second[2] = {Color(8), Color(8)};
    ScopedTargetCallCapture capture;
    Target(first);
    Device().SetRenderTargets(2, second, nullptr, 0, -1);
    EXPECT_EQ(capture.s_DrawBufferCounts, (std::vector<GLsizei>{1, 2}));
    capture.s_DrawBufferCounts.clear();
    // Draw buffers are part of a framebuffer object's own state in GL. Binding the cached
    // framebuffers again brings their lists back, and no further call is needed.
    Target(first);
    Device().SetRenderTargets(2, second, nullptr, 0, -1);
    EXPECT_TRUE(capture.s_DrawBufferCounts.empty());
    // Both colours of the second target still take a clear.
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 1, 0, 1}, 1.0f, 0);
    for (GLenum attachment : {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1})
    {
        // Reads come from one colour attachment at a time, so each is selected in turn. The read
        // buffer is framebuffer state as well, so attachment 0 is put back after the loop for
        // later reads.
        GL().ext.readBuffer(attachment);
        EXPECT_EQ(Pixel(4, 4), (std::array<uint8_t, 4>{0, 255, 0, 255})) << attachment;
    }
    GL().ext.readBuffer(GL_COLOR_ATTACHMENT0);
}

TEST_F(RenderTargetsGLES30, TheSameTargetsTwiceBindOnceAndDestroyingTheCurrentOneFallsBack)
{
    RenderSurfaceHandle color = Color(8);
    RenderSurfaceHandle depth = Keep(Device().CreateRenderDepthSurface(0, 8, 8, 1, 2, 2, 0));
    // The statistics already hold changes from the setup, so the check is made against this
    // starting value.
    const int before = Device().GetFrameStats().frame.renderTargetChanges;
    Calls().ResetCounts();
    Device().SetRenderTargets(1, &color, depth, 0, -1);
    Device().SetRenderTargets(1, &color, depth, 0, -1);
    EXPECT_EQ(Calls().Count(kGLFunction_glBindFramebuffer), 1 + 2); // the bind, and the creation's two
    EXPECT_EQ(Device().GetFrameStats().frame.renderTargetChanges, before + 1);
    // The same colour without its depth is a different set and gets a second framebuffer.
    Device().SetRenderTargets(1, &color, nullptr, 0, -1);
    EXPECT_EQ(CachedFramebuffers(), 2u);

    GLint backBuffer = 0;
    BackBuffer();
    // The back buffer's framebuffer name is queried and not taken to be 0, since a context may
    // present from a framebuffer object.
    GL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &backBuffer);
    Device().SetRenderTargets(1, &color, depth, 0, -1);
    // The entry must be cleared before the destruction, which nulls the local handle: afterwards
    // there would be nothing left to compare with, and TearDown would destroy the surface a second
    // time.
    for (RenderSurfaceHandle& kept : m_Surfaces)
        if (kept == color)
            kept = nullptr;
    Device().DestroyRenderSurface(color);
    // Both cached framebuffers used the destroyed colour, so both go, although the depth surface
    // lives on.
    EXPECT_EQ(CachedFramebuffers(), 0u);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), m_BackColor);
    // Starts at -1, so a query that wrote nothing could not pass for a back buffer named 0.
    GLint bound = -1;
    GL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(bound, backBuffer);
}

TEST_F(RenderTargetsGLES30, ScreenshotsReadSupportedTargetsAndResolveMultisampledOnes)
{
    RenderSurfaceHandle half = Color(8, 1, kRTFormatARGBHalf);
    Target(half);
    std::vector<uint8_t> pixels(64 * 4);
    {
        // The inner scope ends this capture before the next one begins further down.
        LogCapture log;
        EXPECT_FALSE(Device().CaptureScreenshot(0, 0, 8, 8, pixels.data()));
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Active FBO is not compatible with screenshots"}));
    }
    RenderSurfaceHandle msaa = Color(8, 4);
    Target(msaa);
    Fill({0, 1, 0, 1});
    Calls().ResetCounts();
    ASSERT_TRUE(Device().CaptureScreenshot(2, 2, 4, 4, pixels.data()));
    // Multisampled pixels can't be read directly. The first capture makes one single-sample
    // renderbuffer to resolve into, and the second capture reuses it, so it creates no objects.
    EXPECT_EQ(Calls().Count(kGLFunction_glGenRenderbuffers), 1);
    EXPECT_EQ((Rgba{pixels[0], pixels[1], pixels[2], pixels[3]}), (Rgba{0, 255, 0, 255}));
    Calls().ResetCounts();
    ASSERT_TRUE(Device().CaptureScreenshot(2, 2, 4, 4, pixels.data()));
    EXPECT_EQ(Calls().Count(kGLFunction_glGenRenderbuffers), 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glGenFramebuffers), 0);
    // Drawing goes on into the multisampled target.
    GLint bound = 0;
    // Resolving needs other framebuffer bindings. The draw binding must be back on the target
    // afterwards, or later draws would land in the resolve buffer.
    GL().glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), GetCurrentDeviceStateGLES30()->currentFramebuffer->name);

    RenderSurfaceHandle msaaColor = Color(8, 4);
    LogCapture log;
    Device().GrabIntoRenderTexture(msaaColor, nullptr, 0, 0, 8, 8);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                               "GrabIntoRenderTexture(): Grabbing to MSAA RenderSurfaces is not supported"}));
}

TEST_F(RenderTargetsGLES30, AnIncompleteSetIsReportedOnceAndKept)
{
    RenderSurfaceHandle color = Color(8);
    // A colour renderbuffer in a depth attachment's place.
    RenderSurfaceHandle wrong = Keep(Device().CreateRenderColorSurface(0, 8, 8, 1, 0, 2, 0, 0));
    LogCapture log;
    Device().SetRenderTargets(1, &color, wrong, 0, -1);
    // Leaving and coming back makes the second request a real bind, as an identical request in a
    // row would be dropped. The framebuffer then comes from the cache and is not reported again.
    BackBuffer();
    Device().SetRenderTargets(1, &color, wrong, 0, -1);
    EXPECT_EQ(log.Count("Framebuffer is not complete: INCOMPLETE_ATTACHMENT"), 1);
    BackBuffer();
}

TEST_F(RenderTargetsGLES30, AResolvedDiagonalEdgeHasIntermediateValues)
{
    RenderSurfaceHandle msaa = Color(16, 4);
    RenderSurfaceHandle resolved = Color(16);
    UntexturedInto(msaa);
    Fill({0, 0, 0, 1});
    // The edge crosses the 16 x 16 target from corner to corner and cuts through the pixels along
    // the diagonal.
    LowerLeftTriangle(64, {1, 1, 1, 1});
    // The resolve blends the four samples of a pixel: with two of them white, the usual average is
    // about 128. One sample per pixel could give only 0 or 255.
    Device().ResolveColorSurface(msaa, resolved);
    Target(resolved);
    std::vector<uint8_t> pixels(16 * 16 * 4);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, 16, 16, pixels.data()));
    int intermediate = 0;
    // Steps over four bytes per pixel and looks at red alone, which is enough for a white triangle
    // on black.
    for (size_t i = 0; i < pixels.size(); i += 4)
        intermediate += pixels[i] > 0 && pixels[i] < 255;
    EXPECT_GT(intermediate, 4);
    EXPECT_EQ(pixels[0], 255);                // inside
    // Row 15, column 15 is byte 1020, the corner farthest from the triangle. Row 0 comes first in
    // the data, so byte 0 is the lower-left corner.
    EXPECT_EQ(pixels[(15 * 16 + 15) * 4], 0); // outside
}

TEST_F(RenderTargetsGLES30, AResolvedDepthOccludesALaterPass)
{
    RenderSurfaceHandle color = Color(16);
    RenderSurfaceHandle depth = Keep(Device().CreateRenderDepthSurface(0, 16, 16, 1, 2, 2, 0));
    RenderSurfaceHandle otherColor = Color(16);
    RenderSurfaceHandle otherDepth = Keep(Device().CreateRenderDepthSurface(0, 16, 16, 1, 2, 2, 0));
    // Depth 0 over the whole source target; then into the other target's depth.
    Target(color, depth);
    Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{0, 0, 0, 1}, 0.0f, 0);
    // The source is the current target's depth, so this must run before the other target is bound.
    Device().ResolveDepthIntoTexture(otherColor, otherDepth);
    UntexturedInto(otherColor, otherDepth);
    // Depth is left out of the flags on purpose: the copied 0 has to survive, and the 1.0 passed
    // here is ignored.
    Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 1, 1}, 1.0f, 0);
    GfxDepthStateDesc test;
    test.depthWrite = false;
    test.depthFunc = 4; // less-equal
    Device().SetDepthState(Device().CreateDepthState(test));
    // The triangle covers the whole target, but it lies farther away than depth 0, so less-equal
    // rejects it and the blue clear stays.
    LowerLeftTriangle(128, {1, 0, 0, 1});
    std::vector<uint8_t> pixels(4);
    ASSERT_TRUE(Device().CaptureScreenshot(2, 2, 1, 1, pixels.data()));
    EXPECT_EQ((Rgba{pixels[0], pixels[1], pixels[2], pixels[3]}), (Rgba{0, 0, 255, 255}));
    // Without the resolved depth the same pass draws.
    Device().Clear(kGfxClearDepth, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    LowerLeftTriangle(128, {1, 0, 0, 1});
    ASSERT_TRUE(Device().CaptureScreenshot(2, 2, 1, 1, pixels.data()));
    EXPECT_EQ((Rgba{pixels[0], pixels[1], pixels[2], pixels[3]}), (Rgba{255, 0, 0, 255}));
}

TEST_F(RenderTargetsGLES30, GrabsCopyTheSubRectangleFromAnotherFormatAndFromTheBackBuffer)
{
    RenderSurfaceHandle source = Color(16, 1, kRTFormatRGB565);
    RenderSurfaceHandle destination = Color(8);
    Target(source);
    Fill({0, 0, 1, 1});
    // Paints a red block over x and y from 4 to 7 on blue. Grabbed from (4, 4), it fills the
    // destination's pixels 0 to 3, while destination pixel (7, 7) comes from (11, 11) and is blue.
    // A wrong offset would change one of the two.
    Device().SetScissorRect(4, 4, 4, 4);
    Fill({1, 0, 0, 1});
    // Without this the scissor would go on limiting whatever follows.
    Device().DisableScissor();
    Device().GrabIntoRenderTexture(destination, nullptr, 4, 4, 8, 8);
    Target(destination);
    std::vector<uint8_t> pixels(8 * 8 * 4);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, 8, 8, pixels.data()));
    EXPECT_EQ((Rgba{pixels[0], pixels[1], pixels[2], pixels[3]}), (Rgba{255, 0, 0, 255}));
    const size_t corner = (7 * 8 + 7) * 4;
    EXPECT_EQ((Rgba{pixels[corner], pixels[corner + 1], pixels[corner + 2], pixels[corner + 3]}),
              (Rgba{0, 0, 255, 255}));

    // From the single-sample back buffer into a 2D texture: one copy at any x and y, no blit.
    BackBuffer();
    Fill({0, 0, 1, 1});
    Device().SetScissorRect(20, 30, 4, 4);
    Fill({0, 1, 0, 1});
    Device().DisableScissor();
    Calls().ResetCounts();
    Device().GrabIntoRenderTexture(destination, nullptr, 20, 30, 8, 8);
    // A single-sample source can be copied straight into the texture. The counters were reset just
    // before the grab, so the setup adds nothing to them.
    EXPECT_EQ(Calls().Count(kGLFunction_glCopyTexSubImage2D), 1);
    EXPECT_EQ(Calls().Count(kGLFunction_blitFramebuffer), 0);
    Target(destination);
    ASSERT_TRUE(Device().CaptureScreenshot(0, 0, 8, 8, pixels.data()));
    EXPECT_EQ((Rgba{pixels[0], pixels[1], pixels[2], pixels[3]}), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ((Rgba{pixels[corner], pixels[corner + 1], pixels[corner + 2], pixels[corner + 3]}),
              (Rgba{0, 0, 255, 255}));
}

TEST_F(RenderTargetsGLES30, AReadBackThatOverflowsTheImageIsClipped)
{
    // The first format matches the image's layout and the second does not, so the read is tried
    // both with and without a conversion.
    for (const int32_t format : {kRTFormatARGB32, kRTFormatRGB565})
    {
        SCOPED_TRACE(format);
        RenderSurfaceHandle color = Color(8, 1, format);
        Target(color);
        Fill({1, 1, 1, 1});
        // Four rows into an image of 4 x 2 at row 0: the direct path would write past its end.
        std::vector<uint8_t> pixels(4 * 2 * 4 + 16, 7);
        ImageReference image(4, 2, 16, kTexFormatRGBA32, pixels.data());
        // Four rows would need 64 bytes. Rows 2 and 3 are dropped, the call still succeeds, and
        // byte 31 is the last one written.
        EXPECT_TRUE(Device().ReadbackImage(image, 0, 0, 4, 4, 0, 0));
        EXPECT_EQ(pixels[0], 255);
        EXPECT_EQ(pixels[31], 255);
        for (size_t i = 32; i < pixels.size(); ++i)
            EXPECT_EQ(pixels[i], 7) << i;
        // A whole image read straight.
        std::vector<uint8_t> whole(8 * 8 * 4, 0);
        ImageReference all(8, 8, 32, kTexFormatRGBA32, whole.data());
        EXPECT_TRUE(Device().ReadbackImage(all, 0, 0, 8, 8, 0, 0));
        // The last byte is the alpha of the last pixel. RGB565 stores no alpha, and reading it
        // gives 1, so both formats expect 255.
        EXPECT_EQ(whole.back(), 255);
        BackBuffer();
    }
}
} // namespace
