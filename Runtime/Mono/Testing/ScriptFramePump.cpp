#include "Runtime/Mono/Testing/ScriptFramePump.h"

#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr int kDefaultFramesPerSecond = 10;
// Set by SetScriptFrameRate(0): the time manager keeps no capture rate.
bool g_FollowsPlatformClock = false;
} // namespace

void SetScriptFrameRate(int framesPerSecond)
{
    g_FollowsPlatformClock = framesPerSecond < 1;
    GetTimeManager().SetCaptureFramerate(g_FollowsPlatformClock ? 0 : framesPerSecond);
}

void PumpScriptFrame()
{
    TimeManager& time = GetTimeManager();
    if (!g_FollowsPlatformClock && time.GetCaptureFramerate() < 1)
        time.SetCaptureFramerate(kDefaultFramesPerSecond);
    time.Update();
    DelayedCallManager& delayedCalls = GetDelayedCallManager();
    delayedCalls.Update(DelayedCallManager::kRunStartupFrame);
    GetFixedBehaviourManager().Update();
    delayedCalls.Update(DelayedCallManager::kRunFixedFrameRate);
    GetBehaviourManager().Update();
    delayedCalls.Update(DelayedCallManager::kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    delayedCalls.Update(DelayedCallManager::kRunDynamicFrameRate);
    delayedCalls.Update(DelayedCallManager::kEndOfFrame);
}
