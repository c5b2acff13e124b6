#pragma once

// The bodies' calls into the joints, kept apart so that Rigidbody2D needs only this header.
// Main thread, never inside a world step.

class Joint2D;
class b2World;

// Destroys a joint's Box2D joint and makes it again when the joint is active.
void RecreateJoint(Joint2D& joint);
// Destroys a joint's Box2D joint; keepState keeps what the joint measured (its reference angle).
void DestroyJoint(Joint2D& joint, bool keepState);
// A linked body's mass changed: joints whose stiffness depends on it recompute it.
void OnJointBodyMassChanged(Joint2D& joint);
// The world is about to go with its joints: their components forget them.
void ForgetWorldJoints(b2World& world);
