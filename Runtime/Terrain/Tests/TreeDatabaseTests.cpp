/*
 * Checks the terrain's tree pipeline from stored data to drawn frames, using three fixtures that
 * build on each other. The base fixture owns one terrain data object with a tree database; the
 * second adds a null graphics device, a script mapper, materials and prefabs; the third adds a
 * sized terrain with one usable prototype. Data runs from prefab to TreePrototype to runtime
 * prototype with copied materials, then through planted TreeInstance entries into a TreeRenderer,
 * which sorts them into near trees and billboards each frame. The later fixtures change
 * process-wide state such as the device and graphics caps, so their SetUp and TearDown must stay
 * paired and in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
// Holds a fresh terrain data object for each test, since gtest constructs a new fixture every
// time. The five prototypes it starts with have no prefab, which is enough for tests that only
// need an index range.
class TreeDatabaseTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // With no height samples the terrain is flat at 0, which is why an added tree with y = 0.9
        // ends up at y = 0.
        m_Data.GetHeightmap().SetResolution(0);
        // The list is resized in place through the reference, so valid prototype indices are 0 to
        // 4. The runtime prototypes are not rebuilt by this; a test that needs them calls
        // RefreshPrototypes itself.
        dynamic_array<TreePrototype>& prototypes = Trees().GetTreePrototypes();
        prototypes.resize_initialized(5);
    }
    void TearDown() override { DestroyTerrainData(m_Data); }
    TreeDatabase& Trees() { return m_Data.GetTreeDatabase(); }
    // Sets just position and prototype index. Positions are fractions of the terrain size, so 0.5
    // is the middle; tests that depend on scale or colour set those fields afterwards.
    static TreeInstance Tree(Vector3f position, int32_t index)
    {
        TreeInstance tree;
        tree.position = position;
        tree.index = index;
        return tree;
    }

    // A reference to an object created along with the fixture, so it has to be released by hand in
    // TearDown.
    TerrainData& m_Data = CreateTerrainData();
};

TEST_F(TreeDatabaseTest, ValidationClampsPositionsAndDropsBadIndices)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    dynamic_array<TreeInstance> trees(kMemTerrain);
    // Each of the three positions is paired with a bad index and a valid one, so clamping and
    // removal are tested on the same input. Six trees go in and the two with indices 1 and 2
    // survive.
    trees.push_back(Tree(Vector3f(1.2f, 0.3f, -0.1f), 7));
    trees.push_back(Tree(Vector3f(1.2f, 0.3f, -0.1f), 1));
    trees.push_back(Tree(Vector3f(nan, 0.5f, 0.5f), 7));
    trees.push_back(Tree(Vector3f(nan, 0.5f, 0.5f), 2));
    trees.push_back(Tree(Vector3f(0.0f, 0.0f, 0.0f), 7));
    trees.push_back(Tree(Vector3f(0.0f, 0.0f, 0.0f), -2));
    LogCapture log;
    Trees().SetTreeInstances(trees);
    // Each bad index is reported once, in ascending order: 7 occurs three times and comes first in
    // the input, yet gives one message after the one for -2.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Tree removed: invalid prototype index -2",
                                                     "Tree removed: invalid prototype index 7"}));
    ASSERT_EQ(Trees().GetInstances().size(), 2u);
    // Out-of-range coordinates are clamped to 0..1 per axis: 1.2 becomes 1, -0.1 becomes 0, and
    // 0.3 stays.
    EXPECT_EQ(Trees().GetInstances()[0].position, Vector3f(1.0f, 0.3f, 0.0f));
    // A NaN coordinate becomes 0 and the tree is kept, with its other two axes untouched.
    EXPECT_EQ(Trees().GetInstances()[1].position, Vector3f(0.0f, 0.5f, 0.5f));
}

TEST_F(TreeDatabaseTest, AddingStandsTheTreeOnTheTerrain)
{
    LogCapture log;
    // Index 5 is one past the last of the five prototypes and is refused with a message; index 4
    // is the highest that is accepted.
    EXPECT_FALSE(Trees().AddTree(Tree(Vector3f(0.5f, 0.9f, 0.5f), 5)));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Cannot add tree instance: invalid prototype index 5"});
    EXPECT_TRUE(Trees().AddTree(Tree(Vector3f(0.5f, 0.9f, 0.5f), 4)));
    EXPECT_EQ(Trees().GetInstances().back().position.y, 0.0f);
}

TEST_F(TreeDatabaseTest, RemovingTakesTreesWithinTheRadius)
{
    Trees().AddTree(Tree(Vector3f(0.5f, 0.0f, 0.5f), 1));
    Trees().AddTree(Tree(Vector3f(0.6f, 0.0f, 0.5f), 2));
    Trees().AddTree(Tree(Vector3f(0.9f, 0.0f, 0.9f), 1));
    // The radius test includes its edge: radius 0 still takes the tree standing exactly on the
    // centre. Prototype -1 matches every prototype.
    EXPECT_EQ(Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.0f, -1), 1);
    // The tree at x = 0.6 is within 0.2 but has prototype 2, and the remaining tree of prototype 1
    // is about 0.57 away, so nothing matches both conditions.
    EXPECT_EQ(Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.2f, 1), 0);
    EXPECT_EQ(Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.2f, -1), 1);
    ASSERT_EQ(Trees().GetInstances().size(), 1u);
    EXPECT_EQ(Trees().GetInstances()[0].position.x, 0.9f);
}

TEST(TreePrototypeTest, MetricsComeFromTheMeshBounds)
{
    TreeDatabase::Prototype prototype;
    // AABB takes centre and extents (half sizes), so this box spans y from 0 to 10 and is 4 wide
    // in x.
    prototype.SetBounds(AABB(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(2.0f, 5.0f, 1.0f)));
    EXPECT_FLOAT_EQ(prototype.treeHeight, 10.0f);
    EXPECT_FLOAT_EQ(prototype.treeVisibleHeight, 10.0f);
    EXPECT_FLOAT_EQ(prototype.treeWidth, 3.8f);
    // The ratio is width over height: 3.8 / 10 = 0.38.
    EXPECT_FLOAT_EQ(prototype.treeAspectRatio, 0.38f);
    // A box without height would divide by zero. The ratio is then 1 if there is still some width,
    // and 0 for a box that is empty in every direction.
    prototype.SetBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(1.0f, 0.0f, 1.0f)));
    EXPECT_EQ(prototype.treeAspectRatio, 1.0f);
    prototype.SetBounds(AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)));
    EXPECT_EQ(prototype.treeAspectRatio, 0.0f);
}

TEST_F(TreeDatabaseTest, MissingPrefabIsNamedWithTheAsset)
{
    m_Data.SetName("Hills");
    LogCapture log;
    Trees().RefreshPrototypes();
    // One message for each of the five prototypes, without merging repeats as the index validation
    // does.
    EXPECT_EQ(
        log.Count(
            "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the "
            "Hills asset in a scene and make it reference only tree prefabs that exist."),
        5);
    // A prototype that fails to load keeps its slot, so the prototype indices stored in tree
    // instances still line up with the runtime list.
    EXPECT_EQ(Trees().GetRuntimePrototypes().size(), 5u);
}

// The tests rely on these property values: the tint check multiplies by (0.5, 0.25, 1, 1), and the
// cutoff checks expect results derived from 0.25.
constexpr const char kBark[] = R"(Shader "Bark" {
Properties {
    _Color ("Color", Color) = (0.5, 0.25, 1, 1)
    _Cutoff ("Cutoff", Float) = 0.25
}
SubShader { Pass { } }
})";
// Declares neither _Color nor _Cutoff, so it exercises the defaults: white and an inverse cutoff
// of 1.
constexpr const char kLeaves[] = R"(Shader "Leaves" { SubShader { Pass { } } })";
// The dependency names the shader to be used for the imposter copy. The name is looked up through
// the script mapper, so a test has to register "Billboard" there first.
constexpr const char kSoftBark[] =
    R"(Shader "Soft Bark" { Dependency "BillboardShader" = "Billboard" SubShader { Pass { } } })";

// Prototypes whose prefabs carry a mesh centred at (0, 5, 0) with extents (2, 5, 1), shown by a
// renderer with the given materials.
class TreePrototypeMaterialTest : public TreeDatabaseTest
{
protected:
    // Shaders parse against a device; the script mapper names the billboard shader.
    void SetUp() override
    {
        TreeDatabaseTest::SetUp();
        // Taken before the device is set, so that TearDown can put back the caps as they were
        // before this test.
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        // The terrain data goes first, while the source materials, their shaders and the device
        // still exist. The database's own material copies are not in m_Owned; they belong to the
        // prototypes.
        TreeDatabaseTest::TearDown();
        for (Object* object : m_Owned)
            DeleteObject(object);
        DeleteObject(m_Mapper);
        // The global device pointer refers to a member of this fixture, so it must be cleared
        // before the fixture is destroyed or it would dangle.
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        DestroyBuiltinResourceTables();
    }
    // Creates a material together with the shader parsed from the text. Both are recorded for
    // deletion, because deleting the material does not stand in for deleting its shader here.
    Material& MakeMaterial(const char* text)
    {
        Material* material = Material::CreateWithShaderText(text, 0);
        EXPECT_NE(material, nullptr);
        m_Owned.push_back(material);
        m_Owned.push_back(InstanceIDToObject(material->GetShaderReference().GetInstanceID()));
        return *material;
    }
    // Materials are passed as instance IDs, one per renderer slot, and an ID of 0 leaves that slot
    // without a material. With withRenderer false the list is ignored and the prefab carries only
    // its mesh filter.
    GameObject& MakePrefab(const char* name, const std::vector<int32_t>& materials, bool withRenderer = true)
    {
        Mesh* mesh = CreateMeshObject(kPostLoadCreatedAtRunTime, kMemDefault);
        m_Owned.push_back(mesh);
        mesh->SetBounds(AABB(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(2.0f, 5.0f, 1.0f)));
        GameObject& prefab = m_Scene.CreateGameObject(name, nullptr, false);
        m_Scene.AddComponent<MeshFilter>(prefab, ClassID::MeshFilter).SetMesh(mesh);
        if (withRenderer)
        {
            auto& renderer = m_Scene.AddComponent<MeshRenderer>(prefab, ClassID::MeshRenderer);
            renderer.SetMaterialCount(static_cast<int32_t>(materials.size()));
            for (size_t i = 0; i < materials.size(); ++i)
                renderer.SetMaterial(materials[i], static_cast<int32_t>(i));
        }
        return prefab;
    }
    // Replaces the whole prototype list, and an empty list clears it. The runtime prototypes are
    // rebuilt within SetTreePrototypes, so messages about bad prefabs appear during this call and
    // a LogCapture must already exist.
    void UsePrefabs(const std::vector<GameObject*>& prefabs)
    {
        dynamic_array<TreePrototype> prototypes(kMemTerrain);
        for (GameObject* prefab : prefabs)
        {
            TreePrototype prototype;
            prototype.prefab = PPtr<GameObject>(prefab->GetInstanceID());
            prototype.bendFactor = 0.5f;
            prototypes.push_back(prototype);
        }
        Trees().SetTreePrototypes(prototypes);
    }
    // Counts the live material objects, which lets a test notice copies that were not released.
    static int32_t MaterialCount() { return FindAllDerivedObjectIDs(ClassID::Material, nullptr, false); }

    NullGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
    ScriptMapper* m_Mapper = nullptr;
    SceneBuilder m_Scene;
    // Deleted by TearDown in the order they were added, so each material goes before its shader.
    std::vector<Object*> m_Owned;
};

TEST_F(TreePrototypeMaterialTest, MaterialsAreCopiedWithTheirColourAndCutOff)
{
    Material& bark = MakeMaterial(kBark);
    Material& leaves = MakeMaterial(kLeaves);
    GameObject& oak = MakePrefab("Oak", {bark.GetInstanceID(), leaves.GetInstanceID()});
    LogCapture log;
    const int32_t before = MaterialCount();
    UsePrefabs({&oak});
    // Neither shader has a billboard variant.
    const std::string shaderWarning = "The tree Oak must use the Nature/Soft Occlusion shader. Otherwise "
                                      "billboarding/lighting will not work correctly.";
    // The warning is given per material, not per tree: two materials without a billboard shader
    // give the same text twice.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{shaderWarning, shaderWarning}));
    // Two materials, each copied once for the mesh and once for the imposter, make four new
    // objects.
    EXPECT_EQ(MaterialCount(), before + 4);

    ASSERT_EQ(Trees().GetRuntimePrototypes().size(), 1u);
    const TreeDatabase::Prototype& prototype = Trees().GetRuntimePrototypes()[0];
    EXPECT_EQ(prototype.mesh.GetInstanceID(), oak.QueryComponent<MeshFilter>()->GetMeshReference());
    // A cutoff of 0.25 is stored as 2, not as its reciprocal 4. The second material has no _Cutoff
    // and gets 1.
    EXPECT_EQ(prototype.inverseAlphaCutoff, (std::vector<float>{2.0f, 1.0f}));
    ASSERT_EQ(prototype.materialColors.size(), 2u);
    EXPECT_LT(prototype.materialColors[0].g, 1.0f);
    const ColorRGBAf white = prototype.materialColors[1];
    EXPECT_TRUE(white.r == 1.0f && white.g == 1.0f && white.b == 1.0f && white.a == 1.0f);
    const Material* sources[] = {&bark, &leaves};
    for (size_t i = 0; i < 2; ++i)
    {
        for (const Material* copy : {prototype.materials[i], prototype.imposterMaterials[i]})
        {
            ASSERT_NE(copy, nullptr) << i;
            EXPECT_NE(copy, sources[i]) << i;
            EXPECT_EQ(copy->GetHideFlags(), 13u) << i;
            EXPECT_EQ(copy->GetShaderReference(), sources[i]->GetShaderReference()) << i;
        }
        EXPECT_NE(prototype.materials[i], prototype.imposterMaterials[i]) << i;
    }
    EXPECT_FLOAT_EQ(prototype.treeHeight, 10.0f);
    EXPECT_FLOAT_EQ(prototype.treeWidth, 3.8f);
    EXPECT_FLOAT_EQ(prototype.bendFactor, 0.5f);

    // A refresh replaces the copies: the number of objects stays; no prototypes, no copies.
    Trees().RefreshPrototypes();
    EXPECT_EQ(MaterialCount(), before + 4);
    // Dropping the prototypes must release their copies as well, leaving just the materials the
    // test made.
    UsePrefabs({});
    EXPECT_EQ(MaterialCount(), before);
}

TEST_F(TreePrototypeMaterialTest, PrefabsWithoutWhatATreeNeedsAreNamed)
{
    Material& bark = MakeMaterial(kBark);
    GameObject& stump = MakePrefab("Stump", {}, false);
    // The first slot is valid and the second is empty. One missing material rejects the whole
    // tree, so the valid one is not kept either.
    GameObject& bush = MakePrefab("Bush", {bark.GetInstanceID(), 0});
    LogCapture log;
    UsePrefabs({&stump, &bush});
    EXPECT_EQ(log.Texts(),
              (std::vector<std::string>{
                  "The tree Stump couldn't be instanced because the prefab contains no valid mesh renderer",
                  "The tree Bush couldn't be instanced because one of the materials is missing"}));
    // Both rejected prototypes are still listed, but with empty material arrays, so code that
    // walks the list has to allow for entries without materials.
    for (const TreeDatabase::Prototype& prototype : Trees().GetRuntimePrototypes())
    {
        EXPECT_TRUE(prototype.materials.empty());
        EXPECT_TRUE(prototype.inverseAlphaCutoff.empty());
    }
}

TEST_F(TreePrototypeMaterialTest, TheImposterCopyTakesTheBillboardShader)
{
    Material& billboard = MakeMaterial(R"(Shader "Billboard" { SubShader { Pass { } } })");
    // Must come before UsePrefabs, because the shader for the imposter copy is looked up while the
    // prototypes are built.
    m_Mapper->GetShaders().Add(billboard.GetShaderReference().GetInstanceID(), "Billboard");
    Material& bark = MakeMaterial(kSoftBark);
    GameObject& pine = MakePrefab("Pine", {bark.GetInstanceID()});
    LogCapture log;
    UsePrefabs({&pine});
    EXPECT_TRUE(log.Texts().empty());
    const TreeDatabase::Prototype& prototype = Trees().GetRuntimePrototypes()[0];
    // Only the imposter copy switches shader; the copy used for the mesh keeps the bark's own.
    EXPECT_EQ(prototype.materials[0]->GetShaderReference(), bark.GetShaderReference());
    EXPECT_EQ(prototype.imposterMaterials[0]->GetShaderReference(), billboard.GetShaderReference());
}
// A tree renderer over one prototype (the bark material, a mesh of one sub-mesh centred at
// (0, 5, 0) with extents (2, 5, 1)) on a 320 x 320 terrain.
class TreeRendererTest : public TreePrototypeMaterialTest
{
protected:
    void SetUp() override
    {
        TreePrototypeMaterialTest::SetUp();
        m_Data.GetHeightmap().SetResolution(33);
        m_Data.GetHeightmap().SetSize(Vector3f(320.0f, 100.0f, 320.0f));
        Material& bark = MakeMaterial(kBark);
        GameObject& oak = MakePrefab("Oak", {bark.GetInstanceID()});
        Mesh* mesh =
            dynamic_cast<Mesh*>(InstanceIDToObject(oak.QueryComponent<MeshFilter>()->GetMeshReference()));
        // Needed before UsePrefabs so that the prototype's mesh has a sub-mesh to pair with its
        // single material.
        mesh->SetSubMeshCount(1);
        // Absorbs the soft occlusion warning, which is expected because the bark shader names no
        // billboard shader.
        LogCapture quiet;
        UsePrefabs({&oak});
    }
    // Takes places in world units and divides by the terrain size of 320, so 160 is stored as 0.5.
    // It replaces all existing trees, and a tree's index follows its order in the list.
    void Plant(std::initializer_list<Vector2f> places)
    {
        dynamic_array<TreeInstance> trees(kMemTerrain);
        for (const Vector2f& place : places)
        {
            TreeInstance tree = Tree(Vector3f(place.x / 320.0f, 0.0f, place.y / 320.0f), 0);
            tree.widthScale = 2.0f;
            tree.heightScale = 3.0f;
            // The lowest byte is red: 0xFF0080FF reads as red 255, green 128, blue 0, alpha 255.
            tree.color = ColorRGBA32{0xFF0080FFu};
            tree.lightmapColor = ColorRGBA32{0xFFFFFFFFu};
            trees.push_back(tree);
        }
        Trees().SetTreeInstances(trees);
    }
    // Gives all planes the same upward normal and a huge offset, so that every box is either
    // inside (1e6) or outside (-1e6). Visibility is thereby separated from distance, which depends
    // on position alone.
    static TreeFrameView View(const Vector3f& position, bool seeAll = true)
    {
        TreeFrameView view;
        view.cull.position = position;
        for (Plane& plane : view.cull.planes)
            plane = Plane(Vector3f(0.0f, 1.0f, 0.0f), seeAll ? 1e6f : -1e6f);
        return view;
    }
    // Counts the live billboard meshes by name and hide flags, so the prefab meshes of the fixture
    // stay out. Comparing the count before and after shows whether leaf meshes are created and
    // freed.
    static int32_t BillboardMeshCount()
    {
        dynamic_array<int32_t> ids(kMemTempAlloc);
        FindAllDerivedObjectIDs(ClassID::Mesh, &ids, false);
        int32_t count = 0;
        for (const int32_t id : ids)
        {
            auto* mesh = dynamic_cast<Mesh*>(InstanceIDToObject(id));
            if (mesh != nullptr && std::string(mesh->GetName()) == "tree billboard" &&
                mesh->GetHideFlags() == 4)
                ++count;
        }
        return count;
    }
};

TEST_F(TreeRendererTest, NearTreesTakeTheirProperties)
{
    Plant({{160.0f, 160.0f}, {220.0f, 160.0f}});
    TreeRenderer renderer(Trees(), Vector3f(0.0f, 0.0f, 0.0f), 3);
    ASSERT_FALSE(renderer.IsInert());
    // Trees become billboards beyond 50, are considered up to 5000, and cross-fade over 5. The
    // first tree is at horizontal distance 0 and the second at 60, past the end of the fade at 55.
    // The camera's height of 20 does not count.
    renderer.Render(View(Vector3f(160.0f, 20.0f, 160.0f)), 50.0f, 5000.0f, 5.0f);
    ASSERT_EQ(renderer.GetNearTrees(), (std::vector<int32_t>{0}));
    ASSERT_EQ(renderer.GetBillboards(), (std::vector<int32_t>{1}));
    TreeMeshIntermediateRenderer* near = renderer.GetTreeRenderer(0, 0);
    ASSERT_NE(near, nullptr);
    const MaterialPropertyBlock* block = near->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    ColorRGBAf colour;
    ASSERT_TRUE(block->GetColor(InternPropertyName("_Color"), colour));
    // The bark's (0.5, 0.25, 1, 1) times the tint (1, 128/255, 0, 1).
    EXPECT_FLOAT_EQ(colour.r, 0.5f);
    // The tint's green is 128/255, so the result is 0.25 * 128 / 255, about 0.1255.
    EXPECT_FLOAT_EQ(colour.g, 0.25f * 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(colour.b, 0.0f);
    EXPECT_FLOAT_EQ(*block->GetFloat(InternPropertyName("_Cutoff")), 0.25f);
    const float* scale = block->GetVector(InternPropertyName("_Scale"));
    // The width scale is used for both x and z and the height scale for y: (2, 3, 2), with 1 in
    // the last component.
    EXPECT_EQ(std::vector<float>(scale, scale + 4), (std::vector<float>{2, 3, 2, 1}));
    EXPECT_FLOAT_EQ(*block->GetFloat(InternPropertyName("_SquashAmount")), 1.0f);
    const float* bend = block->GetMatrix(InternPropertyName("_TerrainEngineBendTree"));
    // The bend matrix is identity here even though the prototype has a bend factor of 0.5.
    EXPECT_EQ(std::vector<float>(bend, bend + 16),
              std::vector<float>(Matrix4x4f::identity.GetPtr(), Matrix4x4f::identity.GetPtr() + 16));
    // The index 3 passed to the renderer is not handed on to the trees; they report 254. A
    // renderer built with -1 leaves them at -1, as the end of the test shows.
    EXPECT_EQ(near->GetLightmapIndex(), 254);
    EXPECT_TRUE(near->GetCastShadows());

    // At 52.5 the tree is half faded, squashed and without shadows; the other is then 0.
    renderer.Render(View(Vector3f(160.0f, 20.0f, 160.0f - 52.5f)), 50.0f, 5000.0f, 5.0f);
    ASSERT_EQ(renderer.GetNearTrees().size(), 1u);
    // The renderer object for tree 0 is kept between frames and updated in place, so the earlier
    // pointer is still valid. The property block is fetched anew.
    EXPECT_NEAR(*near->GetCustomProperties()->GetFloat(InternPropertyName("_SquashAmount")), 0.52f, 1e-4f);
    EXPECT_FALSE(near->GetCastShadows());

    std::vector<SceneNode> nodes;
    std::vector<AABB> bounds;
    renderer.CollectTreeRenderers(nodes, bounds);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].renderer, near);
    EXPECT_NEAR(bounds[0].m_Extent.y, 15.0f, 1e-4f); // heightScale 3 x 5
    TreeRenderer unlit(Trees(), Vector3f(0.0f, 0.0f, 0.0f), -1);
    unlit.Render(View(Vector3f(160.0f, 20.0f, 160.0f)), 50.0f, 5000.0f, 5.0f);
    EXPECT_EQ(unlit.GetTreeRenderer(0, 0)->GetLightmapIndex(), -1);
}

TEST_F(TreeRendererTest, LeafMeshesLiveWhileDrawnAndReorderOnOctantChanges)
{
    Plant({{10.0f, 10.0f}, {20.0f, 30.0f}, {30.0f, 15.0f}});
    TreeRenderer renderer(Trees(), Vector3f(0.0f, 0.0f, 0.0f), -1);
    const int32_t before = BillboardMeshCount();
    const Vector3f far(300.0f, 20.0f, 300.0f);
    renderer.Render(View(far), 50.0f, 5000.0f, 5.0f);
    ASSERT_EQ(renderer.GetVisibleLeaves().size(), 1u);
    Mesh* mesh = renderer.GetVisibleLeaves()[0]->leafMesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(BillboardMeshCount(), before + 1);
    // Three trees share one leaf mesh, and each quad has two triangles: 3 * 6 = 18 indices.
    EXPECT_EQ(mesh->GetSubMeshIndexCount(0), 18u);
    EXPECT_EQ(renderer.GetLeafRewriteCount(), 1);
    renderer.Render(View(far + Vector3f(5.0f, 0.0f, 1.0f)), 50.0f, 5000.0f, 5.0f);
    EXPECT_EQ(renderer.GetVisibleLeaves()[0]->leafMesh, mesh);
    EXPECT_EQ(renderer.GetLeafRewriteCount(), 1); // steady octant
    // Moving to another side changes the back-to-front order, so the indices are rewritten, but in
    // the existing mesh: the mesh count below does not rise.
    renderer.Render(View(Vector3f(-300.0f, 20.0f, 300.0f)), 50.0f, 5000.0f, 5.0f);
    EXPECT_EQ(renderer.GetLeafRewriteCount(), 2); // crossed into another octant
    EXPECT_EQ(BillboardMeshCount(), before + 1);
    renderer.Render(View(far, false), 50.0f, 5000.0f, 5.0f);
    EXPECT_TRUE(renderer.GetVisibleLeaves().empty());
    // A leaf mesh lives only while its leaf is visible; the first frame that culls the leaf
    // destroys it.
    EXPECT_EQ(BillboardMeshCount(), before);
    // Without imposters nothing beyond the billboard distance is drawn.
    TreeFrameView plain = View(far);
    plain.imposterEnabled = false;
    renderer.Render(plain, 50.0f, 5000.0f, 5.0f);
    EXPECT_TRUE(renderer.GetVisibleLeaves().empty());
    EXPECT_TRUE(renderer.GetBillboards().empty());
    // With imposters off the tree distance of 5000 is cut to the billboard distance, and 50
    // squared is 2500.
    EXPECT_FLOAT_EQ(renderer.GetDistances().sqrTreeDistance, 2500.0f);
}

TEST_F(TreeRendererTest, InjectedTreesJoinAndBadPrototypesAreSkipped)
{
    Plant({{10.0f, 10.0f}});
    TreeRenderer renderer(Trees(), Vector3f(0.0f, 0.0f, 0.0f), -1);
    TreeInstance added = Tree(Vector3f(0.5f, 0.0f, 0.5f), 0);
    added.widthScale = added.heightScale = 1.0f;
    ASSERT_TRUE(Trees().AddTree(added));
    // The renderer was built when there was one tree, so it has to be told about the second. The
    // call takes no argument and must follow AddTree, which appends the new instance.
    renderer.InjectTree();
    renderer.Render(View(Vector3f(160.0f, 20.0f, 160.0f)), 50.0f, 5000.0f, 5.0f);
    // The new tree stands at 0.5 * 320 = 160, right under the camera, while the first is over 200
    // away.
    EXPECT_EQ(renderer.GetNearTrees(), (std::vector<int32_t>{1}));
    EXPECT_NE(renderer.GetTreeRenderer(1, 0), nullptr);
    // A sub-mesh index or tree index out of range answers null, so callers can probe without
    // checking the counts first.
    EXPECT_EQ(renderer.GetTreeRenderer(1, 1), nullptr);
    EXPECT_EQ(renderer.GetTreeRenderer(7, 0), nullptr);

    // No prototype with a material: inert.
    UsePrefabs({});
    TreeRenderer inert(Trees(), Vector3f(0.0f, 0.0f, 0.0f), -1);
    EXPECT_TRUE(inert.IsInert());
    // An inert renderer must accept every call and do nothing; there is no result to compare, so
    // the check is that these calls return.
    inert.Render(View(Vector3f(0.0f, 0.0f, 0.0f)), 50.0f, 5000.0f, 5.0f);
    inert.InjectTree();
    inert.ReloadAll();
}
// The cull draws the trees and answers the near trees' nodes as the camera's terrain nodes;
// a tree change waits for the next cull.
TEST_F(TreeRendererTest, TheCullHandsTheNearTreesToTheCamera)
{
    Plant({{160.0f, 160.0f}, {170.0f, 160.0f}, {300.0f, 300.0f}});
    GameObject& camera = m_Scene.CreateGameObject("Camera");
    GameObject& gameObject = m_Scene.CreateGameObject("Terrain");
    auto terrain = std::make_unique<TerrainInstance>(&gameObject);
    terrain->SetTerrainData(PPtr<TerrainData>(m_Data.GetInstanceID()));
    auto& manager = static_cast<TerrainManager&>(*GetITerrainManager());
    manager.AddTerrain(terrain.get());
    // The cull view below stores just a pointer to this, so it has to stay alive for both culls.
    const TreeFrameView trees = View(Vector3f(160.0f, 20.0f, 160.0f));
    TerrainCullView view;
    view.cameraInstanceID = camera.GetInstanceID();
    view.cullingMask = 1u;
    view.trees = &trees;
    terrain->SetEditorRenderFlags(kTerrainRenderTrees);
    manager.CullTerrains(view);
    ASSERT_EQ(terrain->GetRecords().size(), 1u);
    TreeRenderer& renderer = *terrain->GetRecords()[0].treeRenderer;
    const SceneNode* nodes = nullptr;
    const AABB* bounds = nullptr;
    // Starts at a value no collection would give, so the 2 must have been written by the call. Of
    // the three trees, those at distances 0 and 10 are near and the third is about 198 away.
    int32_t count = -1;
    manager.CollectCameraTreeData(nodes, bounds, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(nodes[0].renderer, renderer.GetTreeRenderer(0, 0));
    EXPECT_EQ(nodes[1].renderer, renderer.GetTreeRenderer(1, 0));
    ASSERT_NE(bounds, nullptr);

    // A reload asked for now runs at the next cull.
    const TreeBinaryTree* before = renderer.GetRoot();
    // Only marks the trees as changed. The tree nodes handed out by the last cull may still be in
    // use, so the root is not replaced until the next one.
    terrain->OnTerrainChanged(kTerrainChangedTreeInstances);
    EXPECT_EQ(renderer.GetRoot(), before);
    // The pending reload is carried out even when tree drawing is off: the root changes, but no
    // nodes are answered.
    terrain->SetDrawTreesAndFoliage(false);
    manager.CullTerrains(view);
    EXPECT_NE(renderer.GetRoot(), before);
    manager.CollectCameraTreeData(nodes, bounds, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(nodes, nullptr);
    // The manager was given a raw pointer, so the terrain is removed before the unique_ptr
    // destroys it.
    manager.RemoveTerrain(terrain.get());
}
TEST_F(TreeRendererTest, ALeafPastOneMeshIsDrawnInChunks)
{
    dynamic_array<TreeInstance> trees(kMemTerrain);
    // All trees stand on the same spot, so splitting the area could not separate them and they
    // stay in one leaf.
    trees.resize_initialized(16390, Tree(Vector3f(0.05f, 0.0f, 0.05f), 0));
    Trees().SetTreeInstances(trees);
    TreeRenderer renderer(Trees(), Vector3f(0.0f, 0.0f, 0.0f), -1);
    ASSERT_TRUE(renderer.GetRoot()->IsLeaf());
    renderer.Render(View(Vector3f(300.0f, 20.0f, 300.0f)), 50.0f, 5000.0f, 5.0f);
    ASSERT_EQ(renderer.GetVisibleLeaves().size(), 1u);
    const TreeBinaryTree& leaf = *renderer.GetVisibleLeaves()[0];
    ASSERT_NE(leaf.leafMesh, nullptr);
    ASSERT_EQ(leaf.moreLeafMeshes.size(), 1u);
    // A quad takes four vertices, so 16383 trees fill 65532, and one more would reach 65536. The
    // remaining 16390 - 16383 = 7 trees go into a second mesh with 28 vertices and 42 indices.
    EXPECT_EQ(leaf.leafMesh->GetVertexCount(), 4u * 16383u);
    EXPECT_EQ(leaf.moreLeafMeshes[0]->GetVertexCount(), 4u * 7u);
    EXPECT_EQ(leaf.moreLeafMeshes[0]->GetSubMeshIndexCount(0), 6u * 7u);
    const int32_t before = BillboardMeshCount();
    renderer.Render(View(Vector3f(300.0f, 20.0f, 300.0f), false), 50.0f, 5000.0f, 5.0f);
    // Hiding the leaf must free the extra chunk along with the first mesh, hence two fewer.
    EXPECT_EQ(BillboardMeshCount(), before - 2);
}
} // namespace
