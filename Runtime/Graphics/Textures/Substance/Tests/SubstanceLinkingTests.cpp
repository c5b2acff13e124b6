#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceLinking.h"
#include "Runtime/Graphics/Textures/Substance/Tests/SubstanceTestSupport.h"

namespace
{
// The two graphs have no identifier in common, so both can go into one handle without a collision.
// Two materials of graph g, by contrast, collide on 0x11 and 0x22.
const char kPackage[] = "graph g\n"
                        "input 00000011 f 0 0.5\n"
                        "output 00000022 diffuse 0 solid 1,0,0,1\n"
                        "graph h\n"
                        "input 00000033 k 0 0.5\n"
                        "output 00000044 normal 0 solid 0,0,1,1\n";

class SubstanceLinkingTest : public SubstanceTest
{
protected:
    // Any graph name other than "g" gets the identifiers of graph h, so a test that brings its own
    // package must still use 0x11 and 0x22 for its g.
    ProceduralMaterial* MaterialOf(SubstanceArchive* archive, const char* graph, uint32_t flags = 0)
    {
        const bool g = std::string(graph) == "g";
        return NewTestMaterial(archive, graph, {{g ? 0x22u : 0x44u, 1}},
                               {{g ? "f" : "k", kSubstanceInputFloat, g ? 0x11u : 0x33u}},
                               kProceduralGenerateOnRequest, flags);
    }
};

TEST_F(SubstanceLinkingTest, MaterialsOfOnePackagePushItOnceAndShareOneHandle)
{
    // The scripted double without a worker: linking happens inside PackSubstances on the test's
    // own thread, so the results can be read as soon as it returns.
    StartSystem(false, false);
    kit.inputs = {0x11, 0x33};
    SubstanceArchive* archive = NewTestArchive(kPackage);
    ProceduralMaterial* first = MaterialOf(archive, "g");
    ProceduralMaterial* second = MaterialOf(archive, "h");
    PackSubstances({first, second});
    EXPECT_EQ(kit.CountCalls("pushAssembly"), 1);
    EXPECT_EQ(kit.CountCalls("handleInit"), 1);
    ASSERT_NE(first->GetLinkedHandle(), nullptr);
    EXPECT_EQ(first->GetLinkedHandle(), second->GetLinkedHandle());
    // One reference for each of the two materials. Releasing one of them must leave the handle
    // alive for the other.
    EXPECT_EQ(first->GetLinkedHandle()->count.load(), 2u);
    // The index is the input's position in the handle, not in the material: 0x33 is the only input
    // of its material but the second entry of kit.inputs, hence 1.
    EXPECT_EQ(second->GetInputs()[0].internalIndex, 1u);
    // The pushed mark holds for one batch only. If it stayed set, a later batch could take the
    // package for already pushed.
    EXPECT_FALSE(archive->m_Pushed);
}

TEST_F(SubstanceLinkingTest, ASecondMaterialOfTheSameGraphPushesASecondCopy)
{
    StartSystem(false, false);
    // The double reports the inputs it is given and renames nothing, so the input of each pushed
    // copy is listed here under the same identifier.
    kit.inputs = {0x11, 0x11};
    ProceduralMaterial* material = MaterialOf(NewTestArchive(kPackage), "g");
    PackSubstances({material, MaterialOf(material->GetPackage(), "g")});
    EXPECT_EQ(kit.CountCalls("pushAssembly"), 2);
}

TEST_F(SubstanceLinkingTest, TheSecondCopysCollidingUIDsAreRenamedForItsMaterial)
{
    StartSystem(true, false);
    ProceduralMaterial* material = MaterialOf(NewTestArchive(kPackage), "g");
    ProceduralMaterial* clone = MaterialOf(material->GetPackage(), "g");
    PackSubstances({material, clone});
    ASSERT_NE(clone->GetLinkedHandle(), nullptr);
    EXPECT_EQ(material->GetLinkedHandle(), clone->GetLinkedHandle());
    EXPECT_EQ(OutputTextureOf(*material)->GetLinkedUID(), 0x22u);
    // The second copy's identifiers have 0x01000000 added: 0x22 becomes 0x01000022, and the input
    // 0x11 becomes 0x01000011. The package UID stays 0x22, so the texture can still be matched
    // with its output in the package.
    EXPECT_EQ(OutputTextureOf(*clone)->GetLinkedUID(), 0x01000022u);
    EXPECT_EQ(OutputTextureOf(*clone)->GetPackageUID(), 0x22u);
    EXPECT_EQ(material->GetInputs()[0].linkedIdentifier, 0x11u);
    EXPECT_EQ(clone->GetInputs()[0].linkedIdentifier, 0x01000011u);
    // Both copies live in one handle, so equal indices would make setting a value on one material
    // change the other.
    EXPECT_NE(material->GetInputs()[0].internalIndex, clone->GetInputs()[0].internalIndex);
}

TEST_F(SubstanceLinkingTest, AMaterialKeepingItsLinkedDataLinksOnceAndThenReusesThePackages)
{
    StartSystem(false, false);
    kit.inputs = {0x11};
    ProceduralMaterial* material = MaterialOf(NewTestArchive(kPackage), "g", kProceduralKeepLinkedData);
    PackSubstances({material});
    ASSERT_NE(material->GetLinkedHandle(), nullptr);
    EXPECT_TRUE(material->GetPackage()->HasLinkedData("g"));
    // Without a handle the material has to be packed again, and this time the package already
    // holds linked data for the graph.
    material->ReleaseLinkedHandle();
    PackSubstances({material});
    ASSERT_NE(material->GetLinkedHandle(), nullptr);
    EXPECT_EQ(kit.CountCalls("link"), 1);
    const std::vector<std::string> calls = kit.Calls();
    std::vector<std::string> inits;
    for (const std::string& call : calls)
        if (call.rfind("handleInit", 0) == 0)
            inits.push_back(call);
    // A new handle is initialised both times although the linker ran once: the second handleInit
    // works from the data kept in the package.
    EXPECT_EQ(inits, (std::vector<std::string>{"handleInit 6", "handleInit 0"}));
}

TEST_F(SubstanceLinkingTest, OutputsAskTheLinkerForTheirTexturesFormat)
{
    // The two uncompressed 32-bit formats share code 0 although their byte orders differ. The
    // order is settled by the channel records, which the next test covers.
    const std::pair<int32_t, uint32_t> cases[] = {{kTexFormatDXT1, 1},       {kTexFormatDXT5, 17},
                                                  {kTexFormatPVRTC_RGB4, 7}, {kTexFormatPVRTC_RGBA4, 7},
                                                  {kTexFormatETC_RGB4, 11},  {kTexFormatRGBA32, 0},
                                                  {kTexFormatARGB32, 0},     {kTexFormatAlpha8, 0}};
    for (const auto& [format, code] : cases)
        EXPECT_EQ(SubstanceOutputFormatForTextureFormat(format), code) << format;
}

TEST_F(SubstanceLinkingTest, ChannelArrangementsPlaceAlphaByFormatAndSource)
{
    struct Case
    {
        int32_t format;
        bool alphaSource;
        bool grayscale;
        uint32_t positions[4];
        // The output that alpha is read from: the texture's own 0x22, or 0x77 when a separate
        // alpha source is used.
        uint32_t alphaUID;
        uint32_t alphaChannel;
    };
    // positions[p]: the source channel the entry at position p takes (for the colour entries).
    const Case cases[] = {
        {kTexFormatARGB32, false, false, {3, 0, 1, 2}, 0x22, 3},
        {kTexFormatRGBA32, false, false, {0, 1, 2, 3}, 0x22, 3},
        {kTexFormatRGBA32, false, true, {0, 1, 2, 0}, 0x22, 0},
        {kTexFormatRGBA32, true, true, {0, 1, 2, 0}, 0x77, 0},
    };
    for (const Case& c : cases)
    {
        const SubstanceChannelsRecord record =
            BuildSubstanceChannels(0x22, 0x77, c.format, 0, c.alphaSource, c.grayscale);
        // Alpha comes first in ARGB32 and last in RGBA32. In the ARGB32 case position 0 therefore
        // takes source channel 3, and positions 1 to 3 take channels 0, 1 and 2. A grayscale
        // source supplies alpha from channel 0 instead of 3.
        const int alpha = c.format == kTexFormatARGB32 ? 0 : 3;
        for (int p = 0; p < 4; ++p)
            EXPECT_EQ(record.channels[p].channel, c.positions[p]) << c.format << " " << p;
        EXPECT_EQ(record.channels[alpha].outputId, c.alphaUID);
        EXPECT_EQ(record.channels[alpha].channel, c.alphaChannel);
        EXPECT_EQ(record.flags, 0u);
    }
}

TEST_F(SubstanceLinkingTest, AnInputTheLinkedHandleLacksMakesTheMaterialUnusable)
{
    StartSystem(false, false);
    // The handle reports no inputs at all, so neither material below finds its own.
    kit.inputs = {};
    SubstanceArchive* archive = NewTestArchive(kPackage);
    ProceduralMaterial* lacking = MaterialOf(archive, "g");
    // This material also has an input the handle lacks, 0x55, but its output size is fixed. The
    // size is given to the linker as a constant, so its absence from the handle is expected and
    // must not count as a failure.
    ProceduralMaterial* fixed =
        NewTestMaterial(archive, "g", {{0x22, 1}}, {{"$outputsize", kSubstanceInputInt2, 0x55, {4, 4}}},
                        kProceduralGenerateOnRequest, kProceduralFixedOutputSize);
    LogCapture log;
    // Packing them in separate batches keeps the failure of the first from affecting the second.
    PackSubstances({lacking});
    PackSubstances({fixed});
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Failed to pack substances (SubstanceInputDesc)"}));
    EXPECT_TRUE(lacking->HasFlag(kProceduralUnusable));
    EXPECT_EQ(lacking->GetLinkedHandle(), nullptr);
    EXPECT_FALSE(fixed->HasFlag(kProceduralUnusable));
    EXPECT_NE(fixed->GetLinkedHandle(), nullptr);
    // 85 is 0x55 in decimal. The two components of the size are followed by zeros to make four.
    EXPECT_EQ(kit.CountCalls("setConstantInput 85 4 4 0 0"), 1);
}

// A linking batch (on a thread of its own, as the worker runs it) renaming the UIDs of a second
// material of its graph, while the main thread relinks a third material of the same package:
// every material keeps the UIDs of its own link.
TEST_F(SubstanceLinkingTest, ABatchAndARelinkAtOnceKeepEachMaterialsUIDs)
{
    StartSystem(true, false);
    SubstanceArchive* archive = NewTestArchive("graph g\n"
                                               "input 00000011 f 0 0.5\n"
                                               "input 00000012 $outputsize 8 4 4\n"
                                               "output 00000022 diffuse 0 solid 1,0,0,1\n");
    ProceduralMaterial* relinked =
        NewTestMaterial(archive, "g", {{0x22, 1}}, {{"$outputsize", kSubstanceInputInt2, 0x12, {4, 4}}},
                        kProceduralGenerateOnRequest);
    ProceduralMaterial* first = MaterialOf(archive, "g");
    ProceduralMaterial* second = MaterialOf(archive, "g");
    for (int round = 0; round < 40; ++round)
    {
        // Dropping the handles forces all three materials to link again in every round.
        for (ProceduralMaterial* material : {relinked, first, second})
            material->ReleaseLinkedHandle();
        // With a fixed output size the value is a link-time constant, so setting $outputsize below
        // relinks the material on this thread.
        relinked->SetFlag(kProceduralFixedOutputSize);
        system->QueueLink(*first);
        system->QueueLink(*second);
        std::thread worker([&] { system->LinkWaitingMaterials(); });
        // The first component runs through 4, 5, 6 and back to 4, so each round sets a different
        // size from the round before.
        const float size[4] = {float(4 + round % 3), 4, 0, 0};
        relinked->SetProceduralVector("$outputsize", size);
        // The join comes before the checks for two reasons: the linked data must no longer be
        // changing when it is read, and a failed ASSERT returns from the test, which would
        // terminate the program if the thread were still joinable.
        worker.join();
        ASSERT_NE(first->GetLinkedHandle(), nullptr);
        ASSERT_NE(second->GetLinkedHandle(), nullptr);
        ASSERT_NE(relinked->GetLinkedHandle(), nullptr);
        EXPECT_EQ(OutputTextureOf(*relinked)->GetLinkedUID(), 0x22u);
        EXPECT_EQ(OutputTextureOf(*first)->GetLinkedUID(), 0x22u);
        // Only the second material of the batch is renamed. The first was queued ahead of it and
        // keeps 0x22, and so does the relinked one, which is linked apart from them.
        EXPECT_EQ(OutputTextureOf(*second)->GetLinkedUID(), 0x01000022u);
        EXPECT_EQ(second->GetInputs()[0].linkedIdentifier, 0x01000011u);
        EXPECT_EQ(relinked->GetInputs()[0].linkedIdentifier, 0x12u);
    }
}
} // namespace
