// The rendering surfaces on the headless host's context (Mesa, surfaceless), with the least
// OpenGL ES device as the engine's: the rebuild rule step by step (GL names and framebuffer
// completeness after each), the feature flags and depth formats, the contexts, the GL error
// print and the present's assertion. The presents that draw are RenderingSurfacePresentTests.

#include <string>

#include "Classes/Host/HeadlessHost.h"
#include "Classes/Tests/RenderingSurfaceFixture.h"
#include "Classes/Vexel/EaglContext.h"
#include "Classes/Vexel/GLESHelper.h"
#include "Classes/Vexel/RenderingSurface.h"
#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
// A width and height of -1 ask for no separate target: the surface then renders at the drawable's
// own 640x1136.
constexpr RenderingSurfaceRequest kScreenRequest{
    .msaaSamples = 0, .width = -1, .height = -1, .use32bitColor = true, .use24bitDepth = false};

// The steps run on one surface, so each expectation depends on the request before it, and
// reordering or removing a step changes what the next one should rebuild. A depth change rebuilds
// only the depth group, a size change the target and depth, and a colour change all three.
TEST_F(SurfaceTest, EachChangeRebuildsItsGroupsAndTheDepthBufferStaysAttached)
{
    Start(2);
    struct Step
    {
        const char* name;
        RenderingSurfaceRequest request;
        // Which groups Recreate must report as rebuilt in this step.
        bool system, target, depth;
        // Whether a separate target exists after the step, rebuilt or not; the last step rebuilds
        // nothing and still has one.
        bool hasTarget;
    };
    const Step steps[] = {
        {"the screen at 32 bits", kScreenRequest, true, true, true, false},
        {"the depth flag only", {0, -1, -1, true, true}, false, false, true, false},
        {"the colour flag only", {0, -1, -1, false, true}, true, true, true, false},
        {"4 samples without multisampling", {4, -1, -1, false, true}, false, false, false, false},
        {"half the size", {0, 320, 568, false, true}, false, true, true, true},
        // A colour change with a target: the target framebuffer is new and needs its depth.
        {"the colour flag with a target", {0, 320, 568, true, true}, true, true, true, true},
        {"the same again", {0, 320, 568, true, true}, false, false, false, true},
    };
    // The 0 is never compared, because the first step rebuilds the system group and so skips the
    // check.
    GLuint systemColor = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const RebuiltSurfaceGroups rebuilt = Recreate(step.request);
        EXPECT_EQ(rebuilt.system, step.system);
        EXPECT_EQ(rebuilt.target, step.target);
        EXPECT_EQ(rebuilt.depth, step.depth);
        // A group that was not rebuilt must keep its GL name; a silent delete and recreate would
        // show here even when the returned flags are right.
        if (!step.system)
        {
            EXPECT_EQ(m_Surface.systemColorRB, systemColor);
        }
        systemColor = m_Surface.systemColorRB;
        // Holds even for the step that asks for 4 samples: the count is brought down to 0 without
        // multisample support, so that request equals the one before it and rebuilds nothing.
        EXPECT_EQ(m_Surface.msaaSamples, 0);
        EXPECT_EQ(m_Surface.msaaFB, 0u);
        EXPECT_NE(m_Surface.systemFB, 0u);
        EXPECT_NE(m_Surface.systemColorRB, 0u);
        EXPECT_NE(m_Surface.depthRB, 0u);
        EXPECT_EQ(m_Surface.colorFormat, step.request.use32bitColor ? 0x8058u : 0x8D62u);
        EXPECT_EQ(m_Surface.systemW, 640u);
        EXPECT_EQ(m_Surface.systemH, 1136u);
        EXPECT_TRUE(m_Drawable.opaque);
        EXPECT_NE(m_Surface.vexelColorBuffer, nullptr);
        EXPECT_NE(m_Surface.vexelDepthBuffer, nullptr);
        EXPECT_TRUE(IsComplete(m_Surface.systemFB));
        EXPECT_EQ(Attached(m_Surface.systemFB, GL_COLOR_ATTACHMENT0), m_Surface.systemColorRB);
        // The single depth buffer belongs to whichever framebuffer is rendered into: the target
        // when there is one, otherwise the system framebuffer. The system colour and depth handles
        // exist only beside a target, because without one the engine's own handles already
        // describe the system buffer.
        if (step.hasTarget)
        {
            EXPECT_EQ(m_Surface.targetW, 320u);
            EXPECT_NE(m_Surface.targetFB, 0u);
            EXPECT_NE(m_Surface.targetColorRT, 0u);
            EXPECT_TRUE(IsComplete(m_Surface.targetFB));
            EXPECT_EQ(Attached(m_Surface.targetFB, GL_DEPTH_ATTACHMENT), m_Surface.depthRB);
            EXPECT_NE(m_Surface.systemColorBuffer, nullptr);
            EXPECT_NE(m_Surface.systemDepthBuffer, nullptr);
        }
        else
        {
            EXPECT_EQ(m_Surface.targetW, 640u);
            EXPECT_EQ(m_Surface.targetFB, 0u);
            EXPECT_EQ(m_Surface.targetColorRT, 0u);
            EXPECT_EQ(Attached(m_Surface.systemFB, GL_DEPTH_ATTACHMENT), m_Surface.depthRB);
            EXPECT_EQ(m_Surface.systemColorBuffer, nullptr);
            EXPECT_EQ(m_Surface.systemDepthBuffer, nullptr);
        }
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(SurfaceTest, TheFeatureFlagsFollowTheApiAndTheExtensionsAndChooseTheDepthFormat)
{
    Start(2);
    // Mesa lists the discard and packed depth-stencil extensions, not the vendor multisample one.
    const SurfaceGLFeatures api2 = DetectSurfaceGLFeatures(2);
    EXPECT_TRUE(api2.discardSupported);
    EXPECT_FALSE(api2.msaaSupported);
    EXPECT_TRUE(api2.packedDepthStencilSupported);
    // Asked on the same API 2 context, so multisampling can only come from the API number here,
    // not from the extension list.
    const SurfaceGLFeatures api3 = DetectSurfaceGLFeatures(3);
    EXPECT_TRUE(api3.discardSupported && api3.msaaSupported && api3.packedDepthStencilSupported);

    struct Case
    {
        bool use24bitDepth;
        bool packed;
        uint32_t format;
    };
    // Packed support matters only for a 24-bit request: the first case has it and still gets the
    // plain format 0x81A5.
    for (const Case& c : {Case{false, true, 0x81A5}, Case{true, false, 0x81A6}, Case{true, true, 0x88F0}})
    {
        SetSurfaceGLFeatures({.discardSupported = true, .packedDepthStencilSupported = c.packed});
        // The GL objects must go before the next line overwrites the struct, or their names would
        // be lost. The blank surface then makes Recreate build everything with the new flags.
        DestroyAllRenderingSurfaceGroups(m_Surface);
        m_Surface = {.layer = &m_Drawable, .context = &m_Host.GetContext()};
        Recreate({0, -1, -1, true, c.use24bitDepth});
        EXPECT_EQ(m_Surface.depthFormat, c.format);
        EXPECT_TRUE(IsComplete(m_Surface.systemFB));
        // Only the packed format 0x88F0 also serves as the stencil attachment, and it is the same
        // renderbuffer as the depth.
        EXPECT_EQ(Attached(m_Surface.systemFB, GL_STENCIL_ATTACHMENT),
                  c.format == 0x88F0 ? m_Surface.depthRB : 0u);
    }
}

// Start is not called, so there is no context, no device and no detected feature. The sizes are
// still recorded, but no group is reported as rebuilt and no GL name is made.
TEST_F(SurfaceTest, WithoutAContextOnlyTheFieldsChange)
{
    m_Surface.layer = &m_Drawable;
    const RebuiltSurfaceGroups rebuilt = Recreate({4, 320, 568, true, true});
    EXPECT_FALSE(rebuilt.system || rebuilt.target || rebuilt.depth);
    EXPECT_EQ(m_Surface.targetW, 320u);
    EXPECT_EQ(m_Surface.systemH, 1136u);
    EXPECT_EQ(m_Surface.msaaSamples, 0);
    EXPECT_EQ(m_Surface.systemFB, 0u);
}

TEST(EaglContext, Api3IsAskedForOnlyOnIOS7WhenAllowedAndASharedContextHasItsShareesApi)
{
    EXPECT_EQ(FirstEaglContextApi(true, true), 3);
    EXPECT_EQ(FirstEaglContextApi(true, false), 2);
    EXPECT_EQ(FirstEaglContextApi(false, true), 2);
    EXPECT_EQ(FirstEaglContextApi(false, false), 2);

    HeadlessHost host(64, 64);
    // Without player settings API 3 is not allowed.
    EglContext* main = CreateEaglContext(host, nullptr);
    // With no context to share, the host's main context itself is returned; passing one to share
    // makes a second, distinct context.
    ASSERT_EQ(main, &host.GetContext());
    EXPECT_EQ(main->GetClientVersion(), 2);
    EglContext* shared = CreateEaglContext(host, main);
    ASSERT_NE(shared, nullptr);
    EXPECT_NE(shared, main);
    EXPECT_EQ(shared->GetClientVersion(), 2);

    // The guard makes its context current only for its scope.
    EXPECT_TRUE(main->IsCurrent());
    {
        EaglContextGuard guard(shared);
        EXPECT_TRUE(shared->IsCurrent());
    }
    // The guard has to put back the context that was current before it, not merely release its
    // own.
    EXPECT_TRUE(main->IsCurrent());
}

TEST(GLESHelper, AGLErrorIsPrintedWithTheFileAndLineOfTheCall)
{
    HeadlessHost host(16, 16);
    ASSERT_EQ(host.CreateMainContext(2), 2);
    LogCapture capture;
    GLESCHK(glEnable(0xFFFF));
    // Must stay directly below the failing call, since it takes that call's line as its own minus
    // one.
    const int line = __LINE__ - 1;
    GLESCHK(glDisable(GL_BLEND));
    // The exact match also proves that the valid glDisable printed nothing, so the first check had
    // already taken the error off GL's flag.
    EXPECT_EQ(capture.Console(),
              "OpenGLES error 0x0500 in " + std::string(__FILE__) + ":" + std::to_string(line) + "\n");
}

TEST(RenderingSurfaceDeathTest, APresentWithATargetButNoSystemPairStops)
{
    // This style runs the test again in a newly started process instead of carrying on from a
    // fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    VexelRenderingSurface surface;
    // Target names without the two system buffer handles break the rule that they come together.
    // The null context is never reached, as the assertion has to stop the present first.
    surface.targetColorRT = 1;
    surface.targetFB = 1;
    EXPECT_DEATH(PreparePresentRenderingSurface(surface, nullptr),
                 "surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0");
}
} // namespace
