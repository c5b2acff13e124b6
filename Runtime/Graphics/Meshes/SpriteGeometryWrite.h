#pragma once

// Writes a sprite's vertices into a dynamic-buffer chunk as they are, every vertex with one
// colour. Its own file because the device's vertex kernels declare their own sprite vertex
// type (same 20-byte layout: position, texture coordinates) beside the sprite asset's one.

#include <cstdint>

#include "Runtime/Core/Math/Color.h"

// `vertices` are the sprite's render-data vertices; false for a mask the device's sprite
// writer does not take (nothing written).
bool WriteSpriteVertices(const void* vertices, uint32_t vertexCount, uint32_t channelMask, ColorRGBA32 color,
                         void* destination);
