/*
 * Checks how shader passes and sub-shaders turn string tags into render queues, light modes,
 * shadow flags and render path slots, and which passes and sub-shaders survive validation. Each
 * test builds its objects in memory with MakePass and MakeSubShader, runs one reading step
 * (ReadPassTags, ReadTags, ReadShaderTags or Validate), then asserts on the getters and on the
 * text a LogCapture collected. The capture has to exist before the step whose messages are
 * counted. Sub-shaders added to a RuntimeShader are left to it, while those a test keeps for
 * itself are deleted with VEXEL_DELETE.
 */
#include "Runtime/Graphics/Shaders/Assets/Tests/ShaderTestSupport.h"

#include "Runtime/Core/Testing/LogCapture.h"

namespace
{
using namespace ShaderKit;

class RuntimeShaderTest : public ShaderTestBase
{
};

TEST(ParseQueueTagTest, NamesWithOptionalOffsets)
{
    // The name matches in any case and a space may stand before the sign. The offset is added to
    // the named queue: "overlay-10" is 4000 - 10 = 3990, and "AlphaTest+50" is 2450 + 50 = 2500.
    const std::pair<const char*, int32_t> accepted[] = {
        {"Transparent", 3000},  {"Geometry+1", 2001},  {"overlay-10", 3990},
        {"Background-1000", 0}, {"Geometry +2", 2002}, {"AlphaTest+50", 2500},
    };
    for (const auto& [text, expected] : accepted)
    {
        // No accepted text yields -7, so the value shows whether the output was written; a refused
        // text must leave it untouched.
        int32_t queue = -7;
        EXPECT_TRUE(ParseQueueTag(text, queue)) << text;
        EXPECT_EQ(queue, expected) << text;
    }
    // A bare number, an unknown name, and a known name followed by something other than a signed
    // offset are all refused.
    for (const char* text : {"2500", "Opaque", "GeometryX"})
    {
        int32_t queue = -7;
        EXPECT_FALSE(ParseQueueTag(text, queue)) << text;
        EXPECT_EQ(queue, -7);
    }
}

TEST_F(RuntimeShaderTest, AnUndefinedQueueKeepsTheDefaults)
{
    for (const char* text : {"2500", "Opaque", "GeometryX"})
    {
        RuntimeShader shader;
        shader.AddSubShader(MakeSubShader({MakePass("P", {})}, 0, {{"Queue", text}}));
        LogCapture log;
        ReadShaderTags(shader);
        const std::string message = std::string("Undefined Queue: '") + text + "'";
        // Once for the sub-shader's own queue, once for the shader's.
        EXPECT_EQ(log.Count(message), 2) << text;
        // The two getters differ on a bad tag: the shader falls back to the Geometry queue, 2000,
        // while the sub-shader reports -1 for no queue of its own.
        EXPECT_EQ(shader.GetRenderQueue(), 2000);
        EXPECT_EQ(shader.GetSubShader(0).GetQueueFromTags(), -1);
    }
    RuntimeShader shader;
    shader.AddSubShader(
        MakeSubShader({MakePass("P", {})}, 0, {{"Queue", "Transparent"}, {"IgnoreProjector", "True"}}));
    ReadShaderTags(shader);
    EXPECT_EQ(shader.GetRenderQueue(), 3000);
    EXPECT_EQ(shader.GetSubShaderRenderQueue(0), 3000);
    EXPECT_TRUE(shader.GetIgnoreProjector());
}

TEST_F(RuntimeShaderTest, LightModesAndOptionsComeFromPassTags)
{
    // These passes never join a sub-shader, so the test holds their references and releases them
    // itself.
    Pass* forward = MakePass("F", {{"LightMode", "forwardbase"}, {"RequireOptions", "softvegetation"}});
    Pass* deferred = MakePass("D", {{"LightMode", "Deferred"}});
    LogCapture log;
    EXPECT_EQ(ReadPassTags(*forward), kLightModeForwardBase);
    // The light mode is stored from bit 16 up with the option bits or'ed in below, so this mode
    // contributes 4 << 16 = 0x40000.
    EXPECT_EQ(forward->GetLightModeAndOptions(), (4u << 16) | kPassOptionSoftVegetation);
    EXPECT_EQ(ReadPassTags(*deferred), kLightModeAlways);
    // Comparing the whole list also proves that the lower-case "forwardbase" was accepted without
    // a message.
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Invalid lightMode: Deferred"});
    forward->Release();
    deferred->Release();

    struct Case
    {
        bool lighting;
        uint32_t flags;
    };
    // A pass with no LightMode tag counts for vertex lighting either way, but for forward only
    // when its fixed-function lighting is off.
    for (const Case& c : {Case{true, kSupportsVertex}, Case{false, kSupportsVertex | kSupportsForward}})
    {
        SubShader* subShader =
            MakeSubShader({MakePass("P", {}, c.lighting)}, 0, {{"ForceNoShadowCasting", "True"}});
        subShader->ReadTags();
        EXPECT_EQ(subShader->GetLightModeSupport(), c.flags);
        EXPECT_FALSE(subShader->CastsShadows());
        VEXEL_DELETE(subShader, kMemShader);
    }
}

TEST_F(RuntimeShaderTest, ShadowPassesAndForwardAddAreFound)
{
    // The list order gives the pass indices expected below: caster 1, collector 2. The
    // ShadowSupport value "x" shows that the tag's presence is enough.
    SubShader* subShader = MakeSubShader(
        {MakePass("A", {{"LightMode", "ForwardAdd"}, {"ShadowSupport", "x"}}),
         MakePass("C", {{"LightMode", "shadowcaster"}}), MakePass("K", {{"LightMode", "ShadowCollector"}})});
    subShader->ReadTags();
    EXPECT_TRUE(subShader->HasForwardAddPass());
    EXPECT_TRUE(subShader->ForwardAddWantsShadows());
    EXPECT_EQ(subShader->GetShadowCasterPass(), 1);
    EXPECT_EQ(subShader->GetShadowCollectorPass(), 2);
    EXPECT_TRUE(subShader->CastsShadows());
    VEXEL_DELETE(subShader, kMemShader);
}

TEST_F(RuntimeShaderTest, TheActiveSubShaderIsTheFirstWithinTheLOD)
{
    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({MakePass("P", {})}, 300));
    shader.AddSubShader(MakeSubShader({MakePass("P", {})}, 100));
    // 300 exceeds the limit of 200, so the second sub-shader, at 100, is active. At 50 neither
    // fits and index 0 is the fallback.
    shader.SetMaximumLOD(200);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 1);
    shader.SetMaximumLOD(50);
    EXPECT_EQ(shader.GetActiveSubShaderIndex(), 0);
}

TEST_F(RuntimeShaderTest, RenderPathSlotsNeverTakeALaterSubShader)
{
    struct Case
    {
        const char* first;
        const char* second;
        int32_t slots[kRenderPathSlotCount];
    };
    // A slot stays -1 if its only candidate comes after the sub-shader a lower slot already took.
    // In the second case slot 0 takes sub-shader 0, so ForwardBase in sub-shader 1 is passed over;
    // in the first, slot 0 takes 1 and slot 2 may still take 0.
    const Case cases[] = {
        {"ForwardBase", "Vertex", {1, -1, 0, -1}},
        {"Vertex", "ForwardBase", {0, -1, -1, -1}},
        {"VertexLM", "Vertex", {1, 0, -1, -1}},
    };
    for (const Case& c : cases)
    {
        RuntimeShader shader;
        shader.AddSubShader(MakeSubShader({MakePass("P", {{"LightMode", c.first}})}));
        shader.AddSubShader(MakeSubShader({MakePass("P", {{"LightMode", c.second}})}));
        ReadShaderTags(shader);
        for (int slot = 0; slot < kRenderPathSlotCount; ++slot)
            EXPECT_EQ(shader.GetRenderPathSlot(slot), c.slots[slot])
                << c.first << ", " << c.second << " slot " << slot;
    }
}

TEST_F(RuntimeShaderTest, TheSameGlobalLODTwiceReadsTheTagsOnce)
{
    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({MakePass("P", {})}, 0, {{"Queue", "Opaque"}}));
    // The limit is global state, so it is put back at the end for the tests that follow.
    const int32_t saved = GetGlobalMaximumLOD();
    LogCapture log;
    SetGlobalMaximumLOD(150);
    SetGlobalMaximumLOD(150);
    // One reading logs the bad queue twice, so a second reading would make this 4.
    EXPECT_EQ(log.Count("Undefined Queue: 'Opaque'"), 2);
    SetGlobalMaximumLOD(saved);
}

TEST_F(RuntimeShaderTest, LookupsByTagAndDependency)
{
    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({MakePass("P", {})}, 0, {}));
    shader.AddSubShader(MakeSubShader({MakePass("P", {})}, 0, {{"RenderType", "Opaque"}}));
    shader.AddDependency("BaseMapShader", "Diffuse");
    ReadShaderTags(shader);
    // The search passes the untagged first sub-shader and finds the second; with true it does not,
    // and gives -1. Tag IDs ignore case, while dependency names below do not.
    EXPECT_EQ(shader.GetTag(GetShaderTagID("RenderType"), false), GetShaderTagID("opaque"));
    EXPECT_EQ(shader.GetTag(GetShaderTagID("RenderType"), true), -1);
    ASSERT_NE(shader.FindDependencyShaderName("BaseMapShader"), nullptr);
    EXPECT_EQ(*shader.FindDependencyShaderName("BaseMapShader"), "Diffuse");
    EXPECT_EQ(shader.FindDependencyShaderName("basemapshader"), nullptr);
}

TEST_F(RuntimeShaderTest, ACopySharesThePasses)
{
    SubShader* original = MakeSubShader({MakePass("P", {})}, 250, {{"Queue", "Overlay"}});
    SubShader* copy = original->CreateCopy();
    EXPECT_EQ(copy->GetPass(0), original->GetPass(0));
    EXPECT_EQ(original->GetPass(0)->GetRefCount(), 2);
    EXPECT_EQ(copy->GetLOD(), 250);
    // The Overlay tag has not been read by ReadTags on either object, so the queue is still -1.
    EXPECT_EQ(copy->GetQueueFromTags(), -1);
    VEXEL_DELETE(original, kMemShader);
    // Deleting the original gives up only its own reference; the shared pass lives on in the copy.
    EXPECT_EQ(copy->GetPass(0)->GetRefCount(), 1);
    VEXEL_DELETE(copy, kMemShader);
}

class ValidationTest : public RuntimeShaderTest
{
protected:
    const char* const kNoPrograms =
        "WARNING: Shader Unsupported: 'T' - Pass 'P' has no shader programs (Fixed-Function not supported)\n";
    const char* const kRemoved = "WARNING: Shader Unsupported: 'T' - Pass 'P' removed.\n";
};

TEST_F(ValidationTest, WithoutFixedFunctionProgramlessPassesAreRemoved)
{
    GetGraphicsCaps().hasFixedFunction = false;
    {
        // The caster has programs and survives. With only a shadow caster left the sub-shader is
        // still accepted, but asks for a default pass to do the drawing.
        Pass* caster = MakePass("C", {{"LightMode", "ShadowCaster"}});
        AddPrograms(*caster);
        SubShader* subShader = MakeSubShader({MakePass("P", {}), caster});
        LogCapture log;
        EXPECT_TRUE(subShader->Validate(*GetGlobalPropertySheet()));
        EXPECT_EQ(log.Console(), std::string(kNoPrograms) + kRemoved);
        // The two warning lines reach the console as four separate texts, and none of them counts
        // as a log message.
        ASSERT_EQ(log.ConsoleTexts().size(), 4u);
        EXPECT_TRUE(log.Messages().empty());
        EXPECT_EQ(subShader->GetPassCount(), 1);
        EXPECT_EQ(subShader->GetPass(0), caster);
        EXPECT_TRUE(subShader->NeedsDefaultPass());
        VEXEL_DELETE(subShader, kMemShader);
    }
    {
        SubShader* subShader = MakeSubShader({MakePass("P", {})});
        LogCapture log;
        EXPECT_FALSE(subShader->Validate(*GetGlobalPropertySheet()));
        EXPECT_EQ(log.Console(), std::string(kNoPrograms) + kRemoved +
                                     "WARNING: Shader Unsupported: 'T' - All passes removed\n");
        VEXEL_DELETE(subShader, kMemShader);
    }
    {
        // Unlike the shadow caster above, an ordinary pass that survives does not save the
        // sub-shader: losing its neighbour rejects the whole.
        Pass* good = MakePass("G", {});
        AddPrograms(*good);
        SubShader* subShader = MakeSubShader({MakePass("P", {}), good});
        LogCapture log;
        EXPECT_FALSE(subShader->Validate(*GetGlobalPropertySheet()));
        EXPECT_EQ(log.Console(), std::string(kNoPrograms) + kRemoved +
                                     "WARNING: Shader Unsupported: 'T' - Has unsupported passes\n");
        VEXEL_DELETE(subShader, kMemShader);
    }
}

TEST_F(ValidationTest, WithFixedFunctionOnlyLightmapRGBMPassesGoSilently)
{
    GetGraphicsCaps().hasFixedFunction = true;
    GetGraphicsCaps().hasRenderToTexture = false;
    Pass* grab = VEXEL_NEW(Pass, kMemShader, kPassGrab);
    SetTags(grab->GetTags(), {{"LightMode", "VertexLMRGBM"}});
    SubShader* subShader = MakeSubShader({MakePass("P", {}), grab});
    LogCapture log;
    EXPECT_TRUE(subShader->Validate(*GetGlobalPropertySheet()));
    EXPECT_EQ(subShader->GetPassCount(), 1);
    EXPECT_EQ(subShader->GetUsablePassCount(), 1);
    // The programless pass is kept here and gets texture combiners for the fixed-function path.
    EXPECT_NE(subShader->GetPass(0)->GetTextureCombiners(), nullptr);
    VEXEL_DELETE(subShader, kMemShader);

    // A grab pass without render textures fails silently; any other failing pass drops the
    // sub-shader.
    subShader = MakeSubShader({VEXEL_NEW(Pass, kMemShader, kPassGrab)});
    EXPECT_FALSE(subShader->Validate(*GetGlobalPropertySheet()));
    VEXEL_DELETE(subShader, kMemShader);
    // This covers both validations above, and the exact comparison further down relies on the
    // capture still being empty at this point.
    EXPECT_TRUE(log.Console().empty());

    GetGraphicsCaps().hasBlendMinMax = false;
    Pass* minPass = MakePass("P", {});
    minPass->GetState().blendOp.value = 3;
    subShader = MakeSubShader({minPass});
    EXPECT_FALSE(subShader->Validate(*GetGlobalPropertySheet()));
    EXPECT_EQ(log.Console(), "WARNING: Shader Unsupported: 'T' - Pass 'P' shader state not supported\n");
    VEXEL_DELETE(subShader, kMemShader);
}
} // namespace
