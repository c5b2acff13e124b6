#pragma once

// The geometry routines of the navigation queries. Points are float[3] (x, y, z, y up);
// "2D" routines work in the x/z plane. Polygons are arrays of n points, convex where named so,
// edge k running from vertex k to vertex k + 1 (wrapping).

// The point of triangle abc nearest to p in 3D, by its vertex, edge and face regions.
void closestPointOnTriangle(const float* p, const float* a, const float* b, const float* c, float* out);

// Clips the segment p0-p1 against the convex polygon. False when the segment misses it;
// otherwise the parameters where it enters and leaves, with the entering and leaving edge
// (-1 when the segment starts or ends inside).
bool segmentPolyIntersect2D(const float* p0, const float* p1, const float* verts, int n, float* outTmin,
                            float* outTmax, int* outSegMin, int* outSegMax);

// Squared distance from pt to the segment pq, and the segment parameter of the nearest point
// (0 for a degenerate segment).
float pointSegmentDistSqr2D(const float* pt, const float* p, const float* q, float* outT);

// The height of triangle abc over p when p lies inside it (within a small tolerance).
bool heightOnTriangle(const float* p, const float* a, const float* b, const float* c, float* outHeight);

// Points on the edges count as inside.
bool pointInConvexPoly2D(const float* pt, const float* verts, int n);

// Whether pt lies inside by counting the edges a ray along +x crosses (any simple polygon).
bool pointInPolyByCrossings2D(const float* pt, const float* verts, int n);

// Squared distance and parameter of pt to every edge; answers whether pt lies inside (by
// crossings).
bool pointPolyEdgeDistances(const float* pt, const float* verts, int n, float* outDist, float* outT);

// Range of the polygon projected on a 2D axis (x/z components of axis).
void projectPoly(const float* axis, const float* verts, int n, float* outMin, float* outMax);

// Separating axes over both polygons' edges; touching polygons do not overlap.
bool polysOverlap2D(const float* a, int na, const float* b, int nb);
