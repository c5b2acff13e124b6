#pragma once

// The engine classes the 2D physics bindings convert wrappers to, declared once for the family
// (a second declaration in another file of the target would be a redefinition), and the
// managed hit record the queries fill.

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

template <> struct ScriptingNativeClassID<Collider2D> : ScriptingNativeClassIDValue<ClassID::Collider2D>
{
};
template <> struct ScriptingNativeClassID<BoxCollider2D> : ScriptingNativeClassIDValue<ClassID::BoxCollider2D>
{
};

template <>
struct ScriptingNativeClassID<CircleCollider2D> : ScriptingNativeClassIDValue<ClassID::CircleCollider2D>
{
};
template <>
struct ScriptingNativeClassID<PhysicsMaterial2D> : ScriptingNativeClassIDValue<ClassID::PhysicsMaterial2D>
{
};
template <> struct ScriptingNativeClassID<Rigidbody2D> : ScriptingNativeClassIDValue<ClassID::Rigidbody2D>
{
};
template <>
struct ScriptingNativeClassID<EdgeCollider2D> : ScriptingNativeClassIDValue<ClassID::EdgeCollider2D>
{
};
template <>
struct ScriptingNativeClassID<PolygonCollider2D> : ScriptingNativeClassIDValue<ClassID::PolygonCollider2D>
{
};
template <> struct ScriptingNativeClassID<Joint2D> : ScriptingNativeClassIDValue<ClassID::Joint2D>
{
};
template <>
struct ScriptingNativeClassID<AnchoredJoint2D> : ScriptingNativeClassIDValue<ClassID::AnchoredJoint2D>
{
};
template <> struct ScriptingNativeClassID<SpringJoint2D> : ScriptingNativeClassIDValue<ClassID::SpringJoint2D>
{
};
template <>
struct ScriptingNativeClassID<DistanceJoint2D> : ScriptingNativeClassIDValue<ClassID::DistanceJoint2D>
{
};
template <> struct ScriptingNativeClassID<HingeJoint2D> : ScriptingNativeClassIDValue<ClassID::HingeJoint2D>
{
};
template <> struct ScriptingNativeClassID<SliderJoint2D> : ScriptingNativeClassIDValue<ClassID::SliderJoint2D>
{
};
template <> struct ScriptingNativeClassID<WheelJoint2D> : ScriptingNativeClassIDValue<ClassID::WheelJoint2D>
{
};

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
