#pragma once

// The engine classes the 2D physics bindings convert wrappers to, and the managed hit
// record the queries fill.

#include <cstddef>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/ClassIDs.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Joints/Joints2D.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

// The managed RaycastHit2D, field for field: the native hit's five values, then the collider's
// wrapper.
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
static_assert(offsetof(ScriptRaycastHit2D, collider) == 32);
