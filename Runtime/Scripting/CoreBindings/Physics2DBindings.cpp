// VexelEngine.Physics2D: the scripts' 2D ray-intersection query over the 2D physics module's
// interface (IPhysics2D.h). Without the module nothing is hit.

#include <cstdint>

#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// The managed RaycastHit2D, field for field.
struct ScriptRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptRaycastHit2D) == 40);

// Queries with at most this many results (the mouse events ask for one) take no memory.
constexpr int32_t kHitsOnStack = 8;

// The hits are written from element 0 on; a hit whose collider is gone is left out.
int32_t RayIntersectionIntoArray(const Ray* ray, ScriptingArrayPtr results, float distance, int32_t layerMask)
{
    IPhysics2D* physics = GetIPhysics2D();
    const size_t length = GetScriptingArrayLength(results);
    if (physics == nullptr || length == 0)
        return 0;
    const int32_t capacity = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    RaycastHit2DRecord stackHits[kHitsOnStack];
    dynamic_array<RaycastHit2DRecord> heapHits(kMemTempAlloc);
    RaycastHit2DRecord* hits = stackHits;
    if (capacity > kHitsOnStack)
    {
        heapHits.resize_uninitialized(static_cast<uint32_t>(capacity));
        hits = heapHits.data();
    }
    const int32_t found = physics->GetRayIntersection(*ray, distance, layerMask, hits, capacity);
    int32_t written = 0;
    for (int32_t i = 0; i < found && i < capacity; ++i)
    {
        ScriptingObjectPtr collider = Scripting::GetManagedWrapperForInstanceID(hits[i].colliderInstanceID);
        if (collider == nullptr)
            continue;
        ScriptRaycastHit2D& element =
            *ScriptingArrayElementAddress<ScriptRaycastHit2D>(results, static_cast<size_t>(written++));
        element.centroid = hits[i].centroid;
        element.point = hits[i].point;
        element.normal = hits[i].normal;
        element.distance = hits[i].distance;
        element.fraction = hits[i].fraction;
        StoreScriptingReference(&element.collider, collider);
    }
    return written;
}

const ScriptingClassCalls kPhysics2D("VexelEngine.Physics2D");

const ScriptingInternalCall kPhysics2DCalls[] = {
    kPhysics2D.Call("INTERNAL_CALL_GetRayIntersectionNonAlloc", &RayIntersectionIntoArray),
};
} // namespace

void AddPhysics2DInternalCalls()
{
    AddScriptingInternalCalls(kPhysics2DCalls);
}
