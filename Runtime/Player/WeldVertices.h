#pragma once

// Merges vertices with identical positions and rewrites a 16-bit index buffer to use the
// survivors; the physics module runs it before cooking collision shapes from a mesh.

#include <cstdint>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// The remap is resized to the vertex count and filled: remap[i] is the survivor of vertex
// i (the first vertex with its position; survivors keep their order). True when a vertex
// was merged: the positions are shortened to the survivors and every index k becomes
// remap[k] (an index past the vertices is left alone). Otherwise positions and indices are left alone. More
// than 65,536 positions cannot be remapped in 16 bits: false, nothing touched, the remap emptied.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap);
