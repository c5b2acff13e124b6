#pragma once

// The boxes of a mesh's positions (SSE, AVX where the processor has it): of a run of strided
// positions, of the positions indices name, and of packed positions as they are stored into
// a vertex buffer. Minima and maxima skip NaN coordinates, as MinMaxAABB::Encapsulate does.

#include <cstdint>

#include "Runtime/Core/Geometry/AABB.h"

// The box of count positions stride bytes apart. Vector loads take 16 bytes at each
// position: the bytes after the last one must be readable (a vertex buffer's slack).
MinMaxAABB PositionBounds(const uint8_t* positions, uint32_t stride, uint32_t count);

// The box of the positions the indices name; indices at or beyond vertexCount are skipped
// unless indicesInside says that none is.
MinMaxAABB IndexedPositionBounds(const uint8_t* positions, uint32_t stride, uint32_t vertexCount,
                                 const uint16_t* indices, uint32_t count, bool indicesInside);

// Stores count packed positions stride bytes apart into destination and answers the box
// PositionBounds would then find there, bit for bit (the sign of a zero bound included),
// from the values as they pass. stride is at least 16: each position goes in one
// 16-byte store that writes the 4 bytes after it back as they were. Reads nothing past the
// last position.
MinMaxAABB StorePositions(const Vector3f* positions, uint32_t count, uint8_t* destination, uint32_t stride);
