// The sprite's, the sprite renderer's and the sprite data utility's script bindings called
// from scripts: creation, the rectangles and the packing rules, the texture coordinates and
// sizes user interface drawing reads, the renderer's sprite and tint. Each test starts the
// object model with the mesh and texture classes and the managed runtime in a process of
// its own, on a null device.

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Objects/ClassRegistration.h"
#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/GameObjectDestruction.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneBuilder.h"
#include "Runtime/Core/Objects/Scene/Testing/SceneRuntime.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Meshes/MeshClasses.h"
#include "Runtime/Graphics/Meshes/SpriteRenderer.h"
#include "Runtime/Graphics/Scene/GraphicsSceneClasses.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderAssetClasses.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Textures/Sprite.h"
#include "Runtime/Graphics/Textures/TextureClasses.h"
#include "Runtime/Loading/BuiltinResources.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingBindings.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Testing/ScriptHostTesting.h"
#include "Runtime/Player/PlayerClasses.h"
#include "Runtime/Scripting/CoreBindings/CoreBindings.h"
#include "Runtime/Scripting/GraphicsBindings/GraphicsBindings.h"
#include "Runtime/Scripting/GraphicsBindings/Internal/BindingClassIDs.h"
#include "Runtime/Scripting/GraphicsBindings/Tests/InternalCallCount.h"

namespace
{
constexpr const EngineSubsystem* kSpriteBindingRows[] = {
    &kPlayerManagersSubsystem, &kGraphicsSceneSubsystem, &kTexturesSubsystem,
    &kShaderAssetsSubsystem,   &kMeshesSubsystem,        &kScriptingRuntimeSubsystem};

class SpriteBindingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&m_Device);
        StartSceneRuntime(kSpriteBindingRows);
        CreateBuiltinResourceTables();
        AddGraphicsScriptBindings();
        // Object.name for the texture's name.
        AddCoreScriptBindings();
        ASSERT_TRUE(StartRuntimeWithScriptHost(VEXEL_BINDING_TEST_DATA));
    }

    ScriptingObjectPtr CallObject(const char* method, std::vector<void*> arguments = {})
    {
        ScriptingClassPtr klass = GetMonoManager().FindClass("BindingTests", "Sprites");
        EXPECT_NE(klass, nullptr);
        return CallStaticMethod(klass, "Sprites", method, arguments.data());
    }
    std::string Call(const char* method, std::vector<void*> arguments = {})
    {
        return ScriptingStringToStd(reinterpret_cast<ScriptingStringPtr>(CallObject(method, arguments)))
            .c_str();
    }
    static ScriptingObjectPtr WrapperOf(Object* object) { return Scripting::GetManagedWrapper(object); }

    static Texture2D& MakeTexture(const char* name, int32_t width, int32_t height)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetName(name);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        texture->PostLoad(kPostLoadCreatedAtRunTime);
        return *texture;
    }
    static Sprite& MakeSprite(Texture2D* texture, const Rectf& rect, const Vector4f& border = {0, 0, 0, 0})
    {
        auto* sprite =
            static_cast<Sprite*>(CreateObjectOfClass(ClassID::Sprite, 0, kMemDefault, kCreateObjectDefault));
        sprite->Reset();
        EXPECT_TRUE(sprite->Initialize(texture, rect, {0.5f, 0.5f}, 100.0f, 0, kSpriteMeshFullRect, border));
        sprite->PostLoad(kPostLoadCreatedAtRunTime);
        return *sprite;
    }
    SpriteRenderer& MakeRenderer(const char* name)
    {
        GameObject& gameObject = m_Scene.CreateGameObject(name);
        return m_Scene.AddComponent<SpriteRenderer>(gameObject, ClassID::SpriteRenderer);
    }
    static int32_t LiveSprites() { return FindAllDerivedObjects(ClassID::Sprite, nullptr, false); }

    NullGfxDevice m_Device;
    SceneBuilder m_Scene;
};

TEST_F(SpriteBindingTest, EveryInternalCallOfTheSpriteClassesIsRegistered)
{
    for (const auto& [nameSpace, className, count] : {std::tuple{"VexelEngine", "Sprite", 10},
                                                      {"VexelEngine", "SpriteRenderer", 4},
                                                      {"VexelEngine.Sprites", "DataUtility", 4}})
    {
        MonoClass* klass = GetMonoManager().FindClass(nameSpace, className);
        ASSERT_NE(klass, nullptr) << className;
        EXPECT_EQ(CountRegisteredInternalCalls(klass), count) << className;
    }
}

// Without a texture no sprite is made and nothing raises; with one the defaults are a
// hundred pixels per unit, no extrusion and no border.
TEST_F(SpriteBindingTest, CreateWithoutTextureAnswersNullAndWithOneTakesTheDefaults)
{
    EXPECT_EQ(CallObject("Create", {nullptr}), nullptr);
    EXPECT_EQ(LiveSprites(), 0);

    Texture2D& texture = MakeTexture("atlas", 16, 16);
    ScriptingObjectPtr wrapper = CallObject("Create", {WrapperOf(&texture)});
    ASSERT_NE(wrapper, nullptr);
    const Sprite* sprite = ScriptingObjectToNative<Sprite>(wrapper);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetPixelsToUnits(), 100.0f);
    EXPECT_EQ(sprite->GetExtrude(), 0u);
    EXPECT_EQ(sprite->GetBorder(), Vector4f(0, 0, 0, 0));
    const Rectf& rect = sprite->GetRect();
    EXPECT_EQ((std::array{rect.x, rect.y, rect.width, rect.height}), (std::array{0.0f, 0.0f, 8.0f, 4.0f}));
    EXPECT_EQ(sprite->GetTexturePPtr().GetInstanceID(), texture.GetInstanceID());
}

// The texture rectangle of a tightly packed sprite is refused, of a rectangle-packed or
// unpacked one returned; the packing properties of an unpacked sprite are refused.
TEST_F(SpriteBindingTest, RectanglesAndPackingFollowHowTheSpriteWasPacked)
{
    const std::string notPacked = "VexelException 'Sprite is not packed.'";
    const struct
    {
        uint32_t settings;
        std::string expected;
    } cases[] = {
        {0, "16,8,64,32|20,10,60,30|4,2|" + notPacked + "|" + notPacked + "|atlas|False"},
        {kSpritePacked | kSpritePackingMode, "16,8,64,32|20,10,60,30|4,2|Rectangle|None|atlas|True"},
        {kSpritePacked | (15u << kSpritePackingRotationShift),
         "16,8,64,32|VexelException 'Sprite is not rectangle-packed. TextureRect is invalid.'|"
         "VexelException 'Sprite is not rectangle-packed. TextureRectOffset is "
         "invalid.'|Tight|Any|atlas|True"},
    };
    Texture2D& texture = MakeTexture("atlas", 128, 64);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.settings);
        // A 64 x 32 rectangle trimmed by 4 on the left and 2 at the bottom.
        Sprite& sprite = MakeSprite(&texture, Rectf{16, 8, 64, 32});
        SpriteRenderData& data = sprite.GetRenderData();
        data.textureRect = Rectf{20, 10, 60, 30};
        data.textureRectOffset = Vector2f(4, 2);
        data.settingsRaw = (data.settingsRaw & (kSpriteTightMesh | kSpriteUVsFromTransform)) | c.settings;
        EXPECT_EQ(Call("Rectangles", {WrapperOf(&sprite)}), c.expected);
    }
}

// The sizes and coordinates user interface drawing reads: the smallest size is the border's
// sums, and a sprite whose texture is gone covers the whole unit square.
TEST_F(SpriteBindingTest, DataUtilityReadsBorderSizesAndTheUnitSquareWithoutTexture)
{
    Texture2D& texture = MakeTexture("atlas", 64, 32);
    Sprite& whole = MakeSprite(&texture, Rectf{0, 0, 64, 32}, Vector4f(1, 2, 3, 4));
    EXPECT_EQ(Call("Data", {WrapperOf(&whole)}), "0,0,1,1|0.016,0.063,0.953,0.875|0,0,0,0|4,6|1,2,3,4");

    // A device that pads sizes to powers of two: the outer coordinates divide by the device's
    // 128 x 64, the inner ones by the data's 100 x 50.
    GraphicsCaps& caps = GetGraphicsCaps();
    const GraphicsCaps saved = caps;
    caps.npotSupport = 0;
    Texture2D& padded = MakeTexture("padded", 100, 50);
    caps = saved;
    ASSERT_EQ(padded.GetGLWidth(), 128);
    Sprite& inPadded = MakeSprite(&padded, Rectf{0, 0, 100, 50});
    EXPECT_EQ(Call("Data", {WrapperOf(&inPadded)}), "0,0,0.781,0.781|0,0,1,1|0,0,0,0|0,0|0,0,0,0");

    Sprite& orphan = MakeSprite(&texture, Rectf{0, 0, 32, 16});
    DestroyObjectChecked(&texture);
    EXPECT_EQ(Call("Data", {WrapperOf(&orphan)}), "0,0,1,1|0,0,1,1|0,0,0,0|0,0|0,0,0,0");
}

// The renderer's sprite set, read back and cleared, and its tint, which the renderer holds
// for its next draw.
TEST_F(SpriteBindingTest, RendererSetsReadsAndClearsItsSpriteAndHoldsItsTint)
{
    Texture2D& texture = MakeTexture("atlas", 16, 16);
    Sprite& sprite = MakeSprite(&texture, Rectf{0, 0, 16, 16});
    SpriteRenderer& renderer = MakeRenderer("hero");
    EXPECT_EQ(Call("Renderer", {WrapperOf(&renderer), WrapperOf(&sprite)}), "same|null|1,0,0.5,0.25");
    EXPECT_EQ(renderer.GetSprite(), sprite.GetInstanceID());
    const ColorRGBAf& color = renderer.GetColor();
    EXPECT_EQ((std::array{color.r, color.g, color.b, color.a}), (std::array{1.0f, 0.0f, 0.5f, 0.25f}));
}

// A null or destroyed `this` or argument raises the empty null reference, never reaching
// the engine.
TEST_F(SpriteBindingTest, NullOrDestroyedObjectsRaiseNullReference)
{
    Texture2D& texture = MakeTexture("atlas", 16, 16);
    Sprite& sprite = MakeSprite(&texture, Rectf{0, 0, 16, 16});
    SpriteRenderer& renderer = MakeRenderer("hero");
    ScriptingObjectPtr spriteWrapper = WrapperOf(&sprite);
    ScriptingObjectPtr rendererWrapper = WrapperOf(&renderer);
    DestroyObjectChecked(&sprite);
    DestroyObjectChecked(&renderer.GetGameObject());
    const std::string raised = Call("Raised", {rendererWrapper, spriteWrapper});
    EXPECT_EQ(raised.find("ok"), std::string::npos) << raised;
    EXPECT_EQ(raised.substr(0, raised.find(' ')), "NullReferenceException") << raised;
}
} // namespace
