#pragma once

// The bodies' calls into the joints, whose classes come later: each entry has the signature
// its class will answer with, and until then only records the call so that the body's side
// of the protocol can be checked. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class Collider2D;
class Joint2D;
class Rigidbody2D;

// Destroys a joint's Box2D joint and makes it again when the joint is active.
void RecreateJoint(Joint2D& joint);
// Destroys a joint's Box2D joint; keepState keeps what the joint measured (its reference angle).
void DestroyJoint(Joint2D& joint, bool keepState);

// What the entries above were asked, in order.
struct PendingCall2D
{
    enum Kind : uint8_t
    {
        kRecreateJoint,
        kDestroyJoint,
    };
    Kind kind = kRecreateJoint;
    const void* target = nullptr;
    bool flag = false;
    const Rigidbody2D* ignoredBody = nullptr;
};
dynamic_array<PendingCall2D>& GetPendingCalls2D();
