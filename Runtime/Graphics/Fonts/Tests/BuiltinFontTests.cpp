// The built-in font "Arial.ttf" from a resources file that the data builder made from the
// engine's built-in description: a dynamic font of Liberation Sans with its material and
// texture, and the last resort of every dynamic font's face selection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/FreeType/DynamicFont.h"
#include "Runtime/Graphics/Fonts/FreeType/FontEngine.h"
#include "Runtime/Graphics/Fonts/FreeType/FontFaceCache.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

class BuiltinFontTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        SetGfxDevice(&s_Device);
        CreatePathNamePersistentManager();
        // As the player start-up maps it for the application's Data folder.
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
    }
    static void TearDownTestSuite()
    {
        for (const BuiltinResourceTable::Entry& entry : GetBuiltinResourceTable().GetEntries())
            if (Object* object = FindObjectInInstanceIDMap(entry.instanceID))
                DeleteObject(object);
        DestroyPersistentManager();
        SetGfxDevice(nullptr);
    }

    static Font* Arial()
    {
        return static_cast<Font*>(GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"));
    }

    static NullGfxDevice s_Device;
};

NullGfxDevice BuiltinFontTest::s_Device;

TEST_F(BuiltinFontTest, ArialIsADynamicFontOfLiberationSansWithItsMaterialAndTexture)
{
    LogCapture log;
    Font* arial = Arial();
    ASSERT_NE(arial, nullptr);
    EXPECT_TRUE(log.Empty());
    EXPECT_TRUE(arial->IsDynamic());
    EXPECT_STREQ(arial->GetName(), "Arial");
    EXPECT_EQ(arial->GetFontSize(), 16);
    EXPECT_EQ(arial->GetAscent(), 14.484375f);
    EXPECT_EQ(arial->GetLineSpacing(32), 2 * 18.3984375f);
    // Stored as "Arial"; the embedded file's family joined in front when it loaded.
    EXPECT_EQ(arial->GetFontNames(), (FontNameList{"Liberation Sans", "Arial"}));
    EXPECT_EQ(arial->GetFaceCache().GetFaces().size(), 1u);
    EXPECT_EQ(arial->GetDefaultMaterial().GetInstanceID(),
              GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Material, "Arial.ttf"));
    EXPECT_EQ(arial->GetTexture().GetInstanceID(),
              GetBuiltinResourceTable().GetResourceInstanceID(ClassID::Texture2D, "Arial.ttf"));
    auto* material =
        static_cast<Material*>(GetBuiltinResourceTable().GetResource(ClassID::Material, "Arial.ttf"));
    ASSERT_NE(material, nullptr);
    FastPropertyName mainTexture;
    mainTexture.Init("_MainTex");
    EXPECT_EQ(material->GetTexture(mainTexture),
              GetBuiltinResourceTable().GetResource(ClassID::Texture2D, "Arial.ttf"));
}

TEST_F(BuiltinFontTest, LoadingArialMakesItsStoredTexelTheClearedGlyphTexture)
{
    LogCapture log;
    Font* arial = Arial();
    ASSERT_NE(arial, nullptr);
    auto* texture =
        static_cast<Texture2D*>(GetBuiltinResourceTable().GetResource(ClassID::Texture2D, "Arial.ttf"));
    ASSERT_NE(texture, nullptr);
    // The font's glyph texture on the device only: no pixels kept, nothing logged on the way.
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetDataHeight(), 256);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_TRUE(texture->IsUploaded());
    EXPECT_FALSE(texture->GetIsReadable());
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    const uint16_t text[] = {'H', 'i'};
    EXPECT_TRUE(arial->RequestCharactersForText(text, 2, 0, 0, RichTextTagList()));
    EXPECT_TRUE(arial->IsCharacterCached('H', 16, 0));
    EXPECT_TRUE(log.Empty()) << log.Texts().size();
}

TEST_F(BuiltinFontTest, TheBuiltinFontIsTriedLastWithTheRequestingFontsNames)
{
    ASSERT_NE(Arial(), nullptr);
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitch = 0;
    Rectf rect;
    float advance = 0.0f;
    // Nothing of its own: the name finds the built-in font's face.
    Font* named = LoadStoredFont(DynamicStoredFont({}, {"Liberation Sans"}));
    EXPECT_NE(DynamicFont::AddCharacter(*named, width, height, pitch, rect, advance, 'A', 0, 0), nullptr);
    EXPECT_TRUE(named->GetFaceCache().GetFaces().empty());
    DestroyFont(named);

    // A character that neither the font's faces nor the built-in font hold.
    Font* font = LoadStoredFont(DynamicStoredFont(ReadDejaVuFile("DejaVuSans.ttf"), {"Liberation Sans"}));
    advance = 3.0f;
    EXPECT_EQ(DynamicFont::AddCharacter(*font, width, height, pitch, rect, advance, 0x4E00, 0, 0), nullptr);
    EXPECT_EQ(advance, 3.0f);
    DestroyFont(font);
}
TEST_F(BuiltinFontTest, TheFirstFallbackFamilyIsAnsweredByTheBuiltinFont)
{
    ASSERT_NE(Arial(), nullptr);
    FT_Face const* liberation = Arial()->GetFaceCache().Find(FontFaceKey{"Liberation Sans", 0});
    ASSERT_NE(liberation, nullptr);
    Font* font = LoadStoredFont(DynamicStoredFont({}, {"Nope"}));
    EXPECT_EQ(
        FindFaceForCharacter(font->GetFaceCache(), font->GetFontNames(), font->GetFallbackFonts(), 0, 'A'),
        *liberation);
    // Only read: nothing was opened for the requesting font.
    EXPECT_TRUE(font->GetFaceCache().GetFaces().empty());
    DestroyFont(font);
}
} // namespace
