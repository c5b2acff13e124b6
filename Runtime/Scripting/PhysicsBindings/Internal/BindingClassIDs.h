#pragma once

// The engine classes the physics bindings convert wrappers to, and the managed hit
// record the queries fill.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/ConstantForce.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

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
static_assert(offsetof(ScriptRaycastHit, collider) == 40);

// A direction this short (bits 0x3727C5AC) has none: the queries refuse it.
constexpr float kShortestScriptDirection = 1e-5f;

// Writes a kit hit into a managed hit (its collider through StoreScriptingReference); false,
// with the hit's collider cleared, when the hit's collider has no wrapper.
bool StoreScriptRaycastHit(const PhysKit::RayHit& hit, ScriptRaycastHit& out);

// A new managed RaycastHit array of the hits whose colliders have wrappers, in the order given.
ScriptingArrayPtr ConvertHitsToScriptArray(const dynamic_array<PhysKit::RayHit>& hits);
