#pragma once

// The script API of the 3D physics module: the managed Physics class's settings and scene
// queries (its nearest-hit ray is the core bindings', over the raycast interface), the hit's
// texture coordinates, Collider with the box, sphere and capsule colliders,
// PhysicMaterial and Rigidbody. Main thread.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddPhysicsScriptBindings();
