// The immediate GUI's pixels on the OpenGL ES 3.0 device of the test's context (Mesa's
// llvmpipe), 256 x 256, with the built-in GUI shaders, clip texture and font of the engine's
// resources file: a repaint cut to its clip region, a nine-sliced style background, the
// disabled GUI's halved alpha and text cut by a region narrower than it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/Managers/ManagerContext.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/GfxDevice/opengles30/Testing/GLESDeviceTest.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/GUITexture.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Graphics/Textures/ScreenManager.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIState.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
constexpr int kSurface = 256;
constexpr const EngineSubsystem* kRows[] = {&kFontsSubsystem};

class GUIPixelEnvironment : public testing::Environment
{
public:
    void SetUp() override { StartCameraDrawingScene(kRows, nullptr, float(kSurface), float(kSurface)); }
    void TearDown() override { StopCameraDrawingScene(); }
};

const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new GUIPixelEnvironment);

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

// One repaint callback run on the root region, with the region given pushed when it has a size.
struct Repaint
{
    Repaint(IMGUIState& s, const Rectf& region) : state(s)
    {
        InputEvent event;
        event.type = kGUIRepaint;
        state.SetCurrentEvent(event);
        state.clip.BeginFrame(state.GetCurrentEvent());
        pushed = region.width > 0.0f;
        if (pushed)
            state.clip.Push(state.GetCurrentEvent(), region, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f),
                            false);
        state.BeginOnGUI(list);
    }
    ~Repaint()
    {
        state.EndOnGUI();
        if (pushed)
            state.clip.Pop(state.GetCurrentEvent());
        state.clip.EndFrame(state.GetCurrentEvent());
    }
    IMGUIState& state;
    ObjectGUIState list;
    bool pushed = false;
};

class GUIPixelGLESTest : public GLES30DeviceTest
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
        SetDefaultFont(nullptr);
        InitializeBuiltinTextures();
        GUIClipState::SetDeviceSetup(&SetupGUIClipDevice);
        GetGUIPersistentState().hotControl = 0;
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            GUIClipState::SetDeviceSetup(nullptr);
            GetScreenManager()->SetWidthAndHeight(float(kSurface), float(kSurface));
            ClearTextMeshGenerators();
            ForgetGUIResources();
            CleanupBuiltinTextures();
            // The materials, shaders, fonts and textures keep state objects of this device.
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

    // The whole surface, bottom row first.
    std::vector<uint8_t> Surface()
    {
        std::vector<uint8_t> pixels(size_t(kSurface) * kSurface * 4);
        GL().glReadPixels(0, 0, kSurface, kSurface, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    void ClearToBlack()
    {
        GL().glViewport(0, 0, kSurface, kSurface);
        GL().glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        GL().glClear(GL_COLOR_BUFFER_BIT);
    }

    // The RGBA bytes of the GUI pixel (x, y), counted from the top-left of a target `height` high.
    std::array<uint8_t, 4> At(const std::vector<uint8_t>& pixels, int x, int y, int height = kSurface)
    {
        const size_t at = 4 * size_t((height - 1 - y) * kSurface + x);
        return {pixels[at], pixels[at + 1], pixels[at + 2], pixels[at + 3]};
    }

    // 16 x 16: a red ring 4 texels wide around a green middle, point-filtered.
    Texture2D* FramedTexture()
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1));
        texture->SetFilterMode(kTexFilterNearest);
        texture->SetWrapMode(kTexWrapClamp);
        std::vector<ColorRGBA32> texels;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                texels.push_back(x < 4 || y < 4 || x >= 12 || y >= 12 ? ColorRGBA32{0xff0000ffu}
                                                                      : ColorRGBA32{0xff00ff00u});
        texture->SetPixels32(0, texels.data(), int32_t(texels.size()));
        texture->Apply(false, false);
        return texture;
    }

    GraphicsCaps m_SavedCaps;
    ScriptMapper* m_Mapper = nullptr;
    IMGUIState m_State;
};

// A 64 x 64 target with the region (16, 16, 32, 32): a quad over the whole target lights
// exactly the region's 32 x 32 block, its edge columns and rows exact.
TEST_F(GUIPixelGLESTest, ARepaintIsCutToItsClipRegion)
{
    constexpr int kTarget = 64;
    GetScreenManager()->SetWidthAndHeight(float(kTarget), float(kTarget));
    ClearToBlack();
    {
        Repaint repaint(m_State, Rectf{16.0f, 16.0f, 32.0f, 32.0f});
        // The whole target in the region's local pixels.
        DrawStyleTexture(Rectf{-16.0f, -16.0f, 64.0f, 64.0f}, GetBuiltinWhiteTexture(), 0.0f, 0.0f, 0.0f,
                         0.0f, ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f});
    }
    const std::vector<uint8_t> pixels = Surface();
    int wrong = 0;
    for (int y = 0; y < kTarget; ++y)
        for (int x = 0; x < kTarget; ++x)
        {
            const bool inside = x >= 16 && x < 48 && y >= 16 && y < 48;
            const int red = At(pixels, x, y, kTarget)[0];
            if ((inside ? red != 255 : red != 0) && ++wrong <= 8)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << red;
        }
    EXPECT_EQ(wrong, 0);
}

// A style whose normal state has the 16 x 16 ring texture with borders of 4, drawn in
// (10, 10, 100, 40): the ring's colour along the edges, the middle stretched over the rest;
// with the GUI disabled the same at half alpha over black.
TEST_F(GUIPixelGLESTest, AStyleBackgroundIsNineSlicedAndDisabledHalvesItsAlpha)
{
    GUIStyle style;
    style.normal.background = FramedTexture()->GetInstanceID();
    style.border = RectOffset{4, 4, 4, 4};
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        ClearToBlack();
        {
            Repaint repaint(m_State, Rectf{});
            m_State.enabled = enabled ? 1 : 0;
            GUIStyleDrawing::Draw(style, m_State, Rectf{10.0f, 10.0f, 100.0f, 40.0f}, GUIContent{}, false,
                                  false, false, false);
        }
        const std::vector<uint8_t> pixels = Surface();
        const int full = enabled ? 255 : 128;
        struct Probe
        {
            int x, y;
            int red, green;
        };
        const Probe probes[] = {
            {10, 10, full, 0}, {109, 10, full, 0}, {10, 49, full, 0}, {109, 49, full, 0}, {13, 30, full, 0},
            {60, 13, full, 0}, {14, 14, 0, full},  {60, 30, 0, full}, {105, 45, 0, full}, {9, 30, 0, 0},
            {110, 30, 0, 0},   {60, 9, 0, 0},      {60, 50, 0, 0},
        };
        for (const Probe& p : probes)
        {
            const auto c = At(pixels, p.x, p.y);
            EXPECT_LE(std::abs(int(c[0]) - p.red), 1) << p.x << ", " << p.y;
            EXPECT_LE(std::abs(int(c[1]) - p.green), 1) << p.x << ", " << p.y;
        }
    }
}

// A window whose style is the nine-sliced ring: its repaint draws the frame over the window
// rectangle before the body; a layout pass draws nothing.
const GUIStyle* g_WindowStyle = nullptr;

TEST_F(GUIPixelGLESTest, AWindowRepaintDrawsItsFrameWithItsStyle)
{
    GUIStyle style;
    style.normal.background = FramedTexture()->GetInstanceID();
    style.border = RectOffset{4, 4, 4, 4};
    g_WindowStyle = &style;
    GUIWindowScriptCalls calls;
    calls.hold = [](ScriptingObjectPtr) -> ScriptingGCHandle { return 1; };
    calls.release = [](ScriptingGCHandle) {};
    calls.call = [](IMGUIState&, GUIWindow&) {};
    calls.styleOf = [](ScriptingGCHandle handle) { return handle == 1 ? g_WindowStyle : nullptr; };
    const GUIWindowScriptCalls previous = SetGUIWindowScriptCalls(calls);
    // Any non-null object: the stub holds it without looking.
    static int styleObject = 0;
    auto* styleRef = reinterpret_cast<ScriptingObjectPtr>(&styleObject);
    for (const int32_t type : {int32_t(kGUILayout), int32_t(kGUIRepaint)})
    {
        SCOPED_TRACE(type == kGUIRepaint ? "repaint" : "layout");
        ClearToBlack();
        {
            Repaint repaint(m_State, Rectf{});
            InputEvent event;
            event.type = type;
            m_State.SetCurrentEvent(event);
            DoWindow(m_State, 1, Rectf{10.0f, 10.0f, 100.0f, 40.0f}, false, false, nullptr, nullptr,
                     styleRef);
            EndWindows(m_State, false);
            InputEvent repaintEvent;
            repaintEvent.type = kGUIRepaint;
            m_State.SetCurrentEvent(repaintEvent);
        }
        const std::vector<uint8_t> pixels = Surface();
        const bool drawn = type == kGUIRepaint;
        struct Probe
        {
            int x, y;
            int red, green;
        };
        const Probe probes[] = {
            {10, 10, drawn ? 255 : 0, 0},
            {109, 49, drawn ? 255 : 0, 0},
            {60, 30, 0, drawn ? 255 : 0},
            {9, 30, 0, 0},
            {110, 30, 0, 0},
        };
        for (const Probe& p : probes)
        {
            const auto c = At(pixels, p.x, p.y);
            EXPECT_LE(std::abs(int(c[0]) - p.red), 1) << p.x << ", " << p.y;
            EXPECT_LE(std::abs(int(c[1]) - p.green), 1) << p.x << ", " << p.y;
        }
    }
    // The stub lets the handles go before the runtime's calls come back.
    m_State.windowState->ReleaseScriptObjects();
    SetGUIWindowScriptCalls(previous);
    g_WindowStyle = nullptr;
}

// "Hi" in the built-in font through the text material inside a region narrower than the
// text: glyph coverage inside the region, none right of it.
TEST_F(GUIPixelGLESTest, TextIsCutToARegionNarrowerThanIt)
{
    GUIStyle style;
    style.normal.textColor = ColorRGBAf{1.0f, 1.0f, 1.0f, 1.0f};
    style.fontSize = 32;
    GUIContent content;
    content.text = UTF16String("Hi");
    const Vector2f size = GUIStyleDrawing::CalcSize(style, m_State, content);
    ASSERT_GT(size.x, 20.0f);
    // The region ends inside the "H".
    const float regionWidth = 10.0f;
    ClearToBlack();
    {
        Repaint repaint(m_State, Rectf{20.0f, 20.0f, regionWidth, 100.0f});
        GUIStyleDrawing::Draw(style, m_State, Rectf{0.0f, 0.0f, 200.0f, 60.0f}, content, false, false, false,
                              false);
    }
    const std::vector<uint8_t> pixels = Surface();
    int insideLit = 0;
    int outsideLit = 0;
    for (int y = 0; y < kSurface; ++y)
        for (int x = 0; x < kSurface; ++x)
        {
            const bool lit = At(pixels, x, y)[0] > 0;
            const bool inside = x >= 20 && x < 20 + int(regionWidth) && y >= 20 && y < 120;
            (inside ? insideLit : outsideLit) += lit ? 1 : 0;
        }
    EXPECT_GT(insideLit, 20);
    EXPECT_EQ(outsideLit, 0);
    // Without the region the text lights pixels right of it.
    ClearToBlack();
    {
        Repaint repaint(m_State, Rectf{20.0f, 20.0f, 200.0f, 100.0f});
        GUIStyleDrawing::Draw(style, m_State, Rectf{0.0f, 0.0f, 200.0f, 60.0f}, content, false, false, false,
                              false);
    }
    const std::vector<uint8_t> unclipped = Surface();
    int beyond = 0;
    for (int y = 20; y < 120; ++y)
        for (int x = 20 + int(regionWidth); x < kSurface; ++x)
            beyond += At(unclipped, x, y)[0] > 0 ? 1 : 0;
    EXPECT_GT(beyond, 20);
}
} // namespace
