#pragma once

// The seam filter of cube textures on float images of the six faces (+X, -X, +Y, -Y, +Z, -Z).
// A face is `size` x `size` texels (x to the right, y down in memory order) of `channels`
// floats each. The three texels of each cube corner become their average, the two texels of
// each position along a shared edge (corners excluded) too, and up to `width` texels inward
// (at most half a face) move toward the edge's average by a weight that falls from the edge:
//   filter 1: linearly, by the edge texel's change; 2: the same with a smooth-step weight;
//   filter 3: linearly, by the texel's own distance to the average; 4: that with smooth-step.
// Filter 0 or width 0 changes nothing. Faces of one texel become the six texels' average.

struct CubeFaceTexels
{
    int size;
    int channels;
    float* texels;
};

void SmoothCubeEdgeTexels(const CubeFaceTexels (&faces)[6], int filter, int width);
