#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/ObjectLightmaps.h"
#include "Runtime/Graphics/Camera/QualityPassFilter.h"
#include "Runtime/Graphics/Camera/ShaderWarmup.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
const Vector4f kTilingOffset(0.5f, 0.25f, 0.125f, 0.75f);

TexEnv& DeviceTexture(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return TestDevice().GetBuiltinParamValues().textures[property.GetBuiltinIndex()];
}

int32_t BuiltinIndex(const char* name)
{
    FastPropertyName property;
    property.Init(name);
    return property.GetBuiltinIndex();
}

class ObjectLightmapsTest : public testing::Test
{
protected:
    ObjectLightmapsTest()
    {
        // The grey default 2D texture stands in for a missing map; the main made it.
        m_DefaultTexture = GetDefaultTextureID(kTexDim2D);
        LightmapSettings::Lightmaps lightmaps(kMemTempAlloc);
        LightmapSettings::LightmapData data;
        data.m_Lightmap = PPtr<Texture2D>(1);
        data.m_IndirectLightmap = PPtr<Texture2D>(2);
        lightmaps.push_back(data);
        data.m_IndirectLightmap = PPtr<Texture2D>();
        lightmaps.push_back(data);
        // An entry without a first map draws without a lightmap.
        lightmaps.push_back(LightmapSettings::LightmapData{});
        m_Settings->SetLightmaps(lightmaps);
    }

    std::vector<std::string> EnabledLightmapKeywords() const
    {
        const LightmapKeywords& keywords = RegisterLightmapKeywords();
        std::vector<std::string> names;
        const ShaderKeywordSet& set = GlobalShaderKeywordSet();
        for (const auto& [keyword, name] : {std::pair{keywords.lightmapOff, "LIGHTMAP_OFF"},
                                            {keywords.lightmapOn, "LIGHTMAP_ON"},
                                            {keywords.dirLightmapOff, "DIRLIGHTMAP_OFF"},
                                            {keywords.dirLightmapOn, "DIRLIGHTMAP_ON"}})
            if (set.IsEnabled(keyword))
                names.push_back(name);
        return names;
    }

    TextureID m_DefaultTexture = 0;
    ScopedLightingObject<LightmapSettings> m_Settings{ClassID::LightmapSettings};
};

TEST_F(ObjectLightmapsTest, KeywordsAreRegisteredInOrder)
{
    const LightmapKeywords& keywords = RegisterLightmapKeywords();
    EXPECT_EQ(keywords.lightmapOn, keywords.lightmapOff + 1);
    EXPECT_EQ(keywords.dirLightmapOff, keywords.lightmapOff + 2);
    EXPECT_EQ(keywords.dirLightmapOn, keywords.lightmapOff + 3);
    EXPECT_EQ(GetOrCreateShaderKeyword("LIGHTMAP_OFF"), keywords.lightmapOff);
}

TEST_F(ObjectLightmapsTest, AnIndexWithoutAMapSwitchesLightmapsOffAndBindsNothing)
{
    DeviceTexture("vexel_Lightmap").SetTexture(5, kTexDim2D, nullptr, nullptr);
    for (const int32_t index : {255, 3, 2, -1})
    {
        EXPECT_FALSE(SetupObjectLightmaps(*m_Settings, index, kTilingOffset, true)) << index;
        EXPECT_EQ(EnabledLightmapKeywords(), (std::vector<std::string>{"LIGHTMAP_OFF", "DIRLIGHTMAP_OFF"}));
        EXPECT_EQ(DeviceTexture("vexel_Lightmap").GetTextureID(), 5);
    }
}

TEST_F(ObjectLightmapsTest, AValidIndexBindsItsMapsWithDefaultsForMissingOnes)
{
    ASSERT_NE(m_DefaultTexture, 0);
    struct Case
    {
        int32_t mode;
        int32_t index;
        const char* directional;
        TextureID indirect;
    };
    const Case cases[] = {
        {LightmapSettings::kDirectionalLightmaps, 0, "DIRLIGHTMAP_ON", NumberedTextureID(2)},
        {LightmapSettings::kSingleLightmaps, 1, "DIRLIGHTMAP_OFF", m_DefaultTexture},
        {LightmapSettings::kDualLightmaps, 0, "DIRLIGHTMAP_OFF", NumberedTextureID(2)},
    };
    for (const Case& c : cases)
    {
        m_Settings->SetLightmapsMode(c.mode);
        EXPECT_TRUE(SetupObjectLightmaps(*m_Settings, c.index, kTilingOffset, true));
        EXPECT_EQ(EnabledLightmapKeywords(), (std::vector<std::string>{"LIGHTMAP_ON", c.directional}));
        EXPECT_EQ(DeviceTexture("vexel_Lightmap").GetTextureID(), NumberedTextureID(1));
        EXPECT_EQ(DeviceTexture("vexel_LightmapInd").GetTextureID(), c.indirect);
        EXPECT_EQ(DeviceTexture("vexel_LightmapThird").GetTextureID(), m_DefaultTexture);
        const BuiltinShaderParamValues& values = TestDevice().GetBuiltinParamValues();
        EXPECT_EQ(values.vectors[BuiltinIndex("vexel_LightmapST")], kTilingOffset);
        const Matrix4x4f& matrix = values.matrices[BuiltinIndex("vexel_LightmapMatrix")];
        EXPECT_EQ(matrix.Get(0, 0), 0.5f);
        EXPECT_EQ(matrix.Get(1, 1), 0.25f);
        EXPECT_EQ(matrix.Get(2, 2), 1.0f);
        EXPECT_EQ(matrix.Get(0, 3), 0.125f);
        EXPECT_EQ(matrix.Get(1, 3), 0.75f);
    }
}

TEST_F(ObjectLightmapsTest, TheSameIndexAgainAllocatesNothing)
{
    if (!AllocationCountingAvailable())
        GTEST_SKIP() << "no allocation counting in this build";
    SetupObjectLightmaps(*m_Settings, 0, kTilingOffset, true);
    const uint64_t before = GetAllocationCount();
    for (int i = 0; i < 10; ++i)
        SetupObjectLightmaps(*m_Settings, 0, kTilingOffset, true);
    EXPECT_EQ(GetAllocationCount(), before);
}

TEST(QualityPassFilter, OnlySoftVegetationCanBeGranted)
{
    ScopedLightingObject<QualitySettings> quality(ClassID::QualitySettings, kQualitySettingsIndex);
    struct Case
    {
        bool softVegetation;
        uint32_t required;
        bool allowed;
    };
    const Case cases[] = {
        {true, 0, true},  {true, 1, true},   {false, 1, false},     {false, 0, true},
        {true, 2, false}, {false, 2, false}, {true, 0x10000, true}, {true, 3, false},
    };
    for (const Case& c : cases)
    {
        quality->SetSoftVegetation(c.softVegetation);
        EXPECT_EQ(GetQualitySoftVegetation(), c.softVegetation ? 1 : 0);
        EXPECT_EQ(CheckPassOptionsAllowedByQuality(c.required), c.allowed)
            << c.softVegetation << " " << c.required;
    }
}

// The first shader (lowest instance ID)'s two passes share one variant list of three masks; every later
// shader has a pass without programs (drawn once with the keywords as they are), a pass with two stage lists
// (the longer is taken) and a grab pass (never drawn).
struct WarmupShaders
{
    static constexpr uint64_t kShared[3] = {0, 1, 6};
    static constexpr uint64_t kShort[1] = {8};
    static constexpr uint64_t kLong[2] = {16, 32};
    ShaderVariantList shared{kShared, 3};
    ShaderVariantList shortList{kShort, 1};
    ShaderVariantList longList{kLong, 2};
    ShaderWarmupPass passes[5];
    std::vector<uint64_t> drawnMasks;
    int32_t firstShader = 0;

    WarmupShaders()
    {
        passes[0] = {&passes[0], 0, {&shared, nullptr}};
        passes[1] = {&passes[1], 0, {nullptr, &shared}};
        passes[2] = {&passes[2], 0, {nullptr, nullptr}};
        passes[3] = {&passes[3], 0, {&longList, &shortList}};
        passes[4] = {&passes[4], 1, {&shared, nullptr}};
    }
};
WarmupShaders* g_Warmup = nullptr;

TEST(ShaderWarmup, WithoutShadersLogsNoneThroughTheConsole)
{
    LogCapture log;
    WarmupAllShaders();
    EXPECT_TRUE(std::regex_match(log.Console(),
                                 std::regex("Shader warmup: 0 shaders 0 combinations [0-9]+\\.[0-9]{3}s\n")))
        << log.Console();
}

TEST(ShaderWarmup, EachPassAndVariantListIsDrawnOnce)
{
    WarmupShaders shaders;
    g_Warmup = &shaders;
    ScopedHookOverride<ShaderWarmupHooks> hooks;
    hooks.Entries().getShaderPasses = [](int32_t id, dynamic_array<ShaderWarmupPass>& passes)
    {
        if (id == g_Warmup->firstShader)
            passes.assign(g_Warmup->passes, g_Warmup->passes + 2);
        else
            passes.assign(g_Warmup->passes + 2, g_Warmup->passes + 5);
        return true;
    };
    hooks.Entries().applyPass = [](int32_t, const ShaderWarmupPass&) -> const VertexChannelMap*
    {
        static const VertexChannelMap s_Channels;
        g_Warmup->drawnMasks.push_back(uint64_t{GlobalShaderKeywordSet().GetWord(0)} |
                                       uint64_t{GlobalShaderKeywordSet().GetWord(1)} << 32);
        return &s_Channels;
    };
    const ScopedTestObject first(ClassID::Shader);
    const ScopedTestObject second(ClassID::Shader);
    const ScopedTestObject third(ClassID::Shader);
    // Warm-up goes by instance ID.
    shaders.firstShader = std::min({first.GetInstanceID(), second.GetInstanceID(), third.GetInstanceID()});
    GlobalShaderKeywordSet().Reset();
    GlobalShaderKeywordSet().Enable(40);

    LogCapture log;
    WarmupAllShaders();
    // Three shaders: 3 + 0, then 1 (no programs) + 2 (the longer list) + 0 (a grab pass), then
    // the third, whose passes are the second's, adds nothing.
    EXPECT_TRUE(std::regex_match(log.Console(), std::regex("Shader warmup: 3 shaders 6 combinations .*\n")))
        << log.Console();
    const uint64_t kept = uint64_t{1} << 40;
    EXPECT_EQ(shaders.drawnMasks, (std::vector<uint64_t>{0, 1, 6, kept, 16, 32}));
    EXPECT_TRUE(GlobalShaderKeywordSet().IsEnabled(40));
    g_Warmup = nullptr;
}
} // namespace
