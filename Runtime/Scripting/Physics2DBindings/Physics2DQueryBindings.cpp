// VexelEngine.Physics2D: the line, ray, circle and box casts and the 3D ray intersection in
// their single-hit, All and NonAlloc forms, and the circle and area overlaps with the NonAlloc
// point overlap, over the 2D physics manager. Without the manager nothing is hit.
//
// Native hits never land in managed memory with native pointers in them: each query runs into
// a native buffer, then every hit's five values are copied and its collider's wrapper stored
// through the write barrier.

#include <cstdint>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/Physics2DBindings/Internal/BindingTables.h"

namespace
{
// Buffer queries into arrays at most this long take no native memory.
constexpr int32_t kHitsOnStack = 8;

ScriptingObjectPtr WrapperOf(Collider2D* collider)
{
    return collider != nullptr ? Scripting::GetManagedWrapper(collider) : nullptr;
}

void StoreHit(const RaycastHit2D& hit, ScriptRaycastHit2D& out)
{
    out.centroid = hit.centroid;
    out.point = hit.point;
    out.normal = hit.normal;
    out.distance = hit.distance;
    out.fraction = hit.fraction;
    StoreScriptingReference(&out.collider, WrapperOf(hit.collider));
}

ScriptingArrayPtr HitsToArray(const RaycastHit2DList& hits)
{
    ScriptingArrayPtr array =
        NewScriptingArray(GetScriptingManager().GetCommonClasses().raycastHit2D, hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        StoreHit(hits[i], *ScriptingArrayElementAddress<ScriptRaycastHit2D>(array, i));
    return array;
}

// The nearest hit into the caller's hit; left as given when nothing is hit.
template <class Query> void NearestHit(ScriptRaycastHit2D* out, Query query)
{
    Physics2DManager* manager = GetPhysics2DManager();
    RaycastHit2D hit;
    if (manager != nullptr && query(*manager, &hit, 1) > 0)
        StoreHit(hit, *out);
}

template <class Query> ScriptingArrayPtr AllHits(Query query)
{
    Physics2DManager* manager = GetPhysics2DManager();
    RaycastHit2DList hits(kMemTempAlloc);
    if (manager != nullptr)
        query(*manager, hits);
    return HitsToArray(hits);
}

// The first min(found, length) hits into the array from element 0; later elements keep their
// contents. A null array counts as empty.
template <class Query> int32_t HitsIntoArray(ScriptingArrayPtr results, Query query)
{
    Physics2DManager* manager = GetPhysics2DManager();
    const size_t length = GetScriptingArrayLength(results);
    if (manager == nullptr || length == 0)
        return 0;
    const int32_t capacity = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    RaycastHit2D stackHits[kHitsOnStack];
    dynamic_array<RaycastHit2D> heapHits(kMemTempAlloc);
    RaycastHit2D* hits = stackHits;
    if (capacity > kHitsOnStack)
    {
        heapHits.resize_initialized(static_cast<uint32_t>(capacity));
        hits = heapHits.data();
    }
    const int32_t found = query(*manager, hits, capacity);
    const int32_t written = found < capacity ? found : capacity;
    for (int32_t i = 0; i < written; ++i)
        StoreHit(hits[i], *ScriptingArrayElementAddress<ScriptRaycastHit2D>(results, static_cast<size_t>(i)));
    return written;
}

ScriptingArrayPtr CollidersToArray(const Collider2DList& colliders)
{
    ScriptingArrayPtr array = NewScriptingArray(
        GetScriptingManager().ClassIDToScriptingClass(ClassID::Collider2D), colliders.size());
    for (size_t i = 0; i < colliders.size(); ++i)
        SetScriptingArrayObjectElement(array, i, WrapperOf(colliders[i]));
    return array;
}

template <class Query> ScriptingArrayPtr AllColliders(Query query)
{
    Physics2DManager* manager = GetPhysics2DManager();
    Collider2DList colliders(kMemTempAlloc);
    if (manager != nullptr)
        query(*manager, colliders);
    return CollidersToArray(colliders);
}

template <class Query> int32_t CollidersIntoArray(ScriptingArrayPtr results, Query query)
{
    Physics2DManager* manager = GetPhysics2DManager();
    const size_t length = GetScriptingArrayLength(results);
    if (manager == nullptr || length == 0)
        return 0;
    Collider2DList colliders(kMemTempAlloc);
    query(*manager, colliders);
    const size_t written = colliders.size() < length ? colliders.size() : length;
    for (size_t i = 0; i < written; ++i)
        SetScriptingArrayObjectElement(results, i, WrapperOf(colliders[i]));
    return static_cast<int32_t>(written);
}

template <class Query> ScriptingObjectPtr FirstCollider(Query query)
{
    Physics2DManager* manager = GetPhysics2DManager();
    return manager != nullptr ? WrapperOf(query(*manager)) : nullptr;
}

// Lines.
void Linecast(const Vector2f* start, const Vector2f* end, int32_t mask, float minDepth, float maxDepth,
              ScriptRaycastHit2D* hit)
{
    NearestHit(hit, [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity)
               { return m.Linecast(*start, *end, mask, minDepth, maxDepth, hits, capacity); });
}
ScriptingArrayPtr LinecastAll(const Vector2f* start, const Vector2f* end, int32_t mask, float minDepth,
                              float maxDepth)
{
    return AllHits([&](Physics2DManager& m, RaycastHit2DList& hits)
                   { return m.LinecastAll(*start, *end, mask, minDepth, maxDepth, hits); });
}
int32_t LinecastNonAlloc(const Vector2f* start, const Vector2f* end, ScriptingArrayPtr results, int32_t mask,
                         float minDepth, float maxDepth)
{
    return HitsIntoArray(results, [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity)
                         { return m.Linecast(*start, *end, mask, minDepth, maxDepth, hits, capacity); });
}

// Rays.
void Raycast(const Vector2f* origin, const Vector2f* direction, float distance, int32_t mask, float minDepth,
             float maxDepth, ScriptRaycastHit2D* hit)
{
    NearestHit(hit,
               [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity) {
                   return m.Raycast(*origin, *direction, distance, mask, minDepth, maxDepth, hits, capacity);
               });
}
ScriptingArrayPtr RaycastAll(const Vector2f* origin, const Vector2f* direction, float distance, int32_t mask,
                             float minDepth, float maxDepth)
{
    return AllHits([&](Physics2DManager& m, RaycastHit2DList& hits)
                   { return m.RaycastAll(*origin, *direction, distance, mask, minDepth, maxDepth, hits); });
}
int32_t RaycastNonAlloc(const Vector2f* origin, const Vector2f* direction, ScriptingArrayPtr results,
                        float distance, int32_t mask, float minDepth, float maxDepth)
{
    return HitsIntoArray(
        results, [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity)
        { return m.Raycast(*origin, *direction, distance, mask, minDepth, maxDepth, hits, capacity); });
}

// Circles.
void CircleCast(const Vector2f* origin, float radius, const Vector2f* direction, float distance, int32_t mask,
                float minDepth, float maxDepth, ScriptRaycastHit2D* hit)
{
    NearestHit(hit,
               [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity) {
                   return m.CircleCast(*origin, radius, *direction, distance, mask, minDepth, maxDepth, hits,
                                       capacity);
               });
}
ScriptingArrayPtr CircleCastAll(const Vector2f* origin, float radius, const Vector2f* direction,
                                float distance, int32_t mask, float minDepth, float maxDepth)
{
    return AllHits(
        [&](Physics2DManager& m, RaycastHit2DList& hits)
        { return m.CircleCastAll(*origin, radius, *direction, distance, mask, minDepth, maxDepth, hits); });
}
int32_t CircleCastNonAlloc(const Vector2f* origin, float radius, const Vector2f* direction,
                           ScriptingArrayPtr results, float distance, int32_t mask, float minDepth,
                           float maxDepth)
{
    return HitsIntoArray(results,
                         [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity) {
                             return m.CircleCast(*origin, radius, *direction, distance, mask, minDepth,
                                                 maxDepth, hits, capacity);
                         });
}

// Boxes; the angle is in degrees.
void BoxCast(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction,
             float distance, int32_t mask, float minDepth, float maxDepth, ScriptRaycastHit2D* hit)
{
    NearestHit(hit,
               [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity) {
                   return m.BoxCast(*origin, *size, angle, *direction, distance, mask, minDepth, maxDepth,
                                    hits, capacity);
               });
}
ScriptingArrayPtr BoxCastAll(const Vector2f* origin, const Vector2f* size, float angle,
                             const Vector2f* direction, float distance, int32_t mask, float minDepth,
                             float maxDepth)
{
    return AllHits(
        [&](Physics2DManager& m, RaycastHit2DList& hits) {
            return m.BoxCastAll(*origin, *size, angle, *direction, distance, mask, minDepth, maxDepth, hits);
        });
}
int32_t BoxCastNonAlloc(const Vector2f* origin, const Vector2f* size, float angle, const Vector2f* direction,
                        ScriptingArrayPtr results, float distance, int32_t mask, float minDepth,
                        float maxDepth)
{
    return HitsIntoArray(results,
                         [&](Physics2DManager& m, RaycastHit2D* hits, int32_t capacity) {
                             return m.BoxCast(*origin, *size, angle, *direction, distance, mask, minDepth,
                                              maxDepth, hits, capacity);
                         });
}

// The 3D ray seen along z; its buffer form is the core bindings'.
void GetRayIntersection(const Ray* ray, float distance, int32_t mask, ScriptRaycastHit2D* hit)
{
    Physics2DManager* manager = GetPhysics2DManager();
    RaycastHit2DList hits(kMemTempAlloc);
    if (manager != nullptr && manager->GetRayIntersectionAll(*ray, distance, mask, hits) > 0)
        StoreHit(hits[0], *hit);
}
ScriptingArrayPtr GetRayIntersectionAll(const Ray* ray, float distance, int32_t mask)
{
    return AllHits([&](Physics2DManager& m, RaycastHit2DList& hits)
                   { return m.GetRayIntersectionAll(*ray, distance, mask, hits); });
}

// Overlaps.
int32_t OverlapPointNonAlloc(const Vector2f* point, ScriptingArrayPtr results, int32_t mask, float minDepth,
                             float maxDepth)
{
    return CollidersIntoArray(results, [&](Physics2DManager& m, Collider2DList& colliders)
                              { return m.OverlapPointAll(*point, mask, minDepth, maxDepth, colliders); });
}
ScriptingObjectPtr OverlapCircle(const Vector2f* point, float radius, int32_t mask, float minDepth,
                                 float maxDepth)
{
    return FirstCollider([&](Physics2DManager& m)
                         { return m.OverlapCircle(*point, radius, mask, minDepth, maxDepth); });
}
ScriptingArrayPtr OverlapCircleAll(const Vector2f* point, float radius, int32_t mask, float minDepth,
                                   float maxDepth)
{
    return AllColliders([&](Physics2DManager& m, Collider2DList& colliders)
                        { return m.OverlapCircleAll(*point, radius, mask, minDepth, maxDepth, colliders); });
}
int32_t OverlapCircleNonAlloc(const Vector2f* point, float radius, ScriptingArrayPtr results, int32_t mask,
                              float minDepth, float maxDepth)
{
    return CollidersIntoArray(
        results, [&](Physics2DManager& m, Collider2DList& colliders)
        { return m.OverlapCircleAll(*point, radius, mask, minDepth, maxDepth, colliders); });
}
ScriptingObjectPtr OverlapArea(const Vector2f* a, const Vector2f* b, int32_t mask, float minDepth,
                               float maxDepth)
{
    return FirstCollider([&](Physics2DManager& m)
                         { return m.OverlapArea(*a, *b, mask, minDepth, maxDepth); });
}
ScriptingArrayPtr OverlapAreaAll(const Vector2f* a, const Vector2f* b, int32_t mask, float minDepth,
                                 float maxDepth)
{
    return AllColliders([&](Physics2DManager& m, Collider2DList& colliders)
                        { return m.OverlapAreaAll(*a, *b, mask, minDepth, maxDepth, colliders); });
}
int32_t OverlapAreaNonAlloc(const Vector2f* a, const Vector2f* b, ScriptingArrayPtr results, int32_t mask,
                            float minDepth, float maxDepth)
{
    return CollidersIntoArray(results, [&](Physics2DManager& m, Collider2DList& colliders)
                              { return m.OverlapAreaAll(*a, *b, mask, minDepth, maxDepth, colliders); });
}

const ScriptingClassCalls kPhysics2DQueries("VexelEngine.Physics2D");

const ScriptingInternalCall kPhysics2DQueryCalls[] = {
    kPhysics2DQueries.Call("INTERNAL_CALL_Internal_Linecast", &Linecast),
    kPhysics2DQueries.Call("INTERNAL_CALL_LinecastAll", &LinecastAll),
    kPhysics2DQueries.Call("INTERNAL_CALL_LinecastNonAlloc", &LinecastNonAlloc),
    kPhysics2DQueries.Call("INTERNAL_CALL_Internal_Raycast", &Raycast),
    kPhysics2DQueries.Call("INTERNAL_CALL_RaycastAll", &RaycastAll),
    kPhysics2DQueries.Call("INTERNAL_CALL_RaycastNonAlloc", &RaycastNonAlloc),
    kPhysics2DQueries.Call("INTERNAL_CALL_Internal_CircleCast", &CircleCast),
    kPhysics2DQueries.Call("INTERNAL_CALL_CircleCastAll", &CircleCastAll),
    kPhysics2DQueries.Call("INTERNAL_CALL_CircleCastNonAlloc", &CircleCastNonAlloc),
    kPhysics2DQueries.Call("INTERNAL_CALL_Internal_BoxCast", &BoxCast),
    kPhysics2DQueries.Call("INTERNAL_CALL_BoxCastAll", &BoxCastAll),
    kPhysics2DQueries.Call("INTERNAL_CALL_BoxCastNonAlloc", &BoxCastNonAlloc),
    kPhysics2DQueries.Call("INTERNAL_CALL_Internal_GetRayIntersection", &GetRayIntersection),
    kPhysics2DQueries.Call("INTERNAL_CALL_GetRayIntersectionAll", &GetRayIntersectionAll),
    kPhysics2DQueries.Call("INTERNAL_CALL_OverlapPointNonAlloc", &OverlapPointNonAlloc),
    kPhysics2DQueries.Call("INTERNAL_CALL_OverlapCircle", &OverlapCircle),
    kPhysics2DQueries.Call("INTERNAL_CALL_OverlapCircleAll", &OverlapCircleAll),
    kPhysics2DQueries.Call("INTERNAL_CALL_OverlapCircleNonAlloc", &OverlapCircleNonAlloc),
    kPhysics2DQueries.Call("INTERNAL_CALL_OverlapArea", &OverlapArea),
    kPhysics2DQueries.Call("INTERNAL_CALL_OverlapAreaAll", &OverlapAreaAll),
    kPhysics2DQueries.Call("INTERNAL_CALL_OverlapAreaNonAlloc", &OverlapAreaNonAlloc),
};
} // namespace

void AddPhysics2DQueryInternalCalls()
{
    AddScriptingInternalCalls(kPhysics2DQueryCalls);
}
