/*
 * Draws quads through a live GL context and reads pixels back, to show that the numeric state
 * codes blend, mask, cull, test and offset as expected. Draw() gets the state objects, Apply()
 * hands them to the current device, GLStateDevice turns them into GL calls, and Read() fetches the
 * resulting pixel. GL state carries over from one Draw() to the next, so Clear() opens the write
 * masks itself. The fixture makes its device current in SetUp() and withdraws it in TearDown().
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GLES/GLFunctions.h"
#include "Runtime/GfxDevice/GLES/RenderStatesGLES.h"
#include "Runtime/GfxDevice/GLES/Testing/GLESTestFixture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/GrabPass.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderPass.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"

// Pass states drawn by the driver: the null device's state keeping with the state objects
// set as OpenGL ES 3 calls (separate blend and stencil functions), a program of the test's
// own drawing flat-coloured quads into the 64 x 64 surface. Grab passes borrow from the
// engine's render-texture pool (the textures' row is started for the render texture class).
namespace
{
using namespace ShaderKit;

constexpr const EngineSubsystem* kPixelTestRows[] = {&kTexturesSubsystem};

class ShaderStatePixelEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartSceneRuntime(kPixelTestRows); }
    void TearDown() override { StopSceneRuntime(); }
};

// Initialised before main, so the environment is registered before the tests run. GoogleTest owns
// the object and deletes it, which is why nothing here does.
const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ShaderStatePixelEnvironment);

// The state codes translate as the OpenGL ES 2.0 device translates them.

class GLStateDevice final : public NullGfxDevice
{
public:
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override
    {
        NullGfxDevice::SetBlendState(state, alphaRef);
        const GfxBlendStateDesc& d = state->sourceState;
        const GLFunctions& gl = GL();
        // Blending stays enabled for opaque states too, so their factors alone must give the plain
        // source colour.
        gl.glEnable(GL_BLEND);
        gl.glBlendFuncSeparate(BlendFactorGLES(d.srcBlend), BlendFactorGLES(d.dstBlend),
                               BlendFactorGLES(d.srcBlendAlpha), BlendFactorGLES(d.dstBlendAlpha));
        gl.glBlendEquationSeparate(BlendOperationGLES(d.blendOp), BlendOperationGLES(d.blendOpAlpha));
        // Bits 8, 4, 2 and 1 stand for red, green, blue and alpha: 12 is 8 + 4 and writes red and
        // green.
        const int mask = d.renderTargetWriteMask;
        gl.glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
    }
    void SetDepthState(const DeviceDepthState* state) override
    {
        NullGfxDevice::SetDepthState(state);
        const GLFunctions& gl = GL();
        gl.glDepthMask(state->sourceState.depthWrite);
        // Code 0 turns the test off, and with it GL's depth writes, whatever glDepthMask was
        // given.
        if (state->sourceState.depthFunc == 0)
            gl.glDisable(GL_DEPTH_TEST);
        else
            gl.glEnable(GL_DEPTH_TEST);
        gl.glDepthFunc(CompareFunctionGLES(state->sourceState.depthFunc, kCompareOffGLES20));
    }
    void SetRasterState(const DeviceRasterState* state) override
    {
        NullGfxDevice::SetRasterState(state);
        const GLFunctions& gl = GL();
        const GfxRasterStateDesc& d = state->sourceState;
        if (d.cullMode == 0)
            gl.glDisable(GL_CULL_FACE);
        else
        {
            gl.glEnable(GL_CULL_FACE);
            gl.glCullFace(d.cullMode == 1 ? GL_FRONT : GL_BACK);
        }
        gl.glEnable(GL_POLYGON_OFFSET_FILL);
        gl.glPolygonOffset(d.slopeScaledDepthBias, static_cast<float>(d.depthBias));
    }
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override
    {
        NullGfxDevice::SetStencilState(state, stencilRef);
        const GLFunctions& gl = GL();
        const GfxStencilStateDesc& d = state->sourceState;
        if (!d.stencilEnable)
        {
            // The functions and the write mask keep their former values here. They do not affect
            // drawing while the test is off, but the mask does limit glClear, so Clear() sets its
            // own.
            gl.glDisable(GL_STENCIL_TEST);
            return;
        }
        gl.glEnable(GL_STENCIL_TEST);
        gl.glStencilFuncSeparate(GL_FRONT, CompareFunctionGLES(d.stencilFuncFront, kCompareOffGLES20),
                                 stencilRef, d.readMask);
        gl.glStencilFuncSeparate(GL_BACK, CompareFunctionGLES(d.stencilFuncBack, kCompareOffGLES20),
                                 stencilRef, d.readMask);
        gl.glStencilOpSeparate(GL_FRONT, StencilOperationGLES(d.stencilFailOpFront),
                               StencilOperationGLES(d.stencilZFailOpFront),
                               StencilOperationGLES(d.stencilPassOpFront));
        gl.glStencilOpSeparate(GL_BACK, StencilOperationGLES(d.stencilFailOpBack),
                               StencilOperationGLES(d.stencilZFailOpBack),
                               StencilOperationGLES(d.stencilPassOpBack));
        gl.glStencilMask(d.writeMask);
    }
    // The null device's surfaces hold no pixels: a grab copies the framebuffer into the
    // test's own GL texture instead.
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int32_t x, int32_t y,
                               int32_t width, int32_t height) override
    {
        NullGfxDevice::GrabIntoRenderTexture(color, depth, x, y, width, height);
        GL().glBindTexture(GL_TEXTURE_2D, grabTexture);
        // Copies into storage that must exist already: the call allocates nothing, so the test
        // makes a 64 x 64 texture before its grab.
        GL().glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    }

    GLuint grabTexture = 0;
};

// Positions go through unchanged, so quads are given in clip space: x from -1 to 1 spans pixel
// columns 0 to 63.
const char* const kVertex = "attribute vec4 pos;\nvoid main() { gl_Position = pos; }\n";
const char* const kFlat = "uniform mediump vec4 color;\nvoid main() { gl_FragColor = color; }\n";
// Each fragment reads the texture's centre. The sampler uniform is not set and so keeps its
// initial 0, which means texture unit 0.
const char* const kGrabbed = "uniform sampler2D grabbed;\nvoid main() { gl_FragColor = texture2D(grabbed, "
                             "vec2(0.5)); }\n";

struct Rgba
{
    int r, g, b, a;
};

class ShaderStatePixelTest : public GLESContextTest
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        if (IsSkipped())
            return;
        SetGfxDevice(&m_Device);
        CreateGlobalPropertySheet();
        m_Sheet = VEXEL_NEW(PropertySheet, kMemShader);
        m_Flat = Link(kFlat);
        m_Grabbed = Link(kGrabbed);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            GL().glDeleteProgram(m_Flat);
            GL().glDeleteProgram(m_Grabbed);
            m_Sheet->ReleaseWithLabel(kMemShader);
            ReleaseGlobalPropertySheet();
            // The device is a member of the fixture, so the global pointer is cleared before the
            // fixture goes away.
            SetGfxDevice(nullptr);
        }
        GLESContextTest::TearDown();
    }

    GLuint Link(const char* fragmentText)
    {
        const GLFunctions& gl = GL();
        const GLuint program = gl.glCreateProgram();
        const char* texts[2] = {kVertex, fragmentText};
        const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
        for (int i = 0; i < 2; ++i)
        {
            const GLuint shader = gl.glCreateShader(kinds[i]);
            gl.glShaderSource(shader, 1, &texts[i], nullptr);
            gl.glCompileShader(shader);
            gl.glAttachShader(program, shader);
            gl.glDeleteShader(shader);
        }
        // Takes effect at the next link, so it has to come before glLinkProgram. Draw() feeds its
        // corners to attribute 0.
        gl.glBindAttribLocation(program, 0, "pos");
        gl.glLinkProgram(program);
        GLint linked = 0;
        gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
        EXPECT_TRUE(linked);
        return program;
    }

    void Clear(float r, float g, float b, float a)
    {
        const GLFunctions& gl = GL();
        gl.glViewport(0, 0, 64, 64);
        // glClear obeys the write masks, and the last Draw() may have left some closed. After a
        // colour mask of 12, for example, blue and alpha would keep their old values.
        gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.glDepthMask(GL_TRUE);
        gl.glStencilMask(0xFF);
        gl.glClearColor(r, g, b, a);
        gl.glClearDepthf(1.0f);
        gl.glClearStencil(0);
        gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Applies `state` (its key-0 objects from the material sheet) and draws a quad over
    // x in [left, right] at depth z with `color`, front-facing unless `backFacing`.
    void Draw(ShaderState& state, float left, float right, float z, const float color[4],
              bool backFacing = false, GLuint program = 0)
    {
        // Makes the entry that Apply() then looks up under the same key. Key 0 is enough for
        // different states, because every ShaderState has a cache of its own.
        state.GetStateObjects(0, *m_Sheet);
        state.Apply(0, *m_Sheet, nullptr);
        const GLFunctions& gl = GL();
        program = program != 0 ? program : m_Flat;
        gl.glUseProgram(program);
        // The grab program has no `color`; its location is then -1, which glUniform4f ignores.
        gl.glUniform4f(gl.glGetUniformLocation(program, "color"), color[0], color[1], color[2], color[3]);
        // Swapping the ends reverses the winding. With left first, the strip runs
        // counter-clockwise, GL's default front face.
        const float a = backFacing ? right : left;
        const float b = backFacing ? left : right;
        const float quad[] = {a, -1, z, 1, b, -1, z, 1, a, 1, z, 1, b, 1, z, 1};
        // Nothing here binds a buffer, so GL reads the local array itself during glDrawArrays; the
        // attribute is switched off before the array goes out of scope.
        gl.glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, quad);
        gl.glEnableVertexAttribArray(0);
        gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl.glDisableVertexAttribArray(0);
        gl.glUseProgram(0);
    }

    Rgba Read(int x, int y)
    {
        const std::array<uint8_t, 4> pixel = GLESContextTest::Pixel(x, y);
        return Rgba{pixel[0], pixel[1], pixel[2], pixel[3]};
    }

    // A half cannot be stored in 8 bits: 127.5 may become 127 or 128, so a difference of 1 passes.
    static void ExpectNear(const Rgba& actual, const Rgba& expected)
    {
        EXPECT_LE(std::abs(actual.r - expected.r), 1) << actual.r;
        EXPECT_LE(std::abs(actual.g - expected.g), 1) << actual.g;
        EXPECT_LE(std::abs(actual.b - expected.b), 1) << actual.b;
        EXPECT_LE(std::abs(actual.a - expected.a), 1) << actual.a;
    }

    GLStateDevice m_Device;
    PropertySheet* m_Sheet = nullptr;
    GLuint m_Flat = 0;
    GLuint m_Grabbed = 0;
};

constexpr float kRed[4] = {1, 0, 0, 1};
constexpr float kGreen[4] = {0, 1, 0, 1};
constexpr float kWhite[4] = {1, 1, 1, 1};

TEST_F(ShaderStatePixelTest, BlendsAndMasks)
{
    {
        Clear(0, 0, 1, 1);
        ShaderState state;
        state.srcBlend.value = 5;
        state.dstBlend.value = 10;
        state.srcBlendAlpha.value = 0;
        state.dstBlendAlpha.value = 1;
        // Source alpha 0.5 weighs red by 0.5 and the blue below by 1 - 0.5, giving about 128 and
        // 127. Alpha has factors 0 and 1 and so stays at 255.
        const float halfRed[4] = {1, 0, 0, 0.5f};
        Draw(state, -1, 1, 0, halfRed);
        ExpectNear(Read(32, 32), {128, 0, 127, 255});
    }
    {
        Clear(1, 1, 1, 1);
        ShaderState state;
        state.srcBlend.value = state.dstBlend.value = 1;
        state.srcBlendAlpha.value = state.dstBlendAlpha.value = 1;
        // Operation 2 subtracts the source from the target: 1 - 0.25 gives 191 and 1 - 0.5 gives
        // 127, while the zeros in blue and alpha change nothing.
        state.blendOp.value = state.blendOpAlpha.value = 2;
        const float color[4] = {0.25f, 0.5f, 0, 0};
        Draw(state, -1, 1, 0, color);
        ExpectNear(Read(32, 32), {191, 127, 255, 255});
    }
    {
        Clear(0, 0, 0, 0);
        ShaderState state;
        state.colorMask.value = 12;
        Draw(state, -1, 1, 0, kWhite);
        ExpectNear(Read(32, 32), {255, 255, 0, 0});
    }
}

TEST_F(ShaderStatePixelTest, DepthTestAndCullingLeaveTheTarget)
{
    Clear(0, 0, 1, 1);
    ShaderState greater;
    // Code 5 passes only greater depths. The quad's 0.5 becomes 0.75 in the buffer, which is not
    // above the cleared 1, so the blue stays.
    greater.depthTest.value = 5;
    Draw(greater, -1, 1, 0.5f, kRed);
    ExpectNear(Read(32, 32), {0, 0, 255, 255});

    ShaderState cullFront;
    // Code 1 culls front faces: the red quad vanishes, and the green one, wound the other way, is
    // drawn.
    cullFront.cull.value = 1;
    Draw(cullFront, -1, 1, 0.5f, kRed);
    ExpectNear(Read(32, 32), {0, 0, 255, 255});
    Draw(cullFront, -1, 1, 0.5f, kGreen, true);
    ExpectNear(Read(32, 32), {0, 255, 0, 255});
}

TEST_F(ShaderStatePixelTest, StencilReplaceThenEqualShowsOnlyTheFirstArea)
{
    Clear(0, 0, 0, 1);
    ShaderState mark;
    // Compare code 8 passes everywhere and operation 2 writes the reference, so the left half
    // holds 1 and the rest the cleared 0. Colour mask 0 keeps this quad invisible.
    mark.stencil.both = StencilOps{{8}, {2}, {0}, {0}};
    mark.stencilReference.value = 1;
    mark.colorMask.value = 0;
    Draw(mark, -1, 0, 0, kWhite);

    ShaderState equal;
    // Code 3 passes where the buffer equals the reference, so the full-width quad shows in columns
    // 0 to 31 alone.
    equal.stencil.both = StencilOps{{3}, {0}, {0}, {0}};
    equal.stencilReference.value = 1;
    Draw(equal, -1, 1, 0, kRed);
    ExpectNear(Read(16, 32), {255, 0, 0, 255});
    ExpectNear(Read(48, 32), {0, 0, 0, 255});
}

TEST_F(ShaderStatePixelTest, ANegativeOffsetWinsOverACoplanarQuad)
{
    Clear(0, 0, 0, 1);
    ShaderState first;
    first.depthTest.value = 2;
    Draw(first, -1, 1, 0.25f, kRed);
    ShaderState coplanar;
    coplanar.depthTest.value = 2;
    Draw(coplanar, -1, 1, 0.25f, kGreen);
    ExpectNear(Read(32, 32), {255, 0, 0, 255});
    ShaderState offset;
    offset.depthTest.value = 2;
    // The quad is parallel to the screen and has no depth slope, so this factor adds nothing; the
    // constant bias of -1 is what brings it nearer.
    offset.slopeDepthBias.value = -1;
    offset.depthBias.value = -1;
    Draw(offset, -1, 1, 0.25f, kGreen);
    ExpectNear(Read(32, 32), {0, 255, 0, 255});
}

TEST_F(ShaderStatePixelTest, AGrabThenSamplingTheGrabTextureReadsTheScreen)
{
    const GLFunctions& gl = GL();
    gl.glGenTextures(1, &m_Device.grabTexture);
    gl.glBindTexture(GL_TEXTURE_2D, m_Device.grabTexture);
    gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // With the default mipmap filter, a texture with a single level would be incomplete and would
    // not give the copied pixels.
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    ScopedHookOverride<ShaderSceneHooks> scene;
    scene.Entries().getCurrentCamera = [](GrabCamera& camera)
    {
        camera.viewportWidth = camera.viewportHeight = 64;
        camera.renderingRect = RectInt{0, 0, 64, 64};
        return true;
    };
    // The caps are global, so a copy is kept and put back at the end, once the pool is gone.
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps savedCaps = caps;
    caps.hasRenderToTexture = true;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.maxRenderTextureSize = 4096;
    CreateRenderTexturePool();

    Clear(1, 0, 0, 1);
    Pass* grab = VEXEL_NEW(Pass, kMemShader, kPassGrab);
    EXPECT_EQ(grab->ApplyPass(0, *m_Sheet, nullptr), nullptr);
    grab->Release();
    // Wipes the red from the screen, so that red can come from the grabbed texture alone.
    Clear(0, 0, 1, 1);
    ShaderState state;
    gl.glActiveTexture(GL_TEXTURE0);
    gl.glBindTexture(GL_TEXTURE_2D, m_Device.grabTexture);
    Draw(state, -1, 1, 0, kWhite, false, m_Grabbed);
    ExpectNear(Read(32, 32), {255, 0, 0, 255});
    // Gives up the grabbed textures first, as they come from the pool that is destroyed next.
    ResetGrabTextures();
    GetRenderTexturePool()->Cleanup();
    DestroyRenderTexturePool();
    caps = savedCaps;
    gl.glDeleteTextures(1, &m_Device.grabTexture);
}
} // namespace
