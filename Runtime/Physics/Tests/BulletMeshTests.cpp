// The Bullet kit's collision meshes: cooking and reading back the kit's own format (refusing
// streams cut short or not its own), ray hits on triangle meshes with their triangle and
// barycentric coordinates, the flip flag, convex hulls, and a mesh on a moving body.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysKit.h"
#include "Runtime/Physics/Tests/BulletKitTestSupport.h"

namespace
{
KitTestAllocator g_MeshAllocator;
KitTestOutput g_MeshOutput;

// A 2 x 2 grid of unit quads on y = 0 from the origin, two triangles a quad facing up:
// quad (x, z) holds triangles 4z + 2x and 4z + 2x + 1.
struct QuadGrid
{
    QuadGrid()
    {
        for (int z = 0; z < 3; ++z)
            for (int x = 0; x < 3; ++x)
                points.push_back(Vector3f(float(x), 0.0f, float(z)));
        for (uint16_t z = 0; z < 2; ++z)
            for (uint16_t x = 0; x < 2; ++x)
            {
                const uint16_t a = uint16_t(3 * z + x), b = uint16_t(a + 1), c = uint16_t(a + 3),
                               d = uint16_t(a + 4);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
    }
    PhysKit::TriangleMeshDesc Desc() const
    {
        PhysKit::TriangleMeshDesc desc;
        desc.numVertices = uint32_t(points.size());
        desc.numTriangles = uint32_t(triangles.size() / 3);
        desc.points = points.data();
        desc.triangles = triangles.data();
        return desc;
    }
    std::vector<Vector3f> points;
    std::vector<uint16_t> triangles;
};

class BulletMeshTest : public testing::Test
{
protected:
    BulletMeshTest()
        : sdk(PhysKit::CreateBulletSDK(PhysKit::kSDKVersion, g_MeshAllocator, g_MeshOutput,
                                       PhysKit::SDKDesc())),
          scene(sdk->createScene(PhysKit::SceneDesc()))
    {
    }
    ~BulletMeshTest() override { sdk->release(); }

    PhysKit::TriangleMesh* Cook(const PhysKit::TriangleMeshDesc& desc)
    {
        MemoryStream stream(0u);
        if (!sdk->cookTriangleMesh(desc, stream))
            return nullptr;
        MemoryStream reader(stream.GetData(), stream.GetWriteSize());
        return sdk->createTriangleMesh(reader);
    }
    PhysKit::Shape& AddStatic(PhysKit::ShapeDesc shape)
    {
        PhysKit::ActorDesc desc;
        desc.shape = shape;
        return *scene->createActor(desc)->getShapes()[0];
    }
    static PhysKit::ShapeDesc MeshShape(PhysKit::TriangleMesh* mesh)
    {
        PhysKit::ShapeDesc shape;
        shape.type = PhysKit::kShapeTriangleMesh;
        shape.triangleMesh = mesh;
        return shape;
    }

    PhysKit::SDK* sdk;
    PhysKit::Scene* scene;
};

TEST_F(BulletMeshTest, ARayOntoTheGridAnswersItsTriangleAndBarycentricCoordinates)
{
    const QuadGrid grid;
    struct Case
    {
        uint32_t flags;
        float normalY;
        const char* name;
    };
    // Flipped triangles face down: a ray from above meets their back, and the normal says so.
    for (const Case& c : {Case{PhysKit::kMesh16BitIndices, 1.0f, "as given"},
                          Case{PhysKit::kMesh16BitIndices | PhysKit::kMeshFlipNormals, -1.0f, "flipped"}})
    {
        PhysKit::TriangleMeshDesc desc = grid.Desc();
        desc.flags = c.flags;
        PhysKit::TriangleMesh* mesh = Cook(desc);
        ASSERT_NE(nullptr, mesh) << c.name;
        EXPECT_EQ(9u, mesh->getNbVertices());
        EXPECT_EQ(8u, mesh->getNbTriangles());
        PhysKit::Shape& shape = AddStatic(MeshShape(mesh));
        PhysKit::RayHit hit;
        ASSERT_TRUE(scene->raycastClosestShape(Vector3f(1.2f, 5.0f, 0.3f), Vector3f(0.0f, -1.0f, 0.0f),
                                               100.0f, 0xFFFFFFFFu, hit))
            << c.name;
        EXPECT_EQ(&shape, hit.shape);
        EXPECT_EQ(2u, hit.faceID) << c.name;
        // Triangle 2 is (1, 4, 2): u runs towards vertex 4 (along z), v towards vertex 2 (x).
        EXPECT_NEAR(0.3f, hit.u, 1e-5f) << c.name;
        EXPECT_NEAR(0.2f, hit.v, 1e-5f) << c.name;
        EXPECT_NEAR(5.0f, hit.distance, 1e-4f);
        EXPECT_NEAR(c.normalY, hit.normal.y, 1e-5f) << c.name;
        scene->releaseActor(shape.getActor());
        sdk->releaseTriangleMesh(*mesh);
    }
}

TEST_F(BulletMeshTest, ATriangleBeyondTheSourceCountReportsTheTriangleItRepeats)
{
    const std::vector<Vector3f> points = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    const std::vector<uint16_t> twice = {0, 1, 2, 0, 1, 2};
    PhysKit::TriangleMeshDesc desc;
    desc.numVertices = 3;
    desc.numTriangles = 2;
    desc.points = points.data();
    desc.triangles = twice.data();
    desc.sourceTriangleCount = 1;
    AddStatic(MeshShape(Cook(desc)));
    PhysKit::RayHit hit;
    ASSERT_TRUE(scene->raycastClosestShape(Vector3f(0.2f, 1.0f, 0.2f), Vector3f(0.0f, -1.0f, 0.0f), 10.0f,
                                           0xFFFFFFFFu, hit));
    EXPECT_EQ(0u, hit.faceID);
}

TEST_F(BulletMeshTest, StreamsCutShortOrNotTheKitsOwnMakeNoMesh)
{
    const QuadGrid grid;
    MemoryStream cooked(0u);
    ASSERT_TRUE(sdk->cookTriangleMesh(grid.Desc(), cooked));
    std::vector<uint8_t> bytes(cooked.GetData(), cooked.GetData() + cooked.GetWriteSize());

    const auto make = [&](const std::vector<uint8_t>& data)
    {
        MemoryStream reader(data.data(), uint32_t(data.size()));
        return sdk->createTriangleMesh(reader);
    };
    std::vector<uint8_t> truncated(bytes.begin(), bytes.end() - 1);
    std::vector<uint8_t> foreign = bytes;
    foreign[0] = 'W';
    std::vector<uint8_t> newer = bytes;
    newer[4] = 2;
    // The vertex count (after magic, version, kind, length, flags and source count) claims
    // more than the bytes hold.
    std::vector<uint8_t> counted = bytes;
    const uint32_t huge = 0x10000000u;
    std::memcpy(&counted[24], &huge, 4);
    std::vector<uint8_t> outside = bytes;
    // The first triangle's first index, past the nine vertices.
    const uint16_t farIndex = 9;
    std::memcpy(&outside[32 + 9 * 12], &farIndex, 2);
    for (const auto* data : {&truncated, &foreign, &newer, &counted, &outside})
        EXPECT_EQ(nullptr, make(*data));
    // A body length that lies too lets the count pass its check: the points are read as the
    // bytes come, so the reader asks for no more memory than they fill.
    std::vector<uint8_t> lying = counted;
    const uint32_t longBody = 0xFFFFFFF0u;
    std::memcpy(&lying[12], &longBody, 4);
    g_MeshAllocator.largest = 0;
    EXPECT_EQ(nullptr, make(lying));
    EXPECT_LT(g_MeshAllocator.largest, size_t(1) << 20);
    EXPECT_NE(nullptr, make(bytes));
    // A triangle mesh's stream is not a convex mesh.
    MemoryStream reader(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(nullptr, sdk->createConvexMesh(reader));
}

TEST_F(BulletMeshTest, AConvexMeshIsTheHullOfItsPoints)
{
    // A cube's corners and its centre: the hull keeps the corners.
    std::vector<Vector3f> points = {{0, 0, 0}};
    for (int i = 0; i < 8; ++i)
        points.push_back(Vector3f(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f));
    PhysKit::ConvexMeshDesc desc;
    desc.numVertices = uint32_t(points.size());
    desc.points = points.data();
    MemoryStream stream(0u);
    ASSERT_TRUE(sdk->cookConvexMesh(desc, stream));
    MemoryStream reader(stream.GetData(), stream.GetWriteSize());
    PhysKit::ConvexMesh* mesh = sdk->createConvexMesh(reader);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(8u, mesh->getNbVertices());
    PhysKit::ShapeDesc shape;
    shape.type = PhysKit::kShapeConvex;
    shape.convexMesh = mesh;
    AddStatic(shape);
    PhysKit::RayHit hit;
    ASSERT_TRUE(scene->raycastClosestShape(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(0.0f, -1.0f, 0.0f), 10.0f,
                                           0xFFFFFFFFu, hit));
    EXPECT_NEAR(1.0f, hit.point.y, 0.05f);
    EXPECT_EQ(0xFFFFFFFFu, hit.faceID);
}

TEST_F(BulletMeshTest, ABallRollsAcrossAGridOfSmoothSphereCollisions)
{
    PhysKit::SceneDesc sceneDesc;
    sceneDesc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
    PhysKit::Scene& world = *sdk->createScene(sceneDesc);
    const QuadGrid grid;
    PhysKit::ShapeDesc ground = MeshShape(Cook(grid.Desc()));
    ground.meshFlags = PhysKit::kShapeSmoothSphereCollisions;
    PhysKit::ActorDesc groundDesc;
    groundDesc.shape = ground;
    world.createActor(groundDesc);
    PhysKit::ActorDesc ball;
    ball.shape.type = PhysKit::kShapeSphere;
    ball.shape.dimensions = Vector3f(0.25f, 0.0f, 0.0f);
    ball.position = Vector3f(0.3f, 0.5f, 0.4f);
    ball.mass = 1.0f;
    PhysKit::Actor& rolling = *world.createActor(ball);
    rolling.setLinearVelocity(Vector3f(1.0f, 0.0f, 1.0f));
    for (int i = 0; i < 50; ++i)
        world.simulate(0.02f);
    // Across the inner edges of the grid, still on its surface.
    EXPECT_NEAR(0.25f, rolling.getGlobalPosition().y, 0.06f);
    EXPECT_GT(rolling.getGlobalPosition().x, 0.8f);
}

TEST_F(BulletMeshTest, AMeshOnAMovingBodyRestsOnTheGround)
{
    PhysKit::SceneDesc sceneDesc;
    sceneDesc.gravity = Vector3f(0.0f, -9.81f, 0.0f);
    PhysKit::Scene& world = *sdk->createScene(sceneDesc);
    PhysKit::ActorDesc ground;
    ground.shape.type = PhysKit::kShapePlane;
    ground.shape.dimensions = Vector3f(0.0f, 1.0f, 0.0f);
    world.createActor(ground);

    // A closed box of twelve triangles around the origin, half size 0.5.
    std::vector<Vector3f> points;
    for (int i = 0; i < 8; ++i)
        points.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
    const std::vector<uint16_t> triangles = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                             2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    PhysKit::TriangleMeshDesc meshDesc;
    meshDesc.numVertices = 8;
    meshDesc.numTriangles = 12;
    meshDesc.points = points.data();
    meshDesc.triangles = triangles.data();
    PhysKit::TriangleMesh* mesh = Cook(meshDesc);
    ASSERT_NE(nullptr, mesh);

    PhysKit::BodyDesc body;
    body.mass = 1.0f;
    PhysKit::ActorDesc desc;
    desc.body = &body;
    desc.position = Vector3f(0.0f, 2.0f, 0.0f);
    PhysKit::Actor& actor = *world.createActor(desc);
    ASSERT_NE(nullptr, actor.createShape(MeshShape(mesh)));
    actor.updateMassFromShapes(0.0f, 1.0f);
    for (int i = 0; i < 200; ++i)
        world.simulate(0.02f);
    EXPECT_GT(actor.getGlobalPosition().y, 0.3f);
    EXPECT_LT(actor.getGlobalPosition().y, 0.7f);
}
} // namespace
