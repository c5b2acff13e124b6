// The double-buffered collision events of a particle store and their per-game-object copy.

#include "Runtime/Particles/CollisionEventBuffers.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/Component.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"

// The vectors are stored as given, with no conversion, so the caller has to pass them in world
// space.
CollisionEvent MakeCollisionEvent(const Vector3f& intersection, const Vector3f& normal,
                                  const Vector3f& velocity, int32_t colliderInstanceID,
                                  int32_t bodyInstanceID)
{
    CollisionEvent event;
    // Padding included: the record is copied out byte for byte.
    std::memset(static_cast<void*>(&event), 0, sizeof(event));
    event.intersection = intersection;
    event.normal = normal;
    event.velocity = velocity;
    event.colliderInstanceID = colliderInstanceID;
    event.bodyInstanceID = bodyInstanceID;
    return event;
}

// There is no upper limit and no lock: the array grows with each hit, and appends must not run at
// the same time as each other or as Swap.
bool CollisionEventBuffers::Add(const CollisionEvent& event)
{
    m_Events[m_Writing].push_back(event);
    return true;
}

// CopyForGameObject stops at the first event that doesn't match, so it relies on this grouping.
// Call it after the last Add and before Swap; the order of the IDs themselves has no meaning.
void CollisionEventBuffers::SortWritten()
{
    dynamic_array<CollisionEvent>& events = m_Events[m_Writing];
    // Stable: a body's events keep the order the particles hit in.
    std::stable_sort(events.begin(), events.end(),
                     [](const CollisionEvent& a, const CollisionEvent& b)
                     { return a.bodyInstanceID < b.bodyInstanceID; });
}

// With m_Writing 0, array 0 becomes readable and array 1 is emptied for the next step. A reference
// taken from Readable before the call then refers to the emptied array.
void CollisionEventBuffers::Swap()
{
    m_Writing = 1 - m_Writing;
    m_Events[m_Writing].resize_uninitialized(0);
}

// Drops the readable events as well as the written ones; which array is written next stays the
// same.
void CollisionEventBuffers::Clear()
{
    m_Events[0].resize_uninitialized(0);
    m_Events[1].resize_uninitialized(0);
}

// The class is checked before the cast because an instance ID can belong to any kind of object. An
// ID of 0, an object that is gone, one that is no component and a component without a game object
// all give 0.
int32_t GetColliderGameObjectID(int32_t bodyInstanceID)
{
    Object* object = bodyInstanceID != 0 ? FindObjectInInstanceIDMap(bodyInstanceID) : nullptr;
    Component* component =
        object != nullptr && IsDerivedFromClassID(object->GetClassIDFromFlags(), ClassID::Component)
            ? static_cast<Component*>(object)
            : nullptr;
    const GameObject* gameObject = component != nullptr ? component->GetGameObjectOrNull() : nullptr;
    return gameObject != nullptr ? gameObject->GetInstanceID() : 0;
}

int32_t CollisionEventBuffers::CopyForGameObject(int32_t gameObjectInstanceID, void* output,
                                                 int32_t capacity) const
{
    const dynamic_array<CollisionEvent>& events = Readable();
    // Events whose body no longer exists resolve to 0 too, so a request for 0 would match them.
    if (gameObjectInstanceID == 0)
        return 0;
    size_t i = 0;
    while (i < events.size() && GetColliderGameObjectID(events[i].bodyInstanceID) != gameObjectInstanceID)
        ++i;
    int32_t copied = 0;
    auto* bytes = static_cast<uint8_t*>(output);
    // Copies the run of matching events that starts at i. A capacity of 0 or less copies nothing.
    for (; i < events.size() && copied < capacity; ++i, ++copied)
    {
        if (GetColliderGameObjectID(events[i].bodyInstanceID) != gameObjectInstanceID)
            break;
        // Takes the first 40 of the 44 bytes, which leaves out bodyInstanceID. Records are packed:
        // the third starts at byte 80, so output needs room for capacity * 40 bytes.
        std::memcpy(bytes + static_cast<size_t>(copied) * kScriptCollisionEventSize, &events[i],
                    kScriptCollisionEventSize);
    }
    return copied;
}
