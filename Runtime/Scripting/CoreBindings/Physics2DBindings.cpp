// VexelEngine.Physics2D: the scripts' 2D ray-intersection and point-overlap queries over the
// 2D physics module's interface (IPhysics2D.h). Without the module nothing is hit. Also the managed
// Collision2D and ContactPoint2D objects the 2D collision messages carry, made for the 2D physics module
// through its hook table (CollisionListener2D.h).

#include <cstdint>

#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Interfaces/IPhysics2D.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingLayout.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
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
// With 8-byte pointers the offsets are 0, 8 and 16 for the vectors, 24 and 28 for the floats and
// 32 for the collider, 40 bytes in all. Array elements are written through this struct, so a
// different size would shift every element after the first.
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
    // The physics interface counts in 32 bits. The clamp keeps a longer array from turning into a
    // negative capacity.
    const int32_t capacity = length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
    RaycastHit2DRecord stackHits[kHitsOnStack];
    dynamic_array<RaycastHit2DRecord> heapHits(kMemTempAlloc);
    RaycastHit2DRecord* hits = stackHits;
    if (capacity > kHitsOnStack)
    {
        // An array of 8 elements still uses the stack; one of 9 allocates room for 9. The records
        // may stay uninitialized because only those the query reports as found are read.
        heapHits.resize_uninitialized(static_cast<uint32_t>(capacity));
        hits = heapHits.data();
    }
    const int32_t found = physics->GetRayIntersection(*ray, distance, layerMask, hits, capacity);
    int32_t written = 0;
    for (int32_t i = 0; i < found && i < capacity; ++i)
    {
        // The query names colliders by instance ID, so one without a managed wrapper shows up here
        // as null and can be skipped.
        ScriptingObjectPtr collider = Scripting::GetManagedWrapperForInstanceID(hits[i].colliderInstanceID);
        if (collider == nullptr)
            continue;
        // The output index advances only for hits that are kept. With three found and the second
        // one gone, elements 0 and 1 are written, 2 is returned and element 2 keeps its old
        // content.
        ScriptRaycastHit2D& element =
            *ScriptingArrayElementAddress<ScriptRaycastHit2D>(results, static_cast<size_t>(written++));
        element.centroid = hits[i].centroid;
        element.point = hits[i].point;
        element.normal = hits[i].normal;
        element.distance = hits[i].distance;
        element.fraction = hits[i].fraction;
        // A reference stored inside a managed array goes through this helper instead of a plain
        // assignment, so that the garbage collector can keep track of it.
        StoreScriptingReference(&element.collider, collider);
    }
    return written;
}

ScriptingObjectPtr OverlapPointCollider(const Vector2f* point, int32_t layerMask, float minDepth,
                                        float maxDepth)
{
    IPhysics2D* physics = GetIPhysics2D();
    // A missing module and a point that hits nothing both end as null.
    Object* collider =
        physics != nullptr ? physics->OverlapPoint(*point, layerMask, minDepth, maxDepth) : nullptr;
    return collider != nullptr ? Scripting::GetManagedWrapper(collider) : nullptr;
}

// Every collider containing the point by ascending z; an empty array without the module.
ScriptingArrayPtr OverlapPointColliders(const Vector2f* point, int32_t layerMask, float minDepth,
                                        float maxDepth)
{
    IPhysics2D* physics = GetIPhysics2D();
    dynamic_array<Object*> found(kMemTempAlloc);
    if (physics != nullptr)
        physics->OverlapPointAll(*point, layerMask, minDepth, maxDepth, found);
    // The array is made after the query because its length is the number found, so scripts never
    // see unused elements at the end.
    ScriptingArrayPtr result =
        NewScriptingArray(GetScriptingManager().ClassIDToScriptingClass(ClassID::Collider2D), found.size());
    for (size_t i = 0; i < found.size(); ++i)
        SetScriptingArrayObjectElement(result, i, Scripting::GetManagedWrapper(found[i]));
    return result;
}

// The managed ContactPoint2D, field for field (an array element).
struct ScriptContactPoint2D
{
    Vector2f point;
    Vector2f normal;
    ScriptingObjectPtr collider;
    ScriptingObjectPtr otherCollider;
};
// Two vectors and two references, four times 8 bytes with 8-byte pointers. NewCollision2D writes
// the contacts array through this struct.
static_assert(sizeof(ScriptContactPoint2D) == 32);

// The fields of the managed Collision2D after its object header, in declaration order.
struct ScriptCollision2D
{
    ScriptingObjectPtr rigidbody;
    ScriptingObjectPtr collider;
    ScriptingObjectPtr contacts; // the ContactPoint2D array
    Vector2f relativeVelocity;
};

ScriptingObjectPtr WrapperOf(Object* object)
{
    return object != nullptr ? Scripting::GetManagedWrapper(object) : nullptr;
}

// Null while the engine assembly lacks either class.
ScriptingObject* NewCollision2D(const Collision2DView& view)
{
    const CommonScriptingClasses& classes = GetScriptingManager().GetCommonClasses();
    // Both classes are checked before anything is allocated, so a missing one leaves no half-built
    // objects behind.
    if (classes.collision2D == nullptr || classes.contactPoint2D == nullptr)
        return nullptr;
    // The two wrappers are looked up once and shared by the collision and its contact points.
    ScriptingObjectPtr collider = WrapperOf(view.collider);
    ScriptingObjectPtr ownCollider = WrapperOf(view.ownCollider);
    ScriptingArrayPtr contacts =
        NewScriptingArray(classes.contactPoint2D, static_cast<size_t>(view.pointCount));
    for (int32_t i = 0; i < view.pointCount; ++i)
    {
        ScriptContactPoint2D& contact =
            *ScriptingArrayElementAddress<ScriptContactPoint2D>(contacts, static_cast<size_t>(i));
        contact.point = view.points[i];
        // The view has one normal for the whole collision, so each contact repeats it; only the
        // points differ.
        contact.normal = view.normal;
        StoreScriptingReference(&contact.collider, collider);
        StoreScriptingReference(&contact.otherCollider, ownCollider);
    }
    ScriptingObjectPtr collision = NewScriptingObject(classes.collision2D);
    if (collision == nullptr)
        return nullptr;
    // The object pointer addresses the header. The managed fields start objectHeaderSize bytes
    // later, a value taken from the runtime's layout and not fixed here, and the struct is laid
    // over them from there.
    auto& fields = *reinterpret_cast<ScriptCollision2D*>(reinterpret_cast<char*>(collision) +
                                                         g_ScriptingLayout.objectHeaderSize);
    StoreScriptingReference(&fields.rigidbody, WrapperOf(view.rigidbody));
    StoreScriptingReference(&fields.collider, collider);
    StoreScriptingReference(&fields.contacts, reinterpret_cast<ScriptingObjectPtr>(contacts));
    fields.relativeVelocity = view.relativeVelocity;
    return reinterpret_cast<ScriptingObject*>(collision);
}

constexpr Collision2DScriptingHooks kCollision2DScriptingHooks{.createCollision2D = &NewCollision2D};

// Each managed field name is paired with its native offset: 0, 8, 16 and 24. A field added to or
// moved in ScriptContactPoint2D must be changed here as well.
const ScriptingValueField kContactPoint2DFields[] = {
    {"m_Point", offsetof(ScriptContactPoint2D, point)},
    {"m_Normal", offsetof(ScriptContactPoint2D, normal)},
    {"m_Collider", offsetof(ScriptContactPoint2D, collider)},
    {"m_OtherCollider", offsetof(ScriptContactPoint2D, otherCollider)},
};
const ScriptingValueLayout kPhysics2DValueLayouts[] = {
    {"VexelEngine", "ContactPoint2D", sizeof(ScriptContactPoint2D), kContactPoint2DFields,
     sizeof(kContactPoint2DFields) / sizeof(kContactPoint2DFields[0])},
};

const ScriptingClassCalls kPhysics2D("VexelEngine.Physics2D");

const ScriptingInternalCall kPhysics2DCalls[] = {
    kPhysics2D.Call("INTERNAL_CALL_GetRayIntersectionNonAlloc", &RayIntersectionIntoArray),
    kPhysics2D.Call("INTERNAL_CALL_OverlapPoint", &OverlapPointCollider),
    kPhysics2D.Call("INTERNAL_CALL_OverlapPointAll", &OverlapPointColliders),
};
} // namespace

void InstallPhysics2DScriptHooks()
{
    // This is separate from adding the internal calls: it is what lets the 2D physics module reach
    // NewCollision2D, which it calls through the slot and not by name.
    HookSlot<Collision2DScriptingHooks>::Install(kCollision2DScriptingHooks);
}

void AddPhysics2DInternalCalls()
{
    AddScriptingValueLayouts(kPhysics2DValueLayouts);
    AddScriptingInternalCalls(kPhysics2DCalls);
}
