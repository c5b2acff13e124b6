/*
 * Checks how an object's lightmap index turns into shader keywords and device bindings, which pass
 * options the quality settings grant, and how shaders are warmed up. Setup results are read back
 * from the global keyword set and from the device's built-in parameter tables, both shared between
 * tests. The warm-up tests swap in a device whose dynamic buffer records the keyword mask of each
 * draw, so the masks show which variants were drawn and in what order. Their fixture puts the
 * device, the capabilities and the keywords back afterwards.
 */
#include <gtest/gtest.h>

#include <regex>

#include "Runtime/Core/Testing/AllocationCounter.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/Graphics/Camera/LightmapSettings.h"
#include "Runtime/Graphics/Camera/ObjectLightmaps.h"
#include "Runtime/Graphics/Camera/QualityPassFilter.h"
#include "Runtime/Graphics/Camera/ShaderWarmup.h"
#include "Runtime/Graphics/Camera/Tests/SceneLighting/SceneLightingTestSupport.h"
#include "Runtime/Graphics/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Graphics/Shaders/Assets/Shader.h"
#include "Runtime/Graphics/Shaders/FastPropertyName.h"
#include "Runtime/Graphics/Shaders/GraphicsCaps.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"
#include "Runtime/Graphics/Textures/BuiltinTextures.h"
#include "Runtime/Player/QualitySettings.h"

namespace
{
const Vector4f kTilingOffset(0.5f, 0.25f, 0.125f, 0.75f);

// Gives the device's live table entry, so a test can plant a binding through it as well as read
// one. The name must be a built-in property, because its index is used unchecked.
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

// Provides three entries: index 0 has a first and an indirect map, index 1 has a first map alone,
// and index 2 has none.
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
        // The same variable is reused, so the second entry keeps texture 1 as its first map and
        // loses just the indirect one.
        data.m_IndirectLightmap = PPtr<Texture2D>();
        lightmaps.push_back(data);
        // An entry without a first map draws without a lightmap.
        lightmaps.push_back(LightmapSettings::LightmapData{});
        m_Settings->SetLightmaps(lightmaps);
    }

    // The names come out in the fixed order of the table, not in the order of enabling, so tests
    // can compare the whole list.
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
    // The four keywords take consecutive numbers from lightmapOff on.
    EXPECT_EQ(keywords.lightmapOn, keywords.lightmapOff + 1);
    EXPECT_EQ(keywords.dirLightmapOff, keywords.lightmapOff + 2);
    EXPECT_EQ(keywords.dirLightmapOn, keywords.lightmapOff + 3);
    // Looking a registered name up again gives its existing number instead of a new one.
    EXPECT_EQ(GetOrCreateShaderKeyword("LIGHTMAP_OFF"), keywords.lightmapOff);
}

TEST_F(ObjectLightmapsTest, AnIndexWithoutAMapSwitchesLightmapsOffAndBindsNothing)
{
    // Plants a recognisable texture ID, so that a setup which binds something becomes visible.
    DeviceTexture("vexel_Lightmap").SetTexture(5, kTexDim2D, nullptr, nullptr);
    // 3 is the first index past the three entries and 255 is far past them; 2 is in range but has
    // no first map; -1 is below the range.
    for (const int32_t index : {255, 3, 2, -1})
    {
        EXPECT_FALSE(SetupObjectLightmaps(*m_Settings, index, kTilingOffset, true)) << index;
        EXPECT_EQ(EnabledLightmapKeywords(), (std::vector<std::string>{"LIGHTMAP_OFF", "DIRLIGHTMAP_OFF"}));
        EXPECT_EQ(DeviceTexture("vexel_Lightmap").GetTextureID(), 5);
    }
}

TEST_F(ObjectLightmapsTest, AValidIndexBindsItsMapsWithDefaultsForMissingOnes)
{
    // A default of 0 could not be told from an empty binding in the comparisons below.
    ASSERT_NE(m_DefaultTexture, 0);
    struct Case
    {
        int32_t mode;
        int32_t index;
        const char* directional;
        TextureID indirect;
    };
    // The directional keyword follows the mode and not the maps: index 0 has an indirect map in
    // the dual mode too, yet the keyword stays off there. Index 1 has no indirect map and gets the
    // default texture.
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
        // No entry sets a third map, so the default is expected in each case.
        EXPECT_EQ(DeviceTexture("vexel_LightmapThird").GetTextureID(), m_DefaultTexture);
        const BuiltinShaderParamValues& values = TestDevice().GetBuiltinParamValues();
        EXPECT_EQ(values.vectors[BuiltinIndex("vexel_LightmapST")], kTilingOffset);
        // The matrix holds the same transform as the vector, with the scale on the diagonal and
        // the offset in the last column. The coordinate (1, 1) maps to (0.5 + 0.125, 0.25 + 0.75)
        // = (0.625, 1).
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
    // The first call stays outside the measurement, because it may allocate while it registers
    // keywords or creates table entries.
    SetupObjectLightmaps(*m_Settings, 0, kTilingOffset, true);
    const uint64_t before = GetAllocationCount();
    for (int i = 0; i < 10; ++i)
        SetupObjectLightmaps(*m_Settings, 0, kTilingOffset, true);
    EXPECT_EQ(GetAllocationCount(), before);
}

TEST(QualityPassFilter, OnlySoftVegetationCanBeGranted)
{
    // Registered under the manager index, since the functions under test take no settings object
    // and must find it themselves.
    ScopedLightingObject<QualitySettings> quality(ClassID::QualitySettings, kQualitySettingsIndex);
    struct Case
    {
        bool softVegetation;
        uint32_t required;
        bool allowed;
    };
    // Bit 0 asks for soft vegetation and is granted when the setting is on. Bit 1 is refused
    // whatever the setting, so 3 fails although its lower bit could be granted. 0x10000 passes, so
    // that bit takes no part in the test.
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

// A dynamic buffer that keeps the global keywords of each draw, on a device that lends it.
class KeywordRecordingVBO final : public DynamicVBO
{
public:
    bool AcquireChunk(uint32_t, uint32_t vertexCapacity, uint32_t, DynamicVBORenderMode, void** vertices,
                      void** indices) override
    {
        // Reserves 64 bytes a vertex whatever layout is asked for. The resize may move the
        // storage, so a pointer from an earlier chunk must not be used after this call.
        m_Vertices.resize(size_t{vertexCapacity} * 64);
        *vertices = m_Vertices.data();
        *indices = nullptr;
        return true;
    }
    // Nothing reaches a real device, so the written vertices are simply left in the buffer.
    void CommitChunk(uint32_t, uint32_t) override {}
    void DrawLastChunk(const VertexChannelMap&) override
    {
        // Joins two 32-bit words into one mask, with keywords 0 to 31 in the low half and 32 to 63
        // in the high half. Keywords from 64 on are not recorded.
        drawnMasks.push_back(uint64_t{GlobalShaderKeywordSet().GetWord(0)} |
                             uint64_t{GlobalShaderKeywordSet().GetWord(1)} << 32);
    }

    std::vector<uint64_t> drawnMasks;

private:
    std::vector<uint8_t> m_Vertices;
};

// Lends the recording buffer in place of the null device's own, so drawing through the device ends
// up in vbo.drawnMasks.
class WarmupDevice final : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return vbo; }

    KeywordRecordingVBO vbo;
};

// Matches the layout of the recorded masks. It holds for keyword numbers below 64, as a wider
// shift of a 64-bit value is undefined. An unknown name is registered by the call.
uint64_t KeywordBit(const char* name)
{
    return uint64_t{1} << GetOrCreateShaderKeyword(name);
}

TEST(ShaderWarmup, WithoutShadersLogsNoneThroughTheConsole)
{
    // The elapsed time varies from run to run, so the line is matched with a pattern that fixes
    // the counts and the number of decimals.
    LogCapture log;
    WarmupAllShaders();
    EXPECT_TRUE(std::regex_match(log.Console(),
                                 std::regex("Shader warmup: 0 shaders 0 combinations [0-9]+\\.[0-9]{3}s\n")))
        << log.Console();
}

// The warm-up's device and the shader name map, put back when a test ends however it ends; the
// capabilities allow grab passes.
class ShaderWarmupTest : public testing::Test
{
protected:
    ShaderWarmupTest()
    {
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasRenderToTexture = true;
        caps.npotRenderTextureSupport = 2;
        caps.hasGrabPass = true;
        // The device and the mapper are members, so they exist before the constructor's body hands
        // them out.
        SetGfxDevice(&device);
        SetManagerPtrInContext(kScriptMapperIndex, mapper);
    }
    // The order matters: the mapper is taken out of the manager table before it is deleted, and
    // the shared test device is installed again before the device member is destroyed after this
    // body.
    ~ShaderWarmupTest() override
    {
        for (Shader* shader : m_Shaders)
            DeleteObject(shader);
        SetManagerPtrInContext(kScriptMapperIndex, nullptr);
        DeleteObject(mapper);
        GlobalShaderKeywordSet().Reset();
        SetGfxDevice(&TestDevice());
        GetGraphicsCaps() = m_SavedCaps;
    }

    // The fixture keeps ownership and deletes the shader in its destructor, so tests must not
    // delete it.
    Shader* NewShader()
    {
        m_Shaders.push_back(
            static_cast<Shader*>(CreateObjectOfClass(ClassID::Shader, 0, kMemShader, kCreateObjectDefault)));
        return m_Shaders.back();
    }

    // Initialised before the constructor's body changes the capabilities, so this copy holds the
    // values to restore.
    GraphicsCaps m_SavedCaps = GetGraphicsCaps();
    WarmupDevice device;
    ScriptMapper* mapper = static_cast<ScriptMapper*>(
        CreateObjectOfClass(ClassID::ScriptMapper, 0, kMemShader, kCreateObjectDefault));

private:
    std::vector<Shader*> m_Shaders;
};

// The first shader (lowest instance ID) has one pass with three vertex variants; the second a
// pass without programs (drawn once with the keywords as they are), a pass with two stage lists
// (the longer is taken) and a grab pass (never drawn); the third borrows the second's passes and
// adds nothing.
TEST_F(ShaderWarmupTest, EachPassAndVariantListIsDrawnOnce)
{
    // Warm-up goes by instance ID, and later objects have lower ones: made last to first.
    Shader* shaders[3] = {};
    for (int i = 2; i >= 0; --i)
        shaders[i] = NewShader();
    // The third shader names the second one in UsePass, so the name has to be in the map, and the
    // second script set, before the third script is set.
    mapper->GetShaders().Add(shaders[1]->GetInstanceID(), "Warm/Second");
    // The vertex list has two variants and the fragment list one, so WARM_D and WARM_E are drawn
    // while WARM_F must not appear in the masks.
    shaders[1]->SetScript(
        "Shader \"Warm/Second\" { SubShader { Pass { Name \"PLAIN\" } "
        "Pass { Name \"VARIANTS\" Program \"vp\" { SubProgram { Keywords { \"WARM_D\" } \"!!GLES\" } "
        "SubProgram { Keywords { \"WARM_E\" } \"!!GLES\" } } "
        "Program \"fp\" { SubProgram { Keywords { \"WARM_F\" } \"!!GLES\" } } } GrabPass { } } }");
    shaders[2]->SetScript("Shader \"Warm/Third\" { SubShader { UsePass \"Warm/Second/PLAIN\" "
                          "UsePass \"Warm/Second/VARIANTS\" } }");
    shaders[0]->SetScript(
        "Shader \"Warm/First\" { SubShader { Pass { Program \"vp\" { SubProgram { \"!!GLES\" } "
        "SubProgram { Keywords { \"WARM_A\" } \"!!GLES\" } "
        "SubProgram { Keywords { \"WARM_B\" \"WARM_C\" } \"!!GLES\" } } } } }");
    // A script that failed to parse would leave fewer draws and blur the reason, so the test stops
    // here instead.
    for (const Shader* shader : shaders)
        ASSERT_NE(shader->GetParsedForm(), nullptr);
    GlobalShaderKeywordSet().Reset();
    const uint64_t kept = KeywordBit("WARM_KEPT");
    // A keyword that belongs to none of the variants shows where the warm-up replaces the keyword
    // set and where it leaves it alone.
    GlobalShaderKeywordSet().Enable(GetOrCreateShaderKeyword("WARM_KEPT"));

    LogCapture log;
    WarmupAllShaders();
    // Three shaders: 3, then 1 (no programs) + 2 (the longer list) + 0 (a grab pass), then the
    // third, whose passes are the second's, adds nothing.
    EXPECT_TRUE(std::regex_match(log.Console(), std::regex("Shader warmup: 3 shaders 6 combinations .*\n")))
        << log.Console();
    // The variant without keywords draws with mask 0, so WARM_KEPT is off there. The pass without
    // programs is the one draw that still has it.
    EXPECT_EQ(device.vbo.drawnMasks,
              (std::vector<uint64_t>{0, KeywordBit("WARM_A"), KeywordBit("WARM_B") | KeywordBit("WARM_C"),
                                     kept, KeywordBit("WARM_D"), KeywordBit("WARM_E")}));
    // The warm-up changes the global set while drawing and has to give it back as it found it.
    EXPECT_TRUE(GlobalShaderKeywordSet().IsEnabled(GetOrCreateShaderKeyword("WARM_KEPT")));
}
} // namespace
