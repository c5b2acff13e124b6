/*
 * Drives script callbacks frame by frame for tests, using the managers found in the manager
 * context. CreateScriptFrameManagers puts them there and so comes before the other two functions,
 * which both use the time manager. The choice of clock is kept in a global and holds until the
 * next SetScriptFrameRate.
 */
#include "Runtime/Mono/Testing/ScriptFramePump.h"

#include <cstdint>
#include <utility>

#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/TagsAndLayers.h"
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
    // Negative rates count as 0 and also select the platform clock.
    g_FollowsPlatformClock = framesPerSecond < 1;
    GetTimeManager().SetCaptureFramerate(g_FollowsPlatformClock ? 0 : framesPerSecond);
}

bool CreateScriptFrameManagers(bool withTags)
{
    const std::pair<int32_t, int> managers[] = {{ClassID::TagManager, kTagManagerIndex},
                                                {ClassID::TimeManager, kTimeManagerIndex},
                                                {ClassID::DelayedCallManager, kDelayedCallManagerIndex}};
    for (const auto& [classID, index] : managers)
    {
        if (classID == ClassID::TagManager && !withTags)
            continue;
        Object* manager = CreateObjectOfClass(classID, 0, kMemManager, kCreateObjectDefault);
        // Managers made before the failure stay in the context.
        if (manager == nullptr)
            return false;
        SetManagerPtrInContext(index, manager);
    }
    if (withTags)
        RegisterDefaultTagsAndLayers();
    return true;
}

void PumpScriptFrame()
{
    TimeManager& time = GetTimeManager();
    // Tells a rate that was never set from a chosen 0: only the former gets the default, a step of
    // 1/10 second.
    if (!g_FollowsPlatformClock && time.GetCaptureFramerate() < 1)
        time.SetCaptureFramerate(kDefaultFramesPerSecond);
    // Time moves first, so all script calls below run in the new frame's time.
    time.Update();
    DelayedCallManager& delayedCalls = GetDelayedCallManager();
    delayedCalls.Update(DelayedCallManager::kRunStartupFrame);
    // Runs exactly once a frame, however far the time has moved; there is no catch-up loop.
    GetFixedBehaviourManager().Update();
    delayedCalls.Update(DelayedCallManager::kRunFixedFrameRate);
    GetBehaviourManager().Update();
    delayedCalls.Update(DelayedCallManager::kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
    delayedCalls.Update(DelayedCallManager::kRunDynamicFrameRate);
    delayedCalls.Update(DelayedCallManager::kEndOfFrame);
}
