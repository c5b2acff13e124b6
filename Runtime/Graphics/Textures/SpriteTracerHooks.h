#pragma once

// What sprites ask of the outline tracer above them: the outlines around the opaque pixels of
// a region and their triangulation. A hook table (Runtime/Core/Interfaces/HookSlot.h). Owner:
// the meshes' sprite outline tracer (InstallMeshClasses). An empty entry: nothing is traced
// (a tight-mesh request gets the rectangle mesh, an outline request gets no paths). Main
// thread.

#include <cstdint>

#include "Runtime/Core/Geometry/Polygon2D.h"
#include "Runtime/Core/Interfaces/HookSlot.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Memory/dynamic_array.h"

// The pixels to trace: width x height RGBA32 texels, rows in buffer order; a texel is
// opaque when its alpha is above alphaTolerance. tolerance is the share of points to drop
// (0..1) or negative for the tracer's own choice; extrude grows the opaque area (1..32).
struct SpriteTraceInput
{
    const ColorRGBA32* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    float tolerance = -1.0f;
    int32_t alphaTolerance = 0;
    bool holeDetection = true;
    int32_t extrude = 1;
    // Whether the outlines are triangulated too.
    bool triangulate = false;
};

// All in region pixels. hasBounds is false when nothing was traced.
struct SpriteTraceResult
{
    Polygon2D::Paths paths;
    dynamic_array<Vector2f> points{kMemDynamicArray};
    // Three per triangle, into points.
    dynamic_array<uint32_t> indices{kMemDynamicArray};
    Rectf bounds;
    bool hasBounds = false;
};

struct SpriteTracerHooks
{
    void (*traceSpriteOutline)(const SpriteTraceInput& input, SpriteTraceResult& result) = nullptr;
};
