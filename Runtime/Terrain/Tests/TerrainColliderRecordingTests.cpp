// The terrain collider over the recording kit: what it hands the kit for the height field and
// the tree capsules, when it is built again and when it lets go.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Physics/Testing/RecordingPhysKit.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// Drives the terrain collider against a kit that logs its calls and keeps the descriptions it was
// given, so tests can check exact values, call counts and order. Assigning terrain data builds a
// height field shape, lists the collider with the heightmap and, if enabled in a running player,
// adds one static capsule per usable tree. Changes to the heightmap then rebuild the listed
// colliders. The call log, the main scene and the player flag are shared by all the tests here, so
// each test clears the log before what it counts and puts back what it changed.
class TerrainColliderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Asking for 0 still yields a grid, the smallest one, of 33 by 33 samples. Over a size of
        // 32 by 64 its 32 gaps are 1 unit long in x and 2 in z.
        Map().SetResolution(0);
        Map().SetSize(Vector3f(32.0f, 10.0f, 64.0f));
        // Setting up the map may have logged calls of its own, which must not count towards a
        // test.
        RecordingKit::Calls().clear();
    }
    // Runs before the fixture's members are destroyed, so colliders in m_Scene can still be listed
    // with the heightmap when the data goes; the heightmap then makes them drop their shapes.
    void TearDown() override
    {
        DestroyTerrainData(m_Data);
        // One test switches the player off. Restoring it here also covers a test that stops early
        // at a failed assertion.
        SetPlayerRunning(true);
    }
    Heightmap& Map() { return m_Data.GetHeightmap(); }
    static RecordingKit::RecordingScene& Scene() { return *RecordingKit::GetMainScene(); }
    // Needs a collider that has a shape, since the pointer is dereferenced unchecked. The cast
    // holds because these tests run on the recording kit.
    static const RecordingKit::RecordingShape& KitShape(const Collider& collider)
    {
        return *static_cast<const RecordingKit::RecordingShape*>(collider.GetShape());
    }
    // Counts entries equal to the whole string, so a call logged with arguments must be given with
    // them.
    static int CallCount(const std::string& call)
    {
        const auto& calls = RecordingKit::Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Place the object and fill the terrain data before calling this: the last assignment builds
    // the shapes from both.
    TerrainCollider& AddCollider(GameObject& object, TerrainData& data)
    {
        auto& collider = m_Scene.AddComponent<TerrainCollider>(object, ClassID::TerrainCollider);
        collider.SetTerrainData(PPtr<TerrainData>(data.GetInstanceID()));
        return collider;
    }
    // An inactive prefab with a capsule of radius 0.5, height 2 about (0, 1, 0), on layer 9.
    GameObject& AddTreePrefab()
    {
        GameObject& prefab = m_Scene.CreateGameObject("Pine", nullptr, false);
        prefab.SetLayer(9);
        auto& capsule = m_Scene.AddComponent<CapsuleCollider>(prefab, ClassID::CapsuleCollider);
        capsule.SetRadius(0.5f);
        capsule.SetHeight(2.0f);
        capsule.SetCenter(Vector3f(0.0f, 1.0f, 0.0f));
        return prefab;
    }
    // Appends the prototypes in the order given, so on an empty database a tree's index is the
    // position in prefabs. A null entry becomes a prototype whose reference has instance ID 0.
    // Call it before the collider is built, or the trees have no capsules until the next rebuild.
    void PlaceTrees(const std::vector<GameObject*>& prefabs, const std::vector<TreeInstance>& trees)
    {
        TreeDatabase& database = m_Data.GetTreeDatabase();
        for (GameObject* prefab : prefabs)
        {
            TreePrototype prototype;
            prototype.prefab = PPtr<GameObject>(prefab != nullptr ? prefab->GetInstanceID() : 0);
            database.GetTreePrototypes().push_back(prototype);
        }
        // Straight into the list: validation would drop the bad indices these tests want.
        for (const TreeInstance& tree : trees)
            database.GetInstances().push_back(tree);
    }
    static TreeInstance Tree(int32_t index, float widthScale, float heightScale)
    {
        TreeInstance tree;
        // A fraction of the terrain size: on the 32 by 10 by 64 map it lies (16, 2, 16) from the
        // terrain's corner.
        tree.position = Vector3f(0.5f, 0.2f, 0.25f);
        tree.widthScale = widthScale;
        tree.heightScale = heightScale;
        tree.index = index;
        return tree;
    }

    SceneBuilder m_Scene;
    // A reference that owns nothing: the data is created with the fixture, before SetUp, and
    // TearDown has to destroy it.
    TerrainData& m_Data = CreateTerrainData();
};

TEST_F(TerrainColliderTest, TheShapeDescribesTheHeightField)
{
    // Materials up to index 199 are taken, so the heightmap's default material gets 200.
    RecordingKit::RecordingScene& scene = Scene();
    // Remembered so that the padding materials can be taken off the shared scene at the end.
    const size_t materialSlots = scene.materials.size();
    while (scene.materials.size() < 200)
        scene.materials.push_back(std::make_unique<RecordingKit::RecordingMaterial>(
            static_cast<uint16_t>(scene.materials.size()), PhysKit::MaterialDesc()));
    auto* material = static_cast<PhysicMaterial*>(
        CreateObjectOfClass(ClassID::PhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    material->Reset();
    material->PostLoad(kPostLoadCreatedFromCode);
    // Index 200 is chosen to need more than 7 bits, as 200 = 1 * 128 + 72. The checks on the
    // samples and on the high bits below rest on this split, so the test stops here if the index
    // differs.
    ASSERT_EQ(material->GetMaterialIndex(), 200);
    Map().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>(material->GetInstanceID()));

    GameObject& object = m_Scene.CreateGameObject("Terrain");
    object.GetTransform()->SetPosition(Vector3f(3.0f, 2.0f, -7.0f));
    // A rotation other than identity, so that the identity orientation expected below shows the
    // collider dropping it.
    object.GetTransform()->SetRotation(Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f));
    TerrainCollider& collider = AddCollider(object, m_Data);
    ASSERT_NE(collider.GetShape(), nullptr);
    const PhysKit::ShapeDesc& desc = KitShape(collider).desc;
    EXPECT_EQ(desc.type, PhysKit::kShapeHeightField);
    EXPECT_EQ(desc.heightField, Map().GetPhysicsHeightField());
    // The largest stored height, 32766, comes out at the terrain's full height of 10.
    EXPECT_FLOAT_EQ(desc.heightScale, 10.0f / 32766.0f);
    // Rows run along x and columns along z: 32 / 32 = 1 and 64 / 32 = 2, counting the gaps between
    // 33 samples.
    EXPECT_FLOAT_EQ(desc.rowScale, 1.0f);
    EXPECT_FLOAT_EQ(desc.columnScale, 2.0f);
    // The part of material index 200 that does not fit into a sample: 200 >> 7 = 1.
    EXPECT_EQ(desc.materialIndexHighBits, 1);
    EXPECT_EQ(desc.holeMaterial, 1);
    EXPECT_EQ(desc.meshFlags, 1u);
    EXPECT_EQ(desc.userData, &collider);
    // Above the 16 height bits a sample holds the low 7 bits of the material index twice, 72 each
    // time, with a separate bit set between them.
    EXPECT_EQ(Map().GetPhysicsHeightField()->getSample(0, 0) >> 16, 72u | 1u << 7 | 72u << 8);
    // The transform's rotation is ignored.
    EXPECT_EQ(KitShape(collider).actor.position, Vector3f(3.0f, 2.0f, -7.0f));
    EXPECT_EQ(KitShape(collider).actor.orientation, Quaternionf::identity);
    EXPECT_TRUE(collider.IsListedWithHeightmap());
    // Less the terrain's position the point is 16 along x and 64 along z, and 16 / 32 = 0.5, 64 /
    // 64 = 1.
    EXPECT_EQ(collider.GetHitTextureCoordinate(Vector3f(19.0f, 0.0f, 57.0f)), Vector2f(0.5f, 1.0f));
    // A ray hit's texture coordinate on the collider comes from the same place.
    EXPECT_EQ(CalculateRaycastTexCoord(&collider, 0, Vector2f(0.3f, 0.3f), Vector3f(19.0f, 0.0f, 57.0f), 0),
              Vector2f(0.5f, 1.0f));

    // The same terrain data again: no kit call.
    RecordingKit::Calls().clear();
    collider.SetTerrainData(PPtr<TerrainData>(m_Data.GetInstanceID()));
    EXPECT_TRUE(RecordingKit::Calls().empty());
    // The heightmap lets go of the material before it is deleted, and the kit's list shrinks last,
    // so later tests find the scene as this one did.
    Map().SetDefaultPhysicMaterial(PPtr<PhysicMaterial>());
    DeleteObject(material);
    scene.materials.resize(materialSlots);
}

TEST_F(TerrainColliderTest, EveryChangeOfTheGridRecreatesEachColliderOnce)
{
    GameObject& first = m_Scene.CreateGameObject("First");
    GameObject& second = m_Scene.CreateGameObject("Second");
    AddCollider(first, m_Data);
    AddCollider(second, m_Data);
    EXPECT_EQ(Map().GetColliderCount(), 2);

    const std::vector<float> block(4 * 3, 0.5f);
    RecordingKit::Calls().clear();
    // Writes a block 4 wide and 3 high at (10, 20), which the kit logs with its 12 samples.
    Map().SetHeights(10, 20, 4, 3, block.data(), false);
    const auto& calls = RecordingKit::Calls();
    const auto replaced = std::find(calls.begin(), calls.end(), "modifySamples 10 20 4 3 12");
    ASSERT_NE(replaced, calls.end());
    // Two actors created after the samples were replaced and two in all mean that neither collider
    // was rebuilt from the old heights.
    EXPECT_EQ(std::count(replaced, calls.end(), "createActor"), 2);
    EXPECT_EQ(CallCount("createActor"), 2);

    // Lambdas without captures convert to plain function pointers, so one loop can run each change
    // and name it in a failure.
    const struct
    {
        const char* change;
        void (*apply)(Heightmap&);
    } changes[] = {
        {"resolution", [](Heightmap& map) { map.SetResolution(65); }},
        {"size", [](Heightmap& map) { map.SetSize(Vector3f(64.0f, 5.0f, 64.0f)); }},
        {"material", [](Heightmap& map) { map.SetDefaultPhysicMaterial(PPtr<PhysicMaterial>()); }},
        {"post-load", [](Heightmap& map) { map.PostLoad(); }},
    };
    for (const auto& change : changes)
    {
        RecordingKit::Calls().clear();
        change.apply(Map());
        EXPECT_EQ(CallCount("createActor"), 2) << change.change;
        // Releases match creations, so no old actor stays behind in the scene.
        EXPECT_EQ(CallCount("releaseActor"), 2) << change.change;
        // A rebuild must not list a collider a second time; a duplicate would have it rebuilt
        // twice at the next change.
        EXPECT_EQ(Map().GetColliderCount(), 2) << change.change;
    }
}

TEST_F(TerrainColliderTest, TheTerrainDataGoingReleasesTheShape)
{
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    TerrainData& other = CreateTerrainData();
    other.GetHeightmap().SetResolution(0);
    // Makes the object a user of the data, so that NotifyUsers reaches the collider on it.
    other.AddUser(&object);
    TerrainCollider& collider = AddCollider(object, other);
    ASSERT_NE(collider.GetShape(), nullptr);
    // Counted with the collider's own actor included, hence one fewer once the shape is released.
    const size_t actors = Scene().actors.size();

    // A notification without the destroyed flag leaves the shape in place.
    other.NotifyUsers(2);
    EXPECT_NE(collider.GetShape(), nullptr);
    other.NotifyUsers(TerrainCollider::kTerrainDataDestroyed);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsListedWithHeightmap());
    EXPECT_EQ(Scene().actors.size(), actors - 1);

    // Another asset builds it again; a heightmap that goes cleans the colliders it lists,
    // whether or not they heard of it.
    other.RemoveUser(&object);
    // The object is not added as a user here, so the heightmap's list of colliders is the one link
    // left when this data is destroyed.
    TerrainData& third = CreateTerrainData();
    third.GetHeightmap().SetResolution(0);
    collider.SetTerrainData(PPtr<TerrainData>(third.GetInstanceID()));
    ASSERT_NE(collider.GetShape(), nullptr);
    // The collider has moved to the third asset's list, so destroying its former data must not
    // touch the new shape.
    DestroyTerrainData(other);
    EXPECT_NE(collider.GetShape(), nullptr);
    DestroyTerrainData(third);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(Scene().actors.size(), actors - 1);
}

TEST_F(TerrainColliderTest, TreeCapsulesTakeTheTreeScales)
{
    GameObject& pine = AddTreePrefab();
    GameObject& bare = m_Scene.CreateGameObject("Bare", nullptr, false);
    // Prototype 1 has no capsule, prototype 2 no prefab; index 7 has no prototype at all.
    PlaceTrees({&pine, &bare, nullptr},
               {Tree(0, 1.0f, 1.0f), Tree(1, 1.0f, 1.0f), Tree(0, 2.0f, 1.0f), Tree(2, 1.0f, 1.0f),
                Tree(0, 0.0f, 1.0f), Tree(7, 1.0f, 1.0f), Tree(0, 1.0f, -1.0f)});
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    object.GetTransform()->SetPosition(Vector3f(5.0f, 1.0f, -3.0f));
    LogCapture log;
    TerrainCollider& collider = AddCollider(object, m_Data);
    // Trees without a prototype, prefab or capsule are passed over without a message.
    EXPECT_TRUE(log.Texts().empty());
    // Of the seven trees, the first, third, fifth and seventh use the pine; their shapes keep that
    // order.
    ASSERT_EQ(collider.GetTreeShapes().size(), 4u);

    // Width scales the radius and height the total height; the kit gets the straight part, total
    // less two radii. Scales (1, 1) give 2 - 2 * 0.5 = 1. With width 2 the radius is 1 and nothing
    // remains, so the height is held at 1e-5. Width 0 holds the radius at 1e-5, leaving 2 - 2e-5.
    // Height -1 keeps the size of the capsule but turns its centre offset from 1 to -1.
    const struct
    {
        float radius, height, offsetY;
    } expected[] = {
        {0.5f, 1.0f, 1.0f}, {1.0f, 1e-5f, 1.0f}, {1e-5f, 2.0f - 2e-5f, 1.0f}, {0.5f, 1.0f, -1.0f}};
    // Terrain position plus the tree's fraction of the size, giving (21, 3, 13).
    const Vector3f base = Vector3f(5.0f, 1.0f, -3.0f) + Vector3f(16.0f, 2.0f, 16.0f);
    for (size_t i = 0; i < 4; ++i)
    {
        const auto& tree = *static_cast<const RecordingKit::RecordingShape*>(collider.GetTreeShapes()[i]);
        EXPECT_EQ(tree.desc.type, PhysKit::kShapeCapsule) << i;
        EXPECT_FLOAT_EQ(tree.desc.dimensions.x, expected[i].radius) << i;
        EXPECT_FLOAT_EQ(tree.desc.height, expected[i].height) << i;
        // The layer of the tree's prefab, not that of the terrain object.
        EXPECT_EQ(tree.desc.group, 9) << i;
        // Tree shapes point back to the terrain collider rather than to the prefab's capsule.
        EXPECT_EQ(tree.desc.userData, &collider) << i;
        const Vector3f at = tree.actor.position;
        EXPECT_FLOAT_EQ(at.x, base.x) << i;
        EXPECT_FLOAT_EQ(at.y, base.y + expected[i].offsetY) << i;
        EXPECT_FLOAT_EQ(at.z, base.z) << i;
        EXPECT_FALSE(tree.actor.isDynamic()) << i;
    }

    // Tree capsules keep their place when the terrain moves; the height field follows.
    object.GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(KitShape(collider).actor.position, Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(
        static_cast<const RecordingKit::RecordingShape*>(collider.GetTreeShapes()[0])->actor.position.x,
        base.x);

    collider.Cleanup();
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    // Cleanup releases the height field as well as the trees. Zero also shows that the inactive
    // prefab's own capsule put no actor into the scene.
    EXPECT_EQ(Scene().actors.size(), 0u);
}

TEST_F(TerrainColliderTest, AFailingTreeActorTakesTheOthersWithIt)
{
    GameObject& pine = AddTreePrefab();
    PlaceTrees({&pine}, {Tree(0, 1.0f, 1.0f), Tree(0, 1.0f, 1.0f), Tree(0, 1.0f, 1.0f), Tree(0, 1.0f, 1.0f)});
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    // The height field's actor, then the trees: the third tree fails.
    Scene().failingActor = Scene().createdActors.size() + 4;
    LogCapture log;
    RecordingKit::Calls().clear();
    TerrainCollider& collider = AddCollider(object, m_Data);
    // Switched off again at once, since the scene is shared and a later creation could otherwise
    // fail.
    Scene().failingActor = 0;
    EXPECT_EQ(log.Texts(), std::vector<std::string>{TerrainCollider::kTreeActorError});
    // The height field and three trees were attempted. The fourth tree is not tried after the
    // failure, and the two capsules already made are the two releases.
    EXPECT_EQ(CallCount("createActor"), 4);
    EXPECT_EQ(CallCount("releaseActor"), 2);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    EXPECT_NE(collider.GetShape(), nullptr);
    EXPECT_EQ(Scene().actors.size(), 1u);
}

TEST_F(TerrainColliderTest, TreeCapsulesOnlyWhenAskedAndInAPlayer)
{
    GameObject& pine = AddTreePrefab();
    PlaceTrees({&pine}, {Tree(0, 1.0f, 1.0f)});
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    auto& collider = m_Scene.AddComponent<TerrainCollider>(object, ClassID::TerrainCollider);
    // Set before the terrain data is assigned, because that assignment already builds the shapes.
    collider.SetCreateTreeColliders(false);
    collider.SetTerrainData(PPtr<TerrainData>(m_Data.GetInstanceID()));
    EXPECT_NE(collider.GetShape(), nullptr);
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    collider.SetCreateTreeColliders(true);
    SetPlayerRunning(false);
    // The option is on by now, so the missing capsules come from the player not running.
    collider.ForceRecreate();
    EXPECT_TRUE(collider.GetTreeShapes().empty());
    SetPlayerRunning(true);
    collider.ForceRecreate();
    EXPECT_EQ(collider.GetTreeShapes().size(), 1u);
    // One height field and one capsule: the rebuilds replaced the earlier actors instead of adding
    // to them.
    EXPECT_EQ(Scene().actors.size(), 2u);
}

TEST_F(TerrainColliderTest, TreeActorsTakeTheGroupOfTheTerrainsListeners)
{
    GameObject& pine = AddTreePrefab();
    PlaceTrees({&pine}, {Tree(0, 1.0f, 1.0f)});
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    TestComponent& listener = m_Scene.AddTestComponent(object);
    TerrainCollider& collider = AddCollider(object, m_Data);
    // Bit 0 (continued touch) gives 2, bit 1 alone 1, neither 0.
    const uint32_t groups[][2] = {{1, 2}, {3, 2}, {2, 1}, {0, 0}};
    for (const auto& group : groups)
    {
        listener.interest = group[0];
        // The object has to gather its components' interest anew before the rebuild, or the
        // capsule would be made with the previous group.
        object.UpdateMessageInterest();
        collider.ForceRecreate();
        ASSERT_EQ(collider.GetTreeShapes().size(), 1u);
        EXPECT_EQ(collider.GetTreeShapes()[0]->getActor().getGroup(), group[1]) << group[0];
    }
}

TEST_F(TerrainColliderTest, NoShapeWithoutAGrid)
{
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    auto& collider = m_Scene.AddComponent<TerrainCollider>(object, ClassID::TerrainCollider);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_EQ(collider.GetTerrainData(), nullptr);
    // No resolution is set on this data, so its heightmap has no grid. The collider keeps the
    // reference but gets no shape and is not listed.
    TerrainData& empty = CreateTerrainData();
    LogCapture log;
    collider.SetTerrainData(PPtr<TerrainData>(empty.GetInstanceID()));
    EXPECT_EQ(collider.GetTerrainData(), &empty);
    EXPECT_EQ(collider.GetShape(), nullptr);
    EXPECT_FALSE(collider.IsListedWithHeightmap());
    // Another class behind the reference is no terrain data.
    collider.SetTerrainData(PPtr<TerrainData>(object.GetInstanceID()));
    EXPECT_EQ(collider.GetTerrainData(), nullptr);
    EXPECT_TRUE(log.Texts().empty());
    DestroyTerrainData(empty);
}

TEST_F(TerrainColliderTest, PostLoadTellsTheUsersThenRebuildsTheCollider)
{
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    m_Scene.AddTestComponent(object);
    m_Data.AddUser(&object);
    AddCollider(object, m_Data);
    // Messages go into the same log as the kit calls, which lets the test compare their order.
    OnTerrainMessage() = [](GameObject&, int32_t flags)
    { RecordingKit::Calls().push_back("message " + std::to_string(flags)); };
    RecordingKit::Calls().clear();
    m_Data.PostLoad(kPostLoadCreatedFromCode);
    // The hook is shared, so it is removed before the checks and no later test logs messages
    // through it.
    OnTerrainMessage() = nullptr;
    std::vector<std::string> steps;
    for (const std::string& call : RecordingKit::Calls())
    {
        // Finding the word at position 0 is a prefix test, which takes messages with any flags;
        // other kit calls, such as releases, are left out.
        if (call.rfind("message", 0) == 0 || call == "loadFromDesc 33 33" || call == "createActor")
            steps.push_back(call);
    }
    // The prototype refresh's 8, the asset's own 8, the height field reloaded, the collider.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"message 8", "message 8", "loadFromDesc 33 33", "createActor"}));
}

// Walks depth first, a parent before its children, and appends one row per node as depth, type,
// field and flags, for instance "1 bool m_IsTrigger 2048". It does not clear rows, so the caller
// passes an empty list.
void DescribeTree(const TypeTreeNode& node, int depth, std::vector<std::string>& rows)
{
    rows.push_back(std::to_string(depth) + " " + node.typeName.c_str() + " " + node.fieldName.c_str() + " " +
                   std::to_string(node.metaFlags));
    for (const TypeTreeNode& child : node.children)
        DescribeTree(child, depth + 1, rows);
}

TEST_F(TerrainColliderTest, TheStoredFormLeavesTheMaterialOut)
{
    GameObject& object = m_Scene.CreateGameObject("Terrain");
    auto& collider = m_Scene.AddComponent<TerrainCollider>(object, ClassID::TerrainCollider);
    TypeTreeNode tree;
    // The collider has no terrain data here; the tree describes the fields, not what they refer
    // to.
    GenerateTypeTree(collider, tree, kNoTransferInstructionFlags);
    std::vector<std::string> rows;
    DescribeTree(tree, 0, rows);
    // The component part, the trigger and enabled flags, aligned, then the collider's own two.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "0 TerrainCollider Base 32768", "1 PPtr<GameObject> m_GameObject 65601",
                        "2 int m_FileID 65601", "2 int m_PathID 65601", "1 bool m_IsTrigger 2048",
                        "1 bool m_Enabled 16641", "1 PPtr<TerrainData> m_TerrainData 0", "2 int m_FileID 1",
                        "2 int m_PathID 1", "1 bool m_CreateTreeColliders 0"}));
}
} // namespace
