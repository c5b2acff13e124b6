#pragma once

// Test and benchmark support: a box to draw and light.

class Material;
class Mesh;
class MeshRenderer;
class SceneBuilder;
struct Vector3f;

// A unit cube around its origin: 24 corners, 4 a face, with the face's normal; the scene
// destroys it.
Mesh& MakeUnitCubeMesh(SceneBuilder& scene);

// A renderer of the mesh with the one material, on a game object of its own at the position
// and scale; the scene destroys it.
MeshRenderer& AddMeshRenderer(SceneBuilder& scene, const Mesh& mesh, const Material& material,
                              const Vector3f& position, const Vector3f& scale);
