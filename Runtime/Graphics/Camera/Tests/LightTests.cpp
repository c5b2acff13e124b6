// The light component: its defaults and derived state, the clamps of loading and of the
// script setters, cookies of the wrong kind, the light keywords, the light matrix and
// texture, the fixed-function description, and its halo and flare.

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/InstanceIDMap.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Objects/Testing/TestObject.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Camera/LightHaloFlareHooks.h"
#include "Runtime/Graphics/Camera/LightManager.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Checks the light component through its public getters and through the traces it leaves
// elsewhere: the light manager's list, the global keyword set, the device's shader parameters and
// the halo and flare hooks. Lights are made in the fixture's scene, changed by setters or by
// reading edited bytes back, and then queried. The effect hooks are replaced by ones that write
// each call as text into one shared list, so order and arguments can be compared as strings. They
// must be in place before a light gets a halo or a flare, and the list is cleared before each
// test.
bool IsListed(const Light& light)
{
    const LightManager::Lights& lights = GetLightManager().GetAllLights();
    // Walks the manager's linked list and compares owners by address, so an equal but different
    // light does not count.
    for (const LightManager::Lights::Node* node = lights.begin(); node != lights.end();
         node = node->GetNext())
        if (node->GetOwner() == &light)
            return true;
    return false;
}

// What the halo and flare managers were asked, as text.
std::vector<std::string>& EffectCalls()
{
    // The hook functions capture nothing, so they need a place they can reach without an argument.
    // The list lasts as long as the process.
    static std::vector<std::string> calls;
    return calls;
}

class LightTest : public testing::Test
{
protected:
    // Calls recorded by an earlier test in the same process would otherwise be taken for this
    // one's.
    void SetUp() override { EffectCalls().clear(); }

    // The stored form of `light` with the float `bytesFromEnd` before its end replaced,
    // read into a new light and checked as loading checks it.
    Light& Load(Light& light, size_t bytesFromEnd, float value)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToMemory(light, bytes, kNoTransferInstructionFlags);
        // The place is counted from the end because the fields there have fixed sizes. It must be
        // at least the 4 bytes of the float, or the copy would run past the buffer. Copying bytes
        // also works where the float is not aligned.
        std::memcpy(bytes.data() + bytes.size() - bytesFromEnd, &value, sizeof(value));
        // A fresh light, so that no state of the source can hide a value that was not read. The
        // stored type replaces the point type given here.
        Light& loaded = AddLight(scene, Light::kPoint);
        ReadObjectFromMemory(loaded, bytes, kNoTransferInstructionFlags);
        // Must follow the read, since it corrects the values that the read has just put in place.
        loaded.CheckConsistency();
        return loaded;
    }

    SceneBuilder scene;
};

// Records every call, and hands out halo handle 7 and flare slot 3.
void InstallRecordingEffects(ScopedHookOverride<LightHaloFlareHooks>& hooks)
{
    // The handles 7 and 3 differ from the values that mean none, 0 for a halo and -1 for a flare,
    // so a test can tell a slot that was filled from one that was not.
    LightHaloFlareHooks& entries = hooks.Entries();
    entries.addHalo = []
    {
        EffectCalls().push_back("addHalo");
        return 7;
    };
    entries.updateHalo =
        [](int32_t handle, const Vector3f& position, ColorRGBA32 color, float size, uint32_t mask)
    {
        // std::to_string writes floats with six decimals, hence texts such as 5.000000 in the
        // expected calls. The colour is written as its packed 32-bit number.
        EffectCalls().push_back("updateHalo " + std::to_string(handle) + " " + std::to_string(position.x) +
                                " " + std::to_string(color.rgba) + " " + std::to_string(size) + " " +
                                std::to_string(mask));
    };
    entries.deleteHalo = [](int32_t handle)
    { EffectCalls().push_back("deleteHalo " + std::to_string(handle)); };
    entries.addFlare = []
    {
        EffectCalls().push_back("addFlare");
        return 3;
    };
    // The unnamed parameters are left out of the text, so a change to the flare's id, position,
    // colour or first mask does not show in these tests.
    entries.updateFlare = [](int32_t slot, int32_t, const Vector3f&, bool directional, float brightness,
                             const ColorRGBAf&, float fadeSpeed, uint32_t, uint32_t ignore)
    {
        EffectCalls().push_back("updateFlare " + std::to_string(slot) + " " + std::to_string(directional) +
                                " " + std::to_string(brightness) + " " + std::to_string(fadeSpeed) + " " +
                                std::to_string(ignore));
    };
    entries.deleteFlare = [](int32_t slot)
    { EffectCalls().push_back("deleteFlare " + std::to_string(slot)); };
}

TEST_F(LightTest, ANewLightIsAWhitePointLightOfRangeTenListedWithTheManager)
{
    Light& light = AddLight(scene, Light::kPoint);
    EXPECT_EQ(light.GetType(), Light::kPoint);
    EXPECT_EQ(light.GetRange(), 10.0f);
    EXPECT_EQ(light.GetIntensity(), 1.0f);
    EXPECT_EQ(light.GetSpotAngle(), 30.0f);
    EXPECT_EQ(light.GetCookieSize(), 10.0f);
    EXPECT_EQ(light.GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light.GetRenderMode(), Light::kRenderAutomatic);
    EXPECT_EQ(light.GetLightmapping(), Light::kLightmappingAuto);
    EXPECT_EQ(light.GetShadowSettings().m_Resolution, -1);
    EXPECT_EQ(light.GetKeywordIndex(), Light::kKeywordPoint);
    EXPECT_EQ(light.GetProjectionKind(), Light::kProjectPoint);
    // A halo slot of 0 and a flare slot of -1 both mean that there is none.
    EXPECT_EQ(light.GetHaloSlot(), 0);
    EXPECT_EQ(light.GetFlareSlot(), -1);
    // Both spot terms come from half the angle: for 30 degrees the cotangent of 15 is 3.732 and
    // its secant 1.0353.
    EXPECT_FLOAT_EQ(light.GetSpotCotangent(), 3.7320507f);
    EXPECT_FLOAT_EQ(light.GetSpotSecant(), 1.0352762f);
    const ColorRGBAf& color = light.GetEffectiveColor();
    EXPECT_EQ(color.r + color.g + color.b + color.a, 4.0f);
    EXPECT_TRUE(IsListed(light));
}

TEST_F(LightTest, StoresItsFieldsInOrderAtVersionThree)
{
    Light& light = AddLight(scene, Light::kPoint);
    TypeTreeNode tree;
    GenerateTypeTree(light, tree, kNoTransferInstructionFlags);
    EXPECT_EQ(tree.typeName, "Light");
    EXPECT_EQ(tree.version, 3);
    std::vector<std::string> names;
    for (const TypeTreeNode& child : tree.children)
        names.push_back(child.fieldName.c_str());
    // The load tests find their fields by distance from the end of the stored light, so a field
    // added, moved or resized here changes their offsets as well.
    const std::vector<std::string> expected = {
        "m_GameObject", "m_Enabled",    "m_Type",        "m_Color",
        "m_Intensity",  "m_Range",      "m_SpotAngle",   "m_CookieSize",
        "m_Shadows",    "m_Cookie",     "m_DrawHalo",    "m_ActuallyLightmapped",
        "m_Flare",      "m_RenderMode", "m_CullingMask", "m_Lightmapping"};
    EXPECT_EQ(names, expected);
    const auto child = [&tree](size_t i) -> const TypeTreeNode&
    { return *std::next(tree.children.begin(), i); };
    // The shadow settings are one child with six fields of their own; the offsets of the load
    // tests count them as 6 x 4 = 24 bytes.
    EXPECT_EQ(child(8).children.size(), 6u);
    EXPECT_EQ(child(9).typeName, "PPtr<Texture>");
    EXPECT_EQ(child(12).typeName, "PPtr<Flare>");
    EXPECT_EQ(child(11).metaFlags & 0x800000, 0x800000u);
}

struct LoadCase
{
    const char* field;
    // Where the float lies, counted from the end of the stored light.
    size_t bytesFromEnd;
    float stored;
    float expected;
    // A pointer to the getter lets one test body read back whichever field the row is about.
    float (Light::*get)() const;
};

// Takes only the parameter interface, because LightTest already derives from testing::Test and
// TestWithParam would bring in a second copy of that base.
class LightLoadTest : public LightTest, public testing::WithParamInterface<LoadCase>
{
};

TEST_P(LightLoadTest, ConsistencyCheckClampsWhatWasRead)
{
    const LoadCase& c = GetParam();
    Light& light = AddLight(scene, Light::kSpot);
    // Offsets add up from the end: 12 + 8 + 4 + 8 = 32 up to the cookie, so the softness fade is
    // at 36, softness at 40 and bias at 44. All six shadow fields end at 56, then come the cookie
    // size at 60, the spot angle at 64 and the range at 68.
    Light& loaded = Load(light, c.bytesFromEnd, c.stored);
    // The inner parentheses are needed, since a call binds tighter than the member pointer
    // operator.
    EXPECT_EQ((loaded.*c.get)(), c.expected) << c.field << " " << c.stored;
}

// From the end: lightmapping, culling mask, render mode (4 each), the flare (8), the two
// bools and their alignment (4), the cookie (8), then the six shadow fields backwards, the
// cookie size, the spot angle and the range.
INSTANTIATE_TEST_SUITE_P(
    Fields, LightLoadTest,
    testing::Values(LoadCase{"spot angle", 64, 0.0f, 1.0f, &Light::GetSpotAngle},
                    LoadCase{"spot angle", 64, 200.0f, 179.0f, &Light::GetSpotAngle},
                    LoadCase{"range", 68, -5.0f, 0.0f, &Light::GetRange},
                    LoadCase{"cookie size", 60, -2.0f, 0.0f, &Light::GetCookieSize},
                    LoadCase{"softness", 40, 0.5f, 1.0f, &Light::GetShadowSoftness},
                    LoadCase{"softness", 40, 20.0f, 8.0f, &Light::GetShadowSoftness},
                    LoadCase{"bias", 44, 12.0f, 10.0f, &Light::GetShadowBias},
                    LoadCase{"bias", 44, -1.0f, 0.0f, &Light::GetShadowBias},
                    LoadCase{"softness fade", 36, 0.01f, 0.1f, &Light::GetShadowSoftnessFade},
                    LoadCase{"softness fade", 36, 6.0f, 5.0f, &Light::GetShadowSoftnessFade}));

TEST_F(LightTest, ScriptSettersClampWhereTheyStoreAndShadowSettersDoNot)
{
    Light& light = AddLight(scene, Light::kSpot);
    // 12 and -1 show both ends of the intensity clamp, 8 and 0.
    light.SetIntensity(12.0f);
    EXPECT_EQ(light.GetIntensity(), 8.0f);
    light.SetIntensity(-1.0f);
    EXPECT_EQ(light.GetIntensity(), 0.0f);
    light.SetRange(-3.0f);
    EXPECT_EQ(light.GetRange(), 0.0f);
    light.SetSpotAngle(0.0f);
    EXPECT_EQ(light.GetSpotAngle(), 1.0f);
    light.SetCookieSize(-1.0f);
    EXPECT_EQ(light.GetCookieSize(), 0.0f);
    // The shadow setter stores 20 as given. Only the consistency check brings it down to 8, so
    // code that sets it at run time can read back a value out of range until then.
    light.SetShadowSoftness(20.0f);
    EXPECT_EQ(light.GetShadowSoftness(), 20.0f);
    light.CheckConsistency();
    EXPECT_EQ(light.GetShadowSoftness(), 8.0f);
    // The spot terms follow the angle: 90 degrees gives a cotangent of 1.
    light.SetSpotAngle(90.0f);
    EXPECT_NEAR(light.GetSpotCotangent(), 1.0f, 1e-6f);
    EXPECT_NEAR(light.GetSpotSecant(), 1.4142135f, 1e-6f);
}

TEST_F(LightTest, CookiesOfTheWrongKindAreDropped)
{
    // The textures are deleted at the end of the test body, before the fixture's scene. The lights
    // name their cookies by instance ID and outlive them.
    const ScopedTexture<> flat(32, 32);
    const ScopedTexture<> wide(64, 32);
    const ScopedTexture<FakeCubemap> cube(16, 16);
    Light& point = AddLight(scene, Light::kPoint);
    // A point light needs a cubemap, so the flat texture is not stored and the cookie reads 0.
    point.SetCookie(flat.GetInstanceID());
    EXPECT_EQ(point.GetCookie(), 0);
    point.SetCookie(cube.GetInstanceID());
    EXPECT_EQ(point.GetCookie(), cube.GetInstanceID());
    // The keyword follows the cookie without a separate update.
    EXPECT_EQ(point.GetKeywordIndex(), Light::kKeywordPointCookie);

    Light& spot = AddLight(scene, Light::kSpot);
    spot.SetCookie(cube.GetInstanceID());
    EXPECT_EQ(spot.GetCookie(), 0);
    {
        // The capture spans just this one call, so the message about square cookies is the only
        // one compared.
        LogCapture log;
        spot.SetCookie(wide.GetInstanceID());
        EXPECT_EQ(log.Texts(), std::vector<std::string>{
                                   "Spotlight cookies must be square (width and height must be equal)"});
    }
    EXPECT_EQ(spot.GetCookie(), 0);
    spot.SetCookie(flat.GetInstanceID());
    EXPECT_EQ(spot.GetCookie(), flat.GetInstanceID());
    // A cookie that changes kind with its light goes at the next check.
    spot.SetType(Light::kPoint);
    // The flat texture suited the spot light but not the point light it has become, so the check
    // clears it.
    spot.CheckConsistency();
    EXPECT_EQ(spot.GetCookie(), 0);
}

struct KeywordCase
{
    int32_t type;
    bool cookie;
    const char* keyword;
    // The position of the keyword in the first word of the keyword set, as well as the index that
    // looking up its name must return.
    int32_t bit;
};

TEST_F(LightTest, EachKindSetsItsOneOfTheFirstFiveKeywordBits)
{
    const ScopedTexture<> flat(32, 32);
    const ScopedTexture<FakeCubemap> cube(16, 16);
    const KeywordCase cases[] = {{Light::kSpot, false, "SPOT", 0},
                                 {Light::kDirectional, false, "DIRECTIONAL", 1},
                                 {Light::kDirectional, true, "DIRECTIONAL_COOKIE", 2},
                                 {Light::kPoint, false, "POINT", 3},
                                 {Light::kPoint, true, "POINT_COOKIE", 4}};
    ShaderKeywordSet& keywords = GlobalShaderKeywordSet();
    // The keyword set is shared by the whole process, so it is copied here and put back at the end
    // for the tests that follow.
    const ShaderKeywordSet saved = keywords;
    keywords.Reset();
    // Stands for a keyword that has nothing to do with the light's kind and has to survive the
    // switch.
    const ShaderKeyword other = GetOrCreateShaderKeyword("LIGHTMAP_ON");
    for (const KeywordCase& c : cases)
    {
        Light& light = AddLight(scene, c.type);
        // A cookie of the wrong kind would be dropped and the light would get the keyword without
        // a cookie, so points get the cubemap and the others the flat texture.
        const int32_t cookie = c.type == Light::kPoint ? cube.GetInstanceID() : flat.GetInstanceID();
        light.SetCookie(c.cookie ? cookie : 0);
        keywords.Enable(other);
        // Turns on a light keyword other than the expected one: bit 4 for the spot, bit 0 for the
        // rest. If the call only set its own bit and left the others, the word below would show
        // both.
        keywords.Enable(c.bit == 0 ? 4 : 0);
        light.ApplyLightKeyword();
        EXPECT_EQ(GetOrCreateShaderKeyword(c.keyword), c.bit);
        // Compares the whole word, so just the two expected bits may be on. For POINT that is 1 <<
        // 3 = 8 plus the bit of LIGHTMAP_ON.
        EXPECT_EQ(keywords.GetWord(0), (1u << c.bit) | (1u << other)) << c.keyword;
    }
    keywords = saved;
}

TEST_F(LightTest, LinearSpaceLinearisesTheColourButNotItsAlpha)
{
    ScopedHookOverride<GraphicsStateHooks> linear;
    linear.Entries().supportsLinearRendering = [] { return true; };
    ScopedLightingObject<PlayerSettings> player(ClassID::PlayerSettings, kPlayerSettingsIndex);
    player->m_ActiveColorSpace = 1;
    Light& light = AddLight(scene, Light::kPoint);
    light.SetIntensity(2.0f);
    light.SetColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    // The colour is converted before the intensity is applied: 0.5 becomes 0.2140411, and twice
    // that is 0.4280822. Converting the product 1.0 instead would leave it at 1. Alpha is only
    // multiplied, 0.5 x 2 = 1.
    EXPECT_NEAR(light.GetEffectiveColor().r, 0.4280822f, 1e-6f);
    EXPECT_NEAR(light.GetEffectiveColor().b, 0.4280822f, 1e-6f);
    EXPECT_EQ(light.GetEffectiveColor().a, 1.0f);
    player->m_ActiveColorSpace = 0;
    // Set again after the switch, so that the effective colour is that of the new colour space:
    // plain 0.5 x 2 = 1.
    light.SetColor(ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(light.GetEffectiveColor().r, 1.0f);
}

TEST_F(LightTest, OnlySpotsAndPointsCanBeTooSmallToRender)
{
    Light& spot = AddLight(scene, Light::kSpot);
    spot.SetRange(0.0005f);
    EXPECT_FALSE(spot.IsRenderable());
    // The limit itself still renders: 0.001 passes where 0.0005 does not.
    spot.SetRange(0.001f);
    EXPECT_TRUE(spot.IsRenderable());
    Light& point = AddLight(scene, Light::kPoint);
    point.SetRange(0.0f);
    EXPECT_FALSE(point.IsRenderable());
    // The range is still 0, but a directional light has no use for one.
    point.SetType(Light::kDirectional);
    EXPECT_TRUE(point.IsRenderable());
}

TEST_F(LightTest, TheLightMatrixMapsTheVolumeIntoTheLightTexture)
{
    Light& light = AddLight(scene, Light::kPoint, Vector3f(1.0f, 2.0f, 3.0f));
    // The edge point below is 3 - 1 = 2 units from the light along x, and 2 / 2 gives the expected
    // 1.
    light.SetRange(2.0f);
    Matrix4x4f output = Matrix4x4f::identity;
    light.ComputeLightMatrix(light.GetWorldToLightMatrix(), output);
    // The point at the range's edge along x maps to 1.
    EXPECT_NEAR(output.MultiplyPoint3(Vector3f(3.0f, 2.0f, 3.0f)).x, 1.0f, 1e-6f);

    light.SetType(Light::kSpot);
    light.SetSpotAngle(90.0f);
    light.ComputeLightMatrix(light.GetWorldToLightMatrix(), output);
    // w = 2 z tan(45 degrees) / range at one range ahead: 2.
    const Vector3f ahead(1.0f, 2.0f, 5.0f);
    // The fourth row is multiplied out by hand, because the result of MultiplyPoint3 has three
    // components and w is what is wanted here.
    EXPECT_NEAR(output.Get(3, 0) * ahead.x + output.Get(3, 1) * ahead.y + output.Get(3, 2) * ahead.z +
                    output.Get(3, 3),
                2.0f, 1e-5f);

    light.SetType(Light::kDirectional);
    // Filled with a scale of 5 as a marker: for a directional light the function has to leave the
    // output as it was.
    Matrix4x4f untouched;
    untouched.SetScale(Vector3f(5.0f, 5.0f, 5.0f));
    light.ComputeLightMatrix(light.GetWorldToLightMatrix(), untouched);
    EXPECT_EQ(untouched.Get(0, 0), 5.0f);
}

TEST_F(LightTest, ShaderPropertiesCarryTheColourAndTheAttenuationTexture)
{
    // Made once per process.
    InitializeBuiltinTextures();
    const TexEnvTexture* attenuation = GetBuiltinAttenuationTexture();
    ASSERT_NE(attenuation, nullptr);
    ShaderKit::CreateGlobalPropertySheet();
    Light& light = AddLight(scene, Light::kPoint);
    light.SetColor(ColorRGBAf{0.5f, 0.25f, 1.0f, 1.0f});
    // The factor scales all four channels, alpha included: (0.5, 0.25, 1, 1) x 2 = (1, 0.5, 2, 2).
    light.ApplyToShaderProperties(2.0f);
    FastPropertyName color;
    color.Init("_LightColor0");
    EXPECT_EQ(GetGfxDevice()->GetBuiltinParamValues().vectors[color.GetBuiltinIndex()],
              Vector4f(1.0f, 0.5f, 2.0f, 2.0f));
    // A point light without a cookie binds the built-in attenuation texture itself, so the
    // pointers are compared.
    FastPropertyName texture;
    texture.Init("_LightTexture0");
    const TexEnv* environment = ShaderKit::GetGlobalPropertySheet()->GetTexEnv(texture);
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetTexture(), attenuation);
    ShaderKit::ReleaseGlobalPropertySheet();
}

TEST_F(LightTest, TheVertexLightDescribesEachKindAndRefusesUnknownOnes)
{
    Light& light = AddLight(scene, Light::kSpot, Vector3f(1.0f, 2.0f, 3.0f));
    light.SetRange(5.0f);
    GfxVertexLight spot;
    light.FillVertexLight(spot);
    EXPECT_EQ(spot.position, Vector3f(1.0f, 2.0f, 3.0f));
    // The fourth component tells the kinds apart: 1 makes the vector a place, 0 a direction.
    EXPECT_EQ(spot.positionSpare, 1.0f);
    EXPECT_EQ(spot.spotDirection, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(spot.quadraticAttenuation, 1.0f);
    EXPECT_EQ(spot.spotAngle, 30.0f);
    EXPECT_EQ(spot.range, 5.0f);

    light.SetType(Light::kDirectional);
    GfxVertexLight directional;
    light.FillVertexLight(directional);
    // For a directional light the position field carries its direction, +z, and not the object's
    // place at (1, 2, 3).
    EXPECT_EQ(directional.position, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(directional.positionSpare, 0.0f);
    // Only a spot has an angle; -1 says that there is no cone.
    EXPECT_EQ(directional.spotAngle, -1.0f);
    EXPECT_EQ(directional.type, Light::kDirectional);

    // Started before the type is changed, so the single expected message covers both the setter
    // and the filling.
    LogCapture log;
    light.SetType(7);
    GfxVertexLight unknown;
    light.FillVertexLight(unknown);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Unsupported light type"});
}

TEST_F(LightTest, DisablingTakesAwayTheListEntryHaloAndFlareAndEnablingBringsThemBack)
{
    // Installed before the light exists, so that each effect call it makes is recorded.
    ScopedHookOverride<LightHaloFlareHooks> effects;
    InstallRecordingEffects(effects);
    // The halo and flare strengths are read from the render settings, so these have to exist
    // before the effects are set.
    ScopedLightingObject<RenderSettings> settings(ClassID::RenderSettings, kRenderSettingsIndex);
    TestObject* flare = TestObject::Create(ClassID::Flare);
    Light& light = AddLight(scene, Light::kPoint, Vector3f(2.0f, 0.0f, 0.0f));
    // Set before the flare and the halo, so the first update already carries layer 3 as the mask 1
    // << 3 = 8.
    light.GetGameObject().SetLayer(3);
    light.SetFlare(flare->GetInstanceID());
    light.SetDrawHalo(true);
    EXPECT_EQ(light.GetHaloSlot(), 7);
    EXPECT_EQ(light.GetFlareSlot(), 3);
    // Halo strength 0.5: colour 0.5 x white (128 a channel), size 0.5 x range 10; layer 3.
    EXPECT_EQ(EffectCalls(),
              (std::vector<std::string>{"addFlare", "updateFlare 3 0 1.000000 3.000000 6", "addHalo",
                                        "updateHalo 7 2.000000 2155905152 5.000000 8"}));

    EffectCalls().clear();
    light.SetEnabled(false);
    EXPECT_FALSE(IsListed(light));
    // The halo goes before the flare, and each is released with the handle it was given. The slots
    // must then read as none, or enabling could reuse handles that are already gone.
    EXPECT_EQ(EffectCalls(), (std::vector<std::string>{"deleteHalo 7", "deleteFlare 3"}));
    EXPECT_EQ(light.GetHaloSlot(), 0);
    EXPECT_EQ(light.GetFlareSlot(), -1);

    EffectCalls().clear();
    light.SetEnabled(true);
    EXPECT_TRUE(IsListed(light));
    EXPECT_EQ(light.GetHaloSlot(), 7);
    EXPECT_EQ(light.GetFlareSlot(), 3);
    // The flare was made outside the scene, so the test deletes it itself.
    DeleteObject(flare);
}

TEST_F(LightTest, RenderSettingsStrengthsRebuildEveryLightsHaloThenFlareInRegistryOrder)
{
    ScopedHookOverride<LightHaloFlareHooks> effects;
    InstallRecordingEffects(effects);
    ScopedLightingObject<RenderSettings> settings(ClassID::RenderSettings, kRenderSettingsIndex);
    TestObject* flare = TestObject::Create(ClassID::Flare);
    Light& first = AddLight(scene, Light::kPoint, Vector3f(1.0f, 0.0f, 0.0f));
    // The recording hooks give both lights the same handles. The different x positions and the
    // directional flag are what tell their calls apart.
    Light& second = AddLight(scene, Light::kDirectional, Vector3f(4.0f, 0.0f, 0.0f));
    for (Light* light : {&first, &second})
    {
        light->SetDrawHalo(true);
        light->SetFlare(flare->GetInstanceID());
    }
    // Drops the calls from setting up, so only those caused by the strength change remain.
    EffectCalls().clear();
    // Only the flare strength changes, yet each light's halo is updated too, with its size still
    // 5.
    settings->SetFlareStrength(0.25f);
    dynamic_array<int32_t> registry(kMemTempAlloc);
    // The order of the registry need not be that of creation, so the test asks for it and builds
    // the expected calls from it.
    FindAllDerivedObjectIDs(ClassID::Light, &registry, false);
    std::vector<std::string> expected;
    for (const int32_t id : registry)
    {
        const bool directional = id == second.GetInstanceID();
        expected.push_back(directional ? "updateHalo 7 4.000000 2155905152 5.000000 1"
                                       : "updateHalo 7 1.000000 2155905152 5.000000 1");
        expected.push_back(directional ? "updateFlare 3 1 0.250000 3.000000 6"
                                       : "updateFlare 3 0 0.250000 3.000000 6");
    }
    // Exactly the two lights made here: a light left from elsewhere would add calls, and an empty
    // registry would make the expected list empty.
    EXPECT_EQ(registry.size(), 2u);
    EXPECT_EQ(EffectCalls(), expected);
    DeleteObject(flare);
}
} // namespace
