#include "Runtime/Scripting/ScriptClasses/Internal/ScriptStartCalls.h"

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Player/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptClasses/MonoBehaviour.h"

namespace
{
// Due at once: any delayed-call point of the frame in these modes runs it.
constexpr float kStartCallDelay = -10.0f;
constexpr int32_t kStartCallMode = DelayedCallManager::kRunFixedFrameRate |
                                   DelayedCallManager::kRunDynamicFrameRate |
                                   DelayedCallManager::kRunStartupFrame;

void RunStartCall(Object* behaviour, void*)
{
    if (behaviour != nullptr)
        static_cast<MonoBehaviour*>(behaviour)->RunStart();
}
} // namespace

void QueueScriptStartCall(MonoBehaviour& behaviour)
{
    // No manager while the player's managers are not made: then Start waits for the first
    // frame method.
    if (DelayedCallManager* manager = FindDelayedCallManager())
        manager->CallDelayed(&RunStartCall, behaviour.GetInstanceID(), kStartCallDelay, nullptr, 0.0f,
                             nullptr, kStartCallMode);
}

void CancelScriptStartCall(MonoBehaviour& behaviour)
{
    if (DelayedCallManager* manager = FindDelayedCallManager())
        manager->CancelCallDelayed(behaviour.GetInstanceID(), &RunStartCall, nullptr, nullptr);
}
