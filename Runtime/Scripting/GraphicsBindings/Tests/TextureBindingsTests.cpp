// The texture's and the 2D texture's script bindings called from scripts: the size, the
// constructors, single pixels and Apply. Each test starts the object model with the texture
// classes and the managed runtime in a process of its own, on a null device.

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/Material.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
void InstallTextureBindingClasses()
{
    InstallTextureClasses();
    InstallShaderAssetClasses();
    InstallMonoManagerClass();
}

class TextureBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(&InstallTextureBindingClasses);
        AddGraphicsScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    ScriptingObjectPtr CallObject(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Textures");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "Textures", method, arguments.data());
    }
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallObject(method, arguments)))
            .c_str();
    }
    // The texture the script's last Create made, null when it made none.
    Texture2D* LastCreated()
    {
        MonoClass* klass = GetMonoManager().FindClass("BindingTests", "Textures");
        MonoClassField* field = mono_class_get_field_from_name(klass, "last");
        MonoObject* last = nullptr;
        mono_field_static_get_value(mono_class_vtable(mono_domain_get(), klass), field, &last);
        return last != nullptr ? ScriptingObjectToNative<Texture2D>(last) : nullptr;
    }
    static Texture2D& MakeTexture(const char* name)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetName(name);
        EXPECT_TRUE(texture->InitTexture(4, 2, kTexFormatRGBA32, 0, 1));
        texture->PostLoad(kPostLoadCreatedAtRunTime);
        return *texture;
    }
    static ScriptingObjectPtr WrapperOf(Object& object) { return Scripting::GetManagedWrapper(&object); }
    static int32_t LiveTextures() { return FindAllDerivedObjects(ClassID::Texture2D, nullptr, false); }

    NullGfxDevice m_Device;
};

TEST_F(TextureBindingTest, EveryInternalCallOfTheTextureClassesIsRegistered)
{
    for (const char* className : {"Texture", "Texture2D"})
    {
        MonoClass* klass = GetMonoManager().FindClass("VexelEngine", className);
        ASSERT_NE(klass, nullptr) << className;
        EXPECT_GT(CountRegisteredInternalCalls(klass), 0) << className;
    }
}

// The defaults of each constructor, and the refusals that leave neither a native texture nor
// a bound wrapper behind.
TEST_F(TextureBindingTest, ConstructorsChooseFormatMipMapsAndColourSpaceOrRaiseAndLeaveNothing)
{
    const std::string refused = "VexelException 'Failed to create texture because of invalid parameters.'";
    const struct
    {
        int32_t kind, width, height, format;
        MonoBoolean mipmap, linear;
        const char* outcome;
        TextureFormat expectedFormat;
        bool expectedMipMap;
        int32_t expectedColorSpace;
        const char* logged;
    } cases[] = {
        {0, 64, 32, 0, 0, 0, "ok", kTexFormatARGB32, true, 1, nullptr},
        {1, 16, 8, kTexFormatRGB24, 0, 0, "ok", kTexFormatRGB24, false, 1, nullptr},
        {2, 8, 4, kTexFormatRGBA32, 1, 1, "ok", kTexFormatRGBA32, true, 0, nullptr},
        {0, -1, 4, 0, 0, 0, nullptr, kTexFormatARGB32, false, 0, "Texture has out of range width / height"},
        {1, 4, 4, 99, 0, 0, nullptr, kTexFormatARGB32, false, 0, "TextureFormat is invalid!"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " kind " +
                     std::to_string(c.kind));
        const int32_t before = LiveTextures();
        LogCapture log;
        int32_t kind = c.kind, width = c.width, height = c.height, format = c.format;
        MonoBoolean mipmap = c.mipmap, linear = c.linear;
        const std::string outcome = Call("Create", {&kind, &width, &height, &format, &mipmap, &linear});
        Texture2D* texture = LastCreated();
        if (c.outcome == nullptr)
        {
            EXPECT_EQ(outcome, refused);
            EXPECT_EQ(log.Texts(), std::vector<std::string>{c.logged});
            EXPECT_EQ(texture, nullptr);
            EXPECT_EQ(LiveTextures(), before);
            continue;
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_TRUE(log.Texts().empty());
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetTextureFormat(), c.expectedFormat);
        EXPECT_EQ(texture->HasMipMap(), c.expectedMipMap);
        EXPECT_EQ(texture->GetStoredColorSpace(), c.expectedColorSpace);
        EXPECT_TRUE(texture->GetIsReadable());
        EXPECT_EQ(Call("Size", {WrapperOf(*texture)}),
                  std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(LiveTextures(), before + 1);
    }
}

TEST_F(TextureBindingTest, APlainTexturesSizeCannotBeSet)
{
    Texture2D& texture = MakeTexture("Fixed");
    const std::string raised = "NotImplementedException 'The size of this texture can not be set.'";
    EXPECT_EQ(Call("SetWidth", {WrapperOf(texture)}), raised + "|" + raised);
    EXPECT_EQ(Call("Size", {WrapperOf(texture)}), "4x2");
}

TEST_F(TextureBindingTest, APixelSetAndAppliedReadsBackAndWrapsAsTheWrapModeSays)
{
    Texture2D& texture = MakeTexture("Caret");
    ScriptingObjectPtr wrapper = WrapperOf(texture);
    int32_t x = 1, y = 1;
    EXPECT_EQ(Call("SetApplyGet", {wrapper, &x, &y}), "ok|ok 0.2,0.4,1,0.6");
    const uint8_t* texel = texture.GetRawImageData() + (1 * 4 + 1) * 4;
    EXPECT_EQ(std::vector<uint8_t>(texel, texel + 4), (std::vector<uint8_t>{51, 102, 255, 153}));
    // Repeat wrapping: (5, 3) is (1, 1) again.
    x = 5;
    y = 3;
    EXPECT_EQ(Call("SetApplyGet", {wrapper, &x, &y}), "ok|ok 0.2,0.4,1,0.6");
}

// `this` that names no live 2D texture, and an unreadable one, whose pixels stay as they were.
TEST_F(TextureBindingTest, DeadForeignOrUnreadableTexturesRaiseAndKeepTheirPixels)
{
    Texture2D& destroyed = MakeTexture("Gone");
    ScriptingObjectPtr destroyedWrapper = WrapperOf(destroyed);
    DeleteObject(&destroyed);
    CreateBuiltinResourceTables();
    Material* material = Material::CreateMaterial(nullptr, 0);
    ASSERT_NE(material, nullptr);
    Texture2D& locked = MakeTexture("Locked");
    locked.SetIsReadable(false);
    const size_t bytes = 4 * 2 * 4;
    const std::vector<uint8_t> pixels(locked.GetRawImageData(), locked.GetRawImageData() + bytes);

    const std::string null = "NullReferenceException ''";
    const std::string unreadable =
        "VexelException 'Texture 'Locked' is not readable, the texture memory can not be "
        "accessed from scripts. You can make the texture readable in the Texture Import "
        "Settings.'";
    MonoClass* textureClass = GetMonoManager().FindClass("VexelEngine", "Texture2D");
    const struct
    {
        const char* what;
        ScriptingObjectPtr texture;
        const std::string& expected;
        bool sizeRaises;
    } cases[] = {
        {"unbound", mono_object_new(mono_domain_get(), textureClass), null, true},
        {"destroyed", destroyedWrapper, null, true},
        // The virtual size getters would dispatch through another class's table: not called.
        {"other class", WrapperOf(*material), null, false},
        {"unreadable", WrapperOf(locked), unreadable, false},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(Call("TouchPixels", {c.texture}),
                  c.expected + "|" + c.expected + "|" + c.expected + "|" + c.expected)
            << c.what;
        if (c.sizeRaises)
        {
            EXPECT_EQ(Call("Size", {c.texture}), null) << c.what;
        }
        EXPECT_TRUE(log.Texts().empty()) << c.what;
    }
    EXPECT_EQ(std::vector<uint8_t>(locked.GetRawImageData(), locked.GetRawImageData() + bytes), pixels);
    EXPECT_FALSE(locked.GetIsReadable());
    EXPECT_EQ(Call("Size", {WrapperOf(locked)}), "4x2");
}
} // namespace
