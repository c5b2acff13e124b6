// The text element over a window of 1024 x 768 on the null device, with a static font whose
// generator is told its text's size (101 x 20): where a draw places the text (the view matrix
// of the pass), the rectangle hit tests use, the default font's fallbacks and their messages.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObject.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Transform.h"
#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Utilities/UTF16String.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera/Testing/CameraDrawingScene.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/GUIText.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Loading/BuiltinResources.h"

namespace
{
// Checks GUIText by the calls it makes on a recording device, not by pixels. One environment
// starts the drawing scene and the built-in tables for the whole run, and the fixture puts its own
// device, font and material in place around each test. A placement test makes an element, sets its
// properties, gives the matching cached generator a fixed size, then draws or asks for the
// rectangle. The order matters, because the generator is looked up by those same properties.
constexpr const EngineSubsystem* kRows[] = {&kFontsSubsystem};

class GUITextEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        StartCameraDrawingScene(kRows, nullptr, 1024.0f, 768.0f);
        CreateBuiltinResourceTables();
    }
    // Undoes SetUp in reverse; the generators go first, while the tables and the scene still
    // exist.
    void TearDown() override
    {
        ClearTextMeshGenerators();
        DestroyBuiltinResourceTables();
        StopCameraDrawingScene();
    }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. The static
// initialiser registers it before the tests run.
const testing::Environment* const g_Environment = testing::AddGlobalTestEnvironment(new GUITextEnvironment);

// Keeps the view matrix each pass was drawn with.
class ViewRecordingDevice : public NullGfxDevice
{
public:
    // The base call keeps the device's current matrix up to date; the placement test reads it back
    // through GetViewMatrix to see that the draw restored it.
    void SetViewMatrix(const Matrix4x4f& matrix) override
    {
        NullGfxDevice::SetViewMatrix(matrix);
        views.push_back(matrix);
    }
    std::vector<Matrix4x4f> views;
};

constexpr const char kPlainShader[] = "Shader \"Plain\" { SubShader { Pass { } } }";

class GUITextTest : public testing::Test
{
protected:
    // Remembers the current device before replacing it, since m_Device lives only as long as the
    // fixture. Forgetting the default font keeps a lookup made by an earlier test from deciding
    // this one.
    void SetUp() override
    {
        m_SavedDevice = GetGfxDevice();
        SetGfxDevice(&m_Device);
        StoredFont stored;
        stored.pixelScale = 1.0f;
        stored.fontSize = 16.0f;
        m_Font = LoadStoredFont(stored);
        auto* shader =
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetScript(core::string(kPlainShader));
        m_Shader = shader;
        m_Material = Material::CreateMaterial(shader, 0);
        GUIText::ForgetDefaultFont();
    }
    // The scene goes first, so no element is left holding the font or material. The generators
    // were made with m_Font and are cleared before it is destroyed, and the material goes before
    // its shader. The saved device returns last, before m_Device itself is destroyed.
    void TearDown() override
    {
        m_Scene.reset();
        ClearTextMeshGenerators();
        DeleteObject(m_Material);
        DeleteObject(m_Shader);
        DestroyFont(m_Font);
        SetGfxDevice(m_SavedDevice);
    }

    // Puts the element at (0.5, 0.5) of the window, which is pixel (512, 384), the origin from
    // which the expected values below are counted. Later calls add further elements to the same
    // scene; they stay until TearDown.
    GUIText& MakeText(const char* text = "I")
    {
        GameObject& gameObject = m_Scene->CreateGameObject("text");
        gameObject.GetTransform()->SetPosition(Vector3f(0.5f, 0.5f, 0));
        auto& element = m_Scene->AddComponent<GUIText>(gameObject, ClassID::GUIText);
        element.SetText(text);
        element.SetFont(m_Font);
        element.SetMaterial(m_Material);
        return element;
    }
    // The generator the element asks for, told the text's size.
    void SizeGenerator(const GUIText& element)
    {
        TextMeshGenerator* generator = GetTextMeshGenerator(
            UTF16String(element.GetText()), m_Font, element.GetAnchor(), element.GetAlignment(), 0.0f,
            element.GetTabSize(), element.GetLineSpacing(), element.GetRichText(), element.GetPixelCorrect(),
            element.GetColor(), element.GetFontSize(), element.GetFontStyle());
        ASSERT_NE(generator, nullptr);
        generator->SetTextSize(101.0f, 20.0f);
    }

    ViewRecordingDevice m_Device;
    GfxDevice* m_SavedDevice = nullptr;
    // Built with the fixture, so after the environment has started the scene but before SetUp
    // swaps the device.
    std::unique_ptr<SceneBuilder> m_Scene = std::make_unique<SceneBuilder>();
    Font* m_Font = nullptr;
    Object* m_Shader = nullptr;
    Material* m_Material = nullptr;
};

struct Placement
{
    int16_t anchor;
    int16_t alignment;
    bool pixelCorrect;
    Vector2f pixelOffset;
};

// Pixel-correct, a generator vertex (x, y) lands at (tx + x, ty - y); scaled, at
// (tx + sx x, ty + sy y) in viewport units.
TEST_F(GUITextTest, ADrawPlacesTheTextBlockByAnchorAlignmentAndMode)
{
    struct Case
    {
        Placement placement;
        float tx, ty, sx, sy;
    };
    // With pixel correction the results are whole pixels: the offset (0.4, -0.6) gives 512.4 and
    // 383.4, which become 512 and 383, and half the width, 50.5, becomes 51. Anchor 8 shifts the
    // block by its full size, 101 left and 20 up. The scaled case is not rounded: 0.5 + 50.5 *
    // 0.05 = 3.025.
    const Case cases[] = {
        {{0, 0, true, {0, 0}}, 512, 384, 1, -1},
        {{0, 0, true, {0.4f, -0.6f}}, 512, 383, 1, -1},
        {{0, 1, true, {0, 0}}, 512 + 51, 384, 1, -1},
        {{0, 2, true, {0, 0}}, 512 + 101, 384, 1, -1},
        {{8, 0, true, {0, 0}}, 512 - 101, 384 + 20, 1, -1},
        {{0, 1, false, {0, 0}}, 0.5f + 50.5f * 0.05f, 0.5f, 0.05f, -0.05f},
    };
    ViewRecordingDevice& device = m_Device;
    for (const Case& c : cases)
    {
        GUIText& element = MakeText();
        element.SetAnchor(c.placement.anchor);
        element.SetAlignment(c.placement.alignment);
        element.SetPixelCorrect(c.placement.pixelCorrect);
        element.SetPixelOffset(c.placement.pixelOffset);
        SizeGenerator(element);
        // Copies, not references, so that the draw cannot change what the restored matrices are
        // compared with.
        const Matrix4x4f viewBefore = device.GetViewMatrix();
        const Matrix4x4f projectionBefore = device.GetProjectionMatrix();
        // Drops the views recorded for earlier cases, so that the index from the end below refers
        // to this draw.
        device.views.clear();
        const int32_t drawsBefore = device.GetNullDynamicVBO().GetDrawCount();
        element.RenderGUIElement(Rectf{0, 0, 1024, 768});
        EXPECT_EQ(device.GetNullDynamicVBO().GetDrawCount(), drawsBefore + 1);
        // Fatal, because with fewer than two views the unsigned index size() - 2 would wrap
        // around.
        ASSERT_GE(device.views.size(), 2u) << c.placement.anchor << "/" << c.placement.alignment;
        // The element's own view comes just before the saved one is put back.
        const Matrix4x4f& view = device.views[device.views.size() - 2];
        EXPECT_FLOAT_EQ(view.Get(0, 3), c.tx) << c.placement.anchor << "/" << c.placement.alignment;
        EXPECT_FLOAT_EQ(view.Get(1, 3), c.ty) << c.placement.anchor << "/" << c.placement.alignment;
        EXPECT_FLOAT_EQ(view.Get(0, 0), c.sx);
        EXPECT_FLOAT_EQ(view.Get(1, 1), c.sy);
        for (int i = 0; i < 16; ++i)
        {
            EXPECT_EQ(device.GetViewMatrix()[i], viewBefore.m_Data[i]);
            EXPECT_EQ(device.GetProjectionMatrix()[i], projectionBefore.m_Data[i]);
        }
    }
}

// In window pixels, without the alignment correction: an upper-left anchor puts the block's
// top at the element's origin.
TEST_F(GUITextTest, TheScreenRectangleFollowsTheAnchorButNotTheAlignment)
{
    struct Case
    {
        Placement placement;
        Rectf expected;
    };
    // The rectangle's y is its lower edge: 384 - 20 = 364 for anchor 0. Anchor 4 centres the
    // block: 512 - 50.5 = 461.5 becomes 462, and 384 - 10 = 374. In the scaled case the height is
    // 20 * 0.05 * 768 = 768.
    const Case cases[] = {
        {{0, 0, true, {0, 0}}, {512, 364, 101, 20}},
        {{0, 1, true, {0, 0}}, {512, 364, 101, 20}},
        {{0, 2, true, {0, 0}}, {512, 364, 101, 20}},
        {{0, 0, true, {0.4f, -0.6f}}, {512, 363, 101, 20}},
        {{4, 0, true, {0, 0}}, {462, 374, 101, 20}},
        // A generator unit is 0.05 of the window; larger y lies lower.
        {{0, 0, false, {0, 0}}, {512, 384 - 768, 1024 * 101 * 0.05f, 768}},
    };
    for (const Case& c : cases)
    {
        GUIText& element = MakeText();
        element.SetAnchor(c.placement.anchor);
        element.SetAlignment(c.placement.alignment);
        element.SetPixelCorrect(c.placement.pixelCorrect);
        element.SetPixelOffset(c.placement.pixelOffset);
        SizeGenerator(element);
        // The small rectangle passed in does not scale the result: the expected values still
        // follow from the 1024 x 768 window.
        const Rectf r = element.GetScreenRect(Rectf{0, 0, 10, 10});
        EXPECT_FLOAT_EQ(r.x, c.expected.x) << c.placement.anchor << "/" << c.placement.alignment;
        EXPECT_FLOAT_EQ(r.y, c.expected.y) << c.placement.anchor << "/" << c.placement.alignment;
        EXPECT_FLOAT_EQ(r.width, c.expected.width) << c.placement.anchor << "/" << c.placement.alignment;
        EXPECT_FLOAT_EQ(r.height, c.expected.height) << c.placement.anchor << "/" << c.placement.alignment;
    }
}

TEST_F(GUITextTest, EmptyTextAndAMissingDefaultFontDrawNothingAndHaveNoRectangle)
{
    ViewRecordingDevice& device = m_Device;
    // Empty text ends the draw before a view matrix is set, so the recorder stays empty.
    GUIText& empty = MakeText("");
    empty.RenderGUIElement(Rectf{0, 0, 1024, 768});
    EXPECT_TRUE(device.views.empty());
    const Rectf none = empty.GetScreenRect(Rectf{0, 0, 1024, 768});
    EXPECT_EQ(none.width, 0.0f);
    EXPECT_EQ(none.height, 0.0f);

    // An own font without a material needs the default font's: without "Arial.ttf" each need
    // logs and finds nothing.
    GUIText& element = MakeText();
    element.SetMaterial(nullptr);
    // Starts after the element is set up, so the two messages counted are one from the draw and
    // one from the rectangle. A failed lookup is therefore tried again, and it leaves the
    // element's own material null.
    LogCapture log;
    element.RenderGUIElement(Rectf{0, 0, 1024, 768});
    const Rectf r = element.GetScreenRect(Rectf{0, 0, 1024, 768});
    EXPECT_EQ(log.Count("Couldn't load default font!"), 2);
    EXPECT_TRUE(device.views.empty());
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.width, 0.0f);
    EXPECT_EQ(element.GetMaterial(), nullptr);
}
// A steady frame's draw allocates only the text's UTF-16 copy: the layout comes from the
// generator cache.
TEST_F(GUITextTest, ASteadyDrawAllocatesOnlyTheTextsCopy)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "allocation counting is not available in this build";
    GUIText& element = MakeText("Steady");
    // Three frames fill the caches, so that the fourth, measured below, shows the steady cost. The
    // count must be exactly one; a draw without an allocation would fail too.
    for (int frame = 0; frame < 3; ++frame)
        element.RenderGUIElement(Rectf{0, 0, 1024, 768});
    const uint64_t before = GetAllocationCount();
    element.RenderGUIElement(Rectf{0, 0, 1024, 768});
    EXPECT_EQ(GetAllocationCount() - before, 1u);
}
} // namespace
