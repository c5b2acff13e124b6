// Render surfaces and targets of the OpenGL ES 2.0 device on the 64 x 64 context: lazy
// binding counted call by call, destruction of the active target, surfaces without storage,
// generated mip levels, the back buffer's format, the resolve warnings and an incomplete
// framebuffer; the multisample choices over a recording table with fake capabilities.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles20/Testing/GLES20DeviceTest.h"
#include "Runtime/Graphics/Textures/Image/ImageReference.h"

namespace
{
using Rgba = std::array<uint8_t, 4>;

// Keeps the handles of the surfaces made through its helpers and destroys them after each test, so
// a test that destroys one itself has to take it off the list.
class RenderTargetsGLES20 : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (IsSkipped())
            return;
        SetFlatDrawing();
        SetOpaqueBlending();
        Device().Clear(kGfxClearColor | kGfxClearDepth | kGfxClearStencil, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
        m_BackColor = Device().GetBackBufferColorSurface();
        m_BackDepth = Device().GetBackBufferDepthSurface();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The back buffer is made active first, because destroying a surface that is still a
            // target logs a warning and switches targets.
            Device().SetRenderTargets(1, &m_BackColor, m_BackDepth, 0, -1);
            // Taken by reference, as destroying a surface also sets the handle to null.
            for (RenderSurfaceHandle& surface : m_Surfaces)
                Device().DestroyRenderSurface(surface);
        }
        // The base goes last, since the calls above still need its device.
        GLES20DeviceTest::TearDown();
    }

    // Without a texture the ID passed is 0, which asks for a renderbuffer as storage. The result
    // can be null when the format is refused.
    RenderSurfaceHandle Color(int32_t size, int32_t format = kRTFormatARGB32, uint32_t flags = 0,
                              bool texture = true)
    {
        return Keep(Device().CreateRenderColorSurface(texture ? CreateTextureID() : 0, size, size, 1, 0, 2,
                                                      format, flags));
    }
    RenderSurfaceHandle Depth(int32_t size)
    {
        return Keep(Device().CreateRenderDepthSurface(0, size, size, 1, 2, 2, 0));
    }
    // A null surface is passed back for the caller to judge but not listed, so only real surfaces
    // are destroyed at the end.
    RenderSurfaceHandle Keep(RenderSurfaceHandle surface)
    {
        if (surface != nullptr)
            m_Surfaces.push_back(surface);
        return surface;
    }
    void Target(RenderSurfaceHandle color, RenderSurfaceHandle depth = nullptr, int32_t mip = 0)
    {
        Device().SetRenderTargets(1, &color, depth, mip, -1);
    }
    void BackBuffer() { Device().SetRenderTargets(1, &m_BackColor, m_BackDepth, 0, -1); }
    // Untextured: the units a surface's storage bound are out of use.
    void FillQuad(float x0, float y0, float x1, float y1, const ColorRGBAf& color)
    {
        Device().SetTextureCombinersThreadable(TextureCombiners{}, nullptr, nullptr);
        Device().ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (const auto& corner : corners)
        {
            Device().ImmediateColor(color.r, color.g, color.b, color.a);
            Device().ImmediateVertex(corner[0], corner[1], -1.0f);
        }
        Device().ImmediateEnd();
    }
    // Asks GL and not the device, so it shows what is really bound and not a target that is only
    // recorded.
    GLint BoundFramebuffer()
    {
        GLint framebuffer = 0;
        GL().glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        return framebuffer;
    }
    // Reads one pixel of the active target. The read also makes GL bind a target that was set but
    // not yet drawn to, so no draw is needed before it.
    Rgba ReadTarget(int x, int y)
    {
        Rgba pixel{};
        ImageReference image(1, 1, 4, kTexFormatRGBA32, pixel.data());
        EXPECT_TRUE(Device().ReadbackImage(image, x, y, 1, 1, 0, 0));
        return pixel;
    }

    // Borrowed from the device and not in m_Surfaces, so the teardown does not destroy them.
    RenderSurfaceHandle m_BackColor = nullptr;
    RenderSurfaceHandle m_BackDepth = nullptr;
    std::vector<RenderSurfaceHandle> m_Surfaces;
};

TEST_F(RenderTargetsGLES20, TheSameTargetsTwiceChangeOnceAndCountOneChange)
{
    RenderSurfaceHandle color = Color(16);
    RenderSurfaceHandle depth = Depth(16);
    // Compared as a difference, since the fixture's own switches may already have been counted.
    const int before = Device().GetFrameStats().frame.renderTargetChanges;
    EXPECT_TRUE(Device().SwitchRenderTargets(1, &color, depth, 0, -1));
    EXPECT_FALSE(Device().SwitchRenderTargets(1, &color, depth, 0, -1));
    EXPECT_EQ(Device().GetFrameStats().frame.renderTargetChanges, before + 1);
}

TEST_F(RenderTargetsGLES20, SwitchesWithoutADrawBindOnlyTheLastSetOnceAtTheNextDraw)
{
    RenderSurfaceHandle first = Color(16);
    RenderSurfaceHandle second = Color(8);
    // Both framebuffers exist before counting.
    for (RenderSurfaceHandle surface : {first, second})
    {
        // A target gets its framebuffer only when something is drawn, so each one is drawn to once
        // here.
        Target(surface);
        FillQuad(0, 0, 8, 8, {1, 0, 0, 1});
    }
    BackBuffer();
    FillQuad(0, 0, 8, 8, {1, 0, 0, 1});

    // From here on only the calls made by the switches under test are counted.
    Calls().ResetCounts();
    Target(first);
    Target(second);
    Device().SetViewport(0, 0, 8, 8);
    // Setting two targets and a viewport has only been recorded so far; no GL call is made until
    // the draw.
    EXPECT_EQ(TotalCalls(), 0);
    SetFlatDrawing(8, 8);
    FillQuad(0, 0, 8, 8, {0, 1, 0, 1});
    // One bind for three recorded changes: GL is told of the second target alone, and its
    // framebuffer is reused and not generated again.
    EXPECT_EQ(Calls().Count(kGLFunction_glBindFramebuffer), 1);
    EXPECT_EQ(Calls().Count(kGLFunction_glGenFramebuffers), 0);
    EXPECT_EQ(BoundFramebuffer(),
              GLint(Device().GetFramebufferForTargets(MakeSingleTargetSet(
                  static_cast<RenderSurfaceGLES20*>(second), &Device().GetRenderTargets().nullDepth))));
    // The last pixel of the 8 x 8 surface, green only if the quad went to the second target over
    // its full size.
    EXPECT_EQ(ReadTarget(7, 7), (Rgba{0, 255, 0, 255}));
}

TEST_F(RenderTargetsGLES20, DestroyingTheActiveTargetFallsBackToTheBackBuffer)
{
    RenderSurfaceHandle color = Color(16);
    Target(color);
    // The draw makes GL bind the surface, so it is destroyed while truly in use and not just
    // recorded as the target.
    FillQuad(0, 0, 16, 16, {1, 0, 0, 1});
    {
        LogCapture log;
        Device().DestroyRenderSurface(color);
        EXPECT_EQ(log.Texts(),
                  (std::vector<std::string>{
                      "RenderTexture warning: Destroying active render texture. Switching to main "
                      "context."}));
    }
    EXPECT_EQ(color, nullptr);
    // The list still holds its own copy of the handle, which was not set to null with the local
    // one. Without this the teardown would destroy the surface a second time.
    m_Surfaces.clear();
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), m_BackColor);
    SetFlatDrawing();
    FillQuad(0, 0, 64, 64, {0, 0, 1, 1});
    // Framebuffer 0 is the context's own surface, so the draw after the fallback reached the back
    // buffer.
    EXPECT_EQ(BoundFramebuffer(), 0);
    EXPECT_EQ(Pixel(40, 40), (Rgba{0, 0, 255, 255}));
}

TEST_F(RenderTargetsGLES20, ADepthFormatColourSurfaceHasNoStorageAndDropsColourClears)
{
    Calls().ResetCounts();
    RenderSurfaceHandle color = Color(16, kRTFormatDepth);
    ASSERT_NE(color, nullptr);
    // The counts are checked before the depth surface is made, because its storage would add calls
    // of its own.
    EXPECT_EQ(Calls().Count(kGLFunction_glTexImage2D), 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glGenRenderbuffers), 0);
    Target(color, Depth(16));
    // Starts again after the depth surface and the switch, so only the calls of the clear are
    // counted.
    Calls().ResetCounts();
    Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{1, 1, 1, 1}, 1.0f, 0);
    // The colour part of the clear is dropped as a whole while the depth part still goes through.
    EXPECT_EQ(Calls().Count(kGLFunction_glClearColor), 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glClearDepthf), 1);
}

TEST_F(RenderTargetsGLES20, ColourRenderbuffersExistOnlyInTheirTwoFormatsAndNeverRegisterIDZero)
{
    struct Case
    {
        int32_t format;
        bool made;
    };
    for (const Case& c : {Case{kRTFormatARGB32, true}, Case{kRTFormatRGB565, true},
                          Case{kRTFormatARGB4444, false}, Case{kRTFormatDepth, true}})
    {
        SCOPED_TRACE(c.format);
        // The caps accept all four formats as render textures, so the refusal of ARGB4444 below
        // comes from the choice of a renderbuffer and not from missing support. The depth format
        // passes because it needs no colour storage.
        ASSERT_TRUE(GetGraphicsCaps().supportsRenderTextureFormat[c.format]);
        EXPECT_EQ(Color(16, c.format, 0, false) != nullptr, c.made);
    }
    // Each surface above was made with ID 0, which means no texture, so no entry for it may turn
    // up in the map.
    EXPECT_EQ(GetTextureIDHashMap().Find(0), nullptr);
}

TEST_F(RenderTargetsGLES20, AutomaticMipsAreGeneratedWhenRenderingLeavesTheSurface)
{
    const TextureID texture = CreateTextureID();
    Calls().ResetCounts();
    RenderSurfaceHandle color = Keep(Device().CreateRenderColorSurface(
        texture, 4, 4, 1, 0, 2, kRTFormatARGB32, kSurfaceCreateMipmap | kSurfaceCreateAutoGenerateMips));
    // Creation already generates the levels once, so the surface starts with a full chain.
    EXPECT_EQ(Calls().Count(kGLFunction_glGenerateMipmap), 1);
    Target(color);
    SetFlatDrawing(4, 4);
    // Red and blue columns: each 2 x 2 block of level 1 averages to purple.
    for (int x = 0; x < 4; ++x)
        FillQuad(float(x), 0, float(x + 1), 4, x % 2 == 0 ? ColorRGBAf{1, 0, 0, 1} : ColorRGBAf{0, 0, 1, 1});
    // Still 1 after four draws: the levels are not rebuilt while rendering stays on the surface.
    EXPECT_EQ(Calls().Count(kGLFunction_glGenerateMipmap), 1);
    BackBuffer();
    SetFlatDrawing();
    // Mip levels are switched on here, unlike in the other scenes, because the draw below has to
    // read level 1.
    Device().SetTextureParams(texture, 2, 0, 1, 1, true, 0);
    {
        TexturedDrawing drawing(Device(), texture);
        // Four texels over two pixels each way sample level 1.
        drawing.Quad(10, 10, 12, 12);
    }
    // Leaving the surface has added exactly one more generation, made in time for the draw that
    // samples it.
    EXPECT_EQ(Calls().Count(kGLFunction_glGenerateMipmap), 2);
    for (const auto& [x, y] : {std::pair{10, 10}, std::pair{11, 11}})
    {
        const Rgba pixel = Pixel(x, y);
        // Red and blue each average (255 + 0) / 2 = 127.5, which may be stored as 127 or 128.
        // Level 0 would show pure red or pure blue instead.
        EXPECT_NEAR(pixel[0], 128, 1);
        EXPECT_EQ(pixel[1], 0);
        EXPECT_NEAR(pixel[2], 128, 1);
    }
}

TEST_F(RenderTargetsGLES20, TheBackBufferFormatFollowsItsChannelBitsAndIsNeverGrabbedInto)
{
    struct Case
    {
        GLint bits[4];
        int32_t format;
    };
    // Eight bits of red, green and blue give ARGB32 whether or not there are alpha bits; the
    // smaller layouts are told apart by their own counts.
    for (const Case& c : {Case{{8, 8, 8, 0}, kRTFormatARGB32}, Case{{8, 8, 8, 8}, kRTFormatARGB32},
                          Case{{4, 4, 4, 4}, kRTFormatARGB4444}, Case{{5, 6, 5, 0}, kRTFormatRGB565},
                          Case{{5, 5, 5, 1}, kRTFormatARGB1555}})
        EXPECT_EQ(GetBackBufferColorFormat(c.bits[0], c.bits[1], c.bits[2], c.bits[3]), c.format);
    EXPECT_EQ(Device().GetRenderTargets().backBufferColorFormat, kRTFormatARGB32);
    Calls().ResetCounts();
    // With the back buffer as destination the grab returns before any GL call.
    Device().GrabIntoRenderTexture(m_BackColor, m_BackDepth, 0, 0, 8, 8);
    EXPECT_EQ(TotalCalls(), 0);
}

TEST_F(RenderTargetsGLES20, TheDefaultFormatsFollowTheActiveColourSurfaceWhereSupported)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // Switched on before the surface is made, so its creation does not depend on the driver; the
    // cases change the flag only once the surface exists.
    caps.supportsRenderTextureFormat[kRTFormatRGB565] = true;
    RenderSurfaceHandle rgb565 = Color(8, kRTFormatRGB565);
    RenderSurfaceHandle depthOnly = Color(8, kRTFormatDepth);
    struct Case
    {
        const char* name;
        RenderSurfaceHandle color;
        bool rgb565Supported;
        bool halfSupported;
        RenderTextureFormat format;
        RenderTextureFormat hdrFormat;
    };
    // The plain default is the active surface's format if that is supported and has colour
    // storage, otherwise ARGB32. The HDR default is half-float where supported and otherwise
    // equals the plain default, so an RGB565 target without half-float gives RGB565 for both.
    for (const Case& c :
         {Case{"back buffer", m_BackColor, true, true, kRTFormatARGB32, kRTFormatARGBHalf},
          Case{"RGB565 target", rgb565, true, true, kRTFormatRGB565, kRTFormatARGBHalf},
          Case{"no half-float", rgb565, true, false, kRTFormatRGB565, kRTFormatRGB565},
          Case{"RGB565 unsupported", rgb565, false, false, kRTFormatARGB32, kRTFormatARGB32},
          Case{"no colour storage", depthOnly, true, false, kRTFormatARGB32, kRTFormatARGB32}})
    {
        SCOPED_TRACE(c.name);
        caps.supportsRenderTextureFormat[kRTFormatRGB565] = c.rgb565Supported;
        caps.supportsRenderTextureFormat[kRTFormatARGBHalf] = c.halfSupported;
        Target(c.color);
        EXPECT_EQ(Device().GetDefaultRTFormat(), c.format);
        EXPECT_EQ(Device().GetDefaultHDRRTFormat(), c.hdrFormat);
    }
}

TEST_F(RenderTargetsGLES20, ResolvesOfOtherThanColourOrOfMissingBuffersWarnAndDoNothing)
{
    RenderSurfaceHandle texture = Color(16);
    RenderSurfaceHandle renderbuffer = Color(16, kRTFormatARGB32, 0, false);
    RenderSurfaceHandle depth = Depth(16);
    // Starts after the surfaces are made, so only messages from the resolves are captured.
    LogCapture log;
    Calls().ResetCounts();
    // Four refusals in the order of the messages below: a depth source, a depth destination, a
    // source that has a texture but no renderbuffer, and a destination that has a renderbuffer but
    // no texture.
    Device().ResolveColorSurface(depth, texture);
    Device().ResolveColorSurface(renderbuffer, depth);
    Device().ResolveColorSurface(texture, texture);
    Device().ResolveColorSurface(renderbuffer, renderbuffer);
    EXPECT_EQ(TotalCalls(), 0);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"RenderTexture: Resolving non-color surfaces.",
                                                     "RenderTexture: Resolving non-color surfaces.",
                                                     "RenderTexture: Resolving NULL buffers.",
                                                     "RenderTexture: Resolving NULL buffers."}));
}

TEST_F(RenderTargetsGLES20, AnIncompleteFramebufferIsReportedOnceAndKept)
{
    RenderSurfaceHandle color = Color(16);
    // A copy of the current table with one entry replaced, so the other calls still reach GL. It
    // is a local installed by address, so the previous table has to be put back before the test
    // ends.
    GLFunctions incomplete = GL();
    incomplete.glCheckFramebufferStatus = [](GLenum) { return GLenum(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT); };
    const GLFunctions* previous = SetCurrentGLFunctions(&incomplete);
    LogCapture log;
    // The clears force each recorded target to be bound. The first round creates the framebuffer
    // and reports it; the second binds the same one, so a single message shows that it was kept
    // and not built and checked again.
    for (int i = 0; i < 2; ++i)
    {
        Target(color);
        Device().Clear(kGfxClearColor, ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
        BackBuffer();
        Device().Clear(kGfxClearColor, ColorRGBAf{0, 0, 0, 1}, 1.0f, 0);
    }
    SetCurrentGLFunctions(previous);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Framebuffer is not complete: INCOMPLETE_ATTACHMENT"}));
}

TEST_F(RenderTargetsGLES20, ADiscardedSurfaceIsDiscardedWhenRenderingLeavesItAndClearedWhenBoundAgain)
{
    RenderSurfaceHandle color = Color(16);
    Target(color);
    Device().Clear(kGfxClearColor, ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
    // Only marks the contents as unwanted; GL is told when rendering moves to another target.
    Device().DiscardContents(color);
    Calls().ResetCounts();
    BackBuffer();
    // The discard is made by the switch itself, before anything is drawn to the back buffer.
    EXPECT_EQ(Calls().Count(kGLFunction_discardFramebuffer), 1);
    Target(color);
    // The surface was red before the discard. Binding it again clears it, so black shows that the
    // old contents are not carried over.
    EXPECT_EQ(ReadTarget(3, 3), (Rgba{0, 0, 0, 255}));
}

TEST_F(RenderTargetsGLES20, AFrameStartsOnTheBackBufferWhichItsFirstBindClearsWhenTheCapsAskForIt)
{
    // Saved because the loop changes a global cap, and put back after the last round.
    const bool clearsOnFirstUse = GetGraphicsCaps().clearSurfacesOnFirstUse;
    RenderSurfaceHandle color = Color(16);
    // The back buffer is filled white at the end of the earlier frame, so a first bind that clears
    // gives black and one that does not leaves the white.
    for (const auto& [clear, expected] :
         {std::pair{true, Rgba{0, 0, 0, 255}}, {false, Rgba{255, 255, 255, 255}}})
    {
        SCOPED_TRACE(clear);
        GetGraphicsCaps().clearSurfacesOnFirstUse = clear;
        BackBuffer();
        FillQuad(0, 0, 64, 64, {1, 1, 1, 1});
        Device().EndFrame();
        // Another target is active when the frame starts, so the return to the back buffer has to
        // come from BeginFrame.
        Target(color);
        Calls().ResetCounts();
        Device().BeginFrame();
        // Only recorded: GL sees the back buffer at the frame's first bind.
        EXPECT_EQ(TotalCalls(), 0);
        EXPECT_TRUE(Device().IsInsideFrame());
        EXPECT_EQ(Device().GetActiveRenderColorSurface(0), m_BackColor);
        EXPECT_EQ(Device().GetActiveRenderDepthSurface(), m_BackDepth);
        // Makes GL bind the recorded target without drawing, so the pixel read next shows the
        // effect of the bind alone.
        Device().BeforeExternalRendering();
        EXPECT_EQ(BoundFramebuffer(), 0);
        EXPECT_EQ(Pixel(40, 40), expected);
        // The flags are one-shot: binding again in the frame clears nothing.
        FillQuad(0, 0, 64, 64, {0, 0, 1, 1});
        // Leaves the back buffer and returns within the same frame; the blue would turn black if
        // the second bind cleared as the first did.
        Target(color);
        BackBuffer();
        Device().BeforeExternalRendering();
        EXPECT_EQ(Pixel(40, 40), (Rgba{0, 0, 255, 255}));
        Device().EndFrame();
    }
    GetGraphicsCaps().clearSurfacesOnFirstUse = clearsOnFirstUse;
}

// The multisample paths need extensions this driver lacks: a recording table and fake
// capabilities stand in.
struct Recorded
{
    int storageMultisample = 0;
    GLsizei samples = 0;
    int resolves = 0;
    // Starts above 0, since GL uses the name 0 for no object.
    GLuint nextName = 100;
};
// Global because the lambdas in the table become plain function pointers and so cannot capture a
// fixture.
Recorded g_Recorded;

// Runs the device over a table of stubs that count calls, so the tests check which path was chosen
// and not what was drawn. The table and the caps are replaced after the base SetUp has run.
class MultisampleChoicesGLES20 : public GLES20DeviceTest
{
protected:
    void SetUp() override
    {
        GLES20DeviceTest::SetUp();
        if (IsSkipped())
            return;
        // The record outlives a single test, so each one starts it afresh.
        g_Recorded = Recorded{};
        m_Table = MakeStubGLFunctions();
        // One generator serves textures, renderbuffers and framebuffers, so no two fake objects
        // share a name.
        const auto names = [](GLsizei count, GLuint* out)
        {
            for (GLsizei i = 0; i < count; ++i)
                out[i] = g_Recorded.nextName++;
        };
        m_Table.glGenTextures = names;
        m_Table.glGenRenderbuffers = names;
        m_Table.glGenFramebuffers = names;
        // The stub has to report a complete framebuffer, otherwise the device would take its
        // targets for broken ones.
        m_Table.glCheckFramebufferStatus = [](GLenum) { return GLenum(GL_FRAMEBUFFER_COMPLETE); };
        m_Table.ext.renderbufferStorageMultisample = [](GLenum, GLsizei samples, GLenum, GLsizei, GLsizei)
        {
            ++g_Recorded.storageMultisample;
            g_Recorded.samples = samples;
        };
        m_Table.ext.resolveMultisampleFramebufferAPPLE = [] { ++g_Recorded.resolves; };
        m_Previous = SetCurrentGLFunctions(&m_Table);
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasMultiSample = true;
        caps.gles.maxSamples = 4;
        caps.gles.hasMultisampleResolveAPPLE = true;
    }
    void TearDown() override
    {
        // Puts the previous table back before the base teardown, so its calls do not end in the
        // stubs and nothing refers to m_Table once the fixture is gone.
        if (!IsSkipped())
            SetCurrentGLFunctions(m_Previous);
        GLES20DeviceTest::TearDown();
    }

    GLFunctions m_Table;
    // The table that was current before SetUp, kept so that it can be restored.
    const GLFunctions* m_Previous = nullptr;
};

TEST_F(MultisampleChoicesGLES20, SamplesAreClampedAndTheActiveSurfaceIsResolvedForReadsAndGrabs)
{
    // Eight samples are asked for while the caps allow 4, so the storage call has to receive 4.
    RenderSurfaceHandle msaa = Device().CreateRenderColorSurface(0, 16, 16, 8, 0, 2, kRTFormatARGB32, 0);
    ASSERT_NE(msaa, nullptr);
    EXPECT_EQ(g_Recorded.storageMultisample, 1);
    EXPECT_EQ(g_Recorded.samples, 4);
    RenderSurfaceHandle resolved =
        Device().CreateRenderColorSurface(CreateTextureID(), 16, 16, 1, 0, 2, 0, 0);
    // Makes the multisampled surface active; the read and the grabs below take their pixels from
    // the active target.
    Device().SetRenderTargets(1, &msaa, nullptr, 0, -1);

    Device().ResolveColorSurface(msaa, resolved);
    EXPECT_EQ(g_Recorded.resolves, 1);
    std::array<uint8_t, 16 * 16 * 4> pixels{};
    // A row is 16 pixels of 4 bytes, so 64 bytes.
    ImageReference image(16, 16, 64, kTexFormatRGBA32, pixels.data());
    // Multisampled storage cannot be read directly, so the read first makes a resolve of its own,
    // the second in all.
    EXPECT_TRUE(Device().ReadbackImage(image, 0, 0, 16, 16, 0, 0));
    EXPECT_EQ(g_Recorded.resolves, 2);
    // A whole-surface grab resolves straight into the texture; a part goes through a copy.
    Device().GrabIntoRenderTexture(resolved, nullptr, 0, 0, 16, 16);
    Device().GrabIntoRenderTexture(resolved, nullptr, 2, 2, 8, 8);
    // Each of the two grabs resolves once, which brings the count from 2 to 4.
    EXPECT_EQ(g_Recorded.resolves, 4);

    // Moves off the multisampled surface before destroying it. Both surfaces go while the stub
    // table is still current, so their made-up names do not reach the driver.
    RenderSurfaceHandle back = Device().GetBackBufferColorSurface();
    Device().SetRenderTargets(1, &back, Device().GetBackBufferDepthSurface(), 0, -1);
    Device().DestroyRenderSurface(msaa);
    Device().DestroyRenderSurface(resolved);
}
} // namespace
