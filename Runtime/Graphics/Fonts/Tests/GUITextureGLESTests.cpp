// The texture and text elements drawn by their camera's GUI layer with the built-in GUI texture shader of
// the engine's resources file, on the OpenGL ES 3.0 device of the test's context (Mesa's
// llvmpipe): a window of 128 x 64 at the bottom of a 128 x 128 surface.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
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
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/GUILayer.h"
#include "Runtime/Graphics/Fonts/GUIText.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr int kSurface = 128;
constexpr int kWindowHeight = 64;
constexpr const EngineSubsystem* kRows[] = {&kFontsSubsystem};

class GUITextureEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(kRows, nullptr, float(kSurface), float(kWindowHeight)); }
    void TearDown() override { StopCameraDrawingScene(); }
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new GUITextureEnvironment);

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// The text's vertex colour with the glyph texture's coverage as alpha, blended.
const char kTextShader[] =
    "Shader \"GUITextTest\" {\nProperties { _MainTex (\"Glyphs\", 2D) = \"white\" {} }\n"
    "SubShader { Cull Off ZWrite Off ZTest Always Blend SrcAlpha OneMinusSrcAlpha\n"
    "Pass { Program \"vp\" { SubProgram \"gles3 \" { \"!!GLES3#version 300 es\n#ifdef VERTEX\n"
    "uniform highp mat4 glstate_matrix_mvp;\nin highp vec4 _glesVertex;\nin lowp vec4 _glesColor;\n"
    "in mediump vec4 _glesMultiTexCoord0;\nout lowp vec4 xlv_COLOR;\nout mediump vec2 xlv_TEXCOORD0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; xlv_COLOR = _glesColor;"
    " xlv_TEXCOORD0 = _glesMultiTexCoord0.xy; }\n#endif\n#ifdef FRAGMENT\nuniform sampler2D _MainTex;\n"
    "in lowp vec4 xlv_COLOR;\nin mediump vec2 xlv_TEXCOORD0;\nout lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = vec4(xlv_COLOR.rgb, xlv_COLOR.a * texture(_MainTex, xlv_TEXCOORD0).a); "
    "}\n"
    "#endif\" } }\nProgram \"fp\" { SubProgram \"gles3 \" { \"!!GLES3\" } } } }\nFallback Off }";

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kFrame{255, 0, 0, 255};
constexpr Rgba kMiddle{0, 255, 0, 255};
constexpr Rgba kClear{0, 0, 255, 255};

class GUITextureGLESTest : public GLES30DeviceTest
{
protected:
    static void SetUpTestSuite() { SetUpTestSuiteOfSize(kSurface); }

    void SetUp() override
    {
        GLES30DeviceTest::SetUp();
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
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            m_Scene.reset();
            // The shared material and the built-in shader keep state objects of this device; the
            // built-in font is loaded by the element that falls back on it.
            for (const int32_t classID :
                 {ClassID::Material, ClassID::Shader, ClassID::Font, ClassID::Texture2D})
            {
                dynamic_array<Object*> loaded(kMemTempAlloc);
                FindAllDerivedObjects(classID, &loaded, false);
                for (Object* object : loaded)
                    DeleteObject(object);
            }
            CleanupGUITextureMaterial();
            DestroyBuiltinResourceTables();
            DestroyPersistentManager();
            DeleteObject(m_Mapper);
            SetManagerPtrInContext(kScriptMapperIndex, nullptr);
            Shader::DestroyErrorShaderForm();
            ShaderKit::ReleaseGlobalPropertySheet();
            GetGraphicsCaps() = m_SavedCaps;
        }
        GLES30DeviceTest::TearDown();
    }

    // 32 x 32: a red frame 8 texels wide around a green middle, point-filtered.
    Texture2D* FramedTexture()
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(32, 32, kTexFormatRGBA32, 0, 1));
        texture->SetFilterMode(kTexFilterNearest);
        texture->SetWrapMode(kTexWrapClamp);
        std::vector<ColorRGBA32> texels;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                texels.push_back(x < 8 || y < 8 || x >= 24 || y >= 24 ? ColorRGBA32{0xff0000ffu}
                                                                      : ColorRGBA32{0xff00ff00u});
        texture->SetPixels32(0, texels.data(), int32_t(texels.size()));
        texture->Apply(false, false);
        return texture;
    }

    // A camera over the window with a GUI layer, clearing to blue, and a texture element at
    // (14, 7, 100, 50) with borders of 8.
    GUITexture& MakeScene(Texture2D& texture)
    {
        m_Scene = std::make_unique<SceneBuilder>();
        GameObject& cameraObject = m_Scene->CreateGameObject("camera");
        auto& camera = m_Scene->AddComponent<Camera>(cameraObject, ClassID::Camera);
        camera.SetClearFlags(Camera::kSolidColor);
        camera.SetBackgroundColor(ColorRGBAf{0, 0, 1, 1});
        camera.SetEnabled(true);
        m_Scene->AddComponent<GUILayer>(cameraObject, ClassID::GUILayer);
        GameObject& elementObject = m_Scene->CreateGameObject("texture");
        elementObject.GetTransform()->SetLocalScale(Vector3f(0, 0, 1));
        auto& element = m_Scene->AddComponent<GUITexture>(elementObject, ClassID::GUITexture);
        element.SetPixelInset(Rectf{14, 7, 100, 50});
        element.SetBorders(8, 8, 8, 8);
        element.SetTexture(&texture);
        return element;
    }

    GraphicsCaps m_SavedCaps;
    ScriptMapper* m_Mapper = nullptr;
    std::unique_ptr<SceneBuilder> m_Scene;
};

TEST_F(GUITextureGLESTest, ANineSlicedElementKeepsItsFrameAtItsTexturePixelSize)
{
    ASSERT_NE(GetGUITextureShader(), nullptr);
    Texture2D* texture = FramedTexture();
    MakeScene(*texture);
    RenderScreenCameras();
    std::vector<uint8_t> pixels(size_t(kSurface) * kSurface * 4);
    GL().glReadPixels(0, 0, kSurface, kSurface, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    int wrong = 0;
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kSurface; ++x)
        {
            const bool inside = x >= 14 && x < 114 && y >= 7 && y < 57;
            const bool middle = x >= 22 && x < 106 && y >= 15 && y < 49;
            const Rgba expected = !inside ? kClear : middle ? kMiddle : kFrame;
            const size_t at = 4 * size_t(y * kSurface + x);
            bool near = true;
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(int(pixels[at + c]) - int(expected[c])) <= 2;
            if (!near && ++wrong <= 8)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << int(pixels[at]) << ", "
                              << int(pixels[at + 1]) << ", " << int(pixels[at + 2]);
        }
    EXPECT_EQ(wrong, 0);
}

// The element's sheet is built once and reused while the texture keeps its size; a new size
// rebuilds it at the next draw.
TEST_F(GUITextureGLESTest, TheSheetIsRebuiltOnlyWhenTheTextureSizeChanges)
{
    Texture2D* texture = FramedTexture();
    GUITexture& element = MakeScene(*texture);
    ShaderKit::PropertySheet* built = element.GetPropertySheet();
    ASSERT_NE(built, nullptr);
    // Held, so that a rebuilt sheet cannot take its address.
    built->AddRef();
    for (int frame = 0; frame < 3; ++frame)
    {
        RenderScreenCameras();
        EXPECT_EQ(element.GetPropertySheet(), built) << frame;
    }
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
    RenderScreenCameras();
    EXPECT_NE(element.GetPropertySheet(), nullptr);
    EXPECT_NE(element.GetPropertySheet(), built);
    built->ReleaseWithLabel(kMemShader);

    // A power-of-two texture's UV scale is not the element's: its "_MainTex" stays unscaled.
    texture->SetUVScale(0.5f, 0.5f);
    element.SetTexture(texture);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    ShaderKit::PropertySheet::TextureProperty* property =
        element.GetPropertySheet()->FindTextureProperty(mainTex);
    ASSERT_NE(property, nullptr);
    ASSERT_NE(property->scaleOffsetValue, nullptr);
    EXPECT_EQ(*property->scaleOffsetValue, Vector4f(1, 1, 0, 0));
}
// "I" in a dynamic DejaVu font at 16, anchored at its upper left in the middle of the window,
// pixel-correct: its lit pixels lie right of and below the origin (64, 32), inside the
// element's screen rectangle.
TEST_F(GUITextureGLESTest, ATextElementLightsPixelsOnlyInsideItsScreenRectangle)
{
    auto* glyphs = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    glyphs->Reset();
    StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
    stored.texture = glyphs->GetInstanceID();
    stored.fontSize = 16.0f;
    // The face's ascender and ascender + descender (1901 and 483 of 2048 units) at 16 pixels.
    stored.ascent = 14.8515625f;
    stored.lineSpacing = 18.625f;
    Font* font = LoadStoredFont(stored);
    auto* shader =
        static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
    shader->SetScript(core::string(kTextShader));
    ASSERT_TRUE(shader->IsSupported());
    Material* material = Material::CreateMaterial(shader, 0);
    FastPropertyName mainTex;
    mainTex.Init("_MainTex");
    material->SetTexture(mainTex, glyphs);

    m_Scene = std::make_unique<SceneBuilder>();
    GameObject& cameraObject = m_Scene->CreateGameObject("camera");
    auto& camera = m_Scene->AddComponent<Camera>(cameraObject, ClassID::Camera);
    camera.SetClearFlags(Camera::kSolidColor);
    camera.SetBackgroundColor(ColorRGBAf{0, 0, 0, 1});
    camera.SetEnabled(true);
    m_Scene->AddComponent<GUILayer>(cameraObject, ClassID::GUILayer);
    GameObject& textObject = m_Scene->CreateGameObject("text");
    textObject.GetTransform()->SetPosition(Vector3f(0.5f, 0.5f, 0));
    auto& text = m_Scene->AddComponent<GUIText>(textObject, ClassID::GUIText);
    text.SetText("I");
    text.SetFont(font);
    text.SetMaterial(material);
    RenderScreenCameras();

    std::vector<uint8_t> pixels(size_t(kSurface) * kSurface * 4);
    GL().glReadPixels(0, 0, kSurface, kSurface, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const Rectf rect = text.GetScreenRect(Rectf{0, 0, float(kSurface), float(kWindowHeight)});
    EXPECT_GT(rect.width, 0.0f);
    EXPECT_GT(rect.height, 0.0f);
    int lit = 0;
    int stray = 0;
    // The camera clears and draws only the window's rows; above them the surface holds
    // whatever the driver left there.
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kSurface; ++x)
        {
            if (pixels[4 * size_t(y * kSurface + x)] < 64)
                continue;
            ++lit;
            const bool inside = x >= 64 && y <= 32 && float(x) >= rect.x && float(x) < rect.x + rect.width &&
                                float(y) >= rect.y && float(y) < rect.y + rect.height;
            if (!inside && ++stray <= 8)
                ADD_FAILURE() << "lit pixel " << x << ", " << y << " outside (" << rect.x << ", " << rect.y
                              << ", " << rect.width << ", " << rect.height << ")";
        }
    EXPECT_GT(lit, 10);
    EXPECT_EQ(stray, 0);
    m_Scene.reset();
    ClearTextMeshGenerators();
    DestroyFont(font);
}
// The built-in GUI shaders compile and link on the device.
TEST_F(GUITextureGLESTest, TheBuiltinGUIShadersAreSupported)
{
    for (const char* name : {"Internal-GUITexture.shader", "Internal-GUITextureClip.shader",
                             "Internal-GUITextureClipText.shader", "Internal-GUITextureBlit.shader"})
    {
        auto* shader = static_cast<Shader*>(GetBuiltinResourceTable().GetResource(ClassID::Shader, name));
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_TRUE(shader->IsSupported()) << name;
    }
}
// A text element without a font or material of its own takes the built-in "Arial.ttf" and its
// material; with a font of its own lacking a material, its own font with Arial's material.
TEST_F(GUITextureGLESTest, ATextElementFallsBackOnTheBuiltinFontAndItsMaterial)
{
    GUIText::ForgetDefaultFont();
    auto* arial = static_cast<Font*>(GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"));
    auto* arialMaterial =
        static_cast<Material*>(GetBuiltinResourceTable().GetResource(ClassID::Material, "Arial.ttf"));
    ASSERT_NE(arial, nullptr);
    ASSERT_NE(arialMaterial, nullptr);
    m_Scene = std::make_unique<SceneBuilder>();
    GameObject& textObject = m_Scene->CreateGameObject("text");
    auto& text = m_Scene->AddComponent<GUIText>(textObject, ClassID::GUIText);
    Font* font = nullptr;
    Material* material = nullptr;
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(font, arial);
    EXPECT_EQ(material, arialMaterial);

    Font* own = LoadStoredFont(StoredFont{});
    text.SetFont(own);
    text.GetFontAndMaterial(font, material);
    EXPECT_EQ(font, own);
    EXPECT_EQ(material, arialMaterial);
    m_Scene.reset();
    DestroyFont(own);
    GUIText::ForgetDefaultFont();
}
} // namespace
