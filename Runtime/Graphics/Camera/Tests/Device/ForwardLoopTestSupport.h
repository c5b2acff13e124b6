#pragma once

// The forward-loop device tests' scene: a 64 x 64 screen on the OpenGL ES 2.0 device of the
// test's own context, unit quads installed as mesh renderers that log their draws, an
// orthographic camera down +Z, and the tiny GLSL passes the tests draw with. Each test
// executable includes it once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Camera/Camera.h"
#include "Runtime/Graphics/Camera/Light.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/Blit.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/RenderPaths/CullResults.h"
#include "Runtime/Graphics/Camera/Testing/BorrowedTemporaries.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/DrawBatcher.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/ShaderPixelTestSupport.h"
#include "Runtime/Graphics/Textures/RenderTexture.h"
#include "Runtime/Graphics/Textures/RenderTexturePool.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
// What the quads drew and the renderables ran, in order.
inline std::vector<std::string>& DrawLog()
{
    static std::vector<std::string> log;
    return log;
}

// The filters of the chain tests: each logs its name, then blits with its material, which the
// test makes (the copy material once per process, on the shader of the first test that copies).
inline Material* g_InvertMaterial = nullptr;
inline Material* g_CopyMaterial = nullptr;

inline std::vector<std::string>& FilterLog()
{
    static std::vector<std::string> log;
    return log;
}

inline void LoggingInvertFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    FilterLog().push_back("invert");
    DrawBlit(source, destination, *g_InvertMaterial, -1, true);
}

inline void LoggingCopyFilter(Component*, RenderTexture* source, RenderTexture* destination)
{
    FilterLog().push_back("copy");
    DrawBlit(source, destination, *g_CopyMaterial, -1, true);
}

// A unit quad around its transform's position, facing the camera, installed as
// MeshRenderer. Each quad is drawn alone unless a test of batching sets s_BatchRender, which
// then draws runs of them; s_LoneDraw, when set, hears of every quad drawn alone.
class QuadRenderer : public Renderer
{
public:
    explicit QuadRenderer(MemoryLabel label) : Renderer(kRendererMesh, label) {}
    int32_t GetClassID() const override { return ClassID::MeshRenderer; }

    static inline BatchRender s_BatchRender = nullptr;
    static inline void (*s_LoneDraw)() = nullptr;
    BatchRender GetBatchRender() const override { return s_BatchRender; }

    void Render(int32_t, const VertexChannelMap&) override
    {
        if (s_LoneDraw != nullptr)
            s_LoneDraw();
        DrawLog().push_back(GetGameObject().GetName());
        GfxDevice& device = *GetGfxDevice();
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
        for (const auto& corner : corners)
            device.ImmediateVertex(corner[0], corner[1], 0.0f);
        device.ImmediateEnd();
    }
    void UpdateTransformInfo() override
    {
        const Transform* transform = GetGameObject().QueryComponent<Transform>();
        TransformInfo& info = GetTransformInfoForUpdate();
        info.worldMatrix = transform->GetLocalToWorldMatrix();
        info.localAABB = AABB(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.01f));
        info.worldAABB = AABB(transform->GetPosition(), Vector3f(0.5f, 0.5f, 0.01f));
    }
    int32_t GetLayer() const override { return 0; }
    int32_t GetStaticBatchKey() const override { return staticBatchKey; }

    // 0: not statically batched.
    int32_t staticBatchKey = 0;
};

inline void InstallForwardLoopClasses()
{
    InstallClassImplementation(ClassID::MeshRenderer, LabelConstructedClass<QuadRenderer>());
}

// The classes' start-up creates the render manager; the cameras see a 64 x 64 screen.
class ForwardLoopEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene({}, &InstallForwardLoopClasses, 64.0f, 64.0f); }
    void TearDown() override { StopCameraDrawingScene(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new ForwardLoopEnvironment);

// A pass whose fragment colour is `expression` over the uniforms `declarations`; `state` goes
// into the pass's text.
inline std::string ProgramPass(const char* state, const std::string& declarations,
                               const std::string& expression)
{
    return std::string("Pass { Cull Off ") + state +
           "\nProgram \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
           "uniform highp mat4 glstate_matrix_mvp;\n"
           "attribute highp vec4 _glesVertex;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
           "#endif\n#ifdef FRAGMENT\n" +
           declarations + "void main() { gl_FragColor = " + expression +
           "; }\n#endif\" } }\n"
           "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } }\n";
}

// A pass drawing the uniform `colour` (a vec4) flat.
inline std::string FlatPass(const char* state, const char* colour)
{
    return ProgramPass(state, std::string("uniform lowp vec4 ") + colour + ";\n", colour);
}

inline std::string ShaderOf(const char* name, const char* tags, const std::string& passes)
{
    return std::string("Shader \"") + name +
           "\" {\nProperties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
           "SubShader { Tags { " +
           tags + " } " + passes + "}\nFallback Off }";
}

// One pass of the material's `_Color`.
inline std::string FlatShader(const char* name, const char* tags, const char* state)
{
    return ShaderOf(name, tags, FlatPass(state, "_Color"));
}

class ForwardLoopTest : public ShaderPixelTest
{
protected:
    void SetUp() override
    {
        ShaderPixelTest::SetUp();
        if (IsSkipped())
            return;
        CreateBuiltinResourceTables();
        DrawLog().clear();
        GameObject& gameObject = m_Scene.CreateGameObject("Camera");
        gameObject.GetTransform()->SetPosition(Vector3f(0, 0, -10));
        m_Camera = &m_Scene.AddComponent<Camera>(gameObject, ClassID::Camera);
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(1.0f);
        m_Camera->SetClearFlags(Camera::kSolidColor);
        m_Camera->SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
        m_Camera->SetEnabled(true);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            DestroyObjectChecked(m_Camera);
            for (Material* material : m_Materials)
                DeleteObject(material);
            for (Shader* shader : m_Shaders)
                DeleteObject(shader);
            DestroyBuiltinResourceTables();
        }
        ShaderPixelTest::TearDown();
    }

    Shader& MakeShader(const std::string& text)
    {
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(text.c_str()));
        m_Shaders.push_back(shader);
        EXPECT_TRUE(shader->IsSupported());
        return *shader;
    }
    Material& MakeMaterial(Shader& shader, const ColorRGBAf& color)
    {
        Material* material = Material::CreateMaterial(&shader, 0);
        material->SetColor(Name("_Color"), color);
        m_Materials.push_back(material);
        return *material;
    }
    QuadRenderer& AddQuad(const char* name, const Vector3f& position, Material& material)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        gameObject.GetTransform()->SetPosition(position);
        QuadRenderer& renderer = m_Scene.AddComponent<QuadRenderer>(gameObject, ClassID::MeshRenderer);
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material.GetInstanceID(), 0);
        m_Quads.push_back(&renderer);
        return renderer;
    }

    // Culls by hand: every quad is visible.
    void Cull(CullResults& results)
    {
        for (QuadRenderer* quad : m_Quads)
        {
            quad->UpdateTransformInfo();
            VisibleNode& node = results.visibleNodes.emplace_back();
            node.SetTransformInfo(quad->GetTransformInfo());
            node.renderer = quad;
        }
        results.isCulled = true;
    }
    Light& AddPointLight(const ColorRGBAf& color)
    {
        GameObject& gameObject = m_Scene.CreateGameObject("Light");
        Light& light = m_Scene.AddComponent<Light>(gameObject, ClassID::Light);
        light.SetType(Light::kPoint);
        light.SetColor(color);
        light.SetIntensity(1.0f);
        light.SetRange(10.0f);
        light.SetEnabled(true);
        return light;
    }
    // Renders the camera, which must give back every temporary texture it borrowed; the
    // centre pixel.
    std::array<uint8_t, 4> Render()
    {
        CullResults results;
        Cull(results);
        const std::vector<int32_t> borrowed = BorrowedTemporaries();
        RenderCamera(*m_Camera, results, kRenderFlagSetRenderTarget);
        EXPECT_EQ(TemporariesKeptSince(borrowed), "") << "textures the render kept from the pool";
        return Pixel(32, 32);
    }

    static void ExpectColor(std::array<uint8_t, 4> actual, std::array<int, 3> expected)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::abs(int(actual[c]) - expected[c]), 1) << "channel " << c << ": " << int(actual[c]);
    }

    SceneBuilder m_Scene;
    Camera* m_Camera = nullptr;
    std::vector<QuadRenderer*> m_Quads;
    std::vector<Shader*> m_Shaders;
    std::vector<Material*> m_Materials;
};

// `expression` of the source texel `t` drawn over the unit square.
inline std::string TexturePassShader(const char* name, const char* expression)
{
    return std::string("Shader \"") + name +
           "\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} }\n"
           "SubShader { Pass { ZTest Always Cull Off ZWrite Off\n"
           "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
           "uniform highp mat4 glstate_matrix_mvp;\nattribute highp vec4 _glesVertex;\n"
           "attribute mediump vec4 _glesMultiTexCoord0;\nvarying mediump vec2 uv;\n"
           "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
           "#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\nvarying mediump vec2 uv;\n"
           "void main() { lowp vec4 t = texture2D(_MainTex, uv); gl_FragColor = " +
           expression +
           "; }\n#endif\" } }\nProgram \"fp\" { SubProgram \"gles \" { \"!!GLES\" } } } }\nFallback Off }";
}
} // namespace
