/*
 * Checks how the scene's render settings reach the device and the global shader properties, and
 * how they are stored. Setters are followed by a look at the device's built-in vectors, the global
 * property sheet or the lights' halos, because the settings push their values out instead of
 * waiting to be asked. Loading is a separate path: bytes are read first, then the consistency
 * check clamps values and the post-load step publishes textures and lights. The fixture registers
 * the settings under their manager index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Camera/LightHaloFlareHooks.h"
#include "Runtime/Graphics/Camera/RenderSettings.h"
#include "Runtime/Graphics/Camera/Tests/LightTestSupport.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GlobalPropertySheet.h"
#include "Runtime/Graphics/Shaders/ShaderSystem.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Player/GraphicsStateHooks.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Refers to the device's live table, so the value seen through it changes with a later push. The
// name must be a built-in property, as its index is not checked.
const Vector4f& DeviceVector(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return TestDevice().GetBuiltinParamValues().vectors[property.GetBuiltinIndex()];
}

// Gives null both when the sheet has no entry for the name and when the entry has no texture.
const TexEnvTexture* GlobalTexture(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    const TexEnv* environment = ShaderKit::GetGlobalPropertySheet()->GetTexEnv(property);
    return environment != nullptr ? environment->GetTexture() : nullptr;
}

class RenderSettingsTest : public testing::Test
{
protected:
    ScopedLightingObject<RenderSettings> m_Settings{ClassID::RenderSettings, kRenderSettingsIndex};
};

TEST_F(RenderSettingsTest, FogReachesTheDeviceOnlyWhenOnWithAMode)
{
    struct Case
    {
        bool fog;
        int32_t mode;
        int32_t deviceMode;
        float start, end, density;
    };
    // The first two rows lack either the switch or the mode, and both give the same neutral
    // values: a range starting at 10000 and density 0. The third row has both, so the stored
    // values come through.
    const Case cases[] = {
        {false, 1, 0, 10000.0f, 20000.0f, 0.0f},
        {true, 0, 0, 10000.0f, 20000.0f, 0.0f},
        {true, 1, 1, 5.0f, 50.0f, 0.25f},
    };
    for (const Case& c : cases)
    {
        // The same range and density are stored in each case, so just the switch and the mode
        // decide what the device gets.
        m_Settings->SetLinearFogStart(5.0f);
        m_Settings->SetLinearFogEnd(50.0f);
        m_Settings->SetFogDensity(0.25f);
        m_Settings->SetFogMode(c.mode);
        m_Settings->SetUseFog(c.fog);
        EXPECT_EQ(GetSceneFogMode(), c.deviceMode) << c.fog << c.mode;
        EXPECT_EQ(DeviceVector("vexel_FogStart"), Vector4f(c.start, c.start, c.start, c.start));
        EXPECT_EQ(DeviceVector("vexel_FogEnd"), Vector4f(c.end, c.end, c.end, c.end));
        EXPECT_EQ(DeviceVector("vexel_FogDensity"), Vector4f(c.density, c.density, c.density, c.density));
    }
}

TEST_F(RenderSettingsTest, ADensityReadFromAFileIsClampedButOneSetByScriptIsNot)
{
    // Both values lie outside the range 0 to 1, one on each side, and the setters keep them as
    // given.
    m_Settings->SetFogDensity(2.0f);
    m_Settings->SetHaloStrength(-1.0f);
    EXPECT_EQ(m_Settings->GetFogDensity(), 2.0f);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*m_Settings, bytes, kNoTransferInstructionFlags);
    ScopedLightingObject<RenderSettings> loaded(ClassID::RenderSettings);
    ReadObjectFromMemory(*loaded, bytes, kNoTransferInstructionFlags);
    // The clamp happens in this step: 2 becomes 1 and -1 becomes 0.
    loaded->CheckConsistency();
    EXPECT_EQ(loaded->GetFogDensity(), 1.0f);
    EXPECT_EQ(loaded->GetHaloStrength(), 0.0f);
}

TEST_F(RenderSettingsTest, StoresItsFieldsInOrderWithTheAtmosphereFlagged)
{
    TypeTreeNode tree;
    GenerateTypeTree(*m_Settings, tree, kNoTransferInstructionFlags);
    const char* const names[] = {"m_Fog",           "m_FogColor",       "m_FogMode",
                                 "m_FogDensity",    "m_LinearFogStart", "m_LinearFogEnd",
                                 "m_AmbientLight",  "m_SkyboxMaterial", "m_HaloStrength",
                                 "m_FlareStrength", "m_FlareFadeSpeed", "m_HaloTexture",
                                 "m_SpotCookie"};
    // Fatal, since the loop below indexes the names with the position of the child.
    ASSERT_EQ(tree.children.size(), std::size(names));
    size_t i = 0;
    for (const TypeTreeNode& child : tree.children)
    {
        EXPECT_EQ(child.fieldName, names[i]);
        // The flag covers positions 0 to 7, from m_Fog to m_SkyboxMaterial; the halo, flare and
        // cookie fields after them are stored without it.
        EXPECT_EQ((child.metaFlags & 0x800) != 0, i < 8) << names[i];
        if (i == 11)
        {
            EXPECT_EQ(child.typeName, "PPtr<Texture2D>");
        }
        ++i;
    }
    // A bool, aligned, then the colour as four floats.
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*m_Settings, bytes, kNoTransferInstructionFlags);
    float red = 0.0f;
    // The bool takes one byte and three of padding, so the red of the fog colour starts at byte 4.
    std::memcpy(&red, bytes.data() + 4, 4);
    EXPECT_EQ(red, 0.5f);
    // In order: fog switch, fog colour, four 4-byte values (mode, density, start, end), ambient
    // colour, skybox reference, three halo and flare floats, and two texture references, 88 bytes
    // in total.
    EXPECT_EQ(bytes.size(), 4u + 16u + 4u * 4u + 16u + 8u + 3u * 4u + 8u + 8u);
}

TEST_F(RenderSettingsTest, LinearSpaceLinearisesAndHalvesTheAmbientForTheDevice)
{
    // The linear colour space needs support from the platform as well as the player's setting, so
    // the hook claims the support.
    ScopedHookOverride<GraphicsStateHooks> linear;
    linear.Entries().supportsLinearRendering = [] { return true; };
    ScopedLightingObject<PlayerSettings> player(ClassID::PlayerSettings, kPlayerSettingsIndex);
    player->m_ActiveColorSpace = 1;
    m_Settings->SetAmbientLight(ColorRGBAf{0.5f, 0.5f, 0.5f, 1.0f});
    m_Settings->SetFogColor(ColorRGBAf{0.5f, 1.0f, 0.0f, 0.5f});

    m_Settings->PushAmbientToDevice();
    const Vector4f& ambient = TestDevice().GetBuiltinParamValues().vectors[kShaderVecLightModelAmbient];
    // 0.5 becomes about 0.2140411 in linear space, and half of that is 0.1070205.
    EXPECT_NEAR(ambient.x, 0.1070205f, 1e-6f);
    EXPECT_NEAR(ambient.y, 0.1070205f, 1e-6f);
    EXPECT_NEAR(ambient.z, 0.1070205f, 1e-6f);
    // Alpha is halved but not linearised: 1 becomes 0.5.
    EXPECT_EQ(ambient.w, 0.5f);
    const Vector4f& fogColor = DeviceVector("vexel_FogColor");
    // The fog colour is linearised without being halved, and its alpha passes through unchanged.
    EXPECT_NEAR(fogColor.x, 0.2140411f, 1e-6f);
    EXPECT_EQ(fogColor.w, 0.5f);

    player->m_ActiveColorSpace = 0;
    // The colour space was written straight into a field, so the ambient has to be pushed again.
    // Without the linear step, halving 0.5 gives 0.25.
    m_Settings->PushAmbientToDevice();
    EXPECT_EQ(TestDevice().GetBuiltinParamValues().vectors[kShaderVecLightModelAmbient],
              Vector4f(0.25f, 0.25f, 0.25f, 0.5f));
}

TEST_F(RenderSettingsTest, FogAmountFollowsTheDensityWhateverTheMode)
{
    m_Settings->SetFogDensity(0.01f);
    // With the fog off, the density counts for nothing.
    EXPECT_EQ(m_Settings->FogAmountAt(100.0f), 0.0f);
    m_Settings->SetUseFog(true);
    m_Settings->SetFogMode(1);
    // Mode 1 is set, yet the result is the exponential 1 - exp(-0.01 * 100) = 1 - 1/e, about
    // 0.632; the linear start and end do not enter.
    EXPECT_NEAR(m_Settings->FogAmountAt(100.0f), 0.6321206f, 1e-6f);
}

TEST_F(RenderSettingsTest, MissingTexturesFallBackToTheBuiltIns)
{
    const TexEnvTexture* falloff = GetBuiltinHaloTexture();
    const TexEnvTexture* attenuation = GetBuiltinAttenuationTexture();
    ASSERT_NE(falloff, nullptr);
    ASSERT_NE(attenuation, nullptr);

    // Asked for directly, the cookie falls back to a built-in resource ID without any post-load
    // step.
    EXPECT_EQ(m_Settings->SpotCookieOrDefault(), BuiltinResourceInstanceID(10001));
    // The two global textures are looked up after this call, which puts them into the property
    // sheet.
    m_Settings->PostLoad(kPostLoadCreatedFromCode);
    EXPECT_EQ(GlobalTexture("_HaloFalloff"), falloff);
    EXPECT_EQ(GlobalTexture("_LightTextureB0"), attenuation);

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*m_Settings, bytes, kNoTransferInstructionFlags);
    // A stored reference is 8 bytes, here the ID 5 followed by zero. It replaces the halo texture
    // in the first half of the last 16 bytes, and the cookie's reference after it stays empty.
    const int32_t haloReference[2] = {5, 0};
    // The halo texture is the second-last reference.
    std::memcpy(bytes.data() + bytes.size() - 16, haloReference, 8);
    ReadObjectFromMemory(*m_Settings, bytes, kNoTransferInstructionFlags);
    // The sheet follows the loaded reference once this step has run, so texture 5 takes the place
    // of the built-in one.
    m_Settings->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_EQ(GlobalTexture("_HaloFalloff"), static_cast<const TexEnvTexture*>(NumberedTexture(5)));
    // The spot cookie still resolves to nothing.
    EXPECT_EQ(m_Settings->SpotCookieOrDefault(), BuiltinResourceInstanceID(10001));
}

TEST_F(RenderSettingsTest, HaloAndFlareSettersRebuildEveryLight)
{
    // The lights' halos are stand-ins numbered as they are added; each rebuild updates one.
    static std::vector<int32_t> s_Updated;
    static int32_t s_Halos = 0;
    // The hooks are lambdas without captures and share their state through statics, which outlive
    // a run of the test and so have to be reset.
    s_Halos = 0;
    ScopedHookOverride<LightHaloFlareHooks> halos;
    halos.Entries().addHalo = [] { return ++s_Halos; };
    halos.Entries().updateHalo = [](int32_t halo, const Vector3f&, ColorRGBA32, float, uint32_t)
    { s_Updated.push_back(halo); };
    halos.Entries().deleteHalo = [](int32_t) {};
    SceneBuilder scene;
    for (const char* name : {"First", "Second"})
        AddLight(scene, Light::kPoint, Vector3f::zero, name).SetDrawHalo(true);
    // Halos are numbered from 1 in order of creation, so this is the halo of the light named
    // First.
    const int32_t first = 1;
    // Drops the updates that came from setting the lights up.
    s_Updated.clear();

    m_Settings->SetHaloStrength(3.0f);
    m_Settings->SetFlareStrength(2.0f);
    m_Settings->SetFlareFadeSpeed(-1.0f);
    // Three setters times two lights gives six updates, three of them for the first light.
    EXPECT_EQ(s_Updated.size(), 6u);
    EXPECT_EQ(std::count(s_Updated.begin(), s_Updated.end(), first), 3);
    // Stored as given.
    EXPECT_EQ(m_Settings->GetHaloStrength(), 3.0f);
    EXPECT_EQ(m_Settings->GetFlareFadeSpeed(), -1.0f);

    // Loading from a file leaves the lights alone; any other post-load refreshes them.
    s_Updated.clear();
    m_Settings->PostLoad(kPostLoadLoadedOnDemand);
    EXPECT_TRUE(s_Updated.empty());
    m_Settings->PostLoad(kPostLoadCreatedFromCode);
    // One update for each of the two lights.
    EXPECT_EQ(s_Updated.size(), 2u);
}

TEST_F(RenderSettingsTest, PostLoadSwitchesOffTheVertexLights)
{
    // The device is shared between tests, so calls left from an earlier one could satisfy the
    // search below.
    TestDevice().ClearRecordedCalls();
    TestDevice().SetRecordingCalls(true);
    m_Settings->PostLoad(kPostLoadLoadedOnDemand);
    TestDevice().SetRecordingCalls(false);
    const auto& calls = TestDevice().GetRecordedCalls();
    // The call may stand anywhere among the recorded ones; its argument 0 must match too, as the
    // whole text is compared.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DisableLights(0)"), calls.end());
}
} // namespace
