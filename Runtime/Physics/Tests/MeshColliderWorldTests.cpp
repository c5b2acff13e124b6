// The mesh collider over the Bullet kit: ray hits answer the mesh's triangle, its barycentric
// u, v and the texture coordinate there; a mirroring scale keeps the faces facing out; the
// terrain's coordinate across its size; cooked streams through the module interface.

#include <vector>

#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Interfaces/IRaycast.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"

namespace
{
// A 2 x 2 grid of unit quads on y = 0 from the origin facing up; quad (x, z) holds
// triangles 4z + 2x and 4z + 2x + 1; texture coordinates (x / 2, z / 2).
class MeshColliderWorldTest : public PhysicsTest
{
protected:
    ~MeshColliderWorldTest() override { DestroyObjectChecked(grid); }

    Mesh* MakeGrid(bool withTexCoords)
    {
        std::vector<Vector3f> points;
        std::vector<Vector2f> uvs;
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x)
            {
                points.push_back(Vector3f(float(x), 0.0f, float(z)));
                uvs.push_back(Vector2f(float(x) / 2.0f, float(z) / 2.0f));
            }
        std::vector<uint32_t> triangles;
        for (uint32_t z = 0; z < 2; ++z)
            for (uint32_t x = 0; x < 2; ++x)
            {
                const uint32_t a = 3 * z + x, b = a + 1, c = a + 3, d = a + 4;
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedFromCode, kMemBaseObject);
        mesh->SetVertices(points.data(), uint32_t(points.size()));
        if (withTexCoords)
            mesh->SetUV(0, uvs.data(), uint32_t(uvs.size()));
        mesh->SetSubMeshIndices(0, triangles.data(), uint32_t(triangles.size()), kPrimitiveTriangles, 0);
        return mesh;
    }
    MeshCollider& AddGridCollider(GameObject& object, bool withTexCoords = true)
    {
        grid = MakeGrid(withTexCoords);
        auto& collider = scene.AddComponent<MeshCollider>(object, ClassID::MeshCollider);
        collider.SetSharedMesh(PPtr<Mesh>(grid->GetInstanceID()));
        return collider;
    }
    static bool CastDown(const Vector3f& at, RaycastHitRecord& hit)
    {
        return GetIRaycast()->Raycast(Ray{at + Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f)},
                                      100.0f, -1, hit);
    }

    SceneBuilder scene;
    Mesh* grid = nullptr;
};

TEST_F(MeshColliderWorldTest, AHitAnswersTheMeshTriangleItsCoordinatesAndTheTextureThere)
{
    MeshCollider& collider = AddGridCollider(scene.CreateGameObject("Grid"));
    ASSERT_NE(nullptr, collider.GetShape());
    RaycastHitRecord hit;
    ASSERT_TRUE(CastDown(Vector3f(1.2f, 0.0f, 0.3f), hit));
    EXPECT_EQ(collider.GetInstanceID(), hit.colliderInstanceID);
    // Triangle 2 is (1, 4, 2): u runs towards vertex 4 (along z), v towards vertex 2 (x).
    EXPECT_EQ(2u, hit.faceIndex);
    EXPECT_NEAR(0.3f, hit.uv.x, 1e-5f);
    EXPECT_NEAR(0.2f, hit.uv.y, 1e-5f);
    uint32_t triangle[3];
    ASSERT_TRUE(grid->GetTriangle(hit.faceIndex, triangle));
    EXPECT_EQ(1u, triangle[0]);
    for (int channel : {0, 1})
    {
        // Channel 1 falls back on the only set.
        const Vector2f texCoord =
            CalculateRaycastTexCoord(&collider, hit.faceIndex, hit.uv, hit.point, channel);
        EXPECT_NEAR(0.6f, texCoord.x, 1e-5f) << channel;
        EXPECT_NEAR(0.15f, texCoord.y, 1e-5f) << channel;
    }
    // A triangle the mesh does not have, and no collider.
    EXPECT_EQ(Vector2f(0.0f, 0.0f), CalculateRaycastTexCoord(&collider, 8, hit.uv, hit.point, 0));
    EXPECT_EQ(Vector2f(0.0f, 0.0f), CalculateRaycastTexCoord(nullptr, 2, hit.uv, hit.point, 0));
}

TEST_F(MeshColliderWorldTest, AMeshWithoutTextureCoordinatesGivesZero)
{
    MeshCollider& collider = AddGridCollider(scene.CreateGameObject("Bare"), false);
    RaycastHitRecord hit;
    ASSERT_TRUE(CastDown(Vector3f(0.5f, 0.0f, 1.5f), hit));
    EXPECT_EQ(Vector2f(0.0f, 0.0f), CalculateRaycastTexCoord(&collider, hit.faceIndex, hit.uv, hit.point, 0));
}

TEST_F(MeshColliderWorldTest, AMirroringScaleKeepsTheFacesFacingOut)
{
    GameObject& object = scene.CreateGameObject("Mirrored");
    object.GetTransform()->SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    MeshCollider& collider = AddGridCollider(object);
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_FALSE(collider.IsKitMeshShared());
    RaycastHitRecord hit;
    ASSERT_TRUE(CastDown(Vector3f(-1.2f, 0.0f, 0.3f), hit));
    EXPECT_NEAR(1.0f, hit.normal.y, 1e-5f);
    // The hit names the mesh's own triangle, with its own winding's coordinates.
    EXPECT_EQ(2u, hit.faceIndex);
    EXPECT_NEAR(0.3f, hit.uv.x, 1e-5f);
    EXPECT_NEAR(0.2f, hit.uv.y, 1e-5f);
}

TEST_F(MeshColliderWorldTest, CookedStreamsMakeMeshesAndTruncatedOnesNone)
{
    grid = MakeGrid(true);
    IPhysics& physics = *GetIPhysics();
    for (PhysicsMeshShapeKind kind : {kPhysicsTriangleMeshShape, kPhysicsConvexShape})
    {
        CookedShapeStream* stream = physics.CookShapeStream(*grid, kind);
        ASSERT_NE(nullptr, stream);
        CookedShapeStream truncated;
        truncated.storeBuffer(stream->GetData(), stream->GetWriteSize() - 1);
        EXPECT_EQ(nullptr, physics.CreateShapeFromStream(kind, &truncated)) << kind;
        PhysicsShape* shape = physics.CreateShapeFromStream(kind, stream);
        EXPECT_NE(nullptr, shape) << kind;
        if (kind == kPhysicsConvexShape)
            physics.ReleaseConvexShape(shape);
        else
            physics.ReleaseTriangleShape(shape);
        physics.DeleteCookedStream(stream);
    }
    EXPECT_EQ(nullptr, physics.CreateShapeFromStream(kPhysicsTriangleMeshShape, nullptr));
}
} // namespace
