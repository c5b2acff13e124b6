#pragma once

// The script API of the 3D physics module: the managed Physics class's settings and scene
// queries (its nearest-hit ray is the core bindings', over the raycast interface), the hit's
// texture coordinates, Collider with the box, sphere and capsule colliders,
// PhysicMaterial, Rigidbody, ConstantForce, and the Collision objects of the collision
// messages. Main thread.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddPhysicsScriptBindings();

// Installs the physics module's collision hook table (the managed Collision objects); once,
// at start-up.
void InstallPhysicsScriptHooks();
