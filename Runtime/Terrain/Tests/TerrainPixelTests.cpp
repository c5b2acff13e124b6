// A terrain drawn by a camera looking straight down on the OpenGL ES 3.0 device (Mesa's
// llvmpipe, no display server, 64 x 64), with fixture shaders under the names the splat
// materials look for: the first pass draws red, the base map green. Patches within the
// base-map distance draw the pass, farther ones the base map; render flags 1 draw every patch
// with the pass. Two joined terrains seen from low, tilted poses show no background between
// their patches.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Runtime/Core/Interfaces/ITerrainManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/Mesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/MeshFilter.h"
#include "Runtime/Graphics/Meshes/MeshRenderer.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/Terrain/TreeImposterTexture.h"

namespace
{
constexpr int kSize = 64;

constexpr const EngineSubsystem* kTerrainPixelRows[] = {&kMeshesSubsystem, &kPhysicsSubsystem,
                                                        &kTerrainSubsystem};

class TerrainPixelEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(kTerrainPixelRows, nullptr, kSize, kSize); }
    void TearDown() override { StopCameraDrawingScene(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new TerrainPixelEnvironment);

// Draws `colour`, a GLSL vec4 expression that may read v_height: the vertex's height over 10.
std::string FixtureShader(const char* name, const char* colour)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _MainTex (\"Base\", 2D) = \"white\" {} _Control (\"Control\", 2D) = \"red\" "
           "{} }\n"
           "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
           "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
           "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\n"
           "in highp vec4 _glesVertex;\nout highp float v_height;\n"
           "void main() { v_height = _glesVertex.y / 10.0; gl_Position = glstate_matrix_mvp * _glesVertex; "
           "}\n"
           "#endif\n#ifdef FRAGMENT\nin highp float v_height;\nout lowp vec4 _glesFragColor;\n"
           "void main() { _glesFragColor = " +
           colour +
           "; }\n#endif\" } }\n"
           "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
           "Fallback Off }";
}

using Rgba = std::array<uint8_t, 4>;

class TerrainPixelTest : public GLES30DeviceTest
{
protected:
    virtual const char* FirstPassColour() const { return "vec4(1.0, 0.0, 0.0, 1.0)"; }
    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
        if (IsSkipped())
            return;
        CreateBuiltinResourceTables();
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        m_Time = static_cast<TimeManager*>(
            CreateObjectOfClass(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault));
        m_Time->Reset();
        SetManagerPtrInContext(kTimeManagerIndex, m_Time);
        MakeShader("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", FirstPassColour());
        MakeShader("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass", "vec4(0.0, 0.0, 1.0, 1.0)");
        MakeShader("Diffuse", "vec4(0.0, 1.0, 0.0, 1.0)");
        // A flat 129 x 129 terrain, one unit per cell, with one splat layer (one pass).
        m_Data = static_cast<TerrainData*>(
            CreateObjectOfClass(ClassID::TerrainData, 0, kMemTerrain, kCreateObjectDefault));
        m_Data->Reset();
        m_Data->GetHeightmap().SetResolution(129);
        m_Data->GetHeightmap().SetSize(Vector3f(128.0f, 10.0f, 128.0f));
        m_Data->GetSplatDatabase().SetAlphamapResolution(16);
        m_Data->GetSplatDatabase().SetBaseMapResolution(16);
        dynamic_array<SplatPrototype> splats(kMemTerrain);
        splats.resize_initialized(1);
        splats[0].tileSize = Vector2f(15.0f, 15.0f);
        m_Data->GetSplatDatabase().SetSplatPrototypes(splats);

        GameObject& terrainObject = m_Scene->CreateGameObject("Terrain");
        m_Terrain = std::make_unique<TerrainInstance>(&terrainObject);
        m_Terrain->SetTerrainData(PPtr<TerrainData>(m_Data->GetInstanceID()));
        GetITerrainManager()->AddTerrain(m_Terrain.get());

        // Looking down at the terrain's centre, the view 128 units across.
        GameObject& cameraObject = m_Scene->CreateGameObject("Camera");
        cameraObject.GetTransform()->SetPosition(Vector3f(64.0f, 50.0f, 64.0f));
        cameraObject.GetTransform()->SetRotation(EulerToQuaternion(Vector3f(1.5707964f, 0.0f, 0.0f)));
        auto& camera = m_Scene->AddComponent<Camera>(cameraObject, ClassID::Camera);
        m_Camera = &camera;
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(64.0f);
        camera.SetFar(200.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{1, 0, 1, 1});
        camera.SetEnabled(true);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            GetITerrainManager()->RemoveTerrain(m_Terrain.get());
            m_Terrain.reset();
            m_Scene.reset();
            for (PPtr<Texture2D>& alpha : m_Data->GetSplatDatabase().GetAlphaTextures())
                DeleteObject(InstanceIDToObject(alpha.GetInstanceID()));
            DeleteObject(m_Data);
            for (Object* object : m_Objects)
                DeleteObject(object);
            SetManagerPtrInContext(kTimeManagerIndex, nullptr);
            DeleteObject(m_Time);
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            DeleteObject(m_Mapper);
            Shader::DestroyErrorShaderForm();
            DestroyBuiltinResourceTables();
        }
        GLES30DeviceTest::TearDown();
    }
    void MakeShader(const char* name, const char* colour)
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(shader);
        m_Mapper->GetShaders().Add(shader->GetInstanceID(), name);
        shader->SetScript(FixtureShader(name, colour).c_str());
    }
    // How many pixels of each colour: red, green, magenta (nothing drawn), other.
    std::array<int, 4> Count()
    {
        Renderer::ProcessPendingSceneUpdates();
        RenderScreenCameras();
        GL().glFinish();
        std::array<int, 4> counts{};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
            {
                const Rgba p = Pixel(x, y);
                const int kind = p == Rgba{255, 0, 0, 255}     ? 0
                                 : p == Rgba{0, 255, 0, 255}   ? 1
                                 : p == Rgba{255, 0, 255, 255} ? 2
                                                               : 3;
                ++counts[size_t(kind)];
            }
        return counts;
    }

    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    std::vector<Object*> m_Objects;
    ScriptMapper* m_Mapper = nullptr;
    TimeManager* m_Time = nullptr;
    TerrainData* m_Data = nullptr;
    std::unique_ptr<TerrainInstance> m_Terrain;
    Camera* m_Camera = nullptr;
};

TEST_F(TerrainPixelTest, NearPatchesDrawThePassAndFarOnesTheBaseMap)
{
    if (IsSkipped())
        GTEST_SKIP();
    // The flat terrain is one patch 50 units below the camera.
    m_Terrain->SetBasemapDistance(100.0f);
    EXPECT_EQ(Count(), (std::array<int, 4>{kSize * kSize, 0, 0, 0}));
    m_Terrain->SetBasemapDistance(10.0f);
    EXPECT_EQ(Count(), (std::array<int, 4>{0, kSize * kSize, 0, 0}));
    m_Terrain->SetEditorRenderFlags(1);
    EXPECT_EQ(Count(), (std::array<int, 4>{kSize * kSize, 0, 0, 0}));
    m_Terrain->SetEditorRenderFlags(6);
    EXPECT_EQ(Count(), (std::array<int, 4>{0, 0, kSize * kSize, 0}));
}

class TerrainHeightPixelTest : public TerrainPixelTest
{
protected:
    const char* FirstPassColour() const override { return "vec4(v_height, v_height, v_height, 1.0)"; }
};

// A 33 x 33 ramp along x, 10 high, seen from above at maximum LOD 0: each pixel's grey is the
// interpolated height at its centre.
TEST_F(TerrainHeightPixelTest, ARampShowsTheInterpolatedHeightAtEachPixel)
{
    if (IsSkipped())
        GTEST_SKIP();
    Heightmap& map = m_Data->GetHeightmap();
    map.SetResolution(33);
    map.SetSize(Vector3f(32.0f, 10.0f, 32.0f));
    std::vector<float> ramp(33 * 33);
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 33; ++i)
            ramp[size_t(j * 33 + i)] = float(i) / 32.0f;
    map.SetHeights(0, 0, 33, 33, ramp.data(), false);
    m_Terrain->SetBasemapDistance(1e6f);
    m_Camera->GetGameObject().GetTransform()->SetPosition(Vector3f(16.0f, 50.0f, 16.0f));
    m_Camera->SetOrthographicSize(16.0f);
    Renderer::ProcessPendingSceneUpdates();
    RenderScreenCameras();
    GL().glFinish();
    int32_t wrong = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const Rgba p = Pixel(x, y);
            const float worldX = (float(x) + 0.5f) * 0.5f, worldZ = (float(y) + 0.5f) * 0.5f;
            const float expected = map.GetInterpolatedHeight(worldX / 32.0f, worldZ / 32.0f) / 10.0f * 255.0f;
            if (std::fabs(float(p[0]) - expected) > 2.0f || p[0] != p[1] || p[1] != p[2])
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);

    // After a device loss every patch buffer is gone; the next frame rebuilds the same image.
    const std::vector<uint8_t> before = Pixels();
    TerrainRenderer* renderer = m_Terrain->GetTerrainRendererForCamera(m_Camera->GetInstanceID(), ~0u);
    ASSERT_NE(renderer, nullptr);
    const int32_t made = renderer->GetCreatedVBOCount();
    GetITerrainManager()->UnloadTerrainsFromGfxDevice();
    GetITerrainManager()->ReloadTerrainsToGfxDevice();
    RenderScreenCameras();
    GL().glFinish();
    EXPECT_TRUE(Pixels() == before);
    EXPECT_EQ(renderer->GetCreatedVBOCount(), made * 2);
}

class TerrainSeamPixelTest : public TerrainPixelTest
{
protected:
    const char* FirstPassColour() const override { return "vec4(1.0, 1.0, 1.0, 1.0)"; }
    // Random heights; the first column repeats `left`'s last one, as joined terrains share
    // the samples of their seam.
    static std::vector<float> RandomHeights(std::mt19937& random, const std::vector<float>* left)
    {
        std::uniform_real_distribution<float> noise(0.0f, 0.08f), phase(0.0f, 6.2831853f);
        const float a = phase(random), b = phase(random);
        std::vector<float> heights(129 * 129);
        for (int j = 0; j < 129; ++j)
            for (int i = 0; i < 129; ++i)
                heights[size_t(j * 129 + i)] =
                    left != nullptr && i == 0
                        ? (*left)[size_t(j * 129 + 128)]
                        : 0.15f + 0.1f * std::sin(float(i) * 0.07f + a) * std::cos(float(j) * 0.05f + b) +
                              noise(random);
        return heights;
    }
};

// Two joined random terrains seen from 20 low, tilted and turned poses over their seam: patches
// of different levels meet within each terrain and across the seam, and no pixel shows the
// background through a crack.
TEST_F(TerrainSeamPixelTest, JoinedTerrainsShowNoCracksFromLowTiltedPoses)
{
    if (IsSkipped())
        GTEST_SKIP();
    std::mt19937 random(192);
    const std::vector<float> leftHeights = RandomHeights(random, nullptr);
    const std::vector<float> rightHeights = RandomHeights(random, &leftHeights);
    m_Data->GetHeightmap().SetHeights(0, 0, 129, 129, leftHeights.data(), false);

    auto* rightData = static_cast<TerrainData*>(
        CreateObjectOfClass(ClassID::TerrainData, 0, kMemTerrain, kCreateObjectDefault));
    m_Objects.push_back(rightData);
    rightData->Reset();
    rightData->GetHeightmap().SetResolution(129);
    rightData->GetHeightmap().SetSize(Vector3f(128.0f, 10.0f, 128.0f));
    rightData->GetHeightmap().SetHeights(0, 0, 129, 129, rightHeights.data(), false);
    rightData->GetSplatDatabase().SetAlphamapResolution(16);
    rightData->GetSplatDatabase().SetBaseMapResolution(16);
    rightData->GetSplatDatabase().SetSplatPrototypes(m_Data->GetSplatDatabase().GetSplatPrototypes());
    GameObject& rightObject = m_Scene->CreateGameObject("Right");
    rightObject.GetTransform()->SetPosition(Vector3f(128.0f, 0.0f, 0.0f));
    TerrainInstance right(&rightObject);
    right.SetTerrainData(PPtr<TerrainData>(rightData->GetInstanceID()));
    GetITerrainManager()->AddTerrain(&right);
    m_Terrain->SetNeighbors(nullptr, nullptr, &right, nullptr);
    right.SetNeighbors(m_Terrain.get(), nullptr, nullptr, nullptr);
    for (TerrainInstance* terrain : {m_Terrain.get(), &right})
        terrain->SetBasemapDistance(1e6f);

    m_Camera->SetOrthographic(false);
    m_Camera->SetFieldOfView(60.0f);
    m_Camera->SetFar(1000.0f);
    Transform& eye = *m_Camera->GetGameObject().GetTransform();
    std::uniform_real_distribution<float> offset(-4.0f, 4.0f), height(12.0f, 24.0f), pitch(1.19f, 1.48f),
        yaw(0.0f, 6.2831853f);
    int32_t mixedSeams = 0;
    for (int pose = 0; pose < 20; ++pose)
    {
        // Low enough for the finest levels near the eye, steep enough that the view's far
        // corners stay on the terrains.
        eye.SetPosition(Vector3f(128.0f + offset(random), 4.0f + height(random), 64.0f + offset(random)));
        eye.SetRotation(EulerToQuaternion(Vector3f(pitch(random), yaw(random), 0.0f)));
        const std::array<int, 4> counts = Count();
        EXPECT_EQ(counts[2], 0) << "pose " << pose;
        EXPECT_EQ(counts[3], kSize * kSize - counts[2]) << "pose " << pose;

        // The levels drawn along the seam on both sides.
        uint32_t levels = 0;
        const int32_t cameraID = m_Camera->GetInstanceID();
        TerrainRenderer* left = m_Terrain->GetTerrainRendererForCamera(cameraID, ~0u);
        TerrainRenderer* rightRenderer = right.GetTerrainRendererForCamera(cameraID, ~0u);
        ASSERT_TRUE(left != nullptr && rightRenderer != nullptr);
        for (QuadTreeNode& node : left->GetNodes())
            if (node.state == kNodeSelected && ((node.x + 1) << node.level) == 8)
                levels |= 1u << node.level;
        for (QuadTreeNode& node : rightRenderer->GetNodes())
            if (node.state == kNodeSelected && node.x == 0)
                levels |= 1u << node.level;
        if ((levels & (levels - 1)) != 0)
            ++mixedSeams;
    }
    // The poses do meet patches of different levels along the seam.
    EXPECT_GT(mixedSeams, 0);
    GetITerrainManager()->RemoveTerrain(&right);
}

const char kBillboardShader[] =
    "Shader \"Hidden/TerrainEngine/BillboardTree\" {\n"
    "Properties { _MainTex (\"Atlas\", 2D) = \"white\" {} }\n"
    "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nuniform highp vec4 _TreeBillboardCameraRight;\n"
    "uniform highp vec4 _TreeBillboardCameraUp;\nin highp vec4 _glesVertex;\nin highp vec4 "
    "_glesMultiTexCoord1;\n"
    "void main() { highp vec4 p = _glesVertex; p.xyz += _TreeBillboardCameraRight.xyz * "
    "_glesMultiTexCoord1.x + "
    "_TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y; gl_Position = glstate_matrix_mvp * p; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform lowp sampler2D _MainTex;\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = texture(_MainTex, vec2(0.5, 0.5)); }\n"
    "#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" SetTexture 0 [_MainTex] 2D 0 } } } }\n"
    "Fallback Off }";

// One tree prototype: a red quad 2 wide and 10 high standing at the origin in the xy plane,
// its mesh bounds 4 wide (aspect 0.4), so the atlas strip shows the quad in its middle half.
class TreeImposterPixelTest : public TerrainPixelTest
{
protected:
    const char* FirstPassColour() const override { return "vec4(0.0, 0.0, 1.0, 1.0)"; }
    void SetUp() override
    {
        TerrainPixelTest::SetUp();
        if (IsSkipped())
            return;
        MakeShader("Tree Red", "vec4(1.0, 0.0, 0.0, 1.0)");
        auto* treeShader = static_cast<Shader*>(m_Objects.back());
        // Quads expanded from the tree's base along the atlas camera's axes, coloured by the
        // atlas's centre.
        auto* billboard =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        m_Objects.push_back(billboard);
        m_Mapper->GetShaders().Add(billboard->GetInstanceID(), "Hidden/TerrainEngine/BillboardTree");
        billboard->SetScript(kBillboardShader);
        Material* material = Material::CreateMaterial(treeShader, 0);
        m_Objects.push_back(material);
        auto* mesh =
            static_cast<Mesh*>(CreateObjectOfClass(ClassID::Mesh, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->Reset();
        m_Objects.push_back(mesh);
        const Vector3f corners[4] = {{-1, 0, 0}, {1, 0, 0}, {1, 10, 0}, {-1, 10, 0}};
        const uint32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(corners, 4);
        mesh->SetSubMeshIndices(0, triangles, 6, kPrimitiveTriangles, 0);
        mesh->SetBounds(AABB(Vector3f(0.0f, 5.0f, 0.0f), Vector3f(2.0f, 5.0f, 2.0f)));
        GameObject& prefab = m_Scene->CreateGameObject("Red tree", nullptr, false);
        m_Scene->AddComponent<MeshFilter>(prefab, ClassID::MeshFilter).SetMesh(mesh);
        auto& renderer = m_Scene->AddComponent<MeshRenderer>(prefab, ClassID::MeshRenderer);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material->GetInstanceID(), 0);
        dynamic_array<TreePrototype> prototypes(kMemTerrain);
        prototypes.resize_initialized(1);
        prototypes[0].prefab = PPtr<GameObject>(prefab.GetInstanceID());
        m_Data->GetTreeDatabase().SetTreePrototypes(prototypes);
        // Level, looking along +z.
        m_Camera->GetGameObject().GetTransform()->SetRotation(Quaternionf::identity);
    }
    // The atlas's pixels at a mip level, bottom row first.
    static std::vector<Rgba> AtlasPixels(RenderTexture& texture, int32_t mip, int32_t& width)
    {
        RenderTexture::SetActive(&texture, mip);
        width = texture.GetWidth() >> mip;
        const int32_t height = texture.GetHeight() >> mip;
        std::vector<Rgba> pixels(size_t(width * height));
        GL().glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        RenderTexture::SetActive(nullptr);
        return pixels;
    }
};

TEST_F(TreeImposterPixelTest, TheAtlasShowsThePrototypeInItsStripAndClearsTheRest)
{
    if (IsSkipped())
        GTEST_SKIP();
    // The OpenGL ES 3.0 capabilities offer no automatic mip generation; the atlas asks for
    // mips, which the surface code generates when they are offered.
    const bool autoMips = GetGraphicsCaps().hasAutoMipMapGeneration;
    GetGraphicsCaps().hasAutoMipMapGeneration = true;
    TreeImposterTexture imposter(m_Data->GetTreeDatabase());
    ASSERT_TRUE(imposter.IsEnabled());
    RenderTexture& texture = *imposter.GetTexture();
    EXPECT_STREQ(texture.GetName(), "Tree Imposter Texture");
    EXPECT_EQ(texture.GetHideFlags(), 4u);
    EXPECT_EQ(texture.GetWidth(), 128);
    EXPECT_TRUE(texture.GetMipMap());
    EXPECT_FLOAT_EQ(texture.GetMipMapBias(), -1.0f);
    Camera& camera = *imposter.GetCamera();
    EXPECT_STREQ(camera.GetGameObject().GetName(), "Imposter Camera");
    EXPECT_EQ(camera.GetGameObject().GetHideFlags(), 13u);
    EXPECT_TRUE(camera.GetOrthographic());
    EXPECT_EQ(camera.GetCullingMask(), 0u);
    EXPECT_FALSE(camera.GetEnabled());

    RenderManager& manager = *GetRenderManager();
    manager.SetCurrentCamera(m_Camera->GetInstanceID());
    EXPECT_FALSE(imposter.UpdateImposters(*m_Camera));
    EXPECT_EQ(manager.GetCurrentCamera(), m_Camera->GetInstanceID());
    EXPECT_EQ(imposter.GetRenderCount(), 1);
    GL().glFinish();

    const Rgba red{255, 0, 0, 255}, clear{51, 51, 51, 0};
    int32_t width = 0;
    const std::vector<Rgba> atlas = AtlasPixels(texture, 0, width);
    // Margins, the strip beside the quad, the quad's middle: along the middle row and at the top.
    for (const int32_t y : {128, 8, 248})
    {
        const Rgba* row = atlas.data() + y * width;
        EXPECT_EQ(row[0], clear) << y;
        EXPECT_EQ(row[127], clear) << y;
        EXPECT_EQ(row[16], clear) << y;
        EXPECT_EQ(row[112], clear) << y;
        EXPECT_EQ(row[64], red) << y;
    }
    // The mip chain follows the render.
    const std::vector<Rgba> half = AtlasPixels(texture, 1, width);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(half[size_t(64 * width + 32)], red);
    EXPECT_EQ(half[size_t(64 * width + 4)], clear);

    // The same view, a pan and a turn below 0.1 degree render nothing; a turn of 0.1 does.
    Transform& eye = *m_Camera->GetGameObject().GetTransform();
    eye.SetPosition(Vector3f(10.0f, 50.0f, 30.0f));
    imposter.UpdateImposters(*m_Camera);
    eye.SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.05f * 0.017453292f, 0.0f)));
    imposter.UpdateImposters(*m_Camera);
    EXPECT_EQ(imposter.GetRenderCount(), 1);
    eye.SetRotation(EulerToQuaternion(Vector3f(0.0f, 0.1f * 0.017453292f, 0.0f)));
    imposter.UpdateImposters(*m_Camera);
    EXPECT_EQ(imposter.GetRenderCount(), 2);
    EXPECT_EQ(manager.GetCurrentCamera(), m_Camera->GetInstanceID());

    // A texture no longer on the device is rendered again, unturned.
    RenderTexture::ReleaseAll();
    ASSERT_FALSE(texture.IsCreated());
    imposter.UpdateImposters(*m_Camera);
    EXPECT_EQ(imposter.GetRenderCount(), 3);
    GL().glFinish();
    EXPECT_EQ(AtlasPixels(texture, 0, width)[size_t(128 * width + 64)], red);
    GetGraphicsCaps().hasAutoMipMapGeneration = autoMips;
}

// Seen level from low over the terrain: a near tree draws its red mesh, a far one a quad of the
// atlas (rendered inside the camera's cull), one beyond the tree distance nothing.
TEST_F(TreeImposterPixelTest, NearTreesDrawTheirMeshFarOnesTheAtlasAndNoneBeyond)
{
    if (IsSkipped())
        GTEST_SKIP();
    const Vector3f places[3] = {{72.0f, 0.0f, 30.0f}, {70.0f, 0.0f, 90.0f}, {50.0f, 0.0f, 125.0f}};
    dynamic_array<TreeInstance> trees(kMemTerrain);
    for (const Vector3f& place : places)
    {
        TreeInstance tree;
        tree.position = Vector3f(place.x / 128.0f, 0.0f, place.z / 128.0f);
        tree.widthScale = 3.0f;
        tree.heightScale = 3.0f;
        tree.color = ColorRGBA32{0xFFFFFFFFu};
        tree.lightmapColor = ColorRGBA32{0xFFFFFFFFu};
        trees.push_back(tree);
    }
    m_Data->GetTreeDatabase().SetTreeInstances(trees);
    m_Terrain->SetTreeBillboardDistance(50.0f);
    m_Terrain->SetTreeDistance(100.0f);
    m_Terrain->SetTreeCrossFadeLength(5.0f);
    m_Terrain->SetBasemapDistance(1e6f);
    m_Camera->GetGameObject().GetTransform()->SetPosition(Vector3f(64.0f, 5.0f, 10.0f));
    m_Camera->SetOrthographic(false);
    m_Camera->SetFieldOfView(60.0f);
    m_Camera->SetFar(1000.0f);
    Renderer::ProcessPendingSceneUpdates();
    RenderScreenCameras();
    GL().glFinish();
    const Rgba red{255, 0, 0, 255};
    for (int i = 0; i < 3; ++i)
    {
        // Inside both the mesh (10 high; the tree shaders apply _Scale) and the quad (30 high).
        const Vector3f screen = m_Camera->WorldToScreenPoint(places[i] + Vector3f(0.0f, 5.0f, 0.0f));
        ASSERT_TRUE(screen.x >= 0.0f && screen.x < kSize && screen.y >= 0.0f && screen.y < kSize) << i;
        EXPECT_EQ(Pixel(int(screen.x), int(screen.y)) == red, i < 2) << i;
    }
}

class DetailPixelTest : public TerrainPixelTest
{
protected:
    const char* FirstPassColour() const override { return "vec4(0.0, 0.0, 1.0, 1.0)"; }
};

// One patch of grass (8 x 8 units, one object per cell) drawn flat green by a fixture shader,
// seen obliquely: green only within the patch's projected box, and none once the camera is
// beyond the detail distance.
TEST_F(DetailPixelTest, AGrassPatchDrawsOnlyInItsFootprintAndNotBeyondTheDistance)
{
    if (IsSkipped())
        GTEST_SKIP();
    // Drawn after the terrain: the fixture passes test no depth.
    auto* grass =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    m_Objects.push_back(grass);
    m_Mapper->GetShaders().Add(grass->GetInstanceID(), "Hidden/TerrainEngine/Details/WavingDoublePass");
    std::string text =
        FixtureShader("Hidden/TerrainEngine/Details/WavingDoublePass", "vec4(0.0, 1.0, 0.0, 1.0)");
    text.replace(text.find("SubShader {"), 11, "SubShader { Tags { \"Queue\" = \"Transparent\" }");
    grass->SetScript(text.c_str());
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    m_Objects.push_back(texture);
    texture->Reset();
    texture->InitTexture(8, 8, kTexFormatRGBA32, 0, 1);
    auto* texels = reinterpret_cast<uint32_t*>(texture->GetRawImageData());
    std::fill(texels, texels + 64, 0xFF00FF00u);
    DetailDatabase& details = m_Data->GetDetailDatabase();
    details.SetDetailResolution(128, 8);
    dynamic_array<DetailPrototype> prototypes(kMemTerrain);
    prototypes.resize_initialized(1);
    prototypes[0].prototypeTexture = PPtr<Texture2D>(texture->GetInstanceID());
    prototypes[0].renderMode = 2;
    details.SetDetailPrototypes(prototypes);
    const std::vector<int32_t> cells(64, 1);
    details.SetLayers(64, 64, 8, 8, 0, cells.data());
    m_Terrain->SetBasemapDistance(1e6f);
    m_Terrain->SetDetailObjectDistance(200.0f);

    // Looking 60 degrees down at the patch's centre (68, 0, 68), 32 units across.
    const Vector3f forward(0.0f, -0.8660254f, 0.5f);
    m_Camera->GetGameObject().GetTransform()->SetPosition(Vector3f(68.0f, 0.0f, 68.0f) - forward * 50.0f);
    m_Camera->GetGameObject().GetTransform()->SetRotation(
        EulerToQuaternion(Vector3f(1.0471976f, 0.0f, 0.0f)));
    m_Camera->SetOrthographicSize(16.0f);
    const std::array<int, 4> counts = Count();
    EXPECT_GT(counts[1], 0);
    // The patch's box, widened by the largest half width of a quad and 2.5 high.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const float x : {63.0f, 73.0f})
        for (const float y : {0.0f, 2.5f})
            for (const float z : {63.0f, 73.0f})
            {
                const Vector3f p = m_Camera->WorldToScreenPoint(Vector3f(x, y, z));
                minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            }
    int32_t outside = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (Pixel(x, y) == Rgba{0, 255, 0, 255} && (float(x) + 0.5f < minX || float(x) + 0.5f > maxX ||
                                                        float(y) + 0.5f < minY || float(y) + 0.5f > maxY))
                ++outside;
    EXPECT_EQ(outside, 0);
    EXPECT_LT(counts[1], int((maxX - minX) * (maxY - minY)) + 1);

    // The camera is 25 units from the patch's centre horizontally.
    m_Terrain->SetDetailObjectDistance(10.0f);
    EXPECT_EQ(Count()[1], 0);
}
} // namespace
