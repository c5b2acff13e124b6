// The cloth base and the free cloth over the recording kit: the setters, the random
// acceleration, the simulation mesh and its buffers, cooking, pausing, the free cloth's
// creation, tearing, attachments and forces, and the stored attachment record.

#include <cmath>

#include "Runtime/Core/Objects/GlobalCallbacks.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Cloth/Tests/ClothTestSupport.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"

namespace
{
// The cast is unchecked, so it holds only for cloths made by the recording kit, and a cloth whose
// creation was refused has no kit cloth to refer to. Take the reference again after anything that
// recreates the kit cloth, as the old one then names a released object.
RecordingKit::RecordingCloth& KitOf(const Vexel::Cloth& cloth)
{
    return *static_cast<RecordingKit::RecordingCloth*>(cloth.GetKitCloth());
}

// One cloth runs through the whole table, so each case starts from the values the earlier ones
// left behind.
TEST_F(ClothTest, SettersValidateStoreAndReachTheKit)
{
    auto& cloth = AddCloth(&MakeMesh(PlaneSpec(3)));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    // The setters and getters are plain function pointers. The lambdas in the table are generic
    // but capture nothing, so they convert, and the pointer's parameter type decides what auto
    // stands for.
    struct Case
    {
        const char* name;
        void (*set)(Vexel::InteractiveCloth&);
        float (*get)(const Vexel::InteractiveCloth&);
        const char* message;
        float stored;
        std::vector<std::string> calls;
    };
    // An out-of-range value is logged once, clamped to the nearest bound, stored and still sent
    // on: bending 1.5 becomes 1. The flags are written in decimal, so 0x20 | 0x40 is expected as
    // "setFlags 96".
    const Case cases[] = {
        {"thickness 0",
         [](auto& c) { c.SetThickness(0.0f); },
         [](const auto& c) { return c.GetThickness(); },
         "value must be greater than 0",
         0.0f,
         {"setThickness 0", "setSelfCollisionThickness 0"}},
        {"thickness -1",
         [](auto& c) { c.SetThickness(-1.0f); },
         [](const auto& c) { return c.GetThickness(); },
         "value must be greater than 0",
         0.0f,
         {"setThickness 0", "setSelfCollisionThickness 0"}},
        {"stretching 0",
         [](auto& c) { c.SetStretchingStiffness(0.0f); },
         [](const auto& c) { return c.GetStretchingStiffness(); },
         "value must be greater than 0",
         0.0f,
         {"setStretchingStiffness 0"}},
        {"bending 1.5",
         [](auto& c) { c.SetBendingStiffness(1.5f); },
         [](const auto& c) { return c.GetBendingStiffness(); },
         "value must be smaller than or equal to 1",
         1.0f,
         {"setBendingStiffness 1", "setFlags " + std::to_string(0x20 | 0x40)}},
        {"damping -0.2",
         [](auto& c) { c.SetDamping(-0.2f); },
         [](const auto& c) { return c.GetDamping(); },
         "value must be greater than or equal to 0",
         0.0f,
         {"setFlags " + std::to_string(0x20 | 0x40)}},
        {"friction 2",
         [](auto& c) { c.SetFriction(2.0f); },
         [](const auto& c) { return c.GetFriction(); },
         "value must be smaller than or equal to 1",
         1.0f,
         {"setFriction 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The list of calls is compared whole and in order, so what the creation or the previous
        // case recorded has to go first.
        RecordingKit::Calls().clear();
        LogCapture log;
        c.set(cloth);
        EXPECT_EQ(1, log.Count(c.message));
        EXPECT_EQ(c.stored, c.get(cloth));
        EXPECT_EQ(c.calls, RecordingKit::Calls());
    }
    // Damping turned on and off again: the flag follows.
    LogCapture quiet;
    cloth.SetDamping(0.5f);
    EXPECT_NE(0u, KitOf(cloth).flags & 0x100u);
    // The negative value is clamped to 0, so this also shows that the flag follows the stored
    // value and not the argument.
    cloth.SetDamping(-0.2f);
    EXPECT_EQ(0u, KitOf(cloth).flags & 0x100u);

    // The same value again reaches the kit but asks for no wake-up.
    cloth.FixedUpdate();
    // The fixed step just before uses up any wake-up the setters above still had pending; without
    // it the count of 0 below could fail for their sake.
    RecordingKit::Calls().clear();
    LogCapture same;
    // The last case of the table clamped friction 2 to 1, so 1 is the value already stored here.
    // The 0.25 further down differs and does wake the cloth.
    cloth.SetFriction(1.0f);
    cloth.FixedUpdate();
    EXPECT_TRUE(same.Texts().empty());
    EXPECT_EQ(1, Count("setFriction 1"));
    EXPECT_EQ(0, Count("wakeUp"));
    cloth.SetFriction(0.25f);
    cloth.FixedUpdate();
    EXPECT_EQ(1, Count("wakeUp 0.4"));
}

TEST_F(ClothTest, RandomAccelerationFollowsTheSharedSequence)
{
    // The sequence is shared by all cloths and outlives a single test, so it is restarted before
    // exact draws are compared. One extra draw anywhere in between would shift the values.
    Vexel::Cloth::ResetRandom();
    EXPECT_EQ(0xDBFFF5AAu, Vexel::Cloth::DrawRandom());
    EXPECT_EQ(0x8BE31B0Au, Vexel::Cloth::DrawRandom());
    EXPECT_EQ(0xACD72A7Au, Vexel::Cloth::DrawRandom());

    // A level load restarts the sequence.
    GetGlobalCallbacks().events[kGlobalCallbackLevelWasLoaded].Invoke();
    // The components come from the same three draws, in the order x, y, z. The low 23 bits of
    // 0xDBFFF5AA are 0x7FF5AA, which over 0x7FFFFF is 0.9996847, and 1 - 2 * 0.9996847 gives
    // -0.9993694 for x.
    const Vector3f a = Vexel::Cloth::RandomizedAcceleration(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
    EXPECT_NEAR(-0.9993694f, a.x, 1e-6f);
    EXPECT_NEAR(-0.5485256f, a.y, 1e-6f);
    EXPECT_NEAR(-0.3619677f, a.z, 1e-6f);

    // Amplitude 0: the external value exactly, pushed by every fixed step.
    auto& cloth = AddCloth(&MakeMesh(PlaneSpec(2)));
    cloth.SetExternalAcceleration(Vector3f(0.1f, -3.0f, 7.0f));
    cloth.FixedUpdate();
    // Compared exactly and not within a tolerance, since with amplitude 0 the random part must not
    // disturb even the last bit.
    EXPECT_EQ(0.1f, KitOf(cloth).externalAcceleration.x);
    EXPECT_EQ(-3.0f, KitOf(cloth).externalAcceleration.y);
    EXPECT_EQ(7.0f, KitOf(cloth).externalAcceleration.z);
}

TEST_F(ClothTest, SimulationMeshWeldsAndKeepsTheRemapOnlyWhenNeeded)
{
    // A plane: nothing welded, the simulation arrays are drawn.
    auto& plane = AddCloth(&MakeMesh(PlaneSpec(10)));
    // An empty remap means that simulation and mesh vertices have the same numbers, which is what
    // allows the simulation arrays to be drawn directly.
    EXPECT_TRUE(plane.GetRemap().empty());
    EXPECT_TRUE(plane.DrawsSimulationArrays());
    EXPECT_EQ(100u, plane.GetSyncedVertexCount());
    EXPECT_EQ(100u, plane.GetRenderVertexCount());
    EXPECT_EQ(100u, plane.GetSimulationPositions().size());
    EXPECT_TRUE(plane.GetParentIndices().empty());

    // A cube with UV seams: 8 simulated, 24 drawn.
    auto& cube = AddCloth(&MakeMesh(CubeSpec()));
    // The remap has one entry for each mesh vertex, naming its simulation vertex. The index count
    // stays that of the mesh: 6 faces of 2 triangles, 36 indices.
    EXPECT_EQ(24u, cube.GetRemap().size());
    EXPECT_FALSE(cube.DrawsSimulationArrays());
    EXPECT_EQ(8u, cube.GetSyncedVertexCount());
    EXPECT_EQ(24u, cube.GetRenderVertexCount());
    EXPECT_EQ(36u, cube.GetRenderIndexCount());

    // A seam duplicate that is not at the end: vertex 1 repeats vertex 0's position with
    // another UV; the last vertex has the UV of vertex 2, the welded number of its own.
    ClothMeshSpec seam;
    seam.points = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    seam.uv0 = {{0, 0}, {0.5f, 0}, {1, 0}, {0, 1}};
    seam.indices = {0, 2, 3, 1, 3, 2};
    // Welding gives the remap 0, 0, 1, 2, so mesh vertex 3 has welded number 2. With equal UVs
    // there, a look at the last vertex alone would miss the seam; vertex 1 still shows it, with
    // 0.5 of its own against 0 for the vertex it is welded to.
    seam.uv0[3] = seam.uv0[2];
    auto& seamed = AddCloth(&MakeMesh(seam));
    ASSERT_EQ(4u, seamed.GetRemap().size());
    EXPECT_EQ(3u, seamed.GetSyncedVertexCount());
    EXPECT_EQ(4u, seamed.GetRenderVertexCount());
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(seam.uv0[i].x, seamed.GetUV0()[i].x) << i;
}

TEST_F(ClothTest, TearCapacityDoublesTheReceiveBuffers)
{
    // 4 x 4 vertices make 16, doubled to 32 because the tear factor is above 0. The 3 x 3 squares
    // take 54 indices, doubled as well. The parent indices exist only for a tearable cloth; the
    // untearable plane of the test above has none.
    auto& cloth = AddCloth(&MakeMesh(PlaneSpec(4)), Vector3f(0, 0, 0), 0.5f);
    EXPECT_EQ(32u, cloth.GetSimulationPositions().size());
    EXPECT_EQ(32u, cloth.GetSimulationNormals().size());
    EXPECT_EQ(32u, cloth.GetParentIndices().size());
    EXPECT_EQ(2u * 54u, cloth.GetSimulationIndices().size());
    // Positions and normals past the welded vertices start at zero.
    for (uint32_t i = 16; i < 32; ++i)
    {
        EXPECT_EQ(0.0f, cloth.GetSimulationPositions()[i].y);
        // The mesh normals all point up with y = 1, so a 0 here tells an unused entry from a
        // copied one.
        EXPECT_EQ(0.0f, cloth.GetSimulationNormals()[i].y);
    }
    EXPECT_FALSE(cloth.IsTeared());
}

TEST_F(ClothTest, MissingNormalsWarnOncePerCreationAndCookingFailuresAreLogged)
{
    ClothMeshSpec spec = PlaneSpec(3);
    spec.normals = false;
    Mesh& mesh = MakeMesh(spec);
    LogCapture log;
    auto& cloth = AddCloth(&mesh);
    EXPECT_EQ(1, log.Count("Cloth simulation requires normals!"));
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    // Without mesh normals the array still has to hold defined values, and those are zero vectors.
    for (const Vector3f& n : cloth.GetSimulationNormals())
        EXPECT_EQ(0.0f, n.x * n.x + n.y * n.y + n.z * n.z);
    // Going from 0 to a positive factor recreates the cloth, which warns again. The same capture
    // is still open, so its count goes from 1 to 2.
    cloth.SetTearFactor(1.0f);
    EXPECT_EQ(2, log.Count("Cloth simulation requires normals!"));

    RecordingKit::GetSDK()->cookingRefuses = true;
    LogCapture cooking;
    auto& failed = AddCloth(&MakeMesh(PlaneSpec(3)));
    // The switch sits on the SDK object and not on a cloth, so it is put back as soon as the one
    // creation that should fail is over.
    RecordingKit::GetSDK()->cookingRefuses = false;
    EXPECT_EQ(1, cooking.Count("Failed cooking cloth"));
    EXPECT_EQ(nullptr, failed.GetKitCloth());
    EXPECT_EQ(1, Count("createCloth refused"));
}

TEST_F(ClothTest, ZeroThicknessIsTakenLiveButRefusedAtTheNextCreation)
{
    auto& cloth = AddCloth(&MakeMesh(PlaneSpec(3)));
    LogCapture log;
    cloth.SetThickness(0.0f);
    ASSERT_NE(nullptr, cloth.GetKitCloth());
    EXPECT_EQ(0.0f, KitOf(cloth).desc.thickness);
    // The step from 0 to 1 changes the capacity and so forces a new creation, this time with the
    // stored thickness of 0. The old kit cloth is gone by then, so the cloth is left with none.
    cloth.SetTearFactor(1.0f);
    EXPECT_EQ(nullptr, cloth.GetKitCloth());
}

TEST_F(ClothTest, PausingFollowsTheDisabledStateAndTheRenderer)
{
    // Loaded disabled, then enabled: paused, then resumed.
    GameObject& object = scene.CreateGameObject("cloth");
    auto& cloth = scene.AddComponent<Vexel::InteractiveCloth>(object, ClassID::InteractiveCloth);
    cloth.SetMesh(PPtr<Mesh>(MakeMesh(PlaneSpec(3)).GetInstanceID()));
    auto& renderer = scene.AddComponent<Vexel::ClothRenderer>(object, ClassID::ClothRenderer);
    // The qualified name runs the Behaviour version, so the cloth's own reaction to being disabled
    // is left out and the state is already in place when PostLoad creates the kit cloth.
    cloth.Behaviour::SetEnabled(false);
    cloth.PostLoad(kPostLoadCreatedFromCode);
    EXPECT_TRUE(cloth.IsPaused());
    // Under the mask 0x26 a paused cloth shows all three bits and a running one only 0x20, so
    // pausing is the bits 0x2 and 0x4 together.
    EXPECT_EQ(0x26u, KitOf(cloth).flags & 0x26u);
    cloth.SetEnabled(true);
    EXPECT_FALSE(cloth.IsPaused());
    EXPECT_EQ(0x20u, KitOf(cloth).flags & 0x26u);

    // Disabled, then invisible and visible again: still paused.
    cloth.SetEnabled(false);
    // Being disabled and being invisible are separate reasons to pause. Becoming visible removes
    // only the second, so the cloth has to stay paused until it is enabled.
    renderer.RendererBecameInvisible();
    renderer.RendererBecameVisible();
    EXPECT_TRUE(cloth.IsPaused());
    cloth.SetEnabled(true);
    EXPECT_FALSE(cloth.IsPaused());

    // Invisible pauses; visibility is ignored without m_PauseWhenNotVisible.
    renderer.RendererBecameInvisible();
    EXPECT_TRUE(cloth.IsPaused());
    renderer.RendererBecameVisible();
    EXPECT_FALSE(cloth.IsPaused());
    renderer.SetPauseWhenNotVisible(false);
    renderer.RendererBecameInvisible();
    EXPECT_FALSE(cloth.IsPaused());

    // A cloth already asleep is not marked paused, so enabling does not wake it.
    KitOf(cloth).sleeping = true;
    cloth.SetEnabled(false);
    EXPECT_FALSE(cloth.IsPaused());
    // Cleared after the disabling, so that a wake-up counted below can only come from enabling.
    RecordingKit::Calls().clear();
    cloth.SetEnabled(true);
    EXPECT_EQ(0, Count("wakeUp"));
}

TEST_F(ClothTest, TearFactorSetsCapacityFlagAndKitFactor)
{
    struct Case
    {
        float tearFactor;
        size_t capacity;
        bool tearable;
        float kitTearFactor;
    };
    // Any positive factor doubles the capacity, so 9 vertices get 18 places for 0.5 as for 2. The
    // kit's factor is 1.5 for both 0 and 0.5, and 3 for 2.
    const Case cases[] = {{0.0f, 1, false, 1.5f}, {0.5f, 2, true, 1.5f}, {2.0f, 2, true, 3.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tearFactor);
        auto& cloth = AddCloth(&MakeMesh(PlaneSpec(3)), Vector3f(0, 0, 0), c.tearFactor);
        EXPECT_EQ(9u * c.capacity, cloth.GetSimulationPositions().size());
        EXPECT_EQ(c.tearable, (KitOf(cloth).flags & 0x1000u) != 0);
        EXPECT_EQ(c.kitTearFactor, KitOf(cloth).desc.tearFactor);
        // The cooked mesh carries the same flags in all three cases; only the cloth's own flags
        // tell whether it can tear.
        EXPECT_EQ(0x102u, static_cast<RecordingKit::RecordingClothMesh*>(KitOf(cloth).desc.clothMesh)->flags);
    }
}

TEST_F(ClothTest, RecreationFollowsTearFactorDensityAndMesh)
{
    auto& cloth = AddCloth(&MakeMesh(PlaneSpec(3)));
    RecordingKit::Calls().clear();
    cloth.SetTearFactor(1.0f);
    // An exact match is needed here, since a prefix count would also take in "createCloth
    // refused".
    EXPECT_EQ(1, CountExactly("createCloth"));
    EXPECT_EQ(1, CountExactly("releaseCloth"));
    RecordingKit::Calls().clear();
    // From 1 to 2 the cloth stays tearable and its capacity stays doubled, so the live kit cloth
    // takes the new factor and nothing is recreated.
    cloth.SetTearFactor(2.0f);
    EXPECT_EQ(std::vector<std::string>{"setTearFactor 3"}, RecordingKit::Calls());
    // Neither of these two calls may recreate the cloth. The list is not cleared again before the
    // density of 2, so the count there goes from 0 to 1.
    cloth.SetDensity(KitOf(cloth).getDensity());
    cloth.SetDensity(1.0f);
    EXPECT_EQ(0, CountExactly("createCloth"));
    cloth.SetDensity(2.0f);
    EXPECT_EQ(1, CountExactly("createCloth"));
    EXPECT_EQ(2.0f, KitOf(cloth).desc.density);
    // Attachment tear factor 0: the kit gets 1.
    cloth.SetAttachmentTearFactor(0.0f);
    // Another mesh means another kit cloth even at the same size, so the factor is read from a
    // fresh descriptor.
    cloth.SetMesh(PPtr<Mesh>(MakeMesh(PlaneSpec(3)).GetInstanceID()));
    EXPECT_EQ(1.0f, KitOf(cloth).desc.attachmentTearFactor);
}

TEST_F(ClothTest, AttachmentsForcesAndTearing)
{
    GameObject& boxObject = scene.CreateGameObject("box");
    auto& box = scene.AddComponent<BoxCollider>(boxObject, ClassID::BoxCollider);
    auto& cloth = AddCloth(&MakeMesh(PlaneSpec(3)));
    RecordingKit::Calls().clear();
    cloth.AttachToCollider(&box, false, false);
    cloth.AttachToCollider(&box, true, true);
    // The number recorded is the attachment's flags: 0 with both options off, 3 with both on. The
    // stored attachment below, tearable only, arrives as 0x2, which leaves 0x1 for the two-way
    // interaction.
    EXPECT_EQ(1, Count("attachToShape 0"));
    EXPECT_EQ(1, Count("attachToShape 3"));
    cloth.AttachToCollider(nullptr, true, true);
    EXPECT_EQ(2u, KitOf(cloth).attachments.size());

    // A script's attachment ends with the kit cloth; a serialized one is made again.
    Vexel::ClothAttachment stored;
    stored.m_Collider = PPtr<Collider>(box.GetInstanceID());
    stored.m_Tearable = true;
    // Pushed straight into the stored list, the attachment reaches the kit only when the next mesh
    // recreates the cloth. Of the three then known, the two made by calls are dropped and this one
    // remains.
    cloth.GetAttachedColliders().push_back(stored);
    cloth.SetMesh(PPtr<Mesh>(MakeMesh(PlaneSpec(4)).GetInstanceID()));
    ASSERT_EQ(1u, KitOf(cloth).attachments.size());
    EXPECT_EQ(0x2u, KitOf(cloth).attachments[0].second);

    // A force on a paused cloth does not wake it.
    cloth.SetEnabled(false);
    RecordingKit::Calls().clear();
    cloth.AddForceAtPosition(Vector3f(0, 1, 0), Vector3f(1, 2, 3), 0.5f, 1);
    // The kit takes the position before the force, the reverse of the cloth's own order. Comparing
    // the whole list also shows that no wake-up was recorded beside the force.
    EXPECT_EQ((std::vector<std::string>{"addDirectedForceAtPos 1 2 3 0 1 0 0.5 1"}), RecordingKit::Calls());
    cloth.SetEnabled(true);
    RecordingKit::Calls().clear();
    cloth.AddForceAtPosition(Vector3f(0, 1, 0), Vector3f(1, 2, 3), 0.5f, 0);
    EXPECT_EQ(1, Count("wakeUp 0.4"));
}

TEST_F(ClothTest, TornVerticesTakeTheAttributesOfTheirParentsFirstDrawnVertex)
{
    // Simulation vertex 1 is shown first by mesh vertex 2 (mesh vertex 1 repeats vertex 0's
    // position with another UV): a vertex torn off it copies mesh vertex 2's UV.
    ClothMeshSpec spec;
    spec.points = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    spec.uv0 = {{0, 0}, {0.5f, 0.5f}, {1, 0}, {0, 1}};
    spec.indices = {0, 2, 3, 1, 3, 2};
    auto& cloth = AddCloth(&MakeMesh(spec), Vector3f(0, 0, 0), 1.0f);
    // Pressure is turned on before the tear so that the cleared 0x1 flag further down is an effect
    // of tearing.
    cloth.SetPressure(2.0f);
    // The four mesh vertices weld to three, doubled to six places, which leaves room for the
    // vertex torn off below.
    ASSERT_EQ(6u, cloth.GetSimulationPositions().size());
    const uint32_t simulated = cloth.GetSyncedVertexCount();
    std::vector<Vector3f> positions(cloth.GetSimulationPositions().begin(),
                                    cloth.GetSimulationPositions().begin() + simulated);
    const uint16_t parent = 1;
    positions.push_back(positions[parent]);
    std::vector<uint16_t> parents(simulated + 1);
    // A vertex that was not torn off is its own parent. Only the new one, number 3, points
    // elsewhere, to vertex 1.
    for (uint16_t i = 0; i < simulated; ++i)
        parents[i] = i;
    parents[simulated] = parent;
    std::vector<uint16_t> indices(cloth.GetSimulationIndices().begin(),
                                  cloth.GetSimulationIndices().begin() + cloth.GetSyncedIndexCount());
    indices.insert(indices.end(), {uint16_t(simulated), 0, 1});
    // This stands in for a simulation step that tore the cloth: 4 vertices instead of 3, and a
    // third triangle using the new one. The cloth takes the results over in UpdateRenderBuffers.
    KitOf(cloth).Report(positions, std::vector<Vector3f>(positions.size()), indices, parents);
    cloth.UpdateRenderBuffers();
    EXPECT_TRUE(cloth.IsTeared());
    EXPECT_EQ(0u, KitOf(cloth).flags & 0x1u);
    EXPECT_EQ(5u, cloth.GetRenderVertexCount());
    EXPECT_EQ(9u, cloth.GetRenderIndexCount());
    // The four mesh vertices keep their places and the torn one is appended as drawn vertex 4,
    // showing simulation vertex 3. Its parent 1 first appears in the remap 0, 0, 1, 2 at mesh
    // vertex 2, hence the UV (1, 0); using the parent's number as a mesh index would give (0.5,
    // 0.5).
    EXPECT_EQ(3u, cloth.GetRemap()[4]);
    EXPECT_EQ(1.0f, cloth.GetUV0()[4].x);
    EXPECT_EQ(0.0f, cloth.GetUV0()[4].y);
    // Pressure stays off in the kit once torn.
    cloth.SetPressure(2.0f);
    EXPECT_EQ(0u, KitOf(cloth).flags & 0x1u);
}

TEST_F(ClothTest, CapacitiesStopAt65536Vertices)
{
    auto& cloth = AddCloth(&MakeMesh(PlaneSpec(200)), Vector3f(0, 0, 0), 1.0f);
    EXPECT_EQ(40000u, cloth.GetSyncedVertexCount());
    // Twice 40000 would be 80000, more than the 16-bit indices can address, so the capacity is cut
    // to 65536. That still leaves 25536 places for torn vertices.
    EXPECT_EQ(65536u, cloth.GetSimulationPositions().size());
    EXPECT_EQ(65536u, cloth.GetParentIndices().size());
}

TEST(ClothAttachmentTest, StreamsAsTenBytesEach)
{
    dynamic_array<Vexel::ClothAttachment> attachments(3, kMemTempAlloc);
    attachments[1].m_Collider = PPtr<Collider>(0);
    attachments[1].m_TwoWayInteraction = true;
    attachments[2].m_Tearable = true;
    const std::vector<uint8_t> bytes = WriteToBytes(attachments);
    // A count of 4 bytes comes first, then for each entry 8 bytes of reference and two bools of
    // one byte: 34 bytes in all.
    ASSERT_EQ(4u + 3u * 10u, bytes.size());
    // The bools of entry 1 follow its two reference words, unaligned.
    EXPECT_EQ(1u, bytes[4 + 10 + 8]);
    // Entry 1 starts at byte 14, so its two-way bool is byte 22 and its tearable bool byte 23.
    // Entry 2 starts at 24 and has its tearable bool at 33, the last byte.
    EXPECT_EQ(0u, bytes[4 + 10 + 9]);
    EXPECT_EQ(1u, bytes[4 + 20 + 9]);
    dynamic_array<Vexel::ClothAttachment> read(kMemTempAlloc);
    // The reader returns how many bytes it took, so equality shows that it steps over the
    // unaligned entries just as the writer laid them out.
    EXPECT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    ASSERT_EQ(3u, read.size());
    EXPECT_TRUE(read[1].m_TwoWayInteraction);
    EXPECT_TRUE(read[2].m_Tearable);
}
} // namespace
