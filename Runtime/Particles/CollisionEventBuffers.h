#pragma once

// The collision events of one particle store, double-buffered: the job writes one array
// during the step while the other, written the frame before, is readable by scripts and
// the message dispatch. Swapping at the end of the frame makes the events of frame N
// readable from the end of N until the end of N + 1.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// One particle's hit, world space. The body is the rigidbody of the collider hit, or the
// collider itself when it has none; the first four fields are the 40-byte script record.
struct CollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID = 0;
    int32_t bodyInstanceID = 0;
};

static_assert(sizeof(CollisionEvent) == 44);
constexpr size_t kScriptCollisionEventSize = 40;

CollisionEvent MakeCollisionEvent(const Vector3f& intersection, const Vector3f& normal,
                                  const Vector3f& velocity, int32_t colliderInstanceID,
                                  int32_t bodyInstanceID);

class CollisionEventBuffers
{
public:
    // Job: appends to the array being written.
    bool Add(const CollisionEvent& event);
    // Job: orders the written array by body, so that one body's events are adjacent.
    void SortWritten();
    // Main thread: the written array becomes readable, the other is emptied for writing.
    void Swap();
    void Clear();

    int32_t GetReadableCount() const { return static_cast<int32_t>(Readable().size()); }
    const dynamic_array<CollisionEvent>& Readable() const { return m_Events[1 - m_Writing]; }
    const dynamic_array<CollisionEvent>& Written() const { return m_Events[m_Writing]; }
    // The readable events whose body belongs to the game object, as 40-byte records, up to
    // capacity; how many were copied.
    int32_t CopyForGameObject(int32_t gameObjectInstanceID, void* output, int32_t capacity) const;

private:
    dynamic_array<CollisionEvent> m_Events[2];
    int32_t m_Writing = 0;
};

// The game object of the collider or rigidbody with this instance ID (never loading), or 0.
int32_t GetColliderGameObjectID(int32_t bodyInstanceID);
