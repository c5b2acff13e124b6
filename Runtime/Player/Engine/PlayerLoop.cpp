/*
 * Runs a frame as a fixed sequence of calls through two function tables, in which null entries are
 * skipped. PlayerLoop refuses nested calls and deals with a lost device, then RunFrame updates,
 * renders and resets. Depending on the device, a frame is presented at its own end or at the start
 * of the next call; a pending flag carries it across. Timing sums build up from one present to the
 * next.
 */
#include "Runtime/Player/Engine/PlayerLoop.h"

#include <time.h>

#include <cmath>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/Engine/PlayerLoopModuleCalls.h"
#include "Runtime/Player/Engine/PlayerLoopServices.h"
#include "Runtime/Player/Engine/Screenshot.h"

namespace
{
// Main thread, all of them.
bool g_InPlayerLoop = false;
// Set once the cameras and the GUI have been drawn; cleared by a present, a lost device or a
// change of resolution.
bool g_FramePendingPresent = false;
// While false, the next frame is presented at its own end whatever the device's habit.
bool g_PresentedOnce = false;
PlayerLoopFrameTiming g_FrameTiming = {};

// The delayed-call points of the frame.
constexpr int32_t kDelayedCallsAfterInput = DelayedCallManager::kRunStartupFrame;

uint64_t Ticks()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Nanoseconds: 2 s and 5 ns give 2000000005. The monotonic clock does not jump when the wall
    // clock is set.
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

// Adds the ticks between its creation and its end to a timing field.
class ScopedTiming
{
public:
    explicit ScopedTiming(uint64_t& sum) : m_Sum(sum), m_Start(Ticks()) {}
    // Adds instead of storing, so several scopes can share a field, as the update and late update
    // of the behaviours do.
    ~ScopedTiming() { m_Sum += Ticks() - m_Start; }
    ScopedTiming(const ScopedTiming&) = delete;
    ScopedTiming& operator=(const ScopedTiming&) = delete;

private:
    uint64_t& m_Sum;
    uint64_t m_Start;
};

template <typename Function, typename... Args> void Call(Function function, Args... args)
{
    if (function != nullptr)
        function(args...);
}

void LogWithoutFile(const char* message)
{
    DebugStringToFile(message, 0, "", 0, kLogLog, 0, 0);
}

void DelayedCalls(int32_t mode)
{
    ScopedTiming timing(g_FrameTiming.delayedCallTime);
    Call(GetPlayerLoopServices().delayedCallUpdate, mode);
}

void RunFixedSteps(const PlayerLoopServices& services, const PlayerLoopModuleCalls& hooks)
{
    int32_t steps = 0;
    // Each true answer is one fixed step: true, true, false runs the body twice. Without the entry
    // no step runs.
    while (services.stepFixedTime != nullptr && services.stepFixedTime())
    {
        // Done once per frame and only if a step is due; PhysicsInterpolate follows after the
        // loop.
        if (steps == 0)
            Call(hooks.PhysicsBeforeFirstFixedStep);
        ++steps;
        Call(services.audioFixedUpdate);
        {
            ScopedTiming timing(g_FrameTiming.fixedBehaviourTime);
            Call(services.fixedBehaviourUpdate);
        }
        {
            // The animator's two phases enclose the physics step, with both parts summed in one
            // field.
            ScopedTiming timing(g_FrameTiming.animationTime);
            Call(hooks.AnimatorFixedUpdateFirstPhase);
            Call(hooks.AnimationUpdate);
        }
        {
            ScopedTiming timing(g_FrameTiming.fixedPhysicsTime);
            Call(hooks.PhysicsFixedUpdate);
            Call(hooks.Physics2DFixedUpdate);
        }
        {
            ScopedTiming timing(g_FrameTiming.animationTime);
            Call(hooks.AnimatorFixedUpdateSecondPhase);
        }
        DelayedCalls(DelayedCallManager::kRunFixedFrameRate);
    }
    g_FrameTiming.fixedStepCount = steps;
}

// Asked anew before each use, because the device can be lost in the middle of a frame.
bool DeviceValid()
{
    const GfxDevice* device = GetGfxDevice();
    return device != nullptr && device->IsValidState();
}

// The frame body between the start-of-frame device check and the end-of-frame resets.
void RunFrame(GfxDevice* device, bool presentsAtFrameEnd)
{
    const PlayerLoopServices& services = GetPlayerLoopServices();
    const PlayerLoopModuleCalls& hooks = GetPlayerLoopModuleCalls();

    Call(services.updateTime);
    Call(services.updateWebStreams);
    Call(services.updatePreloading);
    Call(services.notifyInvisibleRenderers);
    Call(services.collectRenderTextures);
    Call(services.cleanupTextGenerators);
    Call(hooks.CanvasUpdate);
    Call(services.processInput);
    DelayedCalls(kDelayedCallsAfterInput);
    // A time scale within a millionth of zero counts as stopped: 0 qualifies, 0.01 does not.
    if (services.timeScale != nullptr && std::fabs(services.timeScale()) < 1e-6f)
        Call(hooks.PhysicsZeroTimeStep);
    Call(services.deliverPlatformEvents);

    RunFixedSteps(services, hooks);

    Call(hooks.PhysicsInterpolate);
    Call(hooks.Physics2DUpdate);
    // Sampled before the GUI events and compared at the end of the frame, to notice a text field
    // that gained input in between.
    const bool textFieldInputBefore = services.textFieldInput != nullptr && services.textFieldInput();
    Call(services.processGUIEvents);
    Call(services.sendMouseEvents);
    Call(hooks.NavMeshUpdate);
    {
        ScopedTiming timing(g_FrameTiming.behaviourTime);
        Call(services.behaviourUpdate);
    }
    DelayedCalls(DelayedCallManager::kRunDynamicFrameRate);
    {
        ScopedTiming timing(g_FrameTiming.animationTime);
        Call(hooks.AnimatorUpdateFirstPhase);
        Call(hooks.AnimationUpdate);
        Call(hooks.AnimatorUpdateSecondPhase);
    }
    Call(services.networkUpdate);
    Call(services.beginParticleUpdate);
    {
        ScopedTiming timing(g_FrameTiming.behaviourTime);
        Call(services.lateBehaviourUpdate);
    }
    // The second run of these calls in the frame, now after the late update.
    DelayedCalls(DelayedCallManager::kRunDynamicFrameRate);
    Call(services.audioUpdate);
    Call(services.updateLegacyParticles);
    if (DeviceValid())
        Call(hooks.ClothUpdate);
    Call(services.endParticleUpdate);
    Call(services.updateRendererScene);
    if (DeviceValid())
    {
        ScopedTiming timing(g_FrameTiming.skinningTime);
        Call(services.skinMeshes);
    }
    Call(services.deliverPluginMessages);
    Call(services.updateManagerUpdate);
    if (DeviceValid())
        Call(services.audioUpdateVideoTextures);
    Call(hooks.CanvasPreRender);

    {
        // A present inside this scope zeroes the sums, and the scope's span is added afterwards,
        // to the fresh ones.
        ScopedTiming timing(g_FrameTiming.renderTime);
        RenderAndPresentFrame(false);
        // Called directly and not through DelayedCalls, so its time counts as rendering only. It
        // runs after the drawing but before the device ends the frame.
        Call(services.delayedCallUpdate, static_cast<int32_t>(DelayedCallManager::kEndOfFrame));
        device->EndFrame();
        PresentFrameIfNeeded(presentsAtFrameEnd);
    }

    Call(services.replaceFailedShaders);
    Call(services.removeIntermediateRenderers);
    // The frame drawn at the old resolution is no longer due for presenting, and the next one is
    // presented at once.
    if (services.applyRequestedResolution != nullptr && services.applyRequestedResolution())
    {
        g_FramePendingPresent = false;
        g_PresentedOnce = false;
    }
    Call(services.clearInputFrameState);
    Call(services.clearInputEvents);
    AdvanceFontFrameCounter();
    Call(services.releaseUnloadedShaders);
    const bool textFieldInputAfter = services.textFieldInput != nullptr && services.textFieldInput();
    // Only the change from no text input to text input resets the axes; a field that stays active
    // does not.
    if (!textFieldInputBefore && textFieldInputAfter)
        Call(services.resetInputAxes);
    Call(services.memoryFrameEnd);
    Call(services.deliverGameCenterCallback);
    if (presentsAtFrameEnd)
        device->ResetFrameStats();
}
} // namespace

bool PlayerLoop()
{
    if (g_InPlayerLoop)
    {
        ErrorString("PlayerLoop called recursively!");
        // True, so the caller does not take the refusal for a lost device.
        return true;
    }
    GfxDevice* device = GetGfxDevice();
    VexelAssert(device != nullptr);
    g_InPlayerLoop = true;

    if (!device->IsValidState())
    {
        g_FramePendingPresent = false;
        if (!device->HandleInvalidState())
        {
            LogWithoutFile("Skipped frame because GfxDevice is in invalid state (device lost)");
            // Without this reset each later call would be refused as nested.
            g_InPlayerLoop = false;
            return false;
        }
    }

    const PlayerLoopServices& services = GetPlayerLoopServices();
    Call(services.updateProceduralMaterials);
    Call(services.updateCursorInsideScreen);
    const bool presentsAtFrameEnd = device->PresentsOutsidePlayerLoop();
    if (!presentsAtFrameEnd)
    {
        // Shows the frame drawn by the previous call, before its statistics are reset and a new
        // one begins.
        if (g_FramePendingPresent)
            PresentFrame();
        device->ResetFrameStats();
    }

    RunFrame(device, presentsAtFrameEnd);

    g_InPlayerLoop = false;
    return true;
}

void RenderAndPresentFrame(bool present)
{
    GfxDevice& device = *GetGfxDevice();
    const PlayerLoopServices& services = GetPlayerLoopServices();
    // Validity is checked after BeginFrame, which may itself meet a lost device. A device that
    // recovers goes round again, so a frame is open before anything is drawn.
    for (;;)
    {
        if (!device.IsInsideFrame())
            device.BeginFrame();
        if (device.IsValidState())
            break;
        if (!device.HandleInvalidState())
        {
            LogWithoutFile("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
            return;
        }
    }
    Call(services.renderOffscreenCameras);
    Call(services.renderScreenCameras);
    Call(GetPlayerLoopModuleCalls().CanvasRenderOverlay);
    Call(services.repaintGUI);
    g_FramePendingPresent = true;
    if (present)
    {
        device.EndFrame();
        device.PresentFrame();
        g_FramePendingPresent = false;
    }
}

void PresentFrame()
{
    // The capture precedes the present, while the finished image is still the current one.
    if (IsScreenshotPending())
        CaptureScreenshotIfPending();
    GetGfxDevice()->PresentFrame();
    g_FramePendingPresent = false;
    g_FrameTiming = PlayerLoopFrameTiming{};
}

void PresentFrameIfNeeded(bool presentsAtFrameEnd)
{
    // With false passed, the first frame is presented here and later ones wait for the next
    // PlayerLoop call.
    if (presentsAtFrameEnd || !g_PresentedOnce)
        PresentFrame();
    g_PresentedOnce = true;
}

const PlayerLoopFrameTiming& GetPlayerLoopFrameTiming()
{
    return g_FrameTiming;
}

bool IsFramePendingPresent()
{
    return g_FramePendingPresent;
}
