// The immediate GUI's default resources on the null device: the clip texture and its place in
// the global sheet, the materials of the built-in GUI shaders, the default font's fallbacks
// and the built-in skin slots. The built-in resources file is registered by the suite that
// needs it; before that the tables are empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/GUI/GUIStyle.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/IMGUIManager.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
class GUIResourcesEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(&InstallFontTestClasses);
        ShaderKit::CreateGlobalPropertySheet();
        CreateBuiltinResourceTables();
    }
    void TearDown() override
    {
        // The clip texture and the materials the resources made on first use.
        ForgetGUIResources();
        for (const int32_t classID : {ClassID::Material, ClassID::Texture2D})
        {
            dynamic_array<Object*> made(kMemTempAlloc);
            FindAllDerivedObjects(classID, &made, false);
            for (Object* object : made)
                DeleteObject(object);
        }
        DestroyBuiltinResourceTables();
        ShaderKit::ReleaseGlobalPropertySheet();
        StopSceneRuntime();
        SetGfxDevice(nullptr);
    }

private:
    NullGfxDevice m_Device;
};

const testing::Environment* const g_Environment =
    testing::AddGlobalTestEnvironment(new GUIResourcesEnvironment);

FastPropertyName Name(const char* text)
{
    FastPropertyName name;
    name.Init(text);
    return name;
}

// Runs first (suites run in the order they are defined): the tables hold nothing yet.
TEST(GUIResourcesWithoutFilesTest, AClipTextureIsMadeOnceOpaqueInsideATransparentRing)
{
    InitializeGUIClipTexture();
    Texture2D* texture = GetGUIClipTexture();
    ASSERT_NE(texture, nullptr);
    InitializeGUIClipTexture();
    EXPECT_EQ(GetGUIClipTexture(), texture);
    EXPECT_EQ(texture->GetDataWidth(), 16);
    EXPECT_EQ(texture->GetDataHeight(), 16);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);
    EXPECT_FALSE(texture->HasMipMap());
    EXPECT_EQ(texture->GetFilterMode(), kTexFilterNearest);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
    EXPECT_EQ(texture->GetHideFlags(), 13u);
    const uint8_t* pixels = texture->GetRawImageData();
    int wrong = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const bool ring = x == 0 || y == 0 || x == 15 || y == 15;
            if (pixels[y * 16 + x] != (ring ? 0 : 255))
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    TexEnv* environment = ShaderKit::GetGlobalPropertySheet()->GetTexEnv(Name("_GUIClipTexture"));
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetTextureID(), texture->GetTextureID());
    EXPECT_EQ(environment->GetMatrixName(), Name("_GUIClipTextureMatrix"));
    EXPECT_EQ(environment->GetTexGenMode(), 3);
}

// Without "Arial.ttf" a style without a font reports it on every need.
TEST(GUIResourcesWithoutFilesTest, WithoutTheBuiltinFontEachNeedReportsIt)
{
    SetDefaultFont(nullptr);
    const GUIStyle style;
    LogCapture log;
    EXPECT_EQ(GetStyleFont(style), nullptr);
    EXPECT_EQ(GetStyleFont(style), nullptr);
    EXPECT_EQ(log.Count("Couldn't load default font or font material!"), 2);

    // A style's own font and a default font set by hand come first, silently.
    Font* own = LoadStoredFont(StoredFont{});
    Font* chosen = LoadStoredFont(StoredFont{});
    GUIStyle withFont;
    withFont.font = own->GetInstanceID();
    SetDefaultFont(chosen);
    EXPECT_EQ(GetStyleFont(withFont), own);
    EXPECT_EQ(GetStyleFont(style), chosen);
    EXPECT_EQ(log.Count("Couldn't load default font or font material!"), 2);
    SetDefaultFont(nullptr);
    DestroyFont(own);
    DestroyFont(chosen);
}

TEST(GUIResourcesWithoutFilesTest, OnlySkinSlotZeroIsEverFilled)
{
    for (const int32_t index : {0, 1, 2, 3, -1})
        EXPECT_EQ(GetBuiltinSkin(index), nullptr) << index;
}

int32_t InstanceIDInResourceFile(const core::string& path, int32_t localID)
{
    return GetPersistentManager().PathAndLocalIDToInstanceID(path.c_str(), localID);
}

class GUIResourcesFromFileTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        CreatePathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/vexel default resources",
                                            VEXEL_BUILTIN_RESOURCES_FOLDER "/vexel default resources");
        GetBuiltinResourceTable().RegisterResources(&InstanceIDInResourceFile);
    }
    static void TearDownTestSuite()
    {
        ForgetGUIResources();
        for (const BuiltinResourceTable::Entry& entry : GetBuiltinResourceTable().GetEntries())
            if (Object* object = FindObjectInInstanceIDMap(entry.instanceID))
                DeleteObject(object);
        DestroyPersistentManager();
    }
};

// Each material is made once from its own built-in shader, hidden and never saved.
TEST_F(GUIResourcesFromFileTest, TheMaterialsComeFromTheirBuiltinShaders)
{
    struct Case
    {
        Material* (*get)();
        const char* shader;
    };
    const Case cases[] = {
        {&GetGUIBlitMaterial, "Internal-GUITextureBlit.shader"},
        {&GetGUIBlendMaterial, "Internal-GUITextureClip.shader"},
        {&GetGUITextMaterial, "Internal-GUITextureClipText.shader"},
    };
    for (const Case& c : cases)
    {
        Material* material = c.get();
        ASSERT_NE(material, nullptr) << c.shader;
        EXPECT_EQ(c.get(), material) << c.shader;
        Object* shader = GetBuiltinResourceTable().GetResource(ClassID::Shader, c.shader);
        ASSERT_NE(shader, nullptr) << c.shader;
        EXPECT_EQ(material->GetShaderReference().GetInstanceID(), shader->GetInstanceID()) << c.shader;
        EXPECT_EQ(material->GetHideFlags(), 13u) << c.shader;
    }
    EXPECT_NE(GetGUIClipTexture(), nullptr);
}

TEST_F(GUIResourcesFromFileTest, TheDefaultFontIsTheBuiltinOne)
{
    SetDefaultFont(nullptr);
    LogCapture log;
    Font* font = GetStyleFont(GUIStyle{});
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font, GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"));
    EXPECT_EQ(LoadDefaultFont(), font);
    EXPECT_TRUE(log.Texts().empty());
}
// Slot 0 resolves to whatever behaviour loads under the skin's reserved ID (a stand-in
// here: without the script classes the stored skin does not load); the other slots stay
// empty even then.
TEST_F(GUIResourcesFromFileTest, OnlySlotZeroGivesTheLoadedSkin)
{
    const int32_t reserved =
        GetBuiltinResourceTable().GetResourceInstanceID(ClassID::MonoBehaviour, "GameSkin/GameSkin.guiskin");
    ASSERT_NE(reserved, 0);
    EXPECT_EQ(GetBuiltinSkin(0), nullptr);
    Object* stub = CreateObjectOfClass(ClassID::GUILayer, reserved, kMemDefault, kCreateObjectDefault);
    ASSERT_NE(stub, nullptr);
    EXPECT_EQ(GetBuiltinSkin(0), stub);
    EXPECT_EQ(GetDefaultSkin(), stub);
    for (const int32_t index : {1, 2, 3, -1})
        EXPECT_EQ(GetBuiltinSkin(index), nullptr) << index;
    DeleteObject(stub);
    EXPECT_EQ(GetBuiltinSkin(0), nullptr);
}

// Engine start puts the built-in font back as the default, whatever was set before.
TEST_F(GUIResourcesFromFileTest, EngineStartMakesTheBuiltinFontTheDefault)
{
    Object* other = CreateObjectOfClass(ClassID::Font, 0, kMemDefault, kCreateObjectDefault);
    SetDefaultFont(static_cast<Font*>(other));
    EXPECT_EQ(GetStyleFont(GUIStyle{}), other);
    CreateIMGUIManager();
    EXPECT_EQ(GetStyleFont(GUIStyle{}), GetBuiltinResourceTable().GetResource(ClassID::Font, "Arial.ttf"));
    DestroyIMGUIManager();
    DeleteObject(other);
}
} // namespace
