#include "Runtime/Mono/Testing/ScriptFramePump.h"

#include "Runtime/Core/Objects/Scene/BehaviourManager.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
constexpr int kDefaultFramesPerSecond = 10;
}

void SetScriptFrameRate(int framesPerSecond)
{
    GetTimeManager().SetCaptureFramerate(framesPerSecond);
}

void PumpScriptFrame()
{
    TimeManager& time = GetTimeManager();
    if (time.GetCaptureFramerate() < 1)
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
