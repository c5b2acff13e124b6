/*
 * Checks how render state turns into device objects and calls, with a device that records calls
 * instead of drawing. Property values are read from a sheet and hashed into a key,
 * GetStateObjects() finds or makes the cache entry for it, and Apply() or ApplyPass() sends that
 * entry to the device. Tests that inspect recorded calls make their objects first and switch
 * recording on afterwards, so the list holds just what applying causes. Other tests cover program
 * keys, the fallback to the error pass and the vertex channels a pass asks for.
 */
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderTestSupport.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Testing/ScopedHookOverride.h"
#include "Runtime/Core/Utilities/Hash.h"
#include "Runtime/Graphics/Shaders/Assets/ProgramFailures.h"
#include "Runtime/Graphics/Shaders/Assets/ShaderSceneHooks.h"
#include "Runtime/Graphics/Shaders/PropertySheet.h"

namespace
{
using namespace ShaderKit;

int32_t PropertyID(const char* name)
{
    FastPropertyName property;
    return property.Init(name);
}

class ShaderStateTest : public ShaderTestBase
{
protected:
    PropertySheet& Sheet() { return *m_Sheet; }
    void SetUp() override
    {
        ShaderTestBase::SetUp();
        m_Sheet = VEXEL_NEW(PropertySheet, kMemShader);
    }
    void TearDown() override
    {
        m_Sheet->ReleaseWithLabel(kMemShader);
        ShaderTestBase::TearDown();
    }
    size_t CountCalls(const char* prefix) const
    {
        size_t count = 0;
        // With a start of 0, rfind can match at the front alone, which makes this a starts-with
        // test.
        for (const core::string& call : m_Device.GetRecordedCalls())
            count += call.rfind(prefix, 0) == 0 ? 1 : 0;
        return count;
    }

    PropertySheet* m_Sheet = nullptr;
};

// Bad input is handled field by field. Codes are clamped, 12.7 to 10 and -4 to 0, but stencil
// masks keep their low 8 bits, so 511 gives 255 and 256 gives 0. NaN becomes 0 for a blend factor
// and 4 for the depth test. The depth bias is cut toward zero, -3.9 to -3, and saturates at the
// int limit, because converting 1e20 directly would be undefined.
TEST_F(ShaderStateTest, ValuesAreClampedIntoTheirRanges)
{
    ShaderState state;
    state.srcBlend.value = 12.7f;
    state.dstBlend.value = std::numeric_limits<float>::quiet_NaN();
    state.blendOp.value = -4.0f;
    state.stencil.readMask.value = 511.0f;
    state.stencil.writeMask.value = 256.0f;
    state.depthBias.value = -3.9f;
    state.cull.value = 1e20f;
    state.depthTest.value = std::numeric_limits<float>::quiet_NaN();
    const GfxBlendStateDesc blend = state.MakeBlendDesc(Sheet());
    EXPECT_EQ(blend.srcBlend, 10);
    EXPECT_EQ(blend.dstBlend, 0);
    EXPECT_EQ(blend.blendOp, 0);
    const GfxStencilStateDesc stencil = state.MakeStencilDesc(Sheet());
    EXPECT_EQ(stencil.readMask, 255);
    EXPECT_EQ(stencil.writeMask, 0);
    EXPECT_FALSE(stencil.stencilEnable);
    EXPECT_EQ(stencil.stencilFuncFront, 8);
    const GfxRasterStateDesc raster = state.MakeRasterDesc(Sheet());
    EXPECT_EQ(raster.depthBias, -3);
    EXPECT_EQ(raster.cullMode, 2);
    EXPECT_EQ(state.MakeDepthDesc(Sheet()).depthFunc, 4);
    state.depthBias.value = 1e20f;
    EXPECT_EQ(state.MakeRasterDesc(Sheet()).depthBias, std::numeric_limits<int32_t>::max());
}

// With cull code 2 back faces are not drawn, so the shared settings go to the front alone and the
// back keeps compare code 8 and operation 0. Code 1 swaps the sides, and 0 fills both.
TEST_F(ShaderStateTest, TheBothFacesStencilFillsTheDrawnSides)
{
    struct Case
    {
        float cull;
        bool front;
        bool back;
    };
    for (const Case& c : {Case{2, true, false}, Case{1, false, true}, Case{0, true, true}})
    {
        ShaderState state;
        state.cull.value = c.cull;
        state.stencil.both = StencilOps{{3}, {2}, {0}, {0}};
        const GfxStencilStateDesc desc = state.MakeStencilDesc(Sheet());
        EXPECT_TRUE(desc.stencilEnable);
        EXPECT_EQ(desc.stencilFuncFront, c.front ? 3 : 8) << c.cull;
        EXPECT_EQ(desc.stencilPassOpFront, c.front ? 2 : 0) << c.cull;
        EXPECT_EQ(desc.stencilFuncBack, c.back ? 3 : 8) << c.cull;
        EXPECT_EQ(desc.stencilPassOpBack, c.back ? 2 : 0) << c.cull;
    }
}

TEST_F(ShaderStateTest, DeclaredPropertiesKeyTheStateObjectsPerMaterial)
{
    const int32_t src = PropertyID("_SrcBlend");
    const int32_t dst = PropertyID("_DstBlend");
    RuntimeShader shader;
    shader.GetDefaultProperties().SetFloat(FastPropertyName{src}, 1);
    shader.GetDefaultProperties().SetFloat(FastPropertyName{dst}, 0);
    Pass* pass = MakePass("P", {});
    pass->GetState().srcBlend = FloatVal::Property(src);
    pass->GetState().dstBlend = FloatVal::Property(dst);
    shader.AddSubShader(MakeSubShader({pass}));
    // Both names have defaults in the shader, so they go into its property list and the material's
    // key covers them. A name without a default makes HasPerDrawKey() true instead, as a later
    // test shows.
    pass->GetState().CollectStateProperties(shader.GetDefaultProperties(), shader.GetStateProperties());
    EXPECT_FALSE(pass->GetState().HasPerDrawKey());
    EXPECT_EQ(shader.GetStateProperties().size(), 2u);

    EXPECT_EQ(ComputeStateKey(dynamic_array<int32_t>(kMemShader), Sheet()), 0u);
    Sheet().SetFloat(FastPropertyName{src}, 5);
    Sheet().SetFloat(FastPropertyName{dst}, 10);
    const uint32_t first = ComputeStateKey(shader.GetStateProperties(), Sheet());
    // A fixed number ties down the hash and the order of the values, which comparing two keys
    // would not.
    EXPECT_EQ(first, 0xADE85822u);
    shader.CreateStateObjectsForKey(first, Sheet());
    PropertySheet* other = VEXEL_NEW(PropertySheet, kMemShader);
    other->SetFloat(FastPropertyName{src}, 1);
    other->SetFloat(FastPropertyName{dst}, 0);
    const uint32_t second = ComputeStateKey(shader.GetStateProperties(), *other);
    EXPECT_EQ(second, 0xBBB8ABE6u);
    shader.CreateStateObjectsForKey(second, *other);
    const dynamic_array<StateObjects>& cache = pass->GetState().GetCache();
    ASSERT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache[0].blend->sourceState.srcBlend, 5);
    EXPECT_EQ(cache[1].blend->sourceState.dstBlend, 0);

    // Drawing finds the material's entry by its key and makes nothing.
    m_Device.SetRecordingCalls(true);
    pass->ApplyPass(second, *other, &shader);
    pass->ApplyPass(first, Sheet(), &shader);
    EXPECT_EQ(CountCalls("Create"), 0u);
    EXPECT_EQ(cache.size(), 2u);
    other->ReleaseWithLabel(kMemShader);
}

// Key 77 is given for both values, as if two hashes had collided. The cache has to compare the
// values as well, or the second material would draw with the first one's blend state.
TEST_F(ShaderStateTest, EqualKeysForOtherValuesGetTheirOwnObjects)
{
    const int32_t src = PropertyID("_SrcBlend");
    ShaderState state;
    state.srcBlend = FloatVal::Property(src);
    Sheet().SetFloat(FastPropertyName{src}, 5);
    const StateObjects& five = state.GetStateObjects(77, Sheet());
    // Copied out before the second call, which adds an entry and may move the one `five` refers
    // to.
    const DeviceBlendState* fiveBlend = five.blend;
    Sheet().SetFloat(FastPropertyName{src}, 7);
    const StateObjects& seven = state.GetStateObjects(77, Sheet());
    EXPECT_NE(seven.blend, fiveBlend);
    EXPECT_EQ(seven.blend->sourceState.srcBlend, 7);
    EXPECT_EQ(state.GetCache().size(), 2u);
}

TEST_F(ShaderStateTest, AnUndeclaredPropertyKeysEveryDrawWithinABoundedCache)
{
    const int32_t ztest = PropertyID("_ZTestGlobal");
    RuntimeShader shader;
    Pass* pass = MakePass("P", {});
    pass->GetState().depthTest = FloatVal::Property(ztest);
    shader.AddSubShader(MakeSubShader({pass}));
    ShaderState& state = pass->GetState();
    state.CollectStateProperties(shader.GetDefaultProperties(), shader.GetStateProperties());
    EXPECT_TRUE(state.HasPerDrawKey());
    state.GetStateObjects(0, *GetGlobalPropertySheet());

    m_Device.SetRecordingCalls(true);
    for (int value = 0; value < 100; ++value)
    {
        // The name is set on the global sheet and not on the material's, so the key has to follow
        // the global value. value % 9 gives nine different values; with the entry made above for
        // key 0 that makes ten.
        GetGlobalPropertySheet()->SetFloat(FastPropertyName{ztest}, static_cast<float>(value % 9));
        pass->ApplyPass(0, Sheet(), &shader);
    }
    EXPECT_EQ(state.GetCache().size(), 10u);
    for (int value = 0; value < 100; ++value)
    {
        // Keys differ even where the clamped depth code is the same, so the cache fills to its
        // limit. The last value, 99, clamps to 8, which the entry at the back must show, while the
        // one for key 0 stays in front.
        GetGlobalPropertySheet()->SetFloat(FastPropertyName{ztest}, static_cast<float>(value));
        state.GetStateObjects(ComputeStateKey(state.GetStateProperties(), Sheet()), Sheet());
    }
    EXPECT_EQ(state.GetCache().size(), kMaxStateObjectEntries);
    EXPECT_EQ(state.GetCache()[0].key, 0u);
    EXPECT_EQ(state.GetCache().back().depth->sourceState.depthFunc, 8);
}

TEST_F(ShaderStateTest, FogFollowsTheSceneOnlyWhenAsked)
{
    ScopedHookOverride<ShaderSceneHooks> scene;
    // The scene has no fog here. A state that follows the scene must turn fog off, while its own
    // mode 1 is sent regardless of the scene.
    scene.Entries().getSceneFogMode = [] { return 0; };
    ShaderState state;
    state.GetStateObjects(0, Sheet());
    m_Device.SetRecordingCalls(true);
    state.fogMode = kFogModeFromScene;
    state.Apply(0, Sheet(), nullptr);
    state.fogMode = 1;
    state.Apply(0, Sheet(), nullptr);
    const auto& calls = m_Device.GetRecordedCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), core::string("DisableFog()")), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), core::string("EnableFog(1)")), 1);
}

TEST_F(ShaderStateTest, AMissingVariantDrawsWithTheErrorPass)
{
    Pass* errorPass = MakePass("E", {});
    AddPrograms(*errorPass);
    SetErrorShaderPass(errorPass);
    ClearProgramFailures();

    RuntimeShader shader;
    Pass* pass = MakePass("P", {});
    // A program with no variants, so ApplyPass() finds nothing to run and takes the error pass.
    Program* empty = VEXEL_NEW(Program, kMemShader, 0, kProgramKindVertex);
    empty->SetGpuProgramID(3);
    pass->SetProgram(kProgramKindVertex, empty);
    empty->Release();
    shader.AddSubShader(MakeSubShader({pass}));
    pass->GetState().GetStateObjects(0, Sheet());
    const VertexChannelMap* channels = pass->ApplyPass(0, Sheet(), &shader);
    const SubProgram* errorVertex = errorPass->GetState().GetProgram(kProgramKindVertex)->GetSubProgram(0);
    EXPECT_EQ(channels, &errorVertex->GetChannels());
    ASSERT_EQ(GetProgramFailures().size(), 1u);
    EXPECT_EQ(GetProgramFailures()[0], &shader);

    // The global pointer is cleared before the reference is given up, so that it does not outlast
    // the pass.
    SetErrorShaderPass(nullptr);
    ClearProgramFailures();
    errorPass->Release();
}

TEST_F(ShaderStateTest, StatesNeedTheDevicesBlendCapabilities)
{
    GetGraphicsCaps().hasBlendMinMax = false;
    GetGraphicsCaps().hasBlendSubtract = true;
    GetGraphicsCaps().hasSeparateAlphaBlend = true;
    ShaderState state;
    // Operation 3 needs min/max blending, which is off; operation 2 needs subtraction, which is
    // on. Operation 7 is refused although subtraction and separate alpha are both on.
    state.blendOp.value = 3;
    EXPECT_FALSE(state.IsSupported());
    state.blendOp.value = 2;
    EXPECT_TRUE(state.IsSupported());
    state.blendOp.value = 7;
    EXPECT_FALSE(state.IsSupported());
}

TEST_F(ShaderStateTest, PassChannelsFollowLightingColorsAndStages)
{
    Pass* pass = MakePass("P", {}, true);
    pass->GetState().colorMaterial = 1;
    TextureStage stage;
    stage.textureName = PropertyID("_MainTex");
    pass->GetTextureStages().push_back(stage);
    Sheet().GetOrCreateTexEnv(FastPropertyName{stage.textureName}).texEnv->SetTexGenMode(0);
    // Bits 0 to 3 are the four source channels, and the map shows a target for each: targets 1, 3,
    // 2 and 5 read channels 0, 1, 2 and 3.
    EXPECT_EQ(pass->GetChannels(Sheet()), 0x0Fu);
    const VertexChannelMap& map = pass->GetChannelMap();
    EXPECT_EQ(map.channelOfTarget[1], 0);
    EXPECT_EQ(map.channelOfTarget[3], 1);
    EXPECT_EQ(map.channelOfTarget[2], 2);
    EXPECT_EQ(map.channelOfTarget[5], 3);
    pass->Release();
}
} // namespace

namespace
{
// The key must repeat for the same pass and keywords and change with either one.
TEST_F(ShaderStateTest, ProgramKeysTellPassesAndKeywordsApart)
{
    Pass* first = MakePass("A", {});
    Pass* second = MakePass("B", {});
    AddPrograms(*first);
    AddPrograms(*second);
    ShaderKeywordSet none;
    ShaderKeywordSet some;
    some.Enable(3);
    const uint32_t key = first->ComputeProgramKey(none, Sheet());
    EXPECT_EQ(first->ComputeProgramKey(none, Sheet()), key);
    EXPECT_NE(first->ComputeProgramKey(some, Sheet()), key);
    EXPECT_NE(second->ComputeProgramKey(none, Sheet()), key);
    EXPECT_NE(first->GetSerial(), second->GetSerial());
    first->Release();
    second->Release();
}
} // namespace

namespace
{
TEST_F(ShaderStateTest, AFragmentOnlyPassFeedsItsTexturesFromTheFixedFunction)
{
    Pass* pass = MakePass("P", {});
    Program* fragment = VEXEL_NEW(Program, kMemShader, 1, kProgramKindFragment);
    SubProgram* variant = VEXEL_NEW(SubProgram, kMemShader, core::string("!!GLES"), nullptr);
    const int32_t cube = PropertyID("_Cube");
    const int32_t mainTex = PropertyID("_MainTex");
    variant->GetParameters(0).AddTextureParam("_Cube", 0, 0, 4, nullptr);
    variant->GetParameters(0).AddTextureParam("_MainTex", 1, 1, 2, nullptr);
    // Mode 4 is what the scanner reads for CubeReflect. Its coordinates are generated, so target 5
    // gets no channel, but target 3 then needs channel 1. _MainTex uses mode 0 and takes channel 3
    // through target 6.
    Sheet().GetOrCreateTexEnv(FastPropertyName{cube}).texEnv->SetTexGenMode(4);
    Sheet().GetOrCreateTexEnv(FastPropertyName{mainTex}).texEnv->SetTexGenMode(0);
    fragment->AddSubProgram(variant, 0, 0);
    pass->SetProgram(kProgramKindFragment, fragment);
    fragment->Release();
    // Called for its effect: it brings the map read next up to date.
    pass->GetChannels(Sheet());
    const VertexChannelMap& map = pass->GetChannelMap();
    EXPECT_EQ(map.channelOfTarget[3], 1);
    EXPECT_EQ(map.channelOfTarget[6], 3);
    EXPECT_EQ(map.channelOfTarget[5], kNoVertexChannel);
    pass->Release();
}
} // namespace

namespace
{
TEST_F(ShaderStateTest, LongKeyListsHashFromTheTemporaryAllocator)
{
    dynamic_array<int32_t> names(kMemShader);
    for (int i = 0; i < 600; ++i)
        names.push_back(PropertyID(("_Key" + std::to_string(i)).c_str()));
    // Just the last of 600 names has a value. The others count as 0, and the key must equal a hash
    // over all 600 floats, 2400 bytes, in list order; leaving out the end of the list would change
    // it.
    Sheet().SetFloat(FastPropertyName{names[599]}, 2.0f);
    std::vector<float> values(600, 0.0f);
    values[599] = 2.0f;
    EXPECT_EQ(ComputeStateKey(names, Sheet()),
              MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747B28C));
}
} // namespace
