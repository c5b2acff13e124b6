/*
 * Clears the level in passes that first gather instance IDs and look each one up again just before
 * destroying it. Destroying one object can take others along, so an ID that no longer resolves is
 * skipped and no pointer is kept across a destruction. Callbacks and the time report follow the
 * last pass.
 */
#include "Runtime/Loading/UnloadLevelObjects.h"

#include <chrono>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"

namespace
{
// Tested as a bit, so flags of 5 keep an object and flags of 3 do not.
constexpr uint32_t kKeepHideFlag = 4;
} // namespace

void UnloadLevelObjects()
{
    const auto start = std::chrono::steady_clock::now();

    dynamic_array<Object*> gameObjects(kMemDynamicArray);
    FindAllDerivedObjects(ClassID::GameObject, &gameObjects, false);
    dynamic_array<int32_t> levelObjects(kMemDynamicArray);
    for (Object* object : gameObjects)
    {
        if (!object->IsPersistent() && (object->GetHideFlags() & kKeepHideFlag) == 0)
            levelObjects.push_back(object->GetInstanceID());
    }

    // Roots first: destroying a root takes its whole hierarchy with it.
    for (int32_t instanceID : levelObjects)
    {
        auto* gameObject = static_cast<GameObject*>(FindObjectInInstanceIDMap(instanceID));
        if (gameObject == nullptr)
            continue;
        const Transform* transform = gameObject->QueryComponent<Transform>();
        // An object without a transform has no parent to go with, so it counts as a root.
        if (transform == nullptr || transform->GetParent() == nullptr)
            DestroyObjectChecked(gameObject);
    }
    // Picks up what no destroyed root took along, such as an unflagged child under a kept parent.
    for (int32_t instanceID : levelObjects)
    {
        if (Object* object = FindObjectInInstanceIDMap(instanceID))
            DestroyObjectChecked(object);
    }

    dynamic_array<int32_t> levelManagers(kMemDynamicArray);
    for (int32_t index = 0; index < kManagerCount; ++index)
    {
        const Object* manager = GetManagerPtrFromContext(index);
        // Slots may be empty, and managers of other classes stay in place.
        if (manager != nullptr && IsDerivedFromClassID(manager->GetClassID(), ClassID::LevelGameManager))
            levelManagers.push_back(manager->GetInstanceID());
    }
    for (int32_t instanceID : levelManagers)
    {
        if (Object* manager = FindObjectInInstanceIDMap(instanceID))
            DestroyObjectChecked(manager);
    }

    // The callbacks run inside the measured time, so slow ones raise the reported figure.
    GetGlobalCallbacks().events[kGlobalCallbackLevelObjectsDestroyed].Invoke();

    const auto elapsed = std::chrono::steady_clock::now() - start;
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count();
    // For example, 2500000 nanoseconds are printed as 2.500000 ms.
    LogPrintf("UnloadTime: %f ms\n", static_cast<double>(nanoseconds) * 1e-9 * 1000.0);
}
