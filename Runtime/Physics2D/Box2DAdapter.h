#pragma once

// The one place the module meets Box2D 2.4's names. Box2D keeps its asserts in the library
// build the engine links, and a failed one ends the process, so the module reaches Box2D
// through these calls only where an argument could trip one.

#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>

class Rigidbody2D;

// Box2D's working range: the module hands Box2D no value that is not finite or lies beyond
// 1e18 in magnitude (coordinates, sizes, velocities), nor a shape whose area or inertia at
// density 1 passes that bound, so that no sum or product Box2D forms from them overflows.
constexpr float kBox2DWorkingRange = 1e18f;
// False for NaN and the infinities.
inline bool IsWithinBox2DRange(float value)
{
    return std::fabs(value) <= kBox2DWorkingRange;
}
inline bool IsWithinBox2DRange(const b2Vec2& value)
{
    return IsWithinBox2DRange(value.x) && IsWithinBox2DRange(value.y);
}

inline void SetBodyActive(b2Body* body, bool active)
{
    body->SetEnabled(active);
}
inline bool IsBodyEnabled(const b2Body* body)
{
    return body->IsEnabled();
}
// A body's user data is the Rigidbody2D that owns it, or nothing (the ground body).
inline void SetBodyOwner(b2BodyDef& def, Rigidbody2D* owner)
{
    def.userData.pointer = reinterpret_cast<uintptr_t>(owner);
}
inline Rigidbody2D* GetBodyOwner(b2Body* body)
{
    return reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
}

class Collider2D;
class Joint2D;

// A fixture's user data is the Collider2D that made it, or nothing (a fixture made directly).
inline Collider2D* GetFixtureOwner(b2Fixture* fixture)
{
    return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}
// A joint's user data is the Joint2D that made it, or nothing.
inline Joint2D* GetJointOwner(b2Joint* joint)
{
    return reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
}
