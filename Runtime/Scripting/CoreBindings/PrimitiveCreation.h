#pragma once

// Ready-made game objects of the six primitive kinds (0 sphere, 1 capsule, 2 cylinder,
// 3 cube, 4 plane, 5 quad): a game object of the kind's name carrying a "MeshFilter", the
// kind's collider and a "MeshRenderer", in that order, with the kind's built-in mesh, the
// collider fitted to it (capsule and cylinder: a capsule of height 2; the others made anew
// over the mesh) and the default diffuse material, one for every primitive. A component
// whose class this build cannot produce is refused with its logged reason and the others
// are still added; a missing mesh resource leaves the filter without a mesh. Main thread.

#include <cstdint>

class GameObject;

// The new, active game object; null for any other kind, and then nothing is created.
GameObject* CreatePrimitive(uint32_t kind);
