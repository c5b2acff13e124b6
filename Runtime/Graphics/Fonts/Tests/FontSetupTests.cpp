// A font's set-up after loading and its names: the legacy pixel scale, a dynamic font
// without names, the loads that rebuild text meshes, and the names a script sets.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMesh.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Builds stored fonts by hand, loads them through LoadStoredFont and checks what set-up leaves in
// the font. The legacy tests hand a texture's instance ID to the stored font, so the texture has
// to exist before the load and is deleted after the font. The rebuild and mesh counters are static
// and run on from test to test, so each check compares against a value read just before the
// action. Width 0 skips InitTexture here and gives a texture object without pixels.
Texture2D* NewTexture(int32_t width)
{
    auto* texture = static_cast<Texture2D*>(
        CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    if (width > 0)
    {
        EXPECT_TRUE(texture->InitTexture(width, 4, kTexFormatAlpha8, 0, 1));
    }
    return texture;
}

StoredFont LegacyFont(int32_t texture)
{
    StoredFont font;
    font.pixelScale = -0.5f;
    font.lineSpacing = 2.0f;
    font.texture = texture;
    StoredCharacter character;
    character.index = 'a';
    character.width = 0.25f;
    // None of these four values survives the load: the converted rectangle starts at 0, 0 and its
    // size follows from the pixel scale alone.
    character.vert = Rectf{1, 2, 3, 4};
    font.characters = {character};
    return font;
}

TEST(FontSetupTest, ALegacyPixelScaleBecomesWorldUnitsPerPixelOfTheTexture)
{
    Texture2D* texture = NewTexture(256);
    Font* font = LoadStoredFont(LegacyFont(texture->GetInstanceID()));
    // The magnitude of the stored scale over the texture's width: 0.5 / 256 = 0.001953125. The
    // height of 4 has no part in it.
    EXPECT_EQ(font->GetPixelScale(), 0.001953125f);
    const CharacterInfo& record = font->GetCharacterRects()[0];
    EXPECT_EQ(record.vert.x, 0.0f);
    EXPECT_EQ(record.vert.y, 0.0f);
    // Stored lengths are divided by the new scale, which multiplies them by 512: one unit gives
    // 512, the advance 0.25 gives 128 and the line spacing 2 gives 1024. The height comes out
    // negative.
    EXPECT_EQ(record.vert.width, 512.0f);
    EXPECT_EQ(record.vert.height, -512.0f);
    EXPECT_EQ(record.width, 128.0f);
    EXPECT_EQ(font->GetLineSpacingAtFontSize(), 1024.0f);
    // The caches hold the converted record.
    EXPECT_EQ(font->GetCharacterAdvance('a', 0, 0), 128.0f);
    DestroyFont(font);
    DeleteObject(texture);
}

TEST(FontSetupTest, ALegacyFontWithoutTextureOrTexturePixelsScalesByOne)
{
    Texture2D* empty = NewTexture(0);
    // ID 0 refers to no texture, while the other ID resolves to a texture of no width; dividing by
    // that width would give no usable scale.
    for (int32_t texture : {0, empty->GetInstanceID()})
    {
        SCOPED_TRACE(texture);
        Font* font = LoadStoredFont(LegacyFont(texture));
        EXPECT_EQ(font->GetPixelScale(), 1.0f);
        EXPECT_EQ(font->GetCharacterRects()[0].vert.width, 1.0f);
        EXPECT_EQ(font->GetCharacterRects()[0].width, 0.25f);
        EXPECT_EQ(font->GetLineSpacingAtFontSize(), 2.0f);
        DestroyFont(font);
    }
    DeleteObject(empty);
}

TEST(FontSetupTest, ADynamicFontWithoutNamesIsNamedArial)
{
    // Has to exist before the load, because the message is logged while the font is being set up.
    LogCapture log;
    const int32_t rebuilds = Font::GetDynamicTextureRebuildCount();
    Font* font = LoadStoredFont(DynamicStoredFont({}, {}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Font does not contain font names!"});
    EXPECT_EQ(font->GetFontNames(), FontNameList{"Arial"});
    EXPECT_EQ(Font::GetDynamicTextureRebuildCount(), rebuilds + 1);
    DestroyFont(font);
}

TEST(FontSetupTest, OnlyAFontNotJustReadFromAFileRebuildsEveryTextMesh)
{
    Object* meshes[2];
    for (Object*& mesh : meshes)
        mesh = CreateObjectOfClass(ClassID::TextMesh, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t applied = TextMesh::GetApplyToMeshCount();
    Font* loaded = LoadStoredFont(StoredFont(), 1);
    EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied);
    Font* created = LoadStoredFont(StoredFont(), 0);
    // One apply for each of the two meshes alive, although neither was given this font.
    EXPECT_EQ(TextMesh::GetApplyToMeshCount(), applied + 2);
    DestroyFont(loaded);
    DestroyFont(created);
    for (Object* mesh : meshes)
        DeleteObject(mesh);
}

TEST(FontSetupTest, NamesAreSetOnDynamicFontsOnlyAndOnlyAChangeRebuilds)
{
    Font* font = LoadStoredFont(StoredFont());
    // Starts after the load, so that the list holds just what SetFontNames logs.
    LogCapture log;
    font->SetFontNames(FontNameList{"Sans"});
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Font.names can only be set for dynamic fonts."});
    EXPECT_TRUE(font->GetFontNames().empty());
    DestroyFont(font);

    font = LoadStoredFont(DynamicStoredFont({}, {"Sans", "Serif"}));
    // A cached record serves as a marker: it stays when the names are equal and is gone after a
    // change.
    font->AppendCharacterRect(Rectf{}, Rectf{}, 6.0f, 'A', false, 0, 0);
    const int32_t rebuilds = Font::GetDynamicTextureRebuildCount();
    font->SetFontNames(FontNameList{"Sans", "Serif"});
    EXPECT_EQ(Font::GetDynamicTextureRebuildCount(), rebuilds);
    EXPECT_EQ(font->GetCharacterRects().size(), 1u);
    // Each list is compared with the one set before it: a name dropped, a name added, then all
    // removed, which makes three rebuilds. An empty list stays empty here; Arial is filled in by
    // the load, not by the setter.
    for (const FontNameList& names : {FontNameList{"Sans"}, FontNameList{"Sans", "Seri"}, FontNameList{}})
        font->SetFontNames(names);
    EXPECT_EQ(Font::GetDynamicTextureRebuildCount(), rebuilds + 3);
    EXPECT_TRUE(font->GetFontNames().empty());
    EXPECT_TRUE(font->GetCharacterRects().empty());
    DestroyFont(font);
}
} // namespace
