// The text mesh's script bindings called from scripts: each setting stored through the
// component's setter (a held value rebuilds nothing), the text's null and the colour's
// rounding, the 16-bit codes and a destroyed component. Each test starts the object model
// with the mesh and font classes and the managed runtime in a process of its own, on a null
// device; the fonts are static fonts without characters and no built-in font exists.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FontClasses.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
constexpr const EngineSubsystem* kTextMeshBindingRows[] = {
    &kPlayerManagersSubsystem, &kGraphicsSceneSubsystem, &kTexturesSubsystem,        &kShaderAssetsSubsystem,
    &kMeshesSubsystem,         &kFontsSubsystem,         &kScriptingRuntimeSubsystem};

class TextMeshBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kTextMeshBindingRows);
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    std::string Call(const char* method, std::vector<void*> arguments)
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "TextMeshes");
        EXPECT_NE(klass, nullptr);
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(
                                        CallStaticMethod(klass, "TextMeshes", method, arguments.data())))
            .c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::GetManagedWrapper(object); }

    TextMesh& MakeTextMesh()
    {
        GameObject& gameObject = m_Scene.CreateGameObject("label");
        return m_Scene.AddComponent<TextMesh>(gameObject, ClassID::TextMesh);
    }
    static Font& MakeFont()
    {
        auto* font =
            static_cast<Font*>(CreateObjectOfClass(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        font->PostLoad(kPostLoadCreatedAtRunTime);
        return *font;
    }

    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
};

TEST_F(TextMeshBindingTest, EveryInternalCallOfTheTextMeshIsRegistered)
{
    MonoClass* klass = GetMonoManager().FindClass("VexelEngine", "TextMesh");
    ASSERT_NE(klass, nullptr);
    EXPECT_EQ(CountRegisteredInternalCalls(klass), 24);
}

// Twelve new values rebuild twelve times; the same values again rebuild nothing. Each
// setting reaches the component and reads back through its getter.
TEST_F(TextMeshBindingTest, EachSettingIsStoredOnceAndAHeldValueRebuildsNothing)
{
    TextMesh& textMesh = MakeTextMesh();
    Font& font = MakeFont();
    const int32_t before = TextMesh::GetApplyToMeshCount();
    EXPECT_EQ(Call("SetEachTwice", {WrapperOf(&textMesh), WrapperOf(&font)}),
              "Hi|same|24|Italic|3|Right|MiddleCenter|2|1.5|8|False|1,0,0,1");
    EXPECT_EQ(TextMesh::GetApplyToMeshCount() - before, 12);

    EXPECT_EQ(textMesh.GetText(), "Hi");
    EXPECT_EQ(textMesh.GetFontReference(), font.GetInstanceID());
    EXPECT_EQ(textMesh.GetFontSize(), 24);
    EXPECT_EQ(textMesh.GetFontStyle(), 2);
    EXPECT_EQ(textMesh.GetOffsetZ(), 3.0f);
    EXPECT_EQ(textMesh.GetAlignment(), 2);
    EXPECT_EQ(textMesh.GetAnchor(), 4);
    EXPECT_EQ(textMesh.GetCharacterSize(), 2.0f);
    EXPECT_EQ(textMesh.GetLineSpacing(), 1.5f);
    EXPECT_EQ(textMesh.GetTabSize(), 8.0f);
    EXPECT_FALSE(textMesh.GetRichText());
    EXPECT_EQ(textMesh.GetColor().rgba, 0xFF0000FFu);
}

// Null stores the empty text, which rebuilds only when the text was not empty already.
TEST_F(TextMeshBindingTest, NullTextStoresTheEmptyText)
{
    TextMesh& textMesh = MakeTextMesh();
    const struct
    {
        void* text;
        const char* expected;
        int rebuilds;
    } cases[] = {
        {nullptr, "[]", 0},
        {NewScriptingString("ab"), "[ab]", 1},
        {nullptr, "[]", 1},
    };
    for (const auto& c : cases)
    {
        const int32_t before = TextMesh::GetApplyToMeshCount();
        EXPECT_EQ(Call("SetText", {WrapperOf(&textMesh), c.text}), c.expected);
        EXPECT_EQ(TextMesh::GetApplyToMeshCount() - before, c.rebuilds) << c.expected;
    }
    EXPECT_EQ(textMesh.GetText(), "");
}

// A font wrapper is kept by instance ID, and a destroyed font's wrapper still stores its
// ID; null clears the reference, and without a built-in font the getter answers null.
TEST_F(TextMeshBindingTest, TheFontIsKeptByInstanceIDAndNullClearsIt)
{
    TextMesh& textMesh = MakeTextMesh();
    Font& font = MakeFont();
    const int32_t fontID = font.GetInstanceID();
    EXPECT_EQ(Call("SetFont", {WrapperOf(&textMesh), WrapperOf(&font)}), "same");
    EXPECT_EQ(textMesh.GetFontReference(), fontID);
    EXPECT_EQ(Call("SetFont", {WrapperOf(&textMesh), nullptr}), "null");
    EXPECT_EQ(textMesh.GetFontReference(), 0);
}

TEST_F(TextMeshBindingTest, TheColourIsClampedAndRoundedToBytes)
{
    TextMesh& textMesh = MakeTextMesh();
    const struct
    {
        float r, g, b, a;
        const char* expected;
        uint32_t stored;
    } cases[] = {
        {1.2f, -0.3f, 0.5f, 1.0f, "1,0,0.502,1", 0xFF8000FFu},
        {0.0f, 0.25f, 1.0f, 0.0f, "0,0.251,1,0", 0x00FF4000u},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Call("SetColor", {WrapperOf(&textMesh), const_cast<float*>(&c.r), const_cast<float*>(&c.g),
                                    const_cast<float*>(&c.b), const_cast<float*>(&c.a)}),
                  c.expected);
        EXPECT_EQ(textMesh.GetColor().rgba, c.stored) << c.expected;
    }
}

// The codes are 16 bits in the component: the script's int keeps its low 16 bits, read back
// widened with their sign.
TEST_F(TextMeshBindingTest, AlignmentAndAnchorKeepTheLow16Bits)
{
    TextMesh& textMesh = MakeTextMesh();
    const struct
    {
        int32_t alignment, anchor;
        const char* expected;
    } cases[] = {
        {2, 8, "2|8"},
        {0x10001, 0x20003, "1|3"},
        {0xFFFF, 0x18000, "-1|-32768"},
    };
    for (const auto& c : cases)
    {
        int32_t alignment = c.alignment;
        int32_t anchor = c.anchor;
        EXPECT_EQ(Call("SetCodes", {WrapperOf(&textMesh), &alignment, &anchor}), c.expected);
    }
}

TEST_F(TextMeshBindingTest, EveryCallOfADestroyedTextMeshRaisesNullReference)
{
    TextMesh& textMesh = MakeTextMesh();
    ScriptingObjectPtr wrapper = WrapperOf(&textMesh);
    DestroyObjectChecked(&textMesh);
    const std::string outcomes = Call("EveryCall", {wrapper});
    size_t start = 0;
    int calls = 0;
    while (start <= outcomes.size())
    {
        const size_t end = std::min(outcomes.find('|', start), outcomes.size());
        const std::string outcome = outcomes.substr(start, end - start);
        EXPECT_EQ(outcome.substr(0, outcome.find(' ')), "NullReferenceException") << calls << ": " << outcome;
        ++calls;
        start = end + 1;
    }
    EXPECT_EQ(calls, 24);
}
} // namespace
