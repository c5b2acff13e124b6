// VexelEngine.Physics: the scripts' 3D ray query over the 3D physics module's raycast
// interface (IRaycast.h). Without the module nothing is hit.

#include <cstdint>

#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Scripting/CoreBindings/Internal/BindingTables.h"

namespace
{
// The managed RaycastHit, field for field.
struct ScriptRaycastHit
{
    Vector3f point;
    Vector3f normal;
    int32_t faceIndex;
    float distance;
    Vector2f uv;
    ScriptingObjectPtr collider;
};
static_assert(sizeof(ScriptRaycastHit) == 48);

// A direction this short (bits 0x3727C5AC) has none.
constexpr float kShortestDirection = 1e-5f;

// The hit's collider is cleared first; on a hit the rest is written. A hit whose collider is
// gone counts as none.
bool RaycastFromScript(const Vector3f* origin, const Vector3f* direction, ScriptRaycastHit* hit,
                       float distance, int32_t layerMask)
{
    StoreScriptingReference(&hit->collider, nullptr);
    const float length = Magnitude(*direction);
    IRaycast* raycast = GetIRaycast();
    if (length <= kShortestDirection || raycast == nullptr)
        return false;
    RaycastHitRecord record;
    if (!raycast->Raycast({*origin, *direction / length}, distance, layerMask, record))
        return false;
    ScriptingObjectPtr collider = Scripting::GetManagedWrapperForInstanceID(record.colliderInstanceID);
    if (collider == nullptr)
        return false;
    hit->point = record.point;
    hit->normal = record.normal;
    hit->faceIndex = static_cast<int32_t>(record.faceIndex);
    hit->distance = record.distance;
    hit->uv = record.uv;
    StoreScriptingReference(&hit->collider, collider);
    return true;
}

const ScriptingClassCalls kPhysics("VexelEngine.Physics");

const ScriptingInternalCall kPhysicsCalls[] = {
    kPhysics.Call("INTERNAL_CALL_Internal_Raycast", &RaycastFromScript),
};
} // namespace

void AddPhysicsInternalCalls()
{
    AddScriptingInternalCalls(kPhysicsCalls);
}
