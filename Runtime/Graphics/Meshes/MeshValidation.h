#pragma once

// The check a mesh runs on its data after it was read or cloned, before anything uses it.
// Each fault is logged once, naming the mesh:
// - a sub-mesh whose index range lies outside the index buffer, or starts at an odd byte
//   (the sub-mesh table stays; every reader clamps the range to the buffer);
// - indices at or beyond the vertex count (kept; bounds skip them);
// - blend-shape records that point outside their arrays or beyond the vertices (the blend
//   shapes are dropped);
// - a skin whose length is neither 0 nor the vertex count (the skin is dropped).

class Mesh;

void ValidateLoadedMesh(Mesh& mesh);
