/*
 * Checks how terrain layers become materials and how patches drawn with them reach a camera's
 * list. SplatMaterials looks its shaders up by name and builds one material per four layers, plus
 * one for the distant base map. TerrainRenderer picks patches in SelectLOD and queues them in
 * Render, and the terrain manager does this for the terrains a camera sees. Queued patches point
 * back at their terrain renderer, so much of the checking is about which of the two goes first.
 * Shaders must be registered through MakeShader before materials are asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelMap.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Scene/IntermediateRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tests/TerrainEnvironment.h"

namespace
{
// Fixture shaders under the names the terrain looks for.
constexpr const char kFirstPass[] = R"(Shader "Nature/Terrain/Diffuse" {
Properties {
    _Control ("Control", 2D) = "red" {}
    _Splat0 ("Layer 0", 2D) = "white" {}
    _Splat1 ("Layer 1", 2D) = "white" {}
    _Splat2 ("Layer 2", 2D) = "white" {}
    _Splat3 ("Layer 3", 2D) = "white" {}
    _MainTex ("Base", 2D) = "white" {}
}
Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
Dependency "BaseMapShader" = "Diffuse"
SubShader { Tags { "SplatCount" = "4" "Queue" = "Geometry-100" } Pass { } }
})";
// Its queue is one above the first pass, so added layers draw over the first four. Its control map
// defaults to black, which adds nothing, where the first pass defaults to red, its first layer.
constexpr const char kAddPass[] = R"(Shader "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass" {
Properties {
    _Control ("Control", 2D) = "black" {}
    _Splat0 ("Layer 0", 2D) = "white" {}
    _Splat1 ("Layer 1", 2D) = "white" {}
    _Splat2 ("Layer 2", 2D) = "white" {}
    _Splat3 ("Layer 3", 2D) = "white" {}
}
SubShader { Tags { "SplatCount" = "4" "Queue" = "Geometry-99" } Pass { } }
})";
// Has a _Control property but no SplatCount tag, so a test can tell a control map that was left
// unset from one that has no slot.
constexpr const char kUntagged[] = R"(Shader "Untagged" {
Properties { _MainTex ("Base", 2D) = "white" {} _Control ("Control", 2D) = "red" {} }
SubShader { Pass { } }
})";
// Serves both as the base-map shader and as the fallback when the terrain shaders are missing.
constexpr const char kDiffuse[] = R"(Shader "Diffuse" {
Properties { _MainTex ("Base", 2D) = "white" {} }
SubShader { Pass { } }
})";

FastPropertyName Name(const char* name)
{
    return InternPropertyName(name);
}

// Stands up what shaders and materials need outside the engine: a null graphics device, the
// built-in resource tables and a script mapper that finds shaders by name.
class SplatMaterialsTest : public testing::Test
{
protected:
    SplatMaterialsTest() : m_Data(CreateTerrainData())
    {
        // Shaders build their states on a device.
        m_SavedCaps = GetGraphicsCaps();
        SetGfxDevice(&m_Device);
        CreateBuiltinResourceTables();
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        // The mapper is published in the manager context so that lookups by shader name reach the
        // shaders that MakeShader adds to it.
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        m_Data.GetHeightmap().SetResolution(33);
        // Width and depth differ on purpose, so a texture scale that mixes up the two axes gives a
        // wrong number.
        m_Data.GetHeightmap().SetSize(Vector3f(1500.0f, 10.0f, 600.0f));
        m_Data.GetSplatDatabase().SetAlphamapResolution(16);
        m_Data.GetSplatDatabase().SetBaseMapResolution(16);
    }
    ~SplatMaterialsTest() override
    {
        // The materials refer to the shaders and textures deleted below, so they go first.
        m_Materials.reset();
        for (PPtr<Texture2D>& alpha : m_Data.GetSplatDatabase().GetAlphaTextures())
            DeleteObject(InstanceIDToObject(alpha.GetInstanceID()));
        for (Object* object : m_Objects)
            DeleteObject(object);
        DestroyTerrainData(m_Data);
        // Taken out of the context before it is deleted, so that no lookup can find a dead mapper.
        SetManagerPtrInContext(kScriptMapperIndex, nullptr);
        DeleteObject(m_Mapper);
        Shader::DestroyErrorShaderForm();
        // Removed after the shaders and the error shader, because their states were built on this
        // device. The saved capabilities are put back after that.
        SetGfxDevice(nullptr);
        GetGraphicsCaps() = m_SavedCaps;
        DestroyBuiltinResourceTables();
    }

    // Registers the shader under the given name and leaves its deletion to the fixture. The lookup
    // uses this name, so it should match the one in the shader text.
    Shader* MakeShader(const char* text, const char* name)
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader);
        m_Mapper->GetShaders().Add(shader->GetInstanceID(), name);
        shader->SetScript(text);
        return shader;
    }
    void SetLayers(size_t n, Vector2f tile = Vector2f(15.0f, 15.0f))
    {
        dynamic_array<SplatPrototype> splats(kMemTerrain);
        splats.resize_initialized(n);
        for (SplatPrototype& splat : splats)
            splat.tileSize = tile;
        m_Data.GetSplatDatabase().SetSplatPrototypes(splats);
    }
    // Created on first use, so a test can register shaders and set layers beforehand. Later calls
    // return the same object, with the materials and shaders it has already found.
    SplatMaterials& Materials()
    {
        if (!m_Materials)
            m_Materials = std::make_unique<SplatMaterials>(PPtr<TerrainData>(m_Data.GetInstanceID()));
        return *m_Materials;
    }

    NullGfxDevice m_Device;
    GraphicsCaps m_SavedCaps;
    TerrainData& m_Data;
    ScriptMapper* m_Mapper = nullptr;
    std::vector<Object*> m_Objects;
    std::unique_ptr<SplatMaterials> m_Materials;
};

TEST_F(SplatMaterialsTest, FourLayersAPass)
{
    Shader* firstPass = MakeShader(kFirstPass, "Nature/Terrain/Diffuse");
    Shader* addPass = MakeShader(kAddPass, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    MakeShader(kDiffuse, "Diffuse");
    // Ten layers at four to a pass make three passes, the last one half full.
    SetLayers(10, Vector2f(15.0f, 30.0f));
    int32_t passes = 0;
    Material* const* materials = Materials().GetMaterials(nullptr, passes);
    ASSERT_EQ(passes, 3);
    EXPECT_EQ(Materials().GetFirstPassShader(), firstPass);
    EXPECT_EQ(Materials().GetAddPassShader(), addPass);
    SplatDatabase& splats = m_Data.GetSplatDatabase();
    for (int32_t p = 0; p < 3; ++p)
    {
        ASSERT_NE(materials[p], nullptr);
        EXPECT_EQ(materials[p]->GetHideFlags(), 13u);
        EXPECT_EQ(materials[p]->GetShader(), p == 0 ? firstPass : addPass);
        // Adding the pass index keeps the passes in order although the add passes share a shader:
        // Geometry-100, then Geometry-99 + 1 and Geometry-99 + 2.
        EXPECT_EQ(materials[p]->GetCustomRenderQueue(), (p == 0 ? firstPass : addPass)->GetRenderQueue() + p);
        // Pass p is driven by alpha texture p, which holds the weights of layers 4p to 4p + 3.
        EXPECT_EQ(materials[p]->GetTexture(Name("_Control")), splats.GetAlphaTexture(p));
    }
    EXPECT_EQ(materials[0]->GetTexture(Name("_MainTex")), splats.GetBasemap());
    // Layer 10 is the second of pass 2; (1500, 600) over tiles (15, 30).
    const Vector2f scale = materials[2]->GetTextureScale(Name("_Splat1"));
    EXPECT_FLOAT_EQ(scale.x, 100.0f);
    EXPECT_FLOAT_EQ(scale.y, 20.0f);
    // The entry after the last pass is null.
    EXPECT_EQ(materials[3], nullptr);

    Material* base = Materials().GetSplatBaseMaterial(nullptr);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->GetTexture(Name("_MainTex")), splats.GetBasemap());
    EXPECT_STREQ(base->GetShader()->GetName(), "Diffuse");
}

TEST_F(SplatMaterialsTest, AnUntaggedTemplateDrawsOnePass)
{
    Shader* untagged = MakeShader(kUntagged, "Untagged");
    MakeShader(kDiffuse, "Diffuse");
    MakeShader(kAddPass, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    Material* templateMaterial = Material::CreateMaterial(untagged, 0);
    // The template belongs to the fixture, whose destructor deletes it after the materials made
    // from it.
    m_Objects.push_back(templateMaterial);
    // Six layers would take two passes with a tagged shader. Without the tag there is a single
    // pass, which shows the base map instead of the layers.
    SetLayers(6);
    int32_t passes = 0;
    Material* const* materials = Materials().GetMaterials(templateMaterial, passes);
    EXPECT_EQ(passes, 1);
    ASSERT_NE(materials[0], nullptr);
    EXPECT_EQ(materials[0]->GetShader(), untagged);
    EXPECT_EQ(materials[0]->GetTexture(Name("_MainTex")), m_Data.GetSplatDatabase().GetBasemap());
    // The shader does have this property, so the null means that no alpha texture was assigned.
    EXPECT_EQ(materials[0]->GetTexture(Name("_Control")), nullptr);
}

TEST_F(SplatMaterialsTest, MissingShadersFallBackToDiffuse)
{
    Shader* diffuse = MakeShader(kDiffuse, "Diffuse");
    SetLayers(1);
    LogCapture log;
    int32_t passes = 0;
    Materials().GetMaterials(nullptr, passes);
    // Both shaders fall back to the same one, and the single message below covers the two of them.
    EXPECT_EQ(Materials().GetFirstPassShader(), diffuse);
    EXPECT_EQ(Materials().GetAddPassShader(), diffuse);
    EXPECT_EQ(
        log.Count("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                  "shader in Graphics settings."),
        1);
}

TEST_F(SplatMaterialsTest, PastOneHundredTwentyEightLayersTheFirstAreDrawn)
{
    MakeShader(kFirstPass, "Nature/Terrain/Diffuse");
    MakeShader(kAddPass, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    MakeShader(kDiffuse, "Diffuse");
    m_Data.GetSplatDatabase().SetBaseMapResolution(16);
    dynamic_array<SplatPrototype> splats(kMemTerrain);
    // 130 layers would need 33 passes; the limit is 128 layers, which is 32 passes.
    splats.resize_initialized(130);
    m_Data.GetSplatDatabase().SetSplatPrototypes(splats);
    LogCapture log;
    int32_t passes = 0;
    Materials().GetMaterials(nullptr, passes);
    EXPECT_EQ(passes, 32);
    // A second request must not repeat the message, since materials can be asked for again and
    // again.
    Materials().GetMaterials(nullptr, passes);
    EXPECT_EQ(log.Messages().size(), 1u);
}
} // namespace

namespace
{
// A 10-layer terrain's patches as the camera queues them: three passes near, the base map far.
TEST_F(SplatMaterialsTest, PatchesAreQueuedOncePerPassNearAndWithTheBaseMapFar)
{
    MakeShader(kFirstPass, "Nature/Terrain/Diffuse");
    MakeShader(kAddPass, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    MakeShader(kDiffuse, "Diffuse");
    SetLayers(10);
    // Declared outside the inner scope, so the list outlives the terrain renderer and its last
    // patches can be looked at afterwards.
    IntermediateRenderers list;
    {
        TerrainRenderer renderer(PPtr<TerrainData>(m_Data.GetInstanceID()), Vector3f(0.0f, 0.0f, 0.0f), 4);
        TerrainLODView view;
        // High above the middle of the 1500 x 600 terrain, so far away that the root patch alone
        // is selected.
        view.position = Vector3f(750.0f, 1e4f, 300.0f);
        view.viewportHeight = 1136.0f;
        struct Case
        {
            float basemapDistance;
            int32_t layer;
            size_t renderers;
        };
        // The camera is about 10000 away. A base-map distance of 100000 leaves the patch near,
        // with three passes for ten layers; 10 makes it far, with one base-map draw.
        for (const Case c : {Case{1e5f, 40, 3}, Case{10.0f, 3, 1}})
        {
            renderer.SelectLOD(view, 1, 5.0f, c.basemapDistance);
            renderer.Render(list, c.layer, false, nullptr);
            ASSERT_EQ(list.Size(), c.renderers);
            int32_t passes = 0;
            Material* const* materials = Materials().GetMaterials(nullptr, passes);
            (void)materials;
            for (size_t i = 0; i < list.Size(); ++i)
            {
                auto* patch = static_cast<QuadTreeNodeRenderer*>(list.GetRenderer(i));
                EXPECT_EQ(patch->GetTerrainRenderer(), &renderer);
                EXPECT_EQ(patch->GetNode(), renderer.GetRoot());
                // Layers go from 0 to 31; 40 is out of range and becomes 0.
                EXPECT_EQ(patch->GetLayer(), c.layer >= 32 ? 0 : c.layer);
                EXPECT_EQ(patch->GetLightmapIndex(), 4);
                // Queued draws and list entries have the same order, so index i means the same
                // pass in both.
                EXPECT_EQ(patch->GetMaterial(0), renderer.GetQueuedDraws()[i].material->GetInstanceID());
            }
            if (c.renderers == 1)
                EXPECT_EQ(renderer.GetQueuedDraws()[0].material->GetShader()->GetName(),
                          std::string("Diffuse"));
            else
                for (size_t i = 1; i < 3; ++i)
                    EXPECT_NE(renderer.GetQueuedDraws()[i].material, renderer.GetQueuedDraws()[0].material);
            EXPECT_EQ(renderer.GetQueuedRenderers().size(), c.renderers);
            // Emptying the list destroys the patches, and they also leave the terrain renderer's
            // own list; otherwise it would be left with dangling pointers.
            list.Truncate(0);
            EXPECT_EQ(QuadTreeNodeRenderer::GetLiveCount(), 0);
            EXPECT_TRUE(renderer.GetQueuedRenderers().empty());
        }
        // The terrain renderer going first leaves the queued patches without a back pointer.
        renderer.SelectLOD(view, 1, 5.0f, 10.0f);
        renderer.Render(list, 0, false, nullptr);
    }
    auto* orphan = static_cast<QuadTreeNodeRenderer*>(list.GetRenderer(0));
    EXPECT_EQ(orphan->GetTerrainRenderer(), nullptr);
    EXPECT_EQ(orphan->GetNode(), nullptr);
    // A patch without a terrain renderer has nothing to draw, and the call has to return without
    // touching the missing node.
    orphan->Render(0, VertexChannelMap());
    list.Truncate(0);
    EXPECT_EQ(QuadTreeNodeRenderer::GetLiveCount(), 0);
}
// Three terrains, the third on a layer the camera does not see: the first two are joined, and
// their drawn patches differ by at most one level across the seam.
TEST_F(SplatMaterialsTest, TheCullSelectsAllBeforeLinkingAndDrawsEachTerrain)
{
    MakeShader(kFirstPass, "Nature/Terrain/Diffuse");
    MakeShader(kAddPass, "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    MakeShader(kDiffuse, "Diffuse");
    SceneBuilder scene;
    GameObject& camera = scene.CreateGameObject("Camera");
    IntermediateRenderers list;
    std::vector<TerrainData*> datas;
    std::vector<std::unique_ptr<TerrainInstance>> instances;
    const auto MakeData = [&datas](int32_t resolution) -> TerrainData&
    {
        TerrainData& data = CreateTerrainData();
        datas.push_back(&data);
        FillWavyTerrain(data, resolution);
        return data;
    };
    // Instances are held by pointer, so the references returned here stay valid when the vector
    // grows.
    const auto MakeTerrain = [&scene, &instances](TerrainData& data,
                                                  const Vector3f& position =
                                                      Vector3f(0.0f, 0.0f, 0.0f)) -> TerrainInstance&
    {
        GameObject& gameObject = scene.CreateGameObject("Terrain");
        gameObject.GetTransform()->SetPosition(position);
        instances.emplace_back(new TerrainInstance(&gameObject));
        instances.back()->SetTerrainData(PPtr<TerrainData>(data.GetInstanceID()));
        return *instances.back();
    };
    const auto CameraID = [&camera] { return camera.GetInstanceID(); };

    auto& manager = static_cast<TerrainManager&>(*GetITerrainManager());
    TerrainInstance& left = MakeTerrain(MakeData(129));
    // A grid of 129 samples has 128 cells, so this terrain starts exactly where the left one ends.
    TerrainInstance& right = MakeTerrain(MakeData(129), Vector3f(128.0f, 0.0f, 0.0f));
    TerrainInstance& hidden = MakeTerrain(MakeData(33), Vector3f(0.0f, 0.0f, 300.0f));
    // The view's mask has bit 0 alone, which leaves out layer 5.
    hidden.GetGameObject()->SetLayer(5);
    // Linked from both sides: the right terrain is the left one's third neighbour, and the left is
    // the right one's first.
    left.SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(&left, nullptr, nullptr, nullptr);
    for (TerrainInstance* terrain : {&left, &right, &hidden})
        manager.AddTerrain(terrain);
    TerrainCullView view;
    view.cameraInstanceID = CameraID();
    view.cullingMask = 1u;
    // On the seam at x = 128, so both terrains are close to the camera along their shared edge.
    view.lod.position = Vector3f(128.0f, 15.0f, 40.0f);
    view.lod.viewportHeight = 1136.0f;
    view.list = &list;
    manager.CullTerrains(view);
    EXPECT_TRUE(hidden.GetRecords().empty());
    ASSERT_EQ(left.GetRecords().size(), 1u);
    ASSERT_EQ(right.GetRecords().size(), 1u);
    TerrainRenderer& a = *left.GetRecords()[0].terrainRenderer;
    TerrainRenderer& b = *right.GetRecords()[0].terrainRenderer;
    // 128 cells at 16 to a patch give columns 0 to 7, so column 8 is one past the edge and must
    // lead to column 0 of the neighbour.
    EXPECT_EQ(a.FindNode(8, 0, 0), b.GetNode(0, 0, 0));
    // For each of the 8 finest rows along the seam, the level of the patch drawn there. On the
    // left the last column of a level is 7 >> level, on the right it is 0. A patch covers 1 <<
    // level rows: at level 2, y = 1 fills rows 4 to 7.
    int32_t levels[2][8] = {};
    for (int32_t side = 0; side < 2; ++side)
        for (const QuadTreeNode& node : (side == 0 ? a : b).GetNodes())
            if (node.state == kNodeSelected && node.x == (side == 0 ? (7 >> node.level) : 0))
                for (int32_t y = node.y << node.level; y < (node.y + 1) << node.level; ++y)
                    levels[side][y] = node.level;
    for (int32_t y = 0; y < 8; ++y)
        EXPECT_LE(std::abs(levels[0][y] - levels[1][y]), 1) << y;
    // The list holds the draws of the two visible terrains and nothing of the hidden one.
    EXPECT_EQ(list.Size(), a.GetQueuedDraws().size() + b.GetQueuedDraws().size());
    EXPECT_EQ(size_t(QuadTreeNodeRenderer::GetLiveCount()), list.Size());

    // With bit 0 clear nothing of the height field is selected or drawn.
    list.Truncate(0);
    left.SetEditorRenderFlags(6);
    // Set by hand as a marker: the cull below must leave it alone, which shows that no selection
    // ran on this terrain.
    a.GetRoot()->state = kNodeCovered;
    manager.CullTerrains(view);
    EXPECT_EQ(a.GetRoot()->state, kNodeCovered);
    EXPECT_EQ(list.Size(), b.GetQueuedDraws().size());
    // With exactly 1 every patch is near.
    left.SetEditorRenderFlags(1);
    list.Truncate(0);
    manager.CullTerrains(view);
    for (const QuadTreeNode& node : a.GetNodes())
    {
        if (node.state == kNodeSelected)
        {
            EXPECT_TRUE(node.near);
        }
    }

    // A flush while a camera renders keeps the renderer its queued patches draw from until the
    // next cull.
    const bool ownRenderManager = GetRenderManager() == nullptr;
    InitializeRenderManager();
    ASSERT_GT(list.Size(), 0u);
    auto* queued = static_cast<QuadTreeNodeRenderer*>(list.GetRenderer(0));
    // The left terrain was added first, so the first entry of the list is one of its patches.
    ASSERT_EQ(queued->GetTerrainRenderer(), &a);
    GetRenderManager()->BeginCameraWalk();
    // The records go at once, but patches already in the list still need the renderer, so it has
    // to outlive the camera walk.
    left.Flush();
    GetRenderManager()->EndCameraWalk();
    EXPECT_TRUE(left.GetRecords().empty());
    EXPECT_EQ(queued->GetTerrainRenderer(), &a);
    if (ownRenderManager)
        CleanupRenderManager();
    // The cull lets go of the kept renderer and builds a new record for the left terrain. From
    // here on the reference a must not be used.
    manager.CullTerrains(view);
    EXPECT_EQ(queued->GetTerrainRenderer(), nullptr);
    EXPECT_EQ(left.GetRecords().size(), 1u);

    // The patches go first, then the terrains leave the manager before they are destroyed. The
    // terrain data comes last, after the instances that refer to it and the alpha textures listed
    // in it.
    list.Truncate(0);
    for (TerrainInstance* terrain : {&left, &right, &hidden})
        manager.RemoveTerrain(terrain);
    instances.clear();
    for (TerrainData* data : datas)
    {
        for (PPtr<Texture2D>& alpha : data->GetSplatDatabase().GetAlphaTextures())
            DeleteObject(InstanceIDToObject(alpha.GetInstanceID()));
        DestroyTerrainData(*data);
    }
}
} // namespace
