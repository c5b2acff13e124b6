#pragma once

// Triangle strips and triangle lists. A strip of n indices has a triangle at each position
// i = 0 .. n - 3: (s[i], s[i+1], s[i+2]) at even i, (s[i+1], s[i], s[i+2]) at odd i, so the
// winding alternates by position, skipped positions included. A position with two equal
// indices is degenerate, skipped: that is how strips are joined. Strips stored in meshes are
// 16-bit, those of scripts 32-bit; lists for scripts and physics are 32-bit. The writers'
// outputs hold 3 x the counted triangles. Mesh::BuildTriangleStrip makes one strip of a list.

#include <cstdint>

#include "Runtime/Core/Memory/dynamic_array.h"

uint32_t CountStripTriangles(const uint16_t* strip, uint32_t count);
uint32_t CountStripTriangles32(const uint32_t* strip, uint32_t count);
void DestripifyIndices(const uint16_t* strip, uint32_t count, uint16_t* triangles);
void StripToTriangles16To32(const uint16_t* strip, uint32_t count, uint32_t* triangles);
void StripToTriangles32(const uint32_t* strip, uint32_t count, uint32_t* triangles);
// Appends the strip's triangles after the list's current end.
void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles);
void AppendStripAsTriangles(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles);
