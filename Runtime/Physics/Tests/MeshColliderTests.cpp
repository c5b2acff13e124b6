// The mesh collider and the module's mesh cooking over the recording kit, with real meshes:
// what extraction hands to cooking, the shared and private collision meshes, the setters,
// the mesh's deletion, the stored form and the module interface's operations.

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Geometry/MeshCollisionCache.h"
#include "Runtime/Core/Interfaces/IPhysics.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/ImmediateMode.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/MeshCooking.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/Tests/PhysicsTestSupport.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
using Points = std::vector<Vector3f>;
using Indices = std::vector<uint32_t>;

// A unit square in the plane y = 0. Vertex 3 is (1, 0, 1), the corner farthest from the origin,
// which the tests on scaling and on changed vertices read back as points[3].
const Points kQuad = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
// Two triangles that share the edge between vertices 1 and 2, so the quad cooks as 4 vertices and
// 2 triangles.
const Indices kQuadTriangles = {0, 1, 2, 2, 1, 3};

// Holds the scene and the meshes made for a test. Colliders belong to objects of the scene, while
// the meshes lie outside it and are destroyed by the fixture.
class MeshColliderTest : public PhysicsTest
{
protected:
    ~MeshColliderTest() override
    {
        // This body runs before the members are destroyed, so the meshes go while the scene and
        // its colliders still stand. A collider in use then loses its shape through the mesh's
        // deletion.
        for (Mesh* mesh : meshes)
            DestroyObjectChecked(mesh);
    }

    // Fills sub-mesh 0 only. The mesh is destroyed with the fixture, so a test that destroys one
    // itself must take it out of the list first.
    Mesh& MakeMesh(const Points& points, const Indices& indices, int32_t topology = kPrimitiveTriangles)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedFromCode, kMemBaseObject);
        mesh->SetVertices(points.data(), uint32_t(points.size()));
        mesh->SetSubMeshIndices(0, indices.data(), uint32_t(indices.size()), topology, 0);
        meshes.push_back(mesh);
        return *mesh;
    }
    MeshCollider& AddCollider(GameObject& object, Mesh& mesh)
    {
        // The component is added without a mesh unless a MeshFilter on the object supplies one;
        // assigning the mesh afterwards is what builds the shape. A test that needs a scale or a
        // body in place at the first cook must set it up before calling this.
        auto& collider = scene.AddComponent<MeshCollider>(object, ClassID::MeshCollider);
        collider.SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
        return collider;
    }
    // Counts the logged calls that begin with the prefix. "cook" therefore takes in both
    // cookTriangleMesh and cookConvexMesh, and a prefix may go on into the arguments, as
    // "createTriangleMesh 4 2" does.
    static int Count(const std::string& prefix)
    {
        const auto& calls = RecordingKit::Calls();
        return int(std::count_if(calls.begin(), calls.end(),
                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }
    // The collider must have a shape. Fetch the reference again after anything that rebuilds the
    // shape, since it refers to the kit's current one.
    static const RecordingKit::RecordingShape& KitShape(const Collider& collider)
    {
        return *static_cast<const RecordingKit::RecordingShape*>(collider.GetShape());
    }
    // For triangle mesh shapes only: a convex collider's description does not carry its mesh in
    // triangleMesh. The data belongs to the kit mesh, so the reference ends when that mesh is
    // released.
    static const RecordingKit::RecordingMeshData& CookedData(const Collider& collider)
    {
        return static_cast<const RecordingKit::RecordingTriangleMesh*>(KitShape(collider).desc.triangleMesh)
            ->data;
    }

    SceneBuilder scene;
    // Every mesh still listed here is destroyed by the fixture's destructor.
    std::vector<Mesh*> meshes;
};

// Covers both index layouts. Vertices at one position merge into one, a strip is written out as
// separate triangles, and a result of a single triangle is handed over twice.
TEST_F(MeshColliderTest, ExtractionMergesDoublesAndExpandsWhatItCooks)
{
    struct Case
    {
        const char* name;
        Points points;
        Indices indices;
        int32_t topology;
        size_t vertices;
        std::vector<uint16_t> cooked;
    };
    // In the plain strip, triangle 1 covers indices 1, 2, 3 but is cooked as 2, 1, 3: every second
    // triangle swaps its first two corners to keep the winding. In the merged list all four
    // vertices become vertex 0, and both triangles stay as 0, 0, 0; only the strip drops its
    // degenerate ones. There 0, 1, 2, 2, 3 gives (0, 1, 2) and two triangles that repeat vertex 2,
    // so one is left.
    const Case cases[] = {
        {"one triangle",
         {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
         {0, 1, 2},
         kPrimitiveTriangles,
         3,
         {0, 1, 2, 0, 1, 2}},
        {"four vertices at one point",
         Points(4, Vector3f(1, 2, 3)),
         {0, 1, 2, 0, 2, 3},
         kPrimitiveTriangles,
         1,
         {0, 0, 0, 0, 0, 0}},
        {"strip",
         {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}, {2, 0, 0}},
         {0, 1, 2, 3, 4},
         kPrimitiveTriangleStrip,
         5,
         {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        // Both later triangles are degenerate: the one left is doubled.
        {"strip with degenerate triangles",
         {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}},
         {0, 1, 2, 2, 3},
         kPrimitiveTriangleStrip,
         4,
         {0, 1, 2, 0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        GameObject& object = scene.CreateGameObject(c.name);
        MeshCollider& collider = AddCollider(object, MakeMesh(c.points, c.indices, c.topology));
        // The checks below read through the shape, so the test has to stop here without one.
        ASSERT_NE(nullptr, collider.GetShape()) << c.name;
        EXPECT_EQ(c.vertices, CookedData(collider).points.size()) << c.name;
        EXPECT_EQ(c.cooked, CookedData(collider).triangles) << c.name;
    }
}

TEST_F(MeshColliderTest, MeshesThatCannotBeCookedAreLoggedAndGetNoShape)
{
    struct Case
    {
        const char* name;
        Mesh* mesh;
        std::string error;
    };
    Mesh& hidden = MakeMesh(kQuad, kQuadTriangles);
    hidden.m_IsReadable = false;
    const Case cases[] = {
        {"not readable", &hidden,
         "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
        {"lines", &MakeMesh(kQuad, {0, 1, 2, 3}, kPrimitiveLines),
         "Failed to extract collision data: non-triangle mesh."},
    };
    for (const Case& c : cases)
    {
        GameObject& object = scene.CreateGameObject(c.name);
        RecordingKit::Calls().clear();
        // Opened before the collider is added, so the comparison below shows that the whole of
        // adding it and assigning the mesh logs one error and no more.
        LogCapture capture;
        MeshCollider& collider = AddCollider(object, *c.mesh);
        EXPECT_EQ(nullptr, collider.GetShape()) << c.name;
        EXPECT_EQ(std::vector<std::string>{c.error}, capture.Texts()) << c.name;
        // The refusal comes before the kit is reached: nothing is cooked and no actor is made for
        // the object.
        EXPECT_EQ(0, Count("cook")) << c.name;
        EXPECT_EQ(0, Count("createActor")) << c.name;
    }
}

// What no mesh of the meshes subsystem holds, told by the hooks: a sub-mesh it cannot read,
// more vertices than 16-bit indices reach.
TEST_F(MeshColliderTest, ExtractionRefusesSubMeshesOutOfBoundsAndTooManyVertices)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    struct Case
    {
        MeshColliderHooks hooks;
        std::string error;
    };
    // Each case starts from the hooks in force and replaces one function, so the rest of the
    // extraction runs as usual on a readable quad.
    Case outOfBounds{HookSlot<MeshColliderHooks>::Get(),
                     "Failed getting triangles. Submesh index is out of bounds."};
    outOfBounds.hooks.appendSubMeshTriangles = [](const Mesh&, uint32_t, dynamic_array<uint32_t>&)
    { return false; };
    Case tooMany{HookSlot<MeshColliderHooks>::Get(),
                 "A collision mesh cannot have more than 65536 vertices."};
    // One more than the limit: 16-bit indices run from 0 to 65535 and so reach 65536 vertices. The
    // quad's real count of 4 never comes into it.
    tooMany.hooks.getVertexCount = [](const Mesh&) { return 65537u; };
    for (const Case& c : {outOfBounds, tooMany})
    {
        // Stays in force to the end of the loop body, so the CookShape call below meets the same
        // failure as the direct extraction.
        ScopedHookOverride<MeshColliderHooks> override(c.hooks);
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        dynamic_array<uint16_t> indices(kMemTempAlloc), remap(kMemTempAlloc);
        LogCapture capture;
        EXPECT_FALSE(ExtractCollisionMeshData(mesh, vertices, indices, remap));
        EXPECT_EQ(std::vector<std::string>{c.error}, capture.Texts());
        // No kit mesh either.
        Matrix4x4f identity;
        identity.SetIdentity();
        RecordingKit::Calls().clear();
        EXPECT_EQ(nullptr, GetIPhysics()->CookShape(mesh, kPhysicsTriangleMeshShape, identity, 0));
        EXPECT_EQ(0, Count("cook"));
    }
}

// Cooking is split in two: the loading thread only produces streams, and PostLoad() turns them
// into kit meshes. No collider takes part; the mesh's usage flags alone ask for both kinds.
TEST_F(MeshColliderTest, AMeshFlaggedForBothKindsCooksTwoStreamsOnLoadAndTwoMeshesAfter)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    mesh.m_MeshUsageFlags =
        MeshCollisionCache::kCookTriangleShapeOnLoad | MeshCollisionCache::kCookConvexShapeOnLoad;
    RecordingKit::Calls().clear();
    mesh.PostLoadOnLoadingThread();
    // The whole log is compared, so this also shows that no kit mesh is created in the loading
    // thread's step.
    EXPECT_EQ((std::vector<std::string>{"cookTriangleMesh 4 2 2", "cookConvexMesh 4"}),
              RecordingKit::Calls());
    RecordingKit::Calls().clear();
    mesh.PostLoad(3);
    EXPECT_EQ(1, Count("createTriangleMesh 4 2"));
    EXPECT_EQ(1, Count("createConvexMesh 4"));
    // The streams made earlier are used up here instead of cooking a second time.
    EXPECT_EQ(0, Count("cook"));
}

TEST_F(MeshColliderTest, UnscaledCollidersShareTheMeshsCollisionMesh)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    // The first collider pays for the cooking. The log is cleared after it, so what is counted
    // below is the second one's work alone.
    MeshCollider& first = AddCollider(scene.CreateGameObject("First"), mesh);
    RecordingKit::Calls().clear();
    GameObject& secondObject = scene.CreateGameObject("Second");
    MeshCollider& second = AddCollider(secondObject, mesh);
    // The second cooks nothing.
    EXPECT_EQ(0, Count("cook"));
    EXPECT_EQ(0, Count("createTriangleMesh"));
    ASSERT_NE(nullptr, second.GetShape());
    EXPECT_TRUE(first.IsKitMeshShared());
    EXPECT_EQ(KitShape(first).desc.triangleMesh, KitShape(second).desc.triangleMesh);
    EXPECT_EQ(PhysKit::kShapeTriangleMesh, KitShape(second).desc.type);
    // One user of the shared mesh goes away, yet the kit mesh must stay, because the first
    // collider's shape still refers to it.
    DestroyObjectChecked(&secondObject);
    EXPECT_EQ(0, Count("releaseTriangleMesh"));
    EXPECT_NE(nullptr, first.GetShape());
}

TEST_F(MeshColliderTest, AScaledColliderCooksItsOwnMeshAndCooksAgainWhenTheScaleChanges)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    GameObject& object = scene.CreateGameObject("Scaled");
    // Set before the collider is added, so its first cook already uses the scale and the count of
    // one below holds.
    object.GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    RecordingKit::Calls().clear();
    MeshCollider& collider = AddCollider(object, mesh);
    EXPECT_FALSE(collider.IsKitMeshShared());
    EXPECT_EQ(1, Count("cookTriangleMesh"));
    // The scale is baked into the cooked points: vertex 3 goes from (1, 0, 1) to (2, 0, 2). That
    // is why such a mesh cannot be shared with colliders of another scale.
    EXPECT_EQ(Vector3f(2.0f, 0.0f, 2.0f), CookedData(collider).points[3]);
    RecordingKit::Calls().clear();
    object.GetTransform()->SetLocalScale(Vector3f(3.0f, 3.0f, 3.0f));
    EXPECT_EQ(1, Count("cookTriangleMesh"));
    // The old private mesh is released once its replacement is due, so a change of scale leaves
    // one kit mesh per collider. The data is fetched anew below because the earlier one went with
    // it.
    EXPECT_EQ(1, Count("releaseTriangleMesh"));
    EXPECT_EQ(Vector3f(3.0f, 0.0f, 3.0f), CookedData(collider).points[3]);
    RecordingKit::Calls().clear();
    DestroyObjectChecked(&object);
    // A private mesh goes with its collider, unlike the shared one.
    EXPECT_EQ(1, Count("releaseTriangleMesh"));
}

TEST_F(MeshColliderTest, AMeshChangedSinceItCachedItsCollisionMeshIsCookedPrivately)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    // Makes the mesh cache a collision mesh of its first vertices, all at y = 0.
    AddCollider(scene.CreateGameObject("Before"), mesh);
    const Points moved = {{0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}};
    mesh.SetVertices(moved.data(), uint32_t(moved.size()));
    RecordingKit::Calls().clear();
    MeshCollider& after = AddCollider(scene.CreateGameObject("After"), mesh);
    // The object is unscaled and would share the cached mesh if the vertices had not changed.
    // Sharing it would give (1, 0, 1) for vertex 3 below where the mesh now has (1, 1, 1).
    EXPECT_FALSE(after.IsKitMeshShared());
    EXPECT_EQ(1, Count("cookTriangleMesh"));
    EXPECT_EQ(Vector3f(1.0f, 1.0f, 1.0f), CookedData(after).points[3]);
}

TEST_F(MeshColliderTest, ANewBodyModeRebuildsTheShapeWithoutCooking)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    GameObject& object = scene.CreateGameObject("Body");
    // The scale gives the collider a private mesh. That is the harder case, since the collider
    // itself holds the mesh and must carry it over from the old shape to the new one.
    object.GetTransform()->SetLocalScale(Vector3f(2.0f, 2.0f, 2.0f));
    auto& body = scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
    MeshCollider& collider = AddCollider(object, mesh);
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(&body, collider.GetAttachedRigidbody());
    // Only the kit mesh's address is kept for the comparison; the shape around it is replaced when
    // the mode changes.
    const PhysKit::TriangleMesh* kitMesh = KitShape(collider).desc.triangleMesh;
    RecordingKit::Calls().clear();
    body.SetCollisionDetectionMode(1);
    EXPECT_EQ(0, Count("cook"));
    EXPECT_EQ(0, Count("releaseTriangleMesh"));
    ASSERT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(kitMesh, KitShape(collider).desc.triangleMesh);
}

TEST_F(MeshColliderTest, AMeshThatFailsToCookIsTriedAgainAtEveryMove)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    mesh.m_IsReadable = false;
    LogCapture capture;
    GameObject& object = scene.CreateGameObject("Retried");
    MeshCollider& collider = AddCollider(object, mesh);
    object.GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    object.GetTransform()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(nullptr, collider.GetShape());
    // One error from assigning the mesh and one from each of the two moves. A failed cook is not
    // remembered, so an unreadable mesh on a moving object logs at every step.
    EXPECT_EQ(3u, capture.Texts().size());
}

TEST_F(MeshColliderTest, SettersOnlyStoreWhereNothingIsToBeBuilt)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    GameObject& object = scene.CreateGameObject("Setters");
    MeshCollider& collider = AddCollider(object, mesh);
    ASSERT_NE(nullptr, collider.GetShape());
    RecordingKit::Calls().clear();
    // Assigning the mesh it already has is no change and reaches the kit with no call at all.
    collider.SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
    EXPECT_TRUE(RecordingKit::Calls().empty());

    // Convex rebuilds a collider that has a shape.
    collider.SetConvex(true);
    // The shape is read again after each setter, as the one before may be gone.
    EXPECT_EQ(PhysKit::kShapeConvex, KitShape(collider).desc.type);
    collider.SetSmoothSphereCollisions(true);
    EXPECT_EQ(PhysKit::kShapeSmoothSphereCollisions, KitShape(collider).desc.meshFlags);

    // An inactive collider has no shape, so from here on the setters have nothing to rebuild.
    object.Deactivate(kNormalDeactivate);
    RecordingKit::Calls().clear();
    // Made after the log is cleared, which is fine: filling a mesh makes no kit calls, as the
    // empty log at the end shows.
    Mesh& other = MakeMesh(kQuad, {0, 1, 2});
    collider.SetSharedMesh(PPtr<Mesh>(other.GetInstanceID()));
    collider.SetConvex(false);
    collider.SetSmoothSphereCollisions(false);
    // The values are kept even though nothing was built from them.
    EXPECT_EQ(other.GetInstanceID(), collider.GetSharedMesh().GetInstanceID());
    EXPECT_FALSE(collider.GetConvex());
    EXPECT_FALSE(collider.GetSmoothSphereCollisions());
    EXPECT_TRUE(RecordingKit::Calls().empty());
    EXPECT_EQ(nullptr, collider.GetShape());
}

TEST_F(MeshColliderTest, ADeletedMeshTakesTheShapeAndNothingIsRebuiltByItself)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    GameObject& object = scene.CreateGameObject("Deleted");
    MeshCollider& collider = AddCollider(object, mesh);
    ASSERT_NE(nullptr, collider.GetShape());
    // Read now, because the mesh cannot be asked once it is destroyed.
    const int32_t meshID = mesh.GetInstanceID();
    // Takes the mesh off the fixture's list so that its destructor does not destroy it a second
    // time. Clearing the whole list works only because this is the test's one mesh.
    meshes.clear();
    DestroyObjectChecked(&mesh);
    EXPECT_EQ(nullptr, collider.GetShape());
    // The reference keeps the ID of the deleted mesh; it is not reset to null.
    EXPECT_EQ(meshID, collider.GetSharedMesh().GetInstanceID());
    RecordingKit::Calls().clear();
    // A move tries a failed cook again, but here the stored ID leads to no mesh, so no actor is
    // made.
    object.GetTransform()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(nullptr, collider.GetShape());
    EXPECT_EQ(0, Count("createActor"));
}

TEST_F(MeshColliderTest, ResetTakesTheMeshFiltersMesh)
{
    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    GameObject& object = scene.CreateGameObject("Filtered");
    // The filter must be there with its mesh first: the collider looks for it while it is being
    // added.
    scene.AddComponent<MeshFilter>(object, ClassID::MeshFilter).SetSharedMesh(mesh.GetInstanceID());
    auto& collider = scene.AddComponent<MeshCollider>(object, ClassID::MeshCollider);
    EXPECT_EQ(mesh.GetInstanceID(), collider.GetSharedMesh().GetInstanceID());
    // No setter was called, so adding the component is enough to build the shape from the mesh it
    // found.
    EXPECT_NE(nullptr, collider.GetShape());
}

TEST_F(MeshColliderTest, StoresItsFlagsAndMeshAfterTheCollider)
{
    GameObject& object = scene.CreateGameObject("Stored");
    auto& collider = scene.AddComponent<MeshCollider>(object, ClassID::MeshCollider);
    TypeTreeNode tree;
    GenerateTypeTree(collider, tree, kNoTransferInstructionFlags);
    EXPECT_EQ("MeshCollider", std::string(tree.typeName.c_str()));
    EXPECT_EQ(2, tree.version);
    std::vector<std::string> rows;
    for (const TypeTreeNode& child : tree.children)
        rows.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str() + " " +
                       std::to_string(child.metaFlags));
    // Order, names and flags are all part of the comparison. The collider's shared fields come
    // first, and the mesh collider's own three follow, with the mesh last.
    const std::vector<std::string> expected = {
        "PPtr<GameObject> m_GameObject 65601",
        "PPtr<PhysicMaterial> m_Material 2048",
        "bool m_IsTrigger 2048",
        "bool m_Enabled 16641",
        "bool m_SmoothSphereCollisions 0",
        "bool m_Convex 16384",
        "PPtr<Mesh> m_Mesh 0",
    };
    EXPECT_EQ(expected, rows);
}

TEST_F(MeshColliderTest, TheModuleInterfaceAnswersEachOperation)
{
    IPhysics& physics = *GetIPhysics();
    GameObject& object = scene.CreateGameObject("Body");
    auto& body = scene.AddComponent<Rigidbody>(object, ClassID::Rigidbody);
    RigidbodyState state;
    state.position = Vector3f(1.0f, 2.0f, 3.0f);
    // A quarter turn about y: the sine and cosine of half the angle, 45 degrees, are both
    // 0.70710677.
    state.rotation = Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    state.velocity = Vector3f(4.0f, 5.0f, 6.0f);
    state.angularVelocity = Vector3f(0.5f, 0.25f, 0.125f);
    physics.SetRigidbodyState(body, state);
    RigidbodyState back;
    physics.GetRigidbodyState(body, back);
    EXPECT_EQ(state.position, back.position);
    EXPECT_EQ(state.velocity, back.velocity);
    EXPECT_EQ(state.angularVelocity, back.angularVelocity);
    // Compared with a tolerance, unlike the vectors, which must come back exactly.
    EXPECT_NEAR(state.rotation.y, back.rotation.y, 1e-6f);
    // An audio source on the body hears this velocity.
    EXPECT_EQ(state.velocity, physics.GetRigidbodyVelocity(body));
    manager->SetGravity(Vector3f(0.0f, -3.0f, 1.0f));
    EXPECT_EQ(Vector3f(0.0f, -3.0f, 1.0f), physics.GetGravity());

    Mesh& mesh = MakeMesh(kQuad, kQuadTriangles);
    Matrix4x4f identity;
    identity.SetIdentity();
    RecordingKit::Calls().clear();
    // Shapes cooked through the interface belong to the caller, who gives each back with the
    // release call for its kind.
    PhysicsShape* triangles = physics.CookShape(mesh, kPhysicsTriangleMeshShape, identity, 0);
    PhysicsShape* hull = physics.CookShape(mesh, kPhysicsConvexShape, identity, 0);
    EXPECT_NE(nullptr, triangles);
    EXPECT_NE(nullptr, hull);
    // The second way to the same kind of shape: cook to a stream, then create from it. The stream
    // is a separate object, deleted on its own after use while the shape made from it lives on.
    CookedShapeStream* stream = physics.CookShapeStream(mesh, kPhysicsTriangleMeshShape);
    PhysicsShape* fromStream = physics.CreateShapeFromStream(kPhysicsTriangleMeshShape, stream);
    EXPECT_NE(nullptr, fromStream);
    physics.DeleteCookedStream(stream);
    // Null is accepted and does nothing.
    physics.DeleteCookedStream(nullptr);
    physics.ReleaseTriangleShape(triangles);
    physics.ReleaseTriangleShape(fromStream);
    physics.ReleaseConvexShape(hull);
    // One release for the directly cooked mesh and one for the mesh made from the stream.
    EXPECT_EQ(2, Count("releaseTriangleMesh"));
    EXPECT_EQ(1, Count("releaseConvexMesh"));
    // No collider has used this mesh yet, so an empty list shows that nothing else kept a triangle
    // mesh alive.
    EXPECT_TRUE(RecordingKit::GetSDK()->triangleMeshes.empty());

    // One sample for each cell of the grid, 2 rows by 2 columns. The description only points at
    // this array, so it has to outlive the call that reads it.
    const uint32_t samples[4] = {0x800000u, 0x800000u, 0x800000u, 0x800000u};
    PhysKit::HeightFieldDesc grid;
    grid.nbRows = 2;
    grid.nbColumns = 2;
    grid.samples = samples;
    PhysKit::HeightField* field = physics.CreateHeightField(grid);
    ASSERT_NE(nullptr, field);
    physics.ReleaseHeightField(field);
    EXPECT_EQ(1, Count("releaseHeightField"));

    GameObject& capsuleObject = scene.CreateGameObject("Capsule");
    auto& capsule = scene.AddComponent<CapsuleCollider>(capsuleObject, ClassID::CapsuleCollider);
    physics.SetCapsuleHeight(capsule, 7.0f);
    EXPECT_EQ(7.0f, capsule.GetHeight());

    // Not part of the scene, so the test destroys it by hand at the end.
    auto* material = CreateForTest<PhysicMaterial>(ClassID::PhysicMaterial);
    capsule.SetMaterial(PPtr<PhysicMaterial>(material->GetInstanceID()));
    EXPECT_EQ(material->GetInstanceID(), physics.GetColliderMaterial(capsule));
    MeshCollider& collider = AddCollider(scene.CreateGameObject("Mesh"), mesh);
    EXPECT_EQ(mesh.GetInstanceID(), physics.GetMeshColliderMesh(collider));
    // The capsule goes before the material it refers to. The mesh collider's object is left to the
    // scene and its mesh to the fixture.
    DestroyObjectChecked(&capsuleObject);
    DestroyObjectChecked(material);
}
} // namespace
