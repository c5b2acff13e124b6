/*
 * Builds a box mesh face by face and puts renderers of a mesh into a scene. The mesh is handed to
 * the scene builder as soon as it is made, and renderers refer to mesh and material by instance
 * ID, so one mesh can serve many renderers but must outlive their use.
 */
#include "Runtime/Graphics/Camera/Testing/UnitCubeMesh.h"

#include <utility>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"

Mesh& MakeUnitCubeMesh(SceneBuilder& scene)
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<uint32_t> triangles;
    for (int axis = 0; axis < 3; ++axis)
        for (const float side : {-0.5f, 0.5f})
        {
            // A side of -0.5 or 0.5 doubles to a unit normal along the axis, and half that normal
            // is the face's centre.
            Vector3f normal = Vector3f::zero;
            normal[axis] = side * 2.0f;
            const int u = (axis + 1) % 3;
            const int v = (axis + 2) % 3;
            // Taken before the face's corners are added, so the indices below count from its own
            // first corner. The third face starts at 8 and gives triangles 8, 9, 10 and 8, 10, 11.
            const auto first = static_cast<uint32_t>(positions.size());
            for (const auto& [a, b] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
            {
                // For axis 0 and side 0.5, u is y and v is z, and the corners run (0.5, -0.5,
                // -0.5), (0.5, 0.5, -0.5), (0.5, 0.5, 0.5), (0.5, -0.5, 0.5).
                Vector3f corner = normal * 0.5f;
                corner[u] = a;
                corner[v] = b;
                positions.push_back(corner);
                normals.push_back(normal);
            }
            for (const uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
                triangles.push_back(first + index);
        }
    auto* mesh =
        static_cast<Mesh*>(CreateObjectOfClass(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->Reset();
    scene.Adopt(*mesh);
    mesh->SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    mesh->SetNormals(normals.data(), static_cast<uint32_t>(normals.size()));
    mesh->SetSubMeshIndices(0, triangles.data(), static_cast<uint32_t>(triangles.size()), kPrimitiveTriangles,
                            0);
    // Comes after the vertices are set, since the bounds follow from them.
    mesh->RecalculateBounds();
    return *mesh;
}

MeshRenderer& AddMeshRenderer(SceneBuilder& scene, const Mesh& mesh, const Material& material,
                              const Vector3f& position, const Vector3f& scale)
{
    GameObject& gameObject = scene.CreateGameObject("Object");
    gameObject.GetTransform()->SetPosition(position);
    gameObject.GetTransform()->SetLocalScale(scale);
    auto& renderer = scene.AddComponent<MeshRenderer>(gameObject, ClassID::MeshRenderer);
    renderer.SetSharedMesh(mesh.GetInstanceID());
    // Makes slot 0 exist before the next line fills it.
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material.GetInstanceID(), 0);
    return renderer;
}
