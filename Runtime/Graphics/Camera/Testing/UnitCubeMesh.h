#pragma once

// Test and benchmark support: a box to draw and light.

class Mesh;
class SceneBuilder;

// A unit cube around its origin: 24 corners, 4 a face, with the face's normal; the scene
// destroys it.
Mesh& MakeUnitCubeMesh(SceneBuilder& scene);
