// One frame of the player loop with a recorder in every service and hook slot: the order
// of its steps, the skipped empty slots, the nested call and the lost device.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Player/Engine/PlayerLoop.h"
#include "Runtime/Player/Engine/PlayerLoopModuleCalls.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"

using Strings = std::vector<std::string>;

namespace
{
// The slots hold plain function pointers, so a recorder cannot carry state of its own. What it
// writes or answers lives in these globals, which the fixture sets back for each test.
Strings g_Calls;
// How many more times stepFixedTime answers true. The refusing call counts down too, so a start
// value of 1 stands at -1 after one frame, and a second frame in the same test gets no fixed step.
int g_FixedStepsLeft = 0;
float g_TimeScale = 1.0f;
bool g_TextFieldInput = false;
bool g_ResolutionChanged = false;
// The fixed step count as the frame's updates see it (presenting zeroes the timing block).
int32_t g_FixedStepCount = -1;
// Lets a recorder without captures lose the fixture's device in mid-frame.
NullGfxDevice* g_Device = nullptr;

// The lambda has no captures, so it converts to a slot's function pointer. The name must therefore
// be usable without capturing, as a string literal is.
#define RECORD(name) [] { g_Calls.push_back(name); }

// timeScale, textFieldInput and applyRequestedResolution answer from the globals without
// recording, so how often the loop asks them does not show in the expected order.
PlayerLoopServices RecordingServices()
{
    PlayerLoopServices s;
    s.updateProceduralMaterials = RECORD("proceduralMaterials");
    s.updateCursorInsideScreen = RECORD("cursorInsideScreen");
    s.updateTime = RECORD("time");
    s.stepFixedTime = []
    {
        g_Calls.push_back("stepFixedTime");
        // The value is compared before it is lowered. From 1 the answers are true (1 > 0), then
        // false (0 > 0), which is why a frame with one fixed step records stepFixedTime twice.
        return g_FixedStepsLeft-- > 0;
    };
    s.timeScale = [] { return g_TimeScale; };
    s.updateWebStreams = RECORD("webStreams");
    s.updatePreloading = RECORD("preloading");
    s.notifyInvisibleRenderers = RECORD("invisibleRenderers");
    s.collectRenderTextures = RECORD("renderTextures");
    s.cleanupTextGenerators = RECORD("textGenerators");
    s.processInput = RECORD("input");
    // The mode becomes part of the entry, so the calls can be told apart: "delayed 1" belongs to
    // the fixed step, "delayed 2" to the frame's updates.
    s.delayedCallUpdate = [](int32_t mode) { g_Calls.push_back("delayed " + std::to_string(mode)); };
    s.deliverPlatformEvents = RECORD("platformEvents");
    s.audioFixedUpdate = RECORD("audioFixed");
    s.fixedBehaviourUpdate = RECORD("FixedUpdate");
    s.textFieldInput = [] { return g_TextFieldInput; };
    s.processGUIEvents = RECORD("guiEvents");
    s.sendMouseEvents = RECORD("mouseEvents");
    s.behaviourUpdate = RECORD("Update");
    s.networkUpdate = RECORD("network");
    s.beginParticleUpdate = RECORD("particlesBegin");
    s.lateBehaviourUpdate = RECORD("LateUpdate");
    s.audioUpdate = RECORD("audio");
    s.updateLegacyParticles = RECORD("legacyParticles");
    s.endParticleUpdate = RECORD("particlesEnd");
    s.updateRendererScene = RECORD("rendererScene");
    s.skinMeshes = RECORD("skinning");
    s.deliverPluginMessages = RECORD("pluginMessages");
    s.updateManagerUpdate = RECORD("updateManager");
    s.audioUpdateVideoTextures = RECORD("videoTextures");
    s.renderOffscreenCameras = RECORD("offscreenCameras");
    s.renderScreenCameras = RECORD("screenCameras");
    s.repaintGUI = RECORD("guiRepaint");
    s.removeIntermediateRenderers = RECORD("intermediateRenderers");
    s.applyRequestedResolution = [] { return g_ResolutionChanged; };
    s.clearInputFrameState = RECORD("clearInput");
    s.clearInputEvents = RECORD("clearInputEvents");
    s.releaseUnloadedShaders = RECORD("shaders");
    s.resetInputAxes = RECORD("resetInputAxes");
    s.memoryFrameEnd = RECORD("memoryFrameEnd");
    s.deliverGameCenterCallback = RECORD("gameCenter");
    return s;
}

PlayerLoopModuleCalls RecordingHooks()
{
    PlayerLoopModuleCalls h;
    h.CanvasUpdate = RECORD("CanvasUpdate");
    h.PhysicsZeroTimeStep = RECORD("PhysicsZeroTimeStep");
    h.PhysicsBeforeFirstFixedStep = RECORD("PhysicsBeforeFirstFixedStep");
    h.AnimatorFixedUpdateFirstPhase = RECORD("AnimatorFixedUpdateFirstPhase");
    h.AnimationUpdate = RECORD("AnimationUpdate");
    h.PhysicsFixedUpdate = RECORD("PhysicsFixedUpdate");
    h.Physics2DFixedUpdate = RECORD("Physics2DFixedUpdate");
    h.AnimatorFixedUpdateSecondPhase = RECORD("AnimatorFixedUpdateSecondPhase");
    h.PhysicsInterpolate = RECORD("PhysicsInterpolate");
    h.Physics2DUpdate = RECORD("Physics2DUpdate");
    h.NavMeshUpdate = RECORD("NavMeshUpdate");
    h.AnimatorUpdateFirstPhase = RECORD("AnimatorUpdateFirstPhase");
    h.AnimatorUpdateSecondPhase = RECORD("AnimatorUpdateSecondPhase");
    h.ClothUpdate = RECORD("ClothUpdate");
    h.CanvasPreRender = []
    {
        g_Calls.push_back("CanvasPreRender");
        // This hook runs after the fixed steps and before presenting, so the count is still there
        // to read. A test that replaces the hook leaves g_FixedStepCount at -1.
        g_FixedStepCount = GetPlayerLoopFrameTiming().fixedStepCount;
    };
    h.CanvasRenderOverlay = RECORD("CanvasRenderOverlay");
    return h;
}

// The frame with one fixed step, from the frame's start to its end.
const Strings kOneFixedStepFrame = {
    "proceduralMaterials", "cursorInsideScreen", "time", "webStreams", "preloading", "invisibleRenderers",
    "renderTextures", "textGenerators", "CanvasUpdate", "input", "delayed 4", "platformEvents",
    // The fixed step.
    "stepFixedTime", "PhysicsBeforeFirstFixedStep", "audioFixed", "FixedUpdate",
    "AnimatorFixedUpdateFirstPhase", "AnimationUpdate", "PhysicsFixedUpdate", "Physics2DFixedUpdate",
    "AnimatorFixedUpdateSecondPhase", "delayed 1", "stepFixedTime",
    // The frame's updates.
    "PhysicsInterpolate", "Physics2DUpdate", "guiEvents", "mouseEvents", "NavMeshUpdate", "Update",
    "delayed 2", "AnimatorUpdateFirstPhase", "AnimationUpdate", "AnimatorUpdateSecondPhase", "network",
    "particlesBegin", "LateUpdate", "delayed 2", "audio", "legacyParticles", "ClothUpdate", "particlesEnd",
    "rendererScene", "skinning", "pluginMessages", "updateManager", "videoTextures", "CanvasPreRender",
    // Rendering.
    "offscreenCameras", "screenCameras", "CanvasRenderOverlay", "guiRepaint", "delayed 32",
    // The end of the frame.
    "intermediateRenderers", "clearInput", "clearInputEvents", "shaders", "memoryFrameEnd", "gameCenter"};

class PlayerLoopTest : public testing::Test
{
protected:
    PlayerLoopTest()
    {
        g_Calls.clear();
        g_FixedStepsLeft = 1;
        g_TimeScale = 1.0f;
        g_TextFieldInput = false;
        g_ResolutionChanged = false;
        // No count the loop could report, so a hook that did not run is told apart from a frame
        // with zero fixed steps.
        g_FixedStepCount = -1;
        g_Device = &device;
        // The loop finds its device and both tables through globals, so all three are set before a
        // test calls PlayerLoop.
        SetGfxDevice(&device);
        GetPlayerLoopServices() = RecordingServices();
        GetPlayerLoopModuleCalls() = RecordingHooks();
    }
    ~PlayerLoopTest() override
    {
        GetPlayerLoopModuleCalls() = DefaultPlayerLoopModuleCalls();
        // The device member is destroyed after this body has run, so both global pointers to it
        // are taken away while it still exists.
        SetGfxDevice(nullptr);
        g_Device = nullptr;
    }

    NullGfxDevice device;
};

// The whole list is compared, so a missing, an extra or a swapped step fails the test.
TEST_F(PlayerLoopTest, OneFrameRunsEveryStepInOrder)
{
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(g_Calls, kOneFixedStepFrame);
    EXPECT_EQ(g_FixedStepCount, 1);
    EXPECT_EQ(device.GetPresentCount(), 1);
    // The hook saw 1 during the frame; presenting has set the block back to 0 by the time
    // PlayerLoop returns.
    EXPECT_EQ(GetPlayerLoopFrameTiming().fixedStepCount, 0);
    EXPECT_FALSE(device.IsInsideFrame());
}

TEST_F(PlayerLoopTest, EachFixedStepRunsItsStepsAndOnlyTheFirstRecordsPoses)
{
    // stepFixedTime is asked four times: at 3, 2 and 1 it answers true, at 0 false.
    g_FixedStepsLeft = 3;
    EXPECT_TRUE(PlayerLoop());
    int firstStepHooks = 0;
    int fixedUpdates = 0;
    int fixedDelayedCalls = 0;
    for (const std::string& call : g_Calls)
    {
        // A comparison adds 1 when it matches and 0 otherwise.
        firstStepHooks += call == "PhysicsBeforeFirstFixedStep";
        fixedUpdates += call == "FixedUpdate";
        fixedDelayedCalls += call == "delayed 1";
    }
    EXPECT_EQ(firstStepHooks, 1);
    EXPECT_EQ(fixedUpdates, 3);
    EXPECT_EQ(fixedDelayedCalls, 3);
    EXPECT_EQ(g_FixedStepCount, 3);
}

TEST_F(PlayerLoopTest, EmptySlotsAreSkipped)
{
    GetPlayerLoopModuleCalls() = PlayerLoopModuleCalls{};
    // stepFixedTime is empty here as well: the loop must then take no fixed step and still come to
    // its end.
    PlayerLoopServices services;
    services.behaviourUpdate = RECORD("Update");
    GetPlayerLoopServices() = services;
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(g_Calls, Strings{"Update"});
}

TEST_F(PlayerLoopTest, ZeroTimeScaleRunsTheZeroTimeStepOnce)
{
    g_TimeScale = 0.0f;
    // The first question is already refused, so the frame has no fixed step beside the zero time
    // step.
    g_FixedStepsLeft = 0;
    EXPECT_TRUE(PlayerLoop());
    const Strings expected = {"input", "delayed 4", "PhysicsZeroTimeStep", "platformEvents", "stepFixedTime"};
    const auto input = std::find(g_Calls.begin(), g_Calls.end(), "input");
    ASSERT_LE(g_Calls.end() - input, static_cast<long>(g_Calls.size()));
    // Compares the input entry and the four after it: the zero time step falls between the delayed
    // calls and the platform events.
    EXPECT_EQ(Strings(input, input + 5), expected);
    EXPECT_EQ(g_FixedStepCount, 0);
}

TEST_F(PlayerLoopTest, TheZeroTimeStepRunsOnlyBelowATimeScaleOfOneMillionth)
{
    // 1e-7 and 1e-5 lie a factor of ten to either side of one millionth. The negative row shows
    // that a tiny scale below zero counts as zero too.
    const struct
    {
        float timeScale;
        bool zeroStep;
    } kCases[] = {{0.0f, true}, {1e-7f, true}, {-1e-7f, true}, {1e-5f, false}, {1.0f, false}};
    for (const auto& c : kCases)
    {
        // The rows share one fixture, so the record is emptied and the step count set back by
        // hand; the row before left it at -1.
        g_Calls.clear();
        g_TimeScale = c.timeScale;
        g_FixedStepsLeft = 0;
        EXPECT_TRUE(PlayerLoop());
        EXPECT_EQ(c.zeroStep,
                  std::find(g_Calls.begin(), g_Calls.end(), "PhysicsZeroTimeStep") != g_Calls.end())
            << c.timeScale;
    }
}

TEST_F(PlayerLoopTest, NestedCallIsRefusedAndTheOuterFrameGoesOn)
{
    GetPlayerLoopServices().behaviourUpdate = []
    {
        g_Calls.push_back("Update");
        // The refused call returns true, like a frame that ran; false is the answer to a lost
        // device.
        EXPECT_TRUE(PlayerLoop());
    };
    LogCapture log;
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(log.Texts(), Strings{"PlayerLoop called recursively!"});
    EXPECT_EQ(log.Messages()[0].logType, LogType_Error);
    // "Update" stands in the list once and nothing is repeated, so the nested call ran no step of
    // its own.
    EXPECT_EQ(g_Calls, kOneFixedStepFrame);
}

TEST_F(PlayerLoopTest, DeviceLostAtFrameStartSkipsTheWholeFrame)
{
    device.SetLost(true);
    LogCapture log;
    // Losing the device is an ordinary log entry and a false return, with no slot called.
    EXPECT_FALSE(PlayerLoop());
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_EQ(log.Texts(), Strings{"Skipped frame because GfxDevice is in invalid state (device lost)"});
    EXPECT_EQ(log.Messages()[0].logType, LogType_Log);

    // The next frame after the loss runs again.
    device.SetLost(false);
    // The skipped frame never asked for a fixed step, so g_FixedStepsLeft is still 1 and this
    // frame can match the full list.
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(g_Calls, kOneFixedStepFrame);
}

TEST_F(PlayerLoopTest, RecoverableLossAtFrameStartRunsTheFrame)
{
    // The second argument makes the loss one that the loop can recover from; without it the same
    // loss stops the frame at its start.
    device.SetLost(true, true);
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(g_Calls, kOneFixedStepFrame);
}

TEST_F(PlayerLoopTest, DeviceLostAtRenderTimeDrawsNothingAndRunsTheRest)
{
    // CanvasPreRender is the last entry before rendering, so the frame's start still saw a working
    // device and rendering is the first to meet the loss.
    GetPlayerLoopModuleCalls().CanvasPreRender = []
    {
        g_Calls.push_back("CanvasPreRender");
        g_Device->SetLost(true);
    };
    LogCapture log;
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(log.Texts(),
              Strings{"Skipped rendering frame because GfxDevice is in invalid state (device lost)"});
    EXPECT_EQ(log.Messages()[0].logType, LogType_Log);
    // Each of the four names stands in the list once, so the search finds it. "delayed 32" and the
    // end of the frame remain expected.
    Strings expected = kOneFixedStepFrame;
    for (const char* drawn : {"offscreenCameras", "screenCameras", "CanvasRenderOverlay", "guiRepaint"})
        expected.erase(std::find(expected.begin(), expected.end(), drawn));
    EXPECT_EQ(g_Calls, expected);
}

TEST_F(PlayerLoopTest, DeviceLostDuringTheFrameSkipsClothSkinningAndVideoTextures)
{
    // Audio comes after LateUpdate and before the cloth, so the three steps checked below all meet
    // the lost device.
    GetPlayerLoopServices().audioUpdate = []
    {
        g_Calls.push_back("audio");
        // A recoverable loss: the updates skip their device work, but rendering gets the device
        // back.
        g_Device->SetLost(true, true);
    };
    EXPECT_TRUE(PlayerLoop());
    for (const char* skipped : {"ClothUpdate", "skinning", "videoTextures"})
        EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), skipped), 0) << skipped;
    // Rendering recovered the device and drew.
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "screenCameras"), 1);
}

TEST_F(PlayerLoopTest, TextInputSwitchedOnDuringTheFrameResetsTheAxes)
{
    // The flag is false when the frame starts and true after Update, and that change is what
    // resets the axes.
    GetPlayerLoopServices().behaviourUpdate = [] { g_TextFieldInput = true; };
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "resetInputAxes"), 1);

    g_Calls.clear();
    // This frame starts with the flag still true from the one before, so it covers the opposite
    // change, which resets nothing.
    GetPlayerLoopServices().behaviourUpdate = [] { g_TextFieldInput = false; };
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(std::count(g_Calls.begin(), g_Calls.end(), "resetInputAxes"), 0);
}

TEST_F(PlayerLoopTest, DeviceThatPresentsLaterShowsThePreviousFrameAtTheNextStart)
{
    device.SetPresentsOutsidePlayerLoop(false);
    // A resolution change clears both present flags: the next frame is presented at its
    // end, the ones after it at the start of the frame that follows them.
    g_ResolutionChanged = true;
    EXPECT_TRUE(PlayerLoop());
    g_ResolutionChanged = false;
    EXPECT_FALSE(IsFramePendingPresent());
    // Whether the first frame presented anything is left open; the checks below count from here.
    const int32_t base = device.GetPresentCount();

    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(device.GetPresentCount(), base + 1);
    EXPECT_FALSE(IsFramePendingPresent());
    // This frame is finished but not shown: the count stays at base + 1 and the frame is marked as
    // pending.
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(device.GetPresentCount(), base + 1);
    EXPECT_TRUE(IsFramePendingPresent());
    // Its start shows the frame that was pending, which gives base + 2, and its end leaves its own
    // frame pending.
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(device.GetPresentCount(), base + 2);
    EXPECT_TRUE(IsFramePendingPresent());
}

TEST_F(PlayerLoopTest, FontFrameCounterCountsFrames)
{
    // The counter runs on across the tests of the process, so the difference is checked and not
    // the value.
    const int32_t before = GetFontFrameCounter();
    EXPECT_TRUE(PlayerLoop());
    EXPECT_TRUE(PlayerLoop());
    EXPECT_EQ(GetFontFrameCounter(), before + 2);
}
} // namespace
