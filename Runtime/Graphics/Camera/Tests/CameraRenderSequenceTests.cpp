/*
 * Renders cameras on the recording null device and compares the script messages and device calls
 * that come out, in order. Messages arrive through the listener on each camera's game object,
 * which also lets a test act in the middle of a render. The message list and the call record are
 * shared by the process, so the fixture empties them before each test and records only while a
 * test body runs. The tests cover renders started within a render, viewports, clears in both
 * colour spaces and stereo pairs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraCulling.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraOnDemand.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/Tests/CameraTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
// The cast holds because the test program's main installs a NullGfxDevice before any test runs.
NullGfxDevice& Device()
{
    return *static_cast<NullGfxDevice*>(GetGfxDevice());
}

// The device calls whose names start with one of the prefixes, in order.
std::vector<std::string> CallsStartingWith(std::initializer_list<const char*> prefixes)
{
    // A call is added once for each prefix it matches, so prefixes should not overlap. A prefix
    // with its bracket, such as "Clear(", keeps out longer names that begin the same way.
    std::vector<std::string> calls;
    for (const core::string& call : Device().GetRecordedCalls())
        for (const char* prefix : prefixes)
            if (call.rfind(prefix, 0) == 0)
                calls.emplace_back(call.c_str());
    return calls;
}

class CameraRenderSequenceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture's camera is made before SetUp runs, so whatever its creation sent or called
        // is dropped here.
        CameraMessages().clear();
        Device().ClearRecordedCalls();
        Device().SetRecordingCalls(true);
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so recording is already off
        // when the scene takes its cameras down.
        Device().SetRecordingCalls(false);
        Device().ClearRecordedCalls();
    }

    // Culls the camera and renders from that result. The messages are cleared in between, so tests
    // see those of the render alone and no OnPreCull. The flags reach the render only, not the
    // cull.
    void RenderCulled(int32_t flags)
    {
        CullResults results;
        CustomCullCamera(camera, 0, "", results);
        CameraMessages().clear();
        RenderCamera(camera, results, flags);
    }

    CameraSceneBuilder scene;
    Camera& camera = scene.AddCamera("Cam");
};

TEST_F(CameraRenderSequenceTest, MessagesSurroundTheRenderAndAReplacementRenderSendsNone)
{
    RenderCulled(kRenderFlagSetRenderTarget);
    EXPECT_EQ(CameraMessages(), (std::vector<std::string>{"OnPreRender Cam", "OnPostRender Cam"}));
    EXPECT_FALSE(camera.IsRendering());
    // The same camera and listener, but the replacement flag keeps both script messages from being
    // sent.
    RenderCulled(kRenderFlagSetRenderTarget | kRenderFlagReplacementShader);
    EXPECT_TRUE(CameraMessages().empty());
}

TEST_F(CameraRenderSequenceTest, ARenderFromOnPostRenderIsRefusedWithTheWarning)
{
    int innerRenders = 0;
    GetListener(camera).onMessage = [&](const char* message)
    {
        // Only the first OnPostRender starts an inner render. Should that render ever be accepted,
        // its own OnPostRender would stop here instead of recursing without end.
        if (std::string(message) != "OnPostRender" || innerRenders++ > 0)
            return;
        CullResults inner;
        // Marked as culled by hand, so that it is the camera's rendering state that decides and
        // not an unculled result.
        inner.isCulled = true;
        RenderCamera(camera, inner, kRenderFlagSetRenderTarget);
    };
    LogCapture capture;
    RenderCulled(kRenderFlagSetRenderTarget);
    // The whole log is compared, so this also shows that the warning comes once and alone. The
    // text has to match letter for letter.
    EXPECT_EQ(capture.Texts(),
              std::vector<std::string>{
                  "Attempting to render from a camera that is currently rendering. Create a copy "
                  "of the camera (Camear.CopyFrom) if you wish to do this."});
    // The refused render sent nothing of its own.
    EXPECT_EQ(CameraMessages(), (std::vector<std::string>{"OnPreRender Cam", "OnPostRender Cam"}));
    EXPECT_FALSE(camera.IsRendering());
}

// Cameras a script renders for the first time from another camera's render get their frame
// storage then; the rendering camera's loop stays where it was (checked by the sanitizers).
TEST_F(CameraRenderSequenceTest, CamerasFirstRenderedWithinARenderLeaveItsLoopInPlace)
{
    std::vector<Camera*> others;
    for (const char* name : {"A", "B", "C", "D", "E"})
    {
        others.push_back(&scene.AddCamera(name));
        // Disabled cameras can still be rendered on demand, which is the only way these are
        // rendered here.
        others.back()->SetEnabled(false);
    }
    bool rendered = false;
    GetListener(camera).onMessage = [&](const char* message)
    {
        if (std::string(message) != "OnPreRender" || rendered)
            return;
        // Set before the inner renders, so the five cameras are rendered once. Their own listeners
        // have no callback and only record.
        rendered = true;
        for (Camera* other : others)
            RenderCameraOnDemand(*other, kRenderFlagSetRenderTarget, 0, "");
    };
    RenderCulled(kRenderFlagSetRenderTarget);
    // An on-demand render culls for itself, hence the OnPreCull of A to E, and all five finish
    // before Cam's OnPostRender.
    EXPECT_EQ(CameraMessages(),
              (std::vector<std::string>{"OnPreRender Cam", "OnPreCull A", "OnPreRender A", "OnPostRender A",
                                        "OnPreCull B", "OnPreRender B", "OnPostRender B", "OnPreCull C",
                                        "OnPreRender C", "OnPostRender C", "OnPreCull D", "OnPreRender D",
                                        "OnPostRender D", "OnPreCull E", "OnPreRender E", "OnPostRender E",
                                        "OnPostRender Cam"}));
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraRenderSequenceTest, TheRenderSetsTheViewportOfItsRect)
{
    // The rect reaches to 1.5 of the screen and is cut at its edge: 512 x 384 pixels remain.
    camera.SetNormalizedViewportRect(Rectf{0.5f, 0.5f, 1.0f, 1.0f});
    RenderCulled(kRenderFlagSetRenderTarget);
    int32_t viewport[4] = {};
    Device().GetViewport(viewport);
    // The top right quarter of 1024 x 768, in the device's bottom-up rows.
    EXPECT_EQ(std::vector<int32_t>(viewport, viewport + 4), (std::vector<int32_t>{512, 0, 512, 384}));
}

TEST_F(CameraRenderSequenceTest, ClearBitsFollowTheClearMode)
{
    struct Case
    {
        uint32_t mode;
        bool onlyColor;
        // Null when no device call at all is expected, neither the scissor pair nor the clear.
        const char* clear;
    };
    // The first argument is the set of bits to clear, with colour as bit 1. Depth only leaves it
    // out, 7 - 1 = 6. The colour-only argument keeps nothing else, so solid colour gives 1 and
    // depth only is left with 0, which makes no call.
    const Case cases[] = {
        {Camera::kSkybox, false, "Clear(7, 0.2, 0.3, 0.4, 0.5, 1, 0)"},
        {Camera::kSolidColor, false, "Clear(7, 0.2, 0.3, 0.4, 0.5, 1, 0)"},
        {Camera::kDepthOnly, false, "Clear(6, 0.2, 0.3, 0.4, 0.5, 1, 0)"},
        {Camera::kDontClear, false, nullptr},
        {Camera::kSolidColor, true, "Clear(1, 0.2, 0.3, 0.4, 0.5, 1, 0)"},
        {Camera::kDepthOnly, true, nullptr},
    };
    camera.SetBackgroundColor(ColorRGBAf{0.2f, 0.3f, 0.4f, 0.5f});
    // Half the width, so the expected scissor of 512 x 768 differs from the full screen.
    camera.SetNormalizedViewportRect(Rectf{0.0f, 0.0f, 0.5f, 1.0f});
    for (const Case& c : cases)
    {
        Device().ClearRecordedCalls();
        camera.SetClearFlags(c.mode);
        camera.Clear(c.onlyColor);
        const std::vector<std::string> expected =
            c.clear != nullptr
                ? std::vector<std::string>{"SetScissorRect(0, 0, 512, 768)", c.clear, "DisableScissor()"}
                : std::vector<std::string>{};
        EXPECT_EQ(CallsStartingWith({"SetScissorRect", "Clear(", "DisableScissor"}), expected)
            << c.mode << " " << c.onlyColor;
    }
}

TEST_F(CameraRenderSequenceTest, ALinearProjectClearsWithTheLinearBackground)
{
    ScopedHookOverride<GraphicsStateHooks> linear;
    linear.Entries().supportsLinearRendering = [] { return true; };
    ScopedLightingObject<PlayerSettings> player(ClassID::PlayerSettings, kPlayerSettingsIndex);
    // The test sets up both halves of a linear project: the device support above and the player's
    // colour space here.
    player->m_ActiveColorSpace = 1;
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    camera.Clear(false);
    // The sRGB curve takes 0.5 to ((0.5 + 0.055) / 1.055) ^ 2.4, about 0.214041. Alpha is not
    // converted and stays 0.5.
    EXPECT_EQ(CallsStartingWith({"Clear("}),
              std::vector<std::string>{"Clear(7, 0.214041, 0.214041, 0.214041, 0.5, 1, 0)"});
    // The script clear takes the colour as stored.
    Device().ClearRecordedCalls();
    camera.DoClear();
    EXPECT_EQ(CallsStartingWith({"Clear("}), std::vector<std::string>{"Clear(7, 0.5, 0.5, 0.5, 0.5, 1, 0)"});
}
// A screen that shows stereo pairs, which no platform here has.
class StereoScreen : public ScreenManager
{
public:
    bool IsStereoscopic() const override { return true; }
};

// The process's screen manager is a stereo one while this lives.
class StereoScreenScope
{
public:
    StereoScreenScope()
    {
        // The hook has to be in place before Replace, which creates the manager through it.
        m_Hooks.Entries().createPlatformScreenManager = []() -> ScreenManager*
        { return VEXEL_NEW(StereoScreen, kMemDefault); };
        Replace();
    }
    ~StereoScreenScope()
    {
        // Cleared by hand because m_Hooks is destroyed only after this body, and Replace has to
        // create the ordinary manager already.
        m_Hooks.Entries().createPlatformScreenManager = nullptr;
        Replace();
    }

private:
    // Swaps the process's screen manager, so pointers to the old one must not be kept across it.
    // The new one is given the 1024 x 768 size that the tests count on.
    static void Replace()
    {
        DestroyScreenManager();
        CreateScreenManager();
        GetScreenManager()->SetWidthAndHeight(1024.0f, 768.0f);
    }
    ScopedHookOverride<ScreenManagerHooks> m_Hooks;
};

// Exact comparison without tolerance, for matrices that should be restored and not recomputed with
// an error. The index runs down the columns: i = 12 is Get(0, 3), the x translation.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a.Get(i % 4, i / 4) != b.Get(i % 4, i / 4))
            return false;
    return true;
}

// Each eye is culled, then rendered into its own device target, moved half the separation
// sideways with its projection turned towards the convergence distance; afterwards the
// camera's matrices are its own and implicit again. Disabled while culled, it renders
// nothing and keeps them too.
TEST_F(CameraRenderSequenceTest, AStereoScreenCameraRendersBothEyesAndKeepsItsMatrices)
{
    StereoScreenScope stereo;
    ASSERT_TRUE(camera.IsStereoEnabled());
    camera.SetStereoSeparation(0.2f);
    camera.SetStereoConvergence(10.0f);
    // Taken before the stereo render, as the reference both for the eyes' differences and for the
    // restored state.
    const Matrix4x4f worldToCamera = camera.GetWorldToCameraMatrix();
    const Matrix4x4f projection = camera.GetProjectionMatrix();
    std::vector<float> offsets;
    std::vector<float> skews;
    bool disableWhileCulled = false;
    GetListener(camera).onMessage = [&](const char* message)
    {
        if (std::string(message) == "OnPreCull" && disableWhileCulled)
            camera.SetEnabled(false);
        if (std::string(message) != "OnPreRender")
            return;
        // Each eye's matrices are in force only during its render, so they are read from within
        // OnPreRender.
        offsets.push_back(camera.GetWorldToCameraMatrix().Get(0, 3) - worldToCamera.Get(0, 3));
        skews.push_back(camera.GetProjectionMatrix().Get(0, 2) - projection.Get(0, 2));
    };
    CameraMessages().clear();
    RenderScreenCameras();
    // Both culls come first, then both renders: the second eye is culled before the first is
    // drawn.
    EXPECT_EQ(CameraMessages(),
              (std::vector<std::string>{"OnPreCull Cam", "OnPreCull Cam", "OnPreRender Cam",
                                        "OnPostRender Cam", "OnPreRender Cam", "OnPostRender Cam"}));
    // The last call puts the device back on target 0 after the second eye.
    EXPECT_EQ(CallsStartingWith({"SetStereoTarget"}),
              (std::vector<std::string>{"SetStereoTarget(0)", "SetStereoTarget(1)", "SetStereoTarget(0)"}));
    // Half the separation over the convergence distance is 0.1 / 10 = 0.01. Divided by the half
    // width at distance 1, 0.57735 * 4 / 3 = 0.7698, it is about 0.013. The eyes take it with
    // opposite signs, against their offsets.
    const float skew = (0.2f / 2.0f / 10.0f) / (std::tan(30.0f * 3.1415927f / 180.0f) * camera.GetAspect());
    // These stop the test when an eye is missing, before the elements are read.
    ASSERT_EQ(offsets.size(), 2u);
    ASSERT_EQ(skews.size(), 2u);
    EXPECT_NEAR(offsets[0], -0.1f, 1e-6f);
    EXPECT_NEAR(offsets[1], 0.1f, 1e-6f);
    EXPECT_NEAR(skews[0], skew, 1e-6f);
    EXPECT_NEAR(skews[1], -skew, 1e-6f);
    EXPECT_TRUE(camera.IsProjectionImplicit());
    EXPECT_TRUE(SameMatrix(camera.GetWorldToCameraMatrix(), worldToCamera));
    EXPECT_TRUE(SameMatrix(camera.GetProjectionMatrix(), projection));

    disableWhileCulled = true;
    offsets.clear();
    Device().ClearRecordedCalls();
    RenderScreenCameras();
    // Each OnPreRender would have added an offset, so an empty list means that neither eye was
    // rendered.
    EXPECT_TRUE(offsets.empty());
    EXPECT_TRUE(CallsStartingWith({"SetStereoTarget"}).empty());
    EXPECT_TRUE(camera.IsProjectionImplicit());
    EXPECT_TRUE(SameMatrix(camera.GetWorldToCameraMatrix(), worldToCamera));
    EXPECT_TRUE(SameMatrix(camera.GetProjectionMatrix(), projection));
    camera.SetEnabled(true);
}
} // namespace
