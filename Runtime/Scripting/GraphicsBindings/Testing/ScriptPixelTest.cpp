#include "Runtime/Scripting/GraphicsBindings/Testing/ScriptPixelTest.h"

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/Named/NamedClasses.h"
#include "Runtime/Graphics/Camera/RenderManager.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRenderSetup.h"
#include "Runtime/Graphics/Camera/RenderPaths/CameraRendering.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/Renderer.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/GLTextureSettings.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/ScriptClasses/ScriptClasses.h"

const char kUnlitColorShader[] = "Shader \"Unlit Color\" {\n"
                                 "Properties { _Color (\"Color\", Color) = (1, 1, 1, 1) }\n"
                                 "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
                                 "Program \"vp\" { SubProgram \"gles \" { \"!!GLES\n#ifdef VERTEX\n"
                                 "uniform highp mat4 glstate_matrix_mvp;\n"
                                 "attribute highp vec4 _glesVertex;\n"
                                 "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                 "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n"
                                 "void main() { gl_FragColor = _Color; }\n#endif\" }\n"
                                 "SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n#ifdef VERTEX\n"
                                 "uniform highp mat4 glstate_matrix_mvp;\n"
                                 "in highp vec4 _glesVertex;\n"
                                 "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
                                 "#endif\n#ifdef FRAGMENT\nuniform lowp vec4 _Color;\n"
                                 "out lowp vec4 _glesFragColor;\n"
                                 "void main() { _glesFragColor = _Color; }\n#endif\" } }\n"
                                 "Program \"fp\" { SubProgram \"gles \" { \"!!GLES\" } "
                                 "SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
                                 "Fallback Off }";

const char kUnlitVertexColorShader[] =
    "Shader \"Unlit Vertex Color\" {\n"
    "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\nout lowp vec4 colour;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; colour = _glesColor; }\n"
    "#endif\n#ifdef FRAGMENT\nin lowp vec4 colour;\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = colour; }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
    "Fallback Off }";

const char kUnlitTextureShader[] =
    "Shader \"Unlit Texture\" {\n"
    "Properties { _MainTex (\"Base\", 2D) = \"white\" {} }\n"
    "SubShader { Pass { Cull Off ZTest Always ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "in highp vec4 _glesMultiTexCoord0;\nout highp vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; uv = _glesMultiTexCoord0.xy; }\n"
    "#endif\n#ifdef FRAGMENT\nuniform lowp sampler2D _MainTex;\nin highp vec2 uv;\n"
    "out lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = texture(_MainTex, uv); }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" SetTexture 0 [_MainTex] 2D 0 } } } }\n"
    "Fallback Off }";

const char kCulledVertexColorShader[] =
    "Shader \"Culled Vertex Color\" {\n"
    "SubShader { Pass { Cull Back ZTest Always ZWrite Off\n"
    "Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n"
    "#ifdef VERTEX\nuniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\n"
    "in lowp vec4 _glesColor;\nout lowp vec4 colour;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; colour = _glesColor; }\n"
    "#endif\n#ifdef FRAGMENT\nin lowp vec4 colour;\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = colour; }\n#endif\" } }\n"
    "Program \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\n"
    "Fallback Off }";

std::vector<const EngineSubsystem*> ScriptPixelTest::SubsystemRows() const
{
    return {&kScriptingRuntimeSubsystem};
}

std::vector<const EngineSubsystem*> ScriptPixelTest::RendererSubsystemRows()
{
    return {&kScriptingRuntimeSubsystem, &kNamedObjectsSubsystem, &kScriptClassesSubsystem,
            &kMeshesSubsystem};
}

std::vector<Rgba> ScriptPixelTest::RenderCameras(const ColorRGBAf& clear)
{
    Clear(clear);
    Renderer::ProcessPendingSceneUpdates();
    RenderScreenCameras();
    return ReadSurface();
}

Rgba ScriptPixelTest::PixelAt(const std::vector<Rgba>& surface, int x, int y) const
{
    return surface[static_cast<size_t>(y) * SurfaceSize() + static_cast<size_t>(x)];
}

void ScriptPixelTest::SetUp()
{
    GLES30DeviceTest::SetUp();
    if (IsSkipped())
        return;
    const std::vector<const EngineSubsystem*> rows = SubsystemRows();
    StartCameraDrawingScene(rows, nullptr, SurfaceSize(), SurfaceSize());
    CreateBuiltinResourceTables();
    ShaderKit::CreateGlobalPropertySheet();
    SetManagerPtrInContext(kScriptMapperIndex,
                           CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));
    AddGraphicsScriptBindings();
    BeforeRuntimeStarts();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(StartRuntimeWithScriptHost(m_DataFolder.c_str()));

    m_Scene = std::make_unique<SceneBuilder>();
    GameObject& gameObject = m_Scene->CreateGameObject("Camera");
    const float centre = SurfaceSize() / 2.0f;
    gameObject.GetTransform()->SetPosition(Vector3f(centre, centre, -10.0f));
    m_Camera = &m_Scene->AddComponent<Camera>(gameObject, ClassID::Camera);
    m_Camera->SetOrthographic(true);
    m_Camera->SetOrthographicSize(centre);
    m_Camera->SetClearFlags(Camera::kSolidColor);
    m_Camera->SetEnabled(true);
    // The camera's target, viewport and matrices on the device.
    SetupCurrentCamera(*m_Camera);
    SetOpaqueBlending();
}

void ScriptPixelTest::TearDown()
{
    m_Scene.reset();
    m_Camera = nullptr;
    GLES30DeviceTest::TearDown();
}

ScriptingObjectPtr ScriptPixelTest::CallScript(const char* className, const char* method,
                                               std::vector<void*> arguments)
{
    ScriptingClassPtr klass = GetMonoManager().FindClass(m_FixtureNamespace.c_str(), className);
    EXPECT_NE(klass, nullptr);
    return CallStaticMethod(klass, className, method, arguments.data());
}

Shader* ScriptPixelTest::MakeShader(const char* text)
{
    auto* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(text);
    EXPECT_TRUE(shader->IsSupported()) << text;
    return shader;
}

Material* ScriptPixelTest::MakeMaterial(const char* shaderText)
{
    return Material::CreateMaterial(MakeShader(shaderText), 0);
}

Texture2D* ScriptPixelTest::MakePointTexture(int32_t width, int32_t height, const std::vector<Rgba>& colours)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
    texture->SetFilterMode(kTexFilterNearest);
    texture->SetWrapMode(kTexWrapClamp);
    std::vector<ColorRGBA32> packed;
    for (const Rgba& c : colours)
        packed.push_back(ColorRGBA32{static_cast<uint32_t>(c[0] | c[1] << 8 | c[2] << 16 | c[3] << 24)});
    texture->SetPixels32(0, packed.data(), static_cast<int32_t>(packed.size()));
    texture->Apply(false, false);
    return texture;
}

void ScriptPixelTest::Clear(const ColorRGBAf& colour)
{
    m_Camera->SetBackgroundColor(colour);
    m_Camera->Clear(false);
}

void ScriptPixelTest::DrawQuad(float x0, float y0, float x1, float y1,
                               const std::array<ColorRGBAf, 4>& colours)
{
    const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
    Device().ImmediateBegin(kPrimitiveQuads);
    for (int i = 0; i < 4; ++i)
    {
        Device().ImmediateColor(colours[i].r, colours[i].g, colours[i].b, colours[i].a);
        Device().ImmediateTexCoordAll(corners[i][2], corners[i][3], 0.0f);
        Device().ImmediateVertex(corners[i][0], corners[i][1], -1.0f);
    }
    Device().ImmediateEnd();
}

std::vector<Rgba> ScriptPixelTest::ReadSurface()
{
    GL().glFinish();
    const int size = SurfaceSize();
    std::vector<Rgba> pixels(static_cast<size_t>(size * size));
    GL().glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<Rgba> ScriptPixelTest::DrawTextureOverSurface(Texture& texture)
{
    texture.SetFilterMode(kTexFilterNearest);
    texture.SetWrapMode(kTexWrapClamp);
    Material* material = MakeMaterial(kUnlitTextureShader);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material->SetTexture(mainTex, &texture);
    if (material->SetPass(0) == nullptr)
    {
        ADD_FAILURE() << "the unlit texture pass was refused";
        return {};
    }
    Clear(ColorRGBAf{0, 0, 0, 1});
    const ColorRGBAf white{1, 1, 1, 1};
    const float size = static_cast<float>(SurfaceSize());
    DrawQuad(0, 0, size, size, {white, white, white, white});
    return ReadSurface();
}

Rgba ScriptPixelTest::TexelCentre(const std::vector<Rgba>& surface, int32_t columns, int32_t rows,
                                  int32_t column, int32_t row) const
{
    const int32_t x = (2 * column + 1) * SurfaceSize() / (2 * columns);
    const int32_t y = (2 * row + 1) * SurfaceSize() / (2 * rows);
    return surface[static_cast<size_t>(y * SurfaceSize() + x)];
}
