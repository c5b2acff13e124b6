#pragma once

// The bodies' calls into the colliders and joints, whose classes come later: each entry
// has the signature its class will answer with, and until then only records the call so
// that the body's side of the protocol can be checked. Main thread.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

class Collider2D;
class Joint2D;
class Rigidbody2D;

// Rebuilds a collider's fixtures on the body it attaches to now; ignoredBody is a body that
// is going away and must not be chosen.
void RecreateShapes(Collider2D& collider, bool continueContacts, Rigidbody2D* ignoredBody);
// Destroys a collider's fixtures.
void DestroyShapes(Collider2D& collider, bool continueContacts);
// Destroys a joint's Box2D joint and makes it again when the joint is active.
void RecreateJoint(Joint2D& joint);
// Destroys a joint's Box2D joint; keepState keeps what the joint measured (its reference angle).
void DestroyJoint(Joint2D& joint, bool keepState);

// What the entries above were asked, in order.
struct PendingCall2D
{
    enum Kind : uint8_t
    {
        kRecreateShapes,
        kDestroyShapes,
        kRecreateJoint,
        kDestroyJoint,
        kRemoveRigidbodyContacts,
    };
    Kind kind = kRecreateShapes;
    const void* target = nullptr;
    bool flag = false;
    const Rigidbody2D* ignoredBody = nullptr;
};
dynamic_array<PendingCall2D>& GetPendingCalls2D();
// Physics2DManager::RemoveRigidbodyContacts's record until the contact listener comes.
void RecordRemoveRigidbodyContacts(const Rigidbody2D& body);
