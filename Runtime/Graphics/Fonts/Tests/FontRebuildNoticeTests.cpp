// The script notice of a glyph-texture rebuild, on the engine's script host: a C# fixture
// watches the font's script object and counts the texture-rebuild callbacks.

#include <gtest/gtest.h>

#include <string>

#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/FontContext.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostStartup.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"

namespace
{
// Glyphs of 8 x 12, or of 127 x 127 (with spacing 1, one fills a 128 cell) once big.
bool g_BigGlyphs = false;
uint8_t g_Bitmap[127 * 127];

const uint8_t* FakeAddCharacter(Font&, uint32_t& width, uint32_t& height, int32_t& pitch, Rectf& rect,
                                float& advance, int32_t, int32_t, int32_t)
{
    width = g_BigGlyphs ? 127 : 8;
    height = g_BigGlyphs ? 127 : 12;
    pitch = static_cast<int32_t>(width);
    advance = 1.0f;
    rect = Rectf{0.0f, 0.0f, static_cast<float>(width), -static_cast<float>(height)};
    return g_Bitmap;
}

constexpr const EngineSubsystem* kFontScriptRows[] = {&kScriptingRuntimeSubsystem, &kFontTestSubsystem};

class FontScriptEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        ASSERT_TRUE(StartScriptHost({.rows = kFontScriptRows,
                                     .frameManagers = false,
                                     .createManagers = &CreateBuiltinResourceTables,
                                     .dataFolder = VEXEL_FONT_SCRIPT_TEST_DATA}));
    }

private:
    NullGfxDevice m_Device;
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new FontScriptEnvironment);

std::u16string Text(const char* ascii)
{
    return std::u16string(ascii, ascii + std::char_traits<char>::length(ascii));
}

class FontRebuildNoticeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GetGraphicsCaps().maxTextureSize = 4096;
        g_BigGlyphs = false;
        texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        StoredFont stored = DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"DejaVu Sans"});
        stored.texture = texture->GetInstanceID();
        stored.fontSize = 16.0f;
        stored.characterSpacing = 1;
        font = LoadStoredFont(stored);
        ASSERT_EQ(font->GetGlyphTextureWidth(), 256u);
    }
    void TearDown() override
    {
        if (textMesh != nullptr)
            DeleteObject(textMesh);
        DestroyFont(font);
        DeleteObject(texture);
    }

    void Watch(const char* method)
    {
        void* arguments[] = {Scripting::GetManagedWrapper(font)};
        ASSERT_NE(arguments[0], nullptr);
        CallStaticMethod(Fixture(), "RebuildNotices", method, arguments);
    }
    static ScriptingClassPtr Fixture() { return GetMonoManager().FindClass("FontTests", "RebuildNotices"); }
    static int32_t Notices()
    {
        ScriptingObjectPtr boxed = CallStaticMethod(Fixture(), "RebuildNotices", "Count", nullptr);
        return boxed != nullptr ? *static_cast<int32_t*>(ScriptingObjectUnbox(boxed)) : -1;
    }
    bool Request(const char* ascii)
    {
        const std::u16string text = Text(ascii);
        return font->RequestCharactersForText(reinterpret_cast<const uint16_t*>(text.data()),
                                              static_cast<int32_t>(text.size()), 0, 0, RichTextTagList());
    }
    // A text mesh of this font showing the text, built now.
    void AddTextMesh(const char* text)
    {
        textMesh = static_cast<TextMesh*>(
            CreateObjectOfClass(ClassID::TextMesh, 0, kMemBaseObject, kCreateObjectDefault));
        textMesh->SetFont(font->GetInstanceID());
        textMesh->SetText(text);
    }
    // The four cells of the 256 x 256 texture full, then a frame whose text uses two of them.
    void FillEveryCellThenUseTwo()
    {
        g_BigGlyphs = true;
        ASSERT_TRUE(Request("abcd"));
        AdvanceFontFrameCounter();
        ASSERT_TRUE(Request("bc"));
        ASSERT_EQ(font->GetGlyphTextureWidth(), 256u);
        ASSERT_EQ(font->GetGlyphTextureHeight(), 256u);
    }
    std::string RecordCodes() const
    {
        std::string codes;
        for (const CharacterInfo& record : font->GetCharacterRects())
            codes.push_back(static_cast<char>(record.index));
        return codes;
    }

    ScopedHookOverride<GlyphRenderHooks> hooks{GlyphRenderHooks{&FakeAddCharacter}};
    Texture2D* texture = nullptr;
    Font* font = nullptr;
    TextMesh* textMesh = nullptr;
};

TEST_F(FontRebuildNoticeTest, ARefillNotifiesTheScriptOnceAfterTheTextMeshesWereRebuilt)
{
    Watch("Watch");
    AddTextMesh("");
    FillEveryCellThenUseTwo();
    EXPECT_EQ(Notices(), 0);
    // A cached layout of this frame's glyphs besides the text mesh's own.
    ASSERT_NE(GetTextMeshGenerator(UTF16String("bc"), font, 0, 0, 0.0f, 4.0f, 1.0f, false, false,
                                   ColorRGBA32{0xFFFFFFFFu}, 0, 0),
              nullptr);
    ASSERT_GE(GetTextMeshGeneratorCount(), 2);
    const int32_t meshes = TextMesh::GetApplyToMeshCount();
    ASSERT_TRUE(Request("e"));
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(TextMesh::GetApplyToMeshCount(), meshes + 1);
    // The layouts were cleared before the text mesh laid its text out again.
    EXPECT_EQ(GetTextMeshGeneratorCount(), 1);
    // This frame's glyphs and the new one, nothing else, in the texture as it was.
    EXPECT_EQ(RecordCodes(), "ebc");
    EXPECT_EQ(font->GetGlyphTextureHeight(), 256u);
    // Cached in this frame: no rebuild, no notice.
    ASSERT_TRUE(Request("eb"));
    EXPECT_EQ(Notices(), 1);
}

TEST_F(FontRebuildNoticeTest, AThrowingCallbackIsLoggedAndTheRequestStillSucceeds)
{
    Watch("WatchThrowing");
    FillEveryCellThenUseTwo();
    LogCapture log;
    EXPECT_TRUE(Request("e"));
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(log.Texts().size(), 1u);
    EXPECT_TRUE(font->IsCharacterCached('e', 16, 0));
}

TEST_F(FontRebuildNoticeTest, ARebuildNestedInTheTextMeshRefreshNotifiesOnlyAtTheOutermostLevel)
{
    Watch("Watch");
    // Three big glyphs fill three cells and the text mesh's small ones share the last. Asked
    // again after the refill they are big and do not fit beside this frame's glyphs, so the
    // text mesh's refresh rebuilds the texture once more, inside the outer notice.
    g_BigGlyphs = true;
    ASSERT_TRUE(Request("abc"));
    g_BigGlyphs = false;
    AddTextMesh("wxyz");
    g_BigGlyphs = true;
    AdvanceFontFrameCounter();
    ASSERT_TRUE(Request("bc"));
    ASSERT_EQ(font->GetGlyphTextureHeight(), 256u);
    const int32_t meshes = TextMesh::GetApplyToMeshCount();
    const int32_t rebuilds = Font::GetDynamicTextureRebuildCount();
    ASSERT_TRUE(Request("e"));
    EXPECT_EQ(Notices(), 1);
    EXPECT_EQ(TextMesh::GetApplyToMeshCount(), meshes + 2);
    EXPECT_GT(Font::GetDynamicTextureRebuildCount(), rebuilds + 1);
    EXPECT_EQ(font->GetGlyphTextureHeight(), 512u);
    for (char code : std::string("bcewxyz"))
        EXPECT_TRUE(font->IsCharacterCached(code, 16, 0)) << code;
}
} // namespace
