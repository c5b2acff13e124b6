#pragma once

// What the cloth tests share: the cloth classes installed with the physics test classes,
// meshes made from points (with normals and UVs unless asked otherwise), a plane and a cube
// with UV seams, cloths on fresh game objects (one hanging from a static box), and fixed steps.

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Cloth/ClothClasses.h"
#include "Runtime/Physics/Cloth/ClothRenderer.h"
#include "Runtime/Physics/Cloth/InteractiveCloth.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

// The cloth classes join the physics test classes of every cloth test program.
inline const bool g_ClothClassesAdded = (AddPhysicsTestClasses(&InstallClothClasses), true);

struct ClothMeshSpec
{
    std::vector<Vector3f> points;
    std::vector<uint32_t> indices;
    std::vector<Vector2f> uv0;
    bool normals = true;
};

// An n x n grid of vertices in the x-z plane, spacing 1 / (n - 1), UVs over it.
inline ClothMeshSpec PlaneSpec(int n, float size = 1.0f)
{
    ClothMeshSpec spec;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
        {
            const float u = float(x) / float(n - 1), v = float(z) / float(n - 1);
            spec.points.emplace_back(u * size, 0.0f, v * size);
            spec.uv0.emplace_back(u, v);
        }
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            const uint32_t a = uint32_t(z * n + x), b = a + 1, c = a + uint32_t(n), d = c + 1;
            spec.indices.insert(spec.indices.end(), {a, c, b, b, c, d});
        }
    return spec;
}

// A unit cube with four vertices of its own on each face (24 vertices at 8 positions).
inline ClothMeshSpec CubeSpec()
{
    ClothMeshSpec spec;
    const int axes[6][3] = {{0, 1, 2}, {0, 1, 2}, {1, 2, 0}, {1, 2, 0}, {2, 0, 1}, {2, 0, 1}};
    for (int face = 0; face < 6; ++face)
    {
        const float side = face % 2 == 0 ? 0.0f : 1.0f;
        const uint32_t base = uint32_t(spec.points.size());
        for (int corner = 0; corner < 4; ++corner)
        {
            float p[3];
            p[axes[face][0]] = float(corner & 1);
            p[axes[face][1]] = float(corner >> 1);
            p[axes[face][2]] = side;
            spec.points.emplace_back(p[0], p[1], p[2]);
            spec.uv0.emplace_back(float(corner & 1) * 0.5f + 0.1f * float(face), float(corner >> 1));
        }
        spec.indices.insert(spec.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
    return spec;
}

// Meshes and cloths of a test; the meshes go with it. A fixture on a device's base holds one
// while the device is in use.
class ClothBuilder
{
public:
    ClothBuilder() = default;
    ~ClothBuilder()
    {
        for (Mesh* mesh : meshes)
            DestroyObjectChecked(mesh);
    }

    Mesh& MakeMesh(const ClothMeshSpec& spec)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedFromCode, kMemBaseObject);
        mesh->SetVertices(spec.points.data(), uint32_t(spec.points.size()));
        if (spec.normals)
        {
            const std::vector<Vector3f> up(spec.points.size(), Vector3f(0.0f, 1.0f, 0.0f));
            mesh->SetNormals(up.data(), uint32_t(up.size()));
        }
        if (!spec.uv0.empty())
            mesh->SetUV(0, spec.uv0.data(), uint32_t(spec.uv0.size()));
        mesh->SetSubMeshIndices(0, spec.indices.data(), uint32_t(spec.indices.size()), kPrimitiveTriangles,
                                0);
        meshes.push_back(mesh);
        return *mesh;
    }
    // A cloth on a new game object at position, built from the mesh.
    Vexel::InteractiveCloth& AddCloth(Mesh* mesh, const Vector3f& position = Vector3f(0.0f, 0.0f, 0.0f),
                                      float tearFactor = 0.0f)
    {
        GameObject& object = scene.CreateGameObject("cloth");
        object.GetTransform()->SetPosition(position);
        auto& cloth = scene.AddComponent<Vexel::InteractiveCloth>(object, ClassID::InteractiveCloth);
        if (tearFactor > 0.0f)
            cloth.SetTearFactor(tearFactor);
        if (mesh != nullptr)
            cloth.SetMesh(PPtr<Mesh>(mesh->GetInstanceID()));
        return cloth;
    }
    // A 1 x 1 cloth of 16 x 16 vertices in the x-z plane at height 2, its edge z = 0 inside a
    // static box when attached.
    Vexel::InteractiveCloth& HangingCloth(bool attached)
    {
        Vexel::InteractiveCloth& cloth = AddCloth(&MakeMesh(PlaneSpec(16)), Vector3f(0, 2, 0));
        if (attached)
        {
            GameObject& object = scene.CreateGameObject("bar");
            object.GetTransform()->SetPosition(Vector3f(0.5f, 2.0f, 0.0f));
            auto& box = scene.AddComponent<BoxCollider>(object, ClassID::BoxCollider);
            box.SetSize(Vector3f(1.2f, 0.1f, 0.02f));
            cloth.AttachToCollider(&box, false, false);
        }
        return cloth;
    }

    SceneBuilder scene;
    std::vector<Mesh*> meshes;
};

// Fixed steps of the cloth and then of the physics scene, as the player takes them.
inline void StepCloth(Vexel::Cloth& cloth, PhysicsManager& manager, int count)
{
    for (int i = 0; i < count; ++i)
    {
        cloth.FixedUpdate();
        manager.FixedUpdate();
    }
}

class ClothTest : public PhysicsTest, public ClothBuilder
{
protected:
    static int CountExactly(const std::string& call)
    {
        const auto& calls = RecordingKit::Calls();
        return int(std::count(calls.begin(), calls.end(), call));
    }
    static int Count(const std::string& prefix)
    {
        const auto& calls = RecordingKit::Calls();
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
};
