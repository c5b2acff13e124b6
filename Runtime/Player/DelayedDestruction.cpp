#include "Runtime/Player/DelayedDestruction.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Player/DelayedCallManager.h"

void DestroyObjectDelayed(Object* object, float delay)
{
    const int32_t instanceID = object != nullptr ? object->GetInstanceID() : 0;
    GetDelayedCallManager().CallDelayed(
        &DestroyObjectDelayedCallback, instanceID, delay, nullptr, 0.0f, nullptr,
        DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate);
}

void DestroyObjectDelayedCallback(Object* object, void*)
{
    DestroyObjectChecked(object, false);
}
