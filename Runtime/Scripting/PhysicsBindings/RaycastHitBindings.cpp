// VexelEngine.RaycastHit: the texture coordinate of a hit in one of the hit mesh's UV sets,
// or across the hit terrain; the primitive colliders' hits read (0, 0).

#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingInternalCalls.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/PhysicsBindings/Internal/BindingTables.h"

namespace
{
void RaycastTexCoord(Vector2f* result, ScriptingObjectPtr collider, const Vector2f* uv, const Vector3f* point,
                     int32_t faceIndex, int32_t channel)
{
    *result = CalculateRaycastTexCoord(ScriptingObjectToNative<Collider>(collider),
                                       static_cast<uint32_t>(faceIndex), *uv, *point, channel);
}

const ScriptingClassCalls kRaycastHit("VexelEngine.RaycastHit");

const ScriptingInternalCall kRaycastHitCalls[] = {
    kRaycastHit.Call("INTERNAL_CALL_CalculateRaycastTexCoord", &RaycastTexCoord),
};
} // namespace

void AddRaycastHitInternalCalls()
{
    AddScriptingInternalCalls(kRaycastHitCalls);
}
