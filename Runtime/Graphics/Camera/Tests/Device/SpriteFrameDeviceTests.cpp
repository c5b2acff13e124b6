// Sprite renderers drawn by a camera through the forward loop and the sprite renderers' own
// batcher hooks on the OpenGL ES 2.0 device of the test's context (64 x 64): one-material
// sprites share a handful of draws, and the draws show every sprite.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/ShaderPixelTestSupport.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"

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
        GetRenderManager()->RenderCameras();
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
} // namespace
