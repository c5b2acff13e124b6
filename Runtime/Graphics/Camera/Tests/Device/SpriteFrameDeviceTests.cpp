// Sprite renderers drawn by a camera through the forward loop and the sprite renderers' own
// batcher hooks on the OpenGL ES devices of the test's context (64 x 64): one-material
// sprites share a handful of draws, and the draws show every sprite; a sprite read from a
// file shows its texture texel by texel through the built-in sprite material.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/TemporaryFolder.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/ShaderPixelTestSupport.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/Testing/WriterReferenceHooks.h"
#include "Tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
constexpr const EngineSubsystem* kSpriteFrameRows[] = {&kMeshesSubsystem};

class SpriteFrameEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(kSpriteFrameRows, nullptr, 64.0f, 64.0f); }
    void TearDown() override { StopCameraDrawingScene(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new SpriteFrameEnvironment);

// Blended sprites of the vertex colour (the renderer's colour), in the transparent queue.
const char* const kVertexColourShader =
    "Shader \"VertexColourSprite\" {\nSubShader { Tags { \"Queue\"=\"Transparent\" }\n"
    "Cull Off ZWrite Off Blend SrcAlpha OneMinusSrcAlpha\n"
    "Pass { Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
    "attribute lowp vec4 _glesColor;\nvarying lowp vec4 xlv_COLOR;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor; }\n"
    "#endif\n#ifdef FRAGMENT\nvarying lowp vec4 xlv_COLOR;\nvoid main() { gl_FragColor = xlv_COLOR; }\n"
    "#endif\" } }\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";

class SpriteFrameTest : public ShaderPixelTest
{
};

// 1,000 sprite renderers of one 2 x 2 sprite and one material on a grid of 2-pixel cells,
// 32 to a row: the last 24 cells of the top row stay empty.
TEST_F(SpriteFrameTest, AThousandOneMaterialSpritesDrawInAtMostEightDraws)
{
    constexpr int kSprites = 1000;
    CreateBuiltinResourceTables();
    {
        SceneBuilder scene;
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(kVertexColourShader));
        scene.Adopt(*shader);
        ASSERT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 0);
        scene.Adopt(*material);
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        scene.Adopt(*texture);
        ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1));
        auto* sprite =
            static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
        scene.Adopt(*sprite);
        ASSERT_TRUE(sprite->Initialize(texture, Rectf{0, 0, 2, 2}, Vector2f(0.5f, 0.5f), 1.0f, 0,
                                       kSpriteMeshFullRect, Vector4f(0, 0, 0, 0)));
        for (int i = 0; i < kSprites; ++i)
        {
            GameObject& gameObject = scene.CreateGameObject("sprite");
            gameObject.GetTransform()->SetPosition(
                Vector3f(2.0f * float(i % 32) + 1.0f, 2.0f * float(i / 32) + 1.0f, 0));
            auto& renderer = scene.AddComponent<SpriteRenderer>(gameObject, ClassID::SpriteRenderer);
            renderer.SetSprite(sprite->GetInstanceID());
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(material->GetInstanceID(), 0);
            renderer.SetColor(ColorRGBAf{1, 0, 0, 1});
        }
        GameObject& cameraObject = scene.CreateGameObject("camera");
        cameraObject.GetTransform()->SetPosition(Vector3f(32, 32, -10));
        auto& camera = scene.AddComponent<Camera>(cameraObject, ClassID::Camera);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(32.0f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{0, 0, 1, 1});
        camera.SetEnabled(true);

        Renderer::ProcessPendingSceneUpdates();
        ScopedDrawCapture capture;
        RenderScreenCameras();
        const int draws = ScopedDrawCapture::Captured().draws;
        EXPECT_GE(draws, 1);
        EXPECT_LE(draws, 8);
        struct Sample
        {
            int x, y;
            std::array<int, 3> rgb;
        };
        const Sample samples[] = {{0, 0, {255, 0, 0}},   {63, 0, {255, 0, 0}},  {1, 62, {255, 0, 0}},
                                  {15, 63, {255, 0, 0}}, {16, 63, {0, 0, 255}}, {63, 63, {0, 0, 255}}};
        for (const Sample& sample : samples)
        {
            const std::array<uint8_t, 4> pixel = Pixel(sample.x, sample.y);
            for (int c = 0; c < 3; ++c)
                EXPECT_LE(std::abs(int(pixel[c]) - sample.rgb[c]), 1)
                    << sample.x << ", " << sample.y << " channel " << c << ": " << int(pixel[c]);
        }
    }
    DestroyBuiltinResourceTables();
}

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

using Rgba = std::array<int, 4>;

// The texture of the file's sprite, 32 x 32: four quadrants of one colour each inside a rim
// two texels wide of half-transparent white.
constexpr int kCheckerSide = 32;
constexpr int kRim = 2;
constexpr Rgba kQuadrants[2][2] = {{{255, 0, 0, 255}, {0, 255, 0, 255}},
                                   {{0, 0, 255, 255}, {255, 255, 0, 255}}};
constexpr Rgba kRimTexel{255, 255, 255, 128};
constexpr Rgba kClear{0, 0, 0, 255};

Rgba CheckerTexel(int x, int y)
{
    if (x < kRim || y < kRim || x >= kCheckerSide - kRim || y >= kCheckerSide - kRim)
        return kRimTexel;
    return kQuadrants[y >= kCheckerSide / 2][x >= kCheckerSide / 2];
}

// The built-in sprite material over both OpenGL ES devices, with what building shaders and
// reading the built-in resources file need.
class FileSpriteTest : public BothGLESDevicesTest
{
protected:
    void SetUp() override
    {
        BothGLESDevicesTest::SetUp();
        if (IsSkipped())
            return;
        m_SavedCaps = GetGraphicsCaps();
        ShaderKit::CreateGlobalPropertySheet();
        m_Mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
        SetManagerPtrInContext(kScriptMapperIndex, m_Mapper);
        CreatePathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        CreateBuiltinResourceTables();
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
        SpriteRenderer::LoadDefaultSpriteMaterial();
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The built-in material and shader keep state objects of this test's device.
            for (const int32_t classID : {ClassID::Material, ClassID::Shader})
            {
                dynamic_array<Object*> loaded(kMemTempAlloc);
                FindAllDerivedObjects(classID, &loaded, false);
                for (Object* object : loaded)
                    DeleteObject(object);
            }
            DestroyBuiltinResourceTables();
            DestroyPersistentManager();
            DeleteObject(m_Mapper);
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            Shader::DestroyErrorShaderForm();
            ShaderKit::ReleaseGlobalPropertySheet();
            GetGraphicsCaps() = m_SavedCaps;
        }
        BothGLESDevicesTest::TearDown();
    }

    // Writes the checker texture (path ID 1) and a sprite over all of it (path ID 2) into a
    // file, described like a data file's sprite: positions only, texture coordinates from
    // uvTransform (100, 16, 100, 16), 100 pixels per unit. Nothing of the file is loaded.
    std::string WriteSpriteFile()
    {
        const std::string path = m_Folder.Child("sprites.assets");
        WriterReferenceHooks references;
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        EXPECT_TRUE(texture->InitTexture(kCheckerSide, kCheckerSide, kTexFormatRGBA32, 0, 1));
        std::vector<ColorRGBA32> texels;
        for (int y = 0; y < kCheckerSide; ++y)
            for (int x = 0; x < kCheckerSide; ++x)
            {
                const Rgba t = CheckerTexel(x, y);
                texels.push_back(ColorRGBA32{uint32_t(t[0]) | uint32_t(t[1]) << 8 | uint32_t(t[2]) << 16 |
                                             uint32_t(t[3]) << 24});
            }
        texture->SetPixels32(0, texels.data(), int32_t(texels.size()));
        auto* sprite =
            static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
        EXPECT_TRUE(sprite->Initialize(nullptr, Rectf{0, 0, kCheckerSide, kCheckerSide}, Vector2f(0.5f, 0.5f),
                                       100.0f, 0, kSpriteMeshFullRect, Vector4f()));
        SpriteRenderData& data = sprite->GetRenderData();
        EXPECT_EQ(data.uvTransform, Vector4f(100, 16, 100, 16));
        EXPECT_EQ(data.settingsRaw, uint32_t{kSpriteUVsFromTransform});
        // The writer's stand-in for the reference (file 0, path ID 1).
        data.texture = PPtr<Texture2D>(1);
        SerializedFileWriter writer;
        writer.AddObject(1, *texture);
        writer.AddObject(2, *sprite);
        EXPECT_TRUE(writer.WriteToFile(path));
        DeleteObject(sprite);
        DeleteObject(texture);
        return path;
    }

    GraphicsCaps m_SavedCaps;
    ScriptMapper* m_Mapper = nullptr;
    TemporaryFolder m_Folder{"vexel-sprites"};
};

// The file's sprite fills the middle 32 x 32 pixels of the screen, one pixel per texel: each
// quadrant shows its colour, the rim blends half and half with the camera's clear colour, and
// outside the sprite the clear colour stays. The renderer's reference loads the sprite before
// its texture.
TEST_P(FileSpriteTest, ASpriteFromAFileShowsItsTextureTexelByTexel)
{
    const std::string path = WriteSpriteFile();
    ASSERT_NE(SpriteRenderer::GetDefaultSpriteMaterial(), 0);
    {
        SceneBuilder scene;
        GameObject& spriteObject = scene.CreateGameObject("sprite");
        auto& renderer = scene.AddComponent<SpriteRenderer>(spriteObject, ClassID::SpriteRenderer);
        renderer.SetSprite(GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), 2));
        ASSERT_NE(renderer.ResolveSprite(), nullptr);
        scene.Adopt(*renderer.ResolveSprite());
        Object* texture =
            FindObjectInInstanceIDMap(GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), 1));
        ASSERT_NE(texture, nullptr);
        scene.Adopt(*texture);
        GameObject& cameraObject = scene.CreateGameObject("camera");
        cameraObject.GetTransform()->SetPosition(Vector3f(0, 0, -10));
        auto& camera = scene.AddComponent<Camera>(cameraObject, ClassID::Camera);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(0.32f);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        camera.SetEnabled(true);

        Renderer::ProcessPendingSceneUpdates();
        RenderScreenCameras();
        const auto blended = [](const Rgba& texel)
        {
            Rgba out{};
            for (int c = 0; c < 3; ++c)
                out[c] = (texel[c] * texel[3] + kClear[c] * (255 - texel[3]) + 127) / 255;
            out[3] = 255;
            return out;
        };
        int wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
                const Rgba expected = inside ? blended(CheckerTexel(x - 16, y - 16)) : kClear;
                const std::array<uint8_t, 4> pixel = Pixel(x, y);
                bool near = true;
                for (int c = 0; c < 3; ++c)
                    near = near && std::abs(int(pixel[c]) - expected[c]) <= 2;
                if (!near && ++wrong <= 8)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": (" << int(pixel[0]) << ", "
                                  << int(pixel[1]) << ", " << int(pixel[2]) << ") instead of (" << expected[0]
                                  << ", " << expected[1] << ", " << expected[2] << ")";
            }
        EXPECT_EQ(wrong, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, FileSpriteTest, ::testing::Values(2, 3), GLESApiName);
} // namespace
