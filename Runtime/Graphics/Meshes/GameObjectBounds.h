#pragma once

// The box of a game object from the geometry it carries, for Renderer.bounds and for
// colliders and navigation shapes that size themselves to the object. The source is the
// first renderer when it is usable (its game object active and the renderer enabled), else
// the MeshFilter's mesh. Each answers true when the box comes from geometry, false (and
// the zero box) when the object has none. Main thread.

#include "Runtime/Core/Geometry/AABB.h"

class GameObject;

bool GetGameObjectWorldBounds(GameObject& gameObject, AABB& box);
// Zeroes the box first; the entry Renderer.bounds uses.
bool GetGameObjectWorldBoundsZeroed(GameObject& gameObject, AABB& box);
// In the game object's own space (scale included).
bool GetGameObjectLocalBounds(GameObject& gameObject, AABB& box);
