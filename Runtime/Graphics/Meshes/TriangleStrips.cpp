/*
 * Turns triangle strips into triangle lists and back, for 16-bit and 32-bit indices. One template
 * walk decides which strip positions are triangles and in what winding; counting and expanding
 * both run through it, so a buffer sized by the count fits what the expansion writes. The public
 * functions only choose the index types. The way back hands the list to a StripBuilder and accepts
 * its result only when it is a single strip.
 */
#include "Runtime/Graphics/Meshes/TriangleStrips.h"

#include "Runtime/Core/Geometry/StripBuilder.h"
#include "Runtime/Graphics/Meshes/Mesh.h"

namespace
{
// Calls emit(a, b, c) for each non-degenerate position in strip order.
template <typename Index, typename Emit>
void ForEachStripTriangle(const Index* strip, uint32_t count, Emit emit)
{
    // Written as i + 2 < count because count - 2 would wrap for an unsigned count of 0 or 1; such
    // strips give no triangles.
    for (uint32_t i = 0; i + 2 < count; ++i)
    {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || b == c || a == c)
            continue;
        // The strip 0 1 2 3 gives (0, 1, 2) and then (2, 1, 3), both with the same winding.
        if (i % 2 == 0)
            emit(a, b, c);
        else
            emit(b, a, c);
    }
}

template <typename Index> uint32_t CountTriangles(const Index* strip, uint32_t count)
{
    uint32_t triangles = 0;
    ForEachStripTriangle(strip, count, [&](Index, Index, Index) { ++triangles; });
    return triangles;
}

template <typename In, typename Out> void Expand(const In* strip, uint32_t count, Out* triangles)
{
    ForEachStripTriangle(strip, count,
                         [&](In a, In b, In c)
                         {
                             *triangles++ = a;
                             *triangles++ = b;
                             *triangles++ = c;
                         });
}

template <typename Index> void Append(const Index* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
{
    // The old end is kept as an index, and data() is read after the resize, which may move the
    // array.
    const size_t start = triangles.size();
    triangles.resize_uninitialized(start + 3 * static_cast<size_t>(CountTriangles(strip, count)));
    Expand(strip, count, triangles.data() + start);
}
} // namespace

uint32_t CountStripTriangles(const uint16_t* strip, uint32_t count)
{
    return CountTriangles(strip, count);
}

uint32_t CountStripTriangles32(const uint32_t* strip, uint32_t count)
{
    return CountTriangles(strip, count);
}

void DestripifyIndices(const uint16_t* strip, uint32_t count, uint16_t* triangles)
{
    Expand(strip, count, triangles);
}

void StripToTriangles16To32(const uint16_t* strip, uint32_t count, uint32_t* triangles)
{
    Expand(strip, count, triangles);
}

void StripToTriangles32(const uint32_t* strip, uint32_t count, uint32_t* triangles)
{
    Expand(strip, count, triangles);
}

void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}

void AppendStripAsTriangles(const uint32_t* strip, uint32_t count, dynamic_array<uint32_t>& triangles)
{
    Append(strip, count, triangles);
}

bool Mesh::BuildTriangleStrip(const uint32_t* triangles, uint32_t count, dynamic_array<uint32_t>& strip)
{
    // Emptied first, so that each false return leaves the caller an empty strip.
    strip.resize_uninitialized(0);
    if (count == 0)
        return false;
    StripBuilderInput input;
    input.triangleCount = count / 3;
    input.indices32 = triangles;
    StripBuilder builder;
    StripSet result;
    if (!builder.Init(input) || !builder.Build(result) || result.stripCount != 1)
        return false;
    strip.assign(result.stripIndices, result.stripIndices + result.stripLengths[0]);
    return true;
}
