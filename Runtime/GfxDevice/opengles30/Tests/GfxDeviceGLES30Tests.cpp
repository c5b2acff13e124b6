// The OpenGL ES 3.0 device's state rules, beside the OpenGL ES 2.0 device's where both follow
// one rule and where they differ on purpose.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/GLProcAddress.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/TextureIDHashMap.h"
#include "Runtime/GfxDevice/opengles30/DataBufferGLES30.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"

namespace
{
using GfxDeviceGLES30Creation = GLESContextTest;

// Makes the device through its factory on the bare context fixture, where the other tests get one
// ready made. It therefore has to do the setting, unsetting and deleting of the device itself.
TEST_F(GfxDeviceGLES30Creation, TheFactoryFillsTheCapsAnnouncesTheDeviceAndMakesGLSLPrograms)
{
    GfxDevice* device = nullptr;
    std::string console;
    {
        // The capture lives only around the factory call, so the text is copied out before the
        // scope ends.
        LogCapture capture;
        device = CreateGfxDeviceGLES30();
        console = capture.Console();
    }
    ASSERT_NE(device, nullptr);
    EXPECT_NE(console.find("Creating OpenGL ES 3.0 graphics device\n"), std::string::npos) << console;
    EXPECT_EQ(device->GetRenderer(), kGfxRendererOpenGLES30);
    EXPECT_TRUE(GetGraphicsCaps().gles.useUniformBlocksForFixedFunction);
    EXPECT_TRUE(device->IsThreadable());
    EXPECT_TRUE(device->UsesOpenGLTextureCoords());
    // After creation the current function table is the driver's own.
    EXPECT_EQ(GetCurrentGLFunctions(), &GetDriverGLFunctions());
    EXPECT_NE(GL().ext.genVertexArrays, nullptr);
    EXPECT_NE(GL().ext.invalidateFramebuffer, nullptr);
    SetGfxDevice(device);
    GpuProgramCreationRecord record;
    GpuProgram* program =
        device->CreateGpuProgram("!!GLES3#ifdef VERTEX\n#version 300 es\nin vec4 _glesVertex;\n"
                                 "void main() { gl_Position = _glesVertex; }\n#endif\n"
                                 "#ifdef FRAGMENT\n#version 300 es\nout lowp vec4 color;\n"
                                 "void main() { color = vec4(1.0); }\n#endif\n",
                                 record);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    device->DestroyGpuProgram(program);
    // The global pointer is cleared before the delete, so it never points at a destroyed device.
    SetGfxDevice(nullptr);
    VEXEL_DELETE(device, kMemGfxDevice);
    // The shared pool is not part of the device and outlives it; clearing it keeps this test's
    // buffers from turning up in a later one.
    GetDataBufferPool().Clear();
}

using BothDevices = BothGLESDevicesTest;
INSTANTIATE_TEST_SUITE_P(GLES, BothDevices, ::testing::Values(2, 3), GLESApiName);

// Uses the same factors and operation for colour and alpha; the default mask of 15 writes all four
// channels. Equal descriptors give the same object, so callers may build a state on the spot and
// must not treat the result as their own.
DeviceBlendState* Blend(GfxDevice& device, int32_t src, int32_t dst, int32_t op, int32_t mask = 15)
{
    GfxBlendStateDesc desc;
    desc.srcBlend = desc.srcBlendAlpha = src;
    desc.dstBlend = desc.dstBlendAlpha = dst;
    desc.blendOp = desc.blendOpAlpha = op;
    desc.renderTargetWriteMask = mask;
    return device.CreateBlendState(desc);
}

TEST_P(BothDevices, EqualDescriptorsGiveOneObjectAndOneZeroOneZeroBlendsNothing)
{
    EXPECT_EQ(Blend(Device(), 5, 10, 0), Blend(Device(), 5, 10, 0));
    EXPECT_NE(Blend(Device(), 5, 10, 0), Blend(Device(), 5, 10, 1));
    // Turns blending on first, so that the glDisable counted below is a real change and not one
    // the cache would drop.
    Device().SetBlendState(Blend(Device(), 5, 10, 0), 0.0f);
    Calls().ResetCounts();
    // Source times one plus destination times zero is the plain source, so blending is switched
    // off. That holds even with operation 4, maximum, and the blend equation is left as it was.
    Device().SetBlendState(Blend(Device(), 1, 0, 4), 0.0f);
    EXPECT_EQ(Calls().Count(kGLFunction_glDisable), 1);
    EXPECT_EQ(Calls().Count(kGLFunction_glBlendEquationSeparate), 0);
    EXPECT_FALSE(GL().glIsEnabled(GL_BLEND));
}

// Minimum and maximum are part of core OpenGL ES 3.0, so that device ignores the flag. The OpenGL
// ES 2.0 device falls back to addition.
TEST_P(BothDevices, MinAndMaxNeedTheCapabilityOnlyOnOpenGLES2)
{
    GetGraphicsCaps().hasBlendMinMax = false;
    const struct
    {
        int32_t op;
        GLint equation;
    } cases[] = {{3, GL_MIN}, {4, GL_MAX}};
    for (const auto& c : cases)
    {
        // Returns to addition in each round. On OpenGL ES 2.0 the fallback then equals the current
        // equation and issues no call; on 3.0 the second case starts from addition and not from
        // the minimum before it.
        Device().SetBlendState(Blend(Device(), 5, 10, 0), 0.0f);
        Calls().ResetCounts();
        Device().SetBlendState(Blend(Device(), 5, 10, c.op), 0.0f);
        GLint equation = 0;
        // Reads the equation from GL itself, so a wrong cache can't hide a wrong state.
        GL().glGetIntegerv(GL_BLEND_EQUATION_RGB, &equation);
        if (Api() == 3)
        {
            EXPECT_EQ(Calls().Count(kGLFunction_glBlendEquationSeparate), 1);
            EXPECT_EQ(equation, c.equation);
        }
        else
        {
            EXPECT_EQ(Calls().Count(kGLFunction_glBlendEquationSeparate), 0);
            EXPECT_EQ(equation, GL_FUNC_ADD);
        }
    }
}

TEST_P(BothDevices, ARepeatedStateSettingIssuesNoGLCall)
{
    GfxDevice& device = Device();
    GfxStencilStateDesc stencilDesc;
    stencilDesc.stencilEnable = true;
    stencilDesc.stencilFuncFront = stencilDesc.stencilFuncBack = 3;
    GfxDepthStateDesc depthDesc;
    depthDesc.depthFunc = 4;
    DeviceBlendState* blend = Blend(device, 5, 10, 0);
    DeviceDepthState* depth = device.CreateDepthState(depthDesc);
    DeviceStencilState* stencil = device.CreateStencilState(stencilDesc);
    DeviceRasterState* raster = device.CreateRasterState(GfxRasterStateDesc{});
    const TextureID texture = CreateTextureID();
    GLuint name = 0;
    // Made directly in GL and entered in the map, so the texture has a name to bind without going
    // through an upload.
    GL().glGenTextures(1, &name);
    GetTextureIDHashMap().Register(texture, name);
    // The rectangles last: switched off, or a scissor inside the viewport.
    for (const bool scissor : {false, true})
    {
        // Covers blend, depth, stencil, raster, texture and rectangles in one go. The first run
        // brings the device's caches up to date, and the second, with the counts reset between
        // them, shows what still gets through.
        const auto setAll = [&]
        {
            device.SetBlendState(blend, 0.5f);
            device.SetDepthState(depth);
            device.SetStencilState(stencil, 1);
            device.SetRasterState(raster);
            device.SetTexture(kShaderFragment, 0, 0, texture, 2, INFINITY);
            if (scissor)
            {
                device.SetScissorRect(1, 2, 30, 40);
                device.SetViewport(0, 0, 64, 64);
            }
            else
            {
                device.DisableScissor();
            }
        };
        setAll();
        Calls().ResetCounts();
        setAll();
        // The OpenGL ES 3.0 device hands every rectangle to GL again, the same or not.
        const int rectangleCalls = scissor && Api() == 3 ? 2 : 0;
        // The two calls on OpenGL ES 3.0 are one glScissor and one glViewport. Switching the
        // scissor test on is not repeated, and with the scissor off the count is 0 on both
        // devices.
        EXPECT_EQ(TotalCalls(), rectangleCalls) << (scissor ? "scissor" : "no scissor");
    }
    device.DeleteTexture(texture);
}

TEST_P(BothDevices, StencilCompareZeroPassesAllOnOpenGLES2AndNothingOn3)
{
    GfxStencilStateDesc desc;
    desc.stencilEnable = true;
    desc.stencilFuncFront = desc.stencilFuncBack = 0;
    auto* stencil = static_cast<DeviceStencilStateGLES*>(Device().CreateStencilState(desc));
    // Compare function 0 has a different meaning on each device, so a descriptor that enables the
    // test but leaves its function at 0 draws everything on one and nothing on the other.
    const GLenum expected = Api() == 3 ? GL_NEVER : GL_ALWAYS;
    EXPECT_EQ(stencil->front.function, expected);
    Device().SetStencilState(stencil, 2);
    GLint function = 0;
    GL().glGetIntegerv(GL_STENCIL_FUNC, &function);
    EXPECT_EQ(static_cast<GLenum>(function), expected);
    // Sets a default state again, so that the compare function under test does not stay set.
    Device().SetStencilState(Device().CreateStencilState(GfxStencilStateDesc{}), 0);
}

TEST_P(BothDevices, ATextureWithoutAGLNameKeepsTheUnitOnOpenGLES3AndBindsNoneOn2)
{
    const TextureID bound = CreateTextureID();
    // Setting the parameters gives this texture its GL name; the id passed to the second
    // SetTexture never gets one.
    Device().SetTextureParams(bound, 2, 1, 0, 1, false, 0);
    const GLuint name = GetTextureIDHashMap().Get(bound);
    Device().SetTexture(kShaderFragment, 0, 0, bound, 2, INFINITY);
    Device().SetTexture(kShaderFragment, 0, 0, CreateTextureID(), 2, INFINITY);
    // GL reports the binding of the active unit, so unit 0 is selected before the query.
    GL().glActiveTexture(GL_TEXTURE0);
    // Starts at -1, so a query that wrote nothing can't pass for the expected 0.
    GLint binding = -1;
    GL().glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
    EXPECT_EQ(static_cast<GLuint>(binding), Api() == 3 ? name : 0u);
    Device().DeleteTexture(bound);
}

// Because setting the view resets the world matrix to identity, callers have to set the view first
// and the world after it.
TEST_P(BothDevices, TheViewMatrixResetsTheWorldAndWorldViewIsMultipliedAgainAfterAChange)
{
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    Device().SetWorldMatrix(world);
    Matrix4x4f view;
    view.SetScale(Vector3f(2, 2, 2));
    Device().SetViewMatrix(view);
    EXPECT_TRUE(Device().GetWorldMatrix().IsIdentity());
    Device().SetWorldMatrix(world);
    Matrix4x4f worldView;
    Device().GetWorldViewMatrix(worldView);
    // The order of the factors shows here: the view scales by 2, so view * world moves by (2, 4,
    // 6), while world * view would move by (1, 2, 3).
    EXPECT_TRUE(CompareApproximately(worldView, view * world));
}

using GfxDeviceGLES30State = GLES30DeviceTest;

// This device does not compare rectangles with the last ones, so a repeated one counts twice. The
// scissor test itself is tracked, hence the single glEnable for two rectangles.
TEST_F(GfxDeviceGLES30State, EveryViewportAndScissorRectangleReachesGL)
{
    Calls().ResetCounts();
    Device().SetViewport(0, 0, 32, 32);
    Device().SetViewport(0, 0, 32, 32);
    EXPECT_EQ(Calls().Count(kGLFunction_glViewport), 2);
    Device().SetScissorRect(1, 2, 3, 4);
    Device().SetScissorRect(1, 2, 3, 4);
    EXPECT_EQ(Calls().Count(kGLFunction_glScissor), 2);
    EXPECT_EQ(Calls().Count(kGLFunction_glEnable), 1);
    EXPECT_TRUE(Device().IsScissorEnabled());
    Device().DisableScissor();
}

TEST_F(GfxDeviceGLES30State, DimensionThreeBindsAVolumeTextureAndDimensionOneNothing)
{
    const TextureID texture = CreateTextureID();
    Device().SetTextureParams(texture, 3, 1, 1, 1, false, 0);
    GLint binding = 0;
    // SetTextureParams leaves the texture bound, so the query finds it on the volume target
    // without a SetTexture.
    GL().glGetIntegerv(GL_TEXTURE_BINDING_3D, &binding);
    EXPECT_EQ(static_cast<GLuint>(binding), GetTextureIDHashMap().Get(texture));
    GLint wrap = 0;
    GL().glGetTexParameteriv(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, &wrap);
    EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    Calls().ResetCounts();
    // Dimension 1 has no GL target here, so the call returns before it even selects unit 1.
    Device().SetTexture(kShaderFragment, 1, 1, texture, 1, INFINITY);
    EXPECT_EQ(TotalCalls(), 0);
    Device().DeleteTexture(texture);
    // Deleting also takes the id out of the map, which answers 0 for an id it does not know.
    EXPECT_EQ(GetTextureIDHashMap().Get(texture), 0u);
}

TEST_F(GfxDeviceGLES30State, TheFrameClearCoversTheWholeAreaBlackAndKeepsTheScissor)
{
    // The clear at the start of a frame depends on this flag; without it the checks below would
    // have nothing to look at.
    ASSERT_TRUE(GetGraphicsCaps().clearSurfacesOnFirstUse);
    SetFlatDrawing();
    // White at depth 0.25 makes both clears visible: a pixel left out stays white, and one whose
    // depth was left out rejects the quad at depth 0.5 drawn later.
    Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{1, 1, 1, 1}, 0.25f, 0);
    SetPixelSpace();
    // glClear obeys the scissor, so with this small rectangle set the device has to lift the test
    // for its clear and put it back afterwards.
    Device().SetScissorRect(0, 0, 8, 8);
    GLint viewport[4] = {};
    GL().glGetIntegerv(GL_VIEWPORT, viewport);
    Device().BeginFrame();
    // Inside and far outside the scissor rectangle alike.
    constexpr std::array<uint8_t, 4> black = {0, 0, 0, 255};
    // One point lies inside the scissor rectangle, the others in the middle and at three corners
    // of the 64 by 64 area.
    for (const auto& [x, y] : {std::pair{2, 2}, {40, 40}, {63, 0}, {0, 63}, {63, 63}})
        EXPECT_EQ(Pixel(x, y), black) << x << "," << y;
    // GL and the device's own record have to agree; if they differed, a later scissor call could
    // be dropped as already done.
    EXPECT_TRUE(GL().glIsEnabled(GL_SCISSOR_TEST));
    EXPECT_TRUE(Device().IsScissorEnabled());
    GLint scissor[4] = {};
    GL().glGetIntegerv(GL_SCISSOR_BOX, scissor);
    EXPECT_EQ((std::array<GLint, 4>{scissor[0], scissor[1], scissor[2], scissor[3]}),
              (std::array<GLint, 4>{0, 0, 8, 8}));
    // The viewport has to come back too, since the caller's drawing after BeginFrame relies on the
    // one it set.
    GLint after[4] = {};
    GL().glGetIntegerv(GL_VIEWPORT, after);
    EXPECT_EQ((std::array<GLint, 4>{after[0], after[1], after[2], after[3]}),
              (std::array<GLint, 4>{viewport[0], viewport[1], viewport[2], viewport[3]}));
    // The depth is 1 everywhere again: a quad at depth 0.5 passes a less-equal test.
    Device().DisableScissor();
    GfxDepthStateDesc lessEqual;
    lessEqual.depthFunc = 4;
    // The test only reads the depth, so the quad leaves the cleared values alone.
    lessEqual.depthWrite = false;
    Device().SetDepthState(Device().CreateDepthState(lessEqual));
    Device().SetBlendState(Blend(Device(), 1, 0, 0), 0.0f);
    Device().ImmediateBegin(kPrimitiveQuads);
    Device().ImmediateColor(1, 1, 1, 1);
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {64.0f, 0.0f}, {64.0f, 64.0f}, {0.0f, 64.0f}})
        Device().ImmediateVertex(x, y, -50.0f);
    Device().ImmediateEnd();
    // This point is outside the old scissor rectangle, so it shows that the depth was cleared
    // there as well.
    EXPECT_EQ(Pixel(40, 40), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    Device().EndFrame();
}

// glClear writes through the current masks. The frame clear does not open them first, so a mask
// left closed by the last blend state also holds back the clear, and the masks the device has
// cached stay true.
TEST_F(GfxDeviceGLES30State, TheFrameClearLeavesTheWriteMasksAndTheirCachesAlone)
{
    SetFlatDrawing();
    Device().Clear(kGfxClearColor, ColorRGBAf{1, 1, 1, 1}, 1.0f, 0);
    GfxBlendStateDesc noColor;
    noColor.renderTargetWriteMask = 0;
    Device().SetBlendState(Device().CreateBlendState(noColor), 0.0f);
    // Reset after the blend state is set, because that call may change the colour mask itself.
    Calls().ResetCounts();
    Device().BeginFrame();
    EXPECT_EQ(Calls().Count(kGLFunction_glColorMask), 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glDepthMask), 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glStencilMask), 0);
    // The clear is still issued, although the closed mask keeps it from changing any colour.
    EXPECT_EQ(Calls().Count(kGLFunction_glClear), 1);
    // Colour writes stay off, so the white survives the frame's clear.
    EXPECT_EQ(Pixel(40, 40), (std::array<uint8_t, 4>{255, 255, 255, 255}));
    Device().EndFrame();
}

// Captures the attachments of the driver's glInvalidateFramebuffer while it lives.
struct ScopedInvalidateCapture
{
    // Puts a hook into the driver's function table and remembers the real entry. Only one capture
    // may live at a time: a second would save the hook as the driver's function, and the hook
    // would then call itself without end.
    ScopedInvalidateCapture()
    {
        s_Attachment = 0;
        GlesExtensionEntryPoints& ext = GetDriverGLFunctions().ext;
        s_Driver = ext.invalidateFramebuffer;
        // A lambda converts to a plain function pointer only if it captures nothing, which is why
        // the state is static.
        ext.invalidateFramebuffer = [](GLenum target, GLsizei count, const GLenum* attachments)
        {
            // A call with any other number of attachments is recorded as 0, so the tests also
            // check that depth is discarded alone.
            s_Attachment = count == 1 ? attachments[0] : 0;
            s_Driver(target, count, attachments);
        };
    }
    ~ScopedInvalidateCapture() { GetDriverGLFunctions().ext.invalidateFramebuffer = s_Driver; }
    static inline PFNGLINVALIDATEFRAMEBUFFERPROC s_Driver = nullptr;
    static inline GLenum s_Attachment = 0;
};

// GL names the depth of the default framebuffer GL_DEPTH and that of a framebuffer object
// GL_DEPTH_ATTACHMENT, and rejects the one in place of the other. The test ends a frame on each in
// turn, then on a render texture.
TEST_F(GfxDeviceGLES30State, TheFrameEndDiscardsTheBackBuffersDepthByTheNameItsFramebufferUses)
{
    ScopedInvalidateCapture capture;
    Device().EndFrame();
    EXPECT_EQ(ScopedInvalidateCapture::s_Attachment, static_cast<GLenum>(GL_DEPTH));
    const GLFunctions& gl = GL();
    GLuint framebuffer = 0;
    GLuint depth = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glGenRenderbuffers(1, &depth);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, depth);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    // Bound straight through GL, so the device still takes its target for the back buffer and has
    // to choose the name by what is really bound.
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    const uint32_t frame = GetDataBufferPool().GetFrame();
    Device().EndFrame();
    EXPECT_EQ(ScopedInvalidateCapture::s_Attachment, static_cast<GLenum>(GL_DEPTH_ATTACHMENT));
    // Ending a frame also advances the shared buffer pool by one, which is what lets buffers in
    // flight become free.
    EXPECT_EQ(GetDataBufferPool().GetFrame(), frame + 1);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.glDeleteRenderbuffers(1, &depth);
    // A render texture's target keeps its depth.
    ScopedInvalidateCapture::s_Attachment = 0;
    RenderSurfaceHandle color = Device().CreateRenderColorSurface(CreateTextureID(), 8, 8, 1, 0, 2, 0, 0);
    Device().SetRenderTargets(1, &color, nullptr, 0, 0);
    Device().EndFrame();
    // The 0 set before the frame end is still there, so nothing was discarded and the texture's
    // depth can be used later.
    EXPECT_EQ(ScopedInvalidateCapture::s_Attachment, 0u);
    // Goes back to the back buffer before the surface is destroyed, so the device is not left with
    // a dead target.
    Device().SetRenderTargets(0, nullptr, nullptr, 0, 0);
    Device().DestroyRenderSurface(color);
}

// The first surface stands in the colour slot but has the depth format, so there is no colour to
// write. The device has to close the colour mask and leave colour out of clears, whatever the
// caller asks for.
TEST_F(GfxDeviceGLES30State, ADepthOnlyTargetTakesNoColour)
{
    RenderSurfaceHandle depthOnly =
        Device().CreateRenderColorSurface(CreateTextureID(), 8, 8, 1, 0, 2, kRTFormatDepth, 0);
    // A framebuffer needs an attachment to be complete: the depth texture of the render texture.
    RenderSurfaceHandle depth = Device().CreateRenderDepthSurface(CreateTextureID(), 8, 8, 1, 2, 2, 0);
    Device().SetRenderTargets(1, &depthOnly, depth, 0, 0);
    // The state asks for all four channels, and the target still wins.
    Device().SetBlendState(Blend(Device(), 1, 0, 0), 0.0f);
    // Starts as all true, so a query that wrote nothing fails the check.
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GL().glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    EXPECT_FALSE(mask[0] || mask[1] || mask[2] || mask[3]);
    Calls().ResetCounts();
    Device().Clear(kGfxClearColor | kGfxClearDepth, ColorRGBAf{1, 0, 0, 1}, 1.0f, 0);
    EXPECT_EQ(Calls().Count(kGLFunction_glClearColor), 0);
    // Destroyed while it is still the active target; the device has to fall back to the back
    // buffer and not keep the handle.
    Device().DestroyRenderSurface(depthOnly);
    EXPECT_EQ(Device().GetActiveRenderColorSurface(0), Device().GetBackBufferColorSurface());
    Device().DestroyRenderSurface(depth);
}

// The second call with the same name and size finds the first block, so the count stays at 1.
TEST_F(GfxDeviceGLES30State, AConstantBufferInfoMakesItsUniformBlock)
{
    Device().SetConstantBufferInfo(12345, 64);
    Device().SetConstantBufferInfo(12345, 64);
    EXPECT_EQ(Device30().GetUniformBuffers().GetEntryCount(), 1);
    // The result is the entry's index, 0 for the first block. The lookup passes -1 where a binding
    // point would go, so it asks for none.
    EXPECT_EQ(Device30().GetUniformBuffers().Find(12345, -1, 64), 0);
}
} // namespace
