#pragma once

// The script API of the 2D physics module: the managed Physics2D class's settings and ignore
// rules, its line, ray, circle and box casts with their All and NonAlloc forms, the circle and
// area overlaps and the NonAlloc point overlap (the ray intersection's buffer form and the
// point overlaps are the core bindings'), Rigidbody2D, PhysicsMaterial2D, Collider2D with the
// box, circle, edge and polygon colliders, and the 2D joints with their records. Main thread.

// Adds the internal-call tables; the player runs it once at start-up, before the managed
// runtime starts.
void AddPhysics2DScriptBindings();
