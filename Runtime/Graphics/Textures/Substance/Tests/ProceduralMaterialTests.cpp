/*
 * Runs procedural materials against a scripted kit and a recording graphics device, and checks the
 * values, flags, kit calls and log texts that result. Tests build an unlinked material, change it
 * through its setters and, where a kit handle is needed, queue a link and drain the worker before
 * looking at the result. Recorded calls are cleared just before the step under test, so that exact
 * comparisons see that step alone. A second fixture at the end covers reloading of all textures
 * and starts the system itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Textures/Substance/Tests/SubstanceTestSupport.h"
#include "Runtime/Graphics/Textures/Texture2D.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
// Fixture whose kit offers a single 4 x 4 output with UID 0x10, the same UID that Unlinked gives
// its material's texture. Changing one without the other leaves the texture with no matching
// output.
class ProceduralMaterialTest : public SubstanceTest
{
protected:
    void SetUp() override
    {
        // The base goes first, and the kit gets its outputs before the system that will use it
        // starts.
        SubstanceTest::SetUp();
        kit.SetOutputs({{0x10, 4, 4, kSubstancePixelFormatRGBA8}});
        StartSystem(false, false);
    }

    // Makes a material of graph "g" with one texture and the given inputs. Nothing links it here;
    // a test that needs a handle queues the link itself. A kit input is matched by UID, so such
    // tests also list their inputs' UIDs in kit.inputs.
    ProceduralMaterial* Unlinked(const std::vector<TestInput>& inputs,
                                 int32_t behavior = kProceduralGenerateAfterLoad, uint32_t flags = 0)
    {
        return NewTestMaterial(Archive(), "g", {{0x10, 1}}, inputs, behavior, flags);
    }
    // Created on first use and then shared, so that several materials in one test refer to the
    // same package.
    SubstanceArchive* Archive()
    {
        if (m_Archive == nullptr)
            m_Archive = NewTestArchive("graph g\n");
        return m_Archive;
    }
    // The result of the search is dereferenced unchecked, so the name has to be one the material
    // was built with.
    SubstanceInput& Input(ProceduralMaterial& material, const char* name)
    {
        return *material.FindInput(name);
    }

    SubstanceArchive* m_Archive = nullptr;
};

TEST_F(ProceduralMaterialTest, SettersBringValuesIntoTheInputsDomain)
{
    struct Case
    {
        int32_t internalType;
        bool clamp;
        float set;
        float stored;
    };
    // With the clamp flag 2.5 becomes the maximum 1 and -3 the minimum 0. Without it the range 0
    // to 1 is ignored: integers are only rounded, 2.5 to 3 and 2.4 to 2, and floats stay as set.
    const Case cases[] = {
        {kSubstanceInputFloat, true, 2.5f, 1.0f},  {kSubstanceInputFloat, true, -3.0f, 0.0f},
        {kSubstanceInputInt, false, 2.5f, 3.0f},   {kSubstanceInputInt, false, 2.4f, 2.0f},
        {kSubstanceInputFloat, false, 2.5f, 2.5f},
    };
    for (const Case& c : cases)
    {
        ProceduralMaterial* material = Unlinked({{"v", c.internalType, 0x100}});
        SubstanceInput& input = Input(*material, "v");
        input.minimum = 0.0f;
        input.maximum = 1.0f;
        input.flags = c.clamp ? uint32_t(kSubstanceInputClamp) : 0u;
        material->SetProceduralFloat("v", c.set);
        EXPECT_EQ(material->GetProceduralFloat("v"), c.stored) << c.internalType << " " << c.set;
    }
}

TEST_F(ProceduralMaterialTest, EnumerationsKeepOnlyTheirItemsValues)
{
    ProceduralMaterial* material = Unlinked({{"e", kSubstanceInputInt, 0x100, {5}}});
    SubstanceInput& input = Input(*material, "e");
    input.type = kSubstanceScriptTypeEnum;
    input.enumValues = {{2, core::string("two")}, {5, core::string("five")}};
    // 7 is neither an item's value nor an index into the two items, so the value stays 5.
    // GetProceduralEnum answers the item's index, not its value: 5 is the second item, hence 1.
    material->SetProceduralEnum("e", 7);
    EXPECT_EQ(material->GetProceduralFloat("e"), 5.0f);
    EXPECT_EQ(material->GetProceduralEnum("e"), 1);
    // 4 lies between the items and ends as 2, although 5 is nearer.
    material->SetProceduralFloat("e", 4.0f);
    EXPECT_EQ(material->GetProceduralFloat("e"), 2.0f);
    // Written past the setter, so the stored value is no item. The getter has to cut 2.9 down to
    // 2, index 0; rounding to 3 would match no item.
    input.value.scalar[0] = 2.9f;
    EXPECT_EQ(material->GetProceduralEnum("e"), 0);
    EXPECT_EQ(material->GetProceduralEnum("missing"), -1);
}

// Setting the value an input already holds must cost nothing: no input is marked and the cache
// stays valid. Both 0.5 and 0.25 are exact in binary, so the comparison does not depend on
// rounding.
TEST_F(ProceduralMaterialTest, OnlyAChangedValueMarksTheInputAndTheCache)
{
    ProceduralMaterial* material =
        Unlinked({{"f", kSubstanceInputFloat, 0x100, {0.5f}}}, kProceduralCachedAfterLoad);
    SubstanceInput& input = Input(*material, "f");
    material->SetProceduralFloat("f", 0.5f);
    EXPECT_EQ(input.flags & kSubstanceInputChanged, 0u);
    EXPECT_FALSE(material->HasFlag(kProceduralCacheStale));
    material->SetProceduralFloat("f", 0.25f);
    EXPECT_NE(input.flags & kSubstanceInputChanged, 0u);
    EXPECT_TRUE(material->HasFlag(kProceduralCacheStale));
}

// The output size is used when linking, so a new value cannot wait for the next render. No link is
// queued and the worker is not drained between the setter and the checks: the handle has to be
// there when the setter returns.
TEST_F(ProceduralMaterialTest, ALinkTimeInputRelinksTheMaterialAtOnce)
{
    // The UID the kit reports has to equal the one given to "$outputsize" below, 0x11.
    kit.inputs = {0x11};
    ProceduralMaterial* material = Unlinked({{"$outputsize", kSubstanceInputInt2, 0x11, {4, 4}}},
                                            kProceduralGenerateOnRequest, kProceduralFixedOutputSize);
    ASSERT_EQ(material->GetLinkedHandle(), nullptr);
    const float size[4] = {6, 6, 0, 0};
    material->SetProceduralVector("$outputsize", size);
    EXPECT_NE(material->GetLinkedHandle(), nullptr);
    EXPECT_FALSE(material->HasFlag(kProceduralFixedOutputSize));
    EXPECT_EQ(kit.CountCalls("link"), 1);
}

TEST_F(ProceduralMaterialTest, AMaterialThatCannotBindIsNeverGenerated)
{
    struct Case
    {
        bool textures;
        bool package;
        int32_t behavior;
        bool unusable;
    };
    // Missing textures or a missing package make a material unusable, except that a baked-only one
    // needs no package.
    const Case cases[] = {
        {false, true, kProceduralGenerateAfterLoad, true},
        {true, false, kProceduralGenerateAfterLoad, true},
        {true, false, kProceduralBakedOnly, false},
        {true, true, kProceduralGenerateAfterLoad, false},
    };
    for (const Case& c : cases)
    {
        ProceduralMaterial* material = NewTestMaterial(
            c.package ? Archive() : nullptr, "g",
            c.textures ? std::vector<TestOutput>{{0x10, 1}} : std::vector<TestOutput>{}, {}, c.behavior);
        EXPECT_EQ(material->HasFlag(kProceduralUnusable), c.unusable);
        material->RebuildTextures();
        // The system stays idle when the rebuild queued nothing, which holds for unusable
        // materials and for baked-only ones, though the latter are not marked unusable.
        EXPECT_EQ(system->IsIdle(), c.unusable || c.behavior == kProceduralBakedOnly);
        // Finishes the work of a usable case, so that the next case's idle check starts from an
        // empty system.
        DrainWorker();
    }
}

// The copy first points at its source's textures and carries a flag saying so. The first rebuild
// swaps them for its own, so that generating the copy cannot overwrite what the source shows.
TEST_F(ProceduralMaterialTest, ARenderersCopyIsAProceduralCloneThatMakesItsOwnTexturesOnItsFirstRebuild)
{
    ProceduralMaterial* source = Unlinked({{"f", kSubstanceInputFloat, 0x100}});
    kit.inputs = {0x100};
    Material* copy = Material::GetInstantiatedMaterial(source, nullptr, true);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetClassID(), ClassID::ProceduralMaterial);
    // The class ID check just above is what makes this unchecked cast valid.
    auto* clone = static_cast<ProceduralMaterial*>(copy);
    EXPECT_STREQ(clone->GetName(), "g (Instance)");
    EXPECT_EQ(clone->GetPrototypeName(), source->GetPrototypeName());
    EXPECT_TRUE(clone->HasFlag(kProceduralSharedTextures));
    EXPECT_TRUE(clone->HasFlag(kProceduralKeepLinkedData));
    EXPECT_EQ(clone->GetTextures(), source->GetTextures());

    clone->RebuildTextures();
    EXPECT_FALSE(clone->HasFlag(kProceduralSharedTextures));
    ASSERT_EQ(clone->GetTextures().size(), 1u);
    EXPECT_NE(clone->GetTextures()[0], source->GetTextures()[0]);
    // The new texture has to name the clone as its material; otherwise it would still lead back to
    // the source.
    EXPECT_EQ(clone->GetTextures()[0]->GetCachedMaterial(), clone);
    EXPECT_TRUE(system->IsMaterialPending(*clone));
    DrainWorker();
    EXPECT_NE(clone->GetLinkedHandle(), nullptr);
    EXPECT_EQ(clone->GetTextures()[0]->GetUploadState(), kProceduralGeneratedData);
}

// Frames are 0.016 s apart. Two of them, 0.032 s, are too short for a rebuild and three, 0.048 s,
// are enough, so frames 3, 6 and 9 rebuild.
TEST_F(ProceduralMaterialTest, AnimationRebuildsOnceItsPeriodHasPassedAndAtOnceWhenTimeGoesBack)
{
    kit.inputs = {0x100, 0x101};
    ProceduralMaterial* material =
        Unlinked({{"f", kSubstanceInputFloat, 0x100}, {"$time", kSubstanceInputFloat, 0x101}});
    system->QueueLink(*material);
    DrainWorker();
    std::vector<int> rebuilt;
    for (int frame = 1; frame <= 9; ++frame)
    {
        material->AnimateTime(0.016f * static_cast<float>(frame));
        if (system->IsMaterialPending(*material))
            rebuilt.push_back(frame);
        // Emptying the queue after each frame makes a pending material on the next one mean a new
        // request, not one left over.
        system->ClearRenderQueue();
        system->Update(false);
    }
    EXPECT_EQ(rebuilt, (std::vector<int>{3, 6, 9}));
    // The last rebuild was at 0.144 s. Going back to 0.05 s gives a negative difference, which
    // would never reach the period if it were only compared with it.
    material->AnimateTime(0.05f);
    EXPECT_TRUE(system->IsMaterialPending(*material));
}

TEST_F(ProceduralMaterialTest, ImageInputsAnswerTheKitsRequests)
{
    ProceduralMaterial* material = Unlinked({{"img", kSubstanceInputImage, 0x100}});
    SubstanceTextureInput request{};
    request.level0Width = 2;
    request.level0Height = 2;
    request.mipmapCount = 1;

    // A pixel of 0 stands for a refused request, where the answer has to be null; otherwise it is
    // the first pixel of the answer.
    struct Case
    {
        uint8_t format;
        bool texture;
        bool destroyTexture;
        std::vector<std::string> messages;
        uint32_t pixel;
    };
    // An unsupported format is refused with a message. No texture, or one destroyed since it was
    // set, gives white without a message. A texture whose pixels cannot be read logs three
    // messages and still answers, with the bytes FF 00 00 FF on a little-endian machine.
    const Case cases[] = {
        {5, false, false, {"Failed to push Substance texture input : unsupported format"}, 0},
        {0, false, false, {}, 0xFFFFFFFFu},
        {0, true, true, {}, 0xFFFFFFFFu},
        {0,
         true,
         false,
         {"Texture is not accessible.", "Incorrect ProceduralMaterial input",
          "ProceduralMaterial: Unexpected error (Texture input is not in RAM), try a reimport"},
         0xFF0000FFu},
    };
    for (const Case& c : cases)
    {
        Texture2D* texture = nullptr;
        if (c.texture)
        {
            texture = static_cast<Texture2D*>(
                CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
            texture->Reset();
        }
        material->SetProceduralTexture("img", texture);
        // Deleted after it was set, so the input is left referring to an object that no longer
        // exists.
        if (c.destroyTexture)
            DeleteObject(texture);
        request.pixelFormat = c.format;
        // Opened after the texture is set up, so the list holds just what ApplyInputImage logs.
        LogCapture log;
        SubstanceTextureInput* answer = material->ApplyInputImage(0, request);
        EXPECT_EQ(log.Texts(), c.messages) << int(c.format);
        if (c.pixel == 0)
        {
            EXPECT_EQ(answer, nullptr);
            continue;
        }
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer->texture.width, 2);
        uint32_t first = 0;
        std::memcpy(&first, answer->texture.buffer, 4);
        EXPECT_EQ(first, c.pixel);
    }

    // 16-bit channels: each byte v becomes v x 257.
    material->SetProceduralTexture("img", nullptr);
    request.pixelFormat = 16;
    SubstanceTextureInput* wide = material->ApplyInputImage(0, request);
    ASSERT_NE(wide, nullptr);
    // With no texture the answer is white, so each byte is 255 and 255 x 257 = 65535.
    EXPECT_EQ(static_cast<const uint16_t*>(wide->texture.buffer)[0], 0xFFFF);
}

// Writes a material and reads it into a new object. The stale-cache and old-loading flags do not
// survive the trip while the readable flag does, and the input's cached flag is replaced by the
// one that applies it at the next generation, since a new object has handed no values to the kit
// yet.
TEST_F(ProceduralMaterialTest, ReadingTheStoredFormMarksEveryInputForTheFirstGeneration)
{
    ProceduralMaterial* material =
        Unlinked({{"f", kSubstanceInputFloat, 0x100, {0.25f}}}, kProceduralCachedAfterLoad,
                 kProceduralOldLoadingBehavior | kProceduralCacheStale | kProceduralReadable);
    material->SetName("m");
    material->SetPrototypeName("");
    Input(*material, "f").flags = kSubstanceInputCached;
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(*material, bytes, 0);

    auto* read = static_cast<ProceduralMaterial*>(
        CreateObjectOfClass(ClassID::ProceduralMaterial, 0, kMemShader, kCreateObjectDefault));
    read->Reset();
    ReadObjectFromMemory(*read, bytes, 0);
    EXPECT_STREQ(read->GetName(), "m");
    EXPECT_EQ(read->GetPrototypeName(), core::string("m"));
    EXPECT_EQ(read->GetFlags(), uint32_t(kProceduralReadable));
    EXPECT_EQ(read->GetLoadingBehavior(), kProceduralCachedAfterLoad);
    ASSERT_EQ(read->GetInputs().size(), 1u);
    EXPECT_EQ(read->GetInputs()[0].flags, uint32_t(kSubstanceInputApplyNext));
    EXPECT_EQ(read->GetInputs()[0].value.scalar[0], 0.25f);
    EXPECT_EQ(read->GetInputs()[0].alteredTexturesUID, std::set<uint32_t>{0x10});
    EXPECT_EQ(read->GetTextureReferences(), material->GetTextureReferences());
}

// The getter answers the chosen step, not the size that was set: 0, 1 and 2 move up by one, 2 and
// 3 share step 3, and 7 falls to step 0.
TEST_F(ProceduralMaterialTest, CacheSizesChooseBudgetSteps)
{
    ProceduralMaterial* material = Unlinked({});
    const std::pair<int32_t, int32_t> cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 3}, {7, 0}};
    for (const auto& [size, step] : cases)
    {
        material->SetCacheSize(size);
        EXPECT_EQ(material->GetCacheSize(), step) << size;
    }
}

TEST_F(ProceduralMaterialTest, BudgetsReachTheKitFromTheCacheSizeOrTheBudgetStep)
{
    kit.inputs = {};
    ProceduralMaterial* material = Unlinked({});
    // SetMemoryBudget talks to the kit through the material's handle, so the link has to be
    // complete before the cases run.
    system->QueueLink(*material);
    DrainWorker();
    ASSERT_NE(material->GetKitHandle(), nullptr);
    struct Case
    {
        int32_t cacheSize;
        int32_t step;
        bool high;
        uint32_t total;
    };
    // With cache size 0 the total is 64 x 1024 x 1024, doubled when high is set. With cache size 4
    // the step set separately decides: step 0 gives 1, and step 5 gives 64 x 1024 x 1024.
    const Case cases[] = {
        {0, 1, false, 67108864u},
        {0, 1, true, 134217728u},
        {4, 0, false, 1u},
        {4, 5, true, 67108864u},
    };
    for (const Case& c : cases)
    {
        material->SetCacheSize(c.cacheSize);
        material->SetBudgetStep(c.step);
        // Cleared after both setters, so that the comparison covers SetMemoryBudget alone: the
        // switch first, then one start, and no other call.
        kit.ClearCalls();
        system->SetMemoryBudget(*material, c.high, false);
        EXPECT_EQ(kit.Calls(),
                  (std::vector<std::string>{"switchHard 0 " + std::to_string(c.total), "start 0"}))
            << c.cacheSize << " " << c.step;
    }
}
} // namespace

namespace
{
// Leaves starting the system to the test, which passes true as the second argument where
// ProceduralMaterialTest passes false.
class ProceduralReloadTest : public SubstanceTest
{
};

TEST_F(ProceduralReloadTest, ReloadingEveryTextureRegeneratesTheGeneratedOutputs)
{
    kit.SetOutputs({{0x10, 4, 4, kSubstancePixelFormatRGBA8}});
    StartSystem(false, true);
    ProceduralMaterial* material = NewTestMaterial(NewTestArchive("graph g\n"), "g", {{0x10, 1}}, {});
    system->QueueLink(*material);
    system->Update(false);
    // The first generation has to be finished before the records are cleared, or its calls would
    // be counted as the reload's.
    system->WaitForMaterial(*material);
    ASSERT_EQ(OutputTextureOf(*material)->GetUploadState(), kProceduralGeneratedData);
    kit.ClearCalls();
    device.ClearRecordedCalls();
    // Nothing updates the system after this call, so the reload itself has to push the output,
    // wait for it and upload it.
    Texture::ReloadAll(true, true);
    EXPECT_EQ(kit.CountCalls("pushOutputs 2 16"), 1);
    EXPECT_EQ(OutputTextureOf(*material)->GetUploadState(), kProceduralGeneratedData);
    // The forgotten upload parameters make the new output re-create the device texture.
    const std::vector<std::string> uploads = DeviceCalls("UploadTexture2D");
    ASSERT_EQ(uploads.size(), 1u);
    // 4 x 4 pixels of 4 bytes make the 64; the 1 before the final 0 asks for a new device texture.
    EXPECT_NE(uploads[0].find(", 2, 64, 4, 4, 4, 1, 1, 0,"), std::string::npos) << uploads[0];
}
} // namespace
