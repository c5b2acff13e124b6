/*
 * Checks how a program picks a variant for a keyword request, caches the answer, and behaves when
 * it has no variants or the device refuses them. The fixture installs a null graphics device and
 * builds programs from lists of keyword sets, and each test gives its program back with Release.
 * Sub-programs ask the current device for their GPU program while they are constructed, so the
 * device tests install their own device first. They set it back to null before that local device
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "Runtime/Core/Memory/Allocation.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Shaders/Assets/GpuProgramVariants.h"
#include "Runtime/Graphics/Shaders/ShaderKeywords.h"

namespace
{
using ShaderKit::Program;
using ShaderKit::SubProgram;

// All three lie above the keywords 0 to 14 that the cache test requests one by one, so a request
// for kA or kB is never one of those.
constexpr ShaderKeyword kA = 40;
constexpr ShaderKeyword kB = 41;
constexpr ShaderKeyword kC = 42;

ShaderKeywordSet Keywords(std::initializer_list<ShaderKeyword> keywords)
{
    ShaderKeywordSet set;
    for (ShaderKeyword keyword : keywords)
        set.Enable(keyword);
    return set;
}

class UnsupportedProgram final : public GpuProgram
{
public:
    void ProgramHook(int32_t) override {}
    bool IsSupported() const override { return false; }
};

// An OpenGL ES device as far as programs go, whose programs never run.
class RefusingDevice final : public NullGfxDevice
{
public:
    GfxDeviceRenderer GetRenderer() const override { return kGfxRendererOpenGLES20; }
    GpuProgram* CreateGpuProgram(const core::string&, GpuProgramCreationRecord& record) override
    {
        record.filled = 1;
        return VEXEL_NEW(UnsupportedProgram, kMemShader);
    }
    // Frees with the label CreateGpuProgram allocated with. The count lets a test prove that a
    // refused program was given back exactly once.
    void DestroyGpuProgram(GpuProgram* program) override
    {
        ++destroyed;
        VEXEL_DELETE(program, kMemShader);
    }
    int destroyed = 0;
};

class GpuProgramVariantTest : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }

    // A program whose variants were built for these sets, in order.
    Program* MakeProgram(std::initializer_list<ShaderKeywordSet> variantSets)
    {
        Program* program = VEXEL_NEW(Program, kMemShader, static_cast<int32_t>(variantSets.size()), 1);
        // The order of adding fixes the index GetSubProgram takes, and the tests name the expected
        // variant by that index.
        for (const ShaderKeywordSet& set : variantSets)
            program->AddSubProgram(VEXEL_NEW(SubProgram, kMemShader, core::string("!!GLES"), nullptr),
                                   set.GetWord(0), set.GetWord(1));
        return program;
    }

    NullGfxDevice m_Device;
};

// A keyword shared with the request counts for a variant and one that was not requested counts
// against it. Equal scores go to the variant added first.
TEST_F(GpuProgramVariantTest, TheBestScoringVariantWinsAndTheFirstWinsTies)
{
    struct Case
    {
        std::initializer_list<ShaderKeywordSet> variants;
        ShaderKeywordSet request;
        int chosen;
    };
    // In the fourth case both variants carry the unrequested kB, but only the second also has kA,
    // so index 1 wins. In the last case the match on kA does not make up for the extra kB and kC,
    // so the empty variant wins.
    const Case cases[] = {
        {{Keywords({}), Keywords({kA})}, Keywords({kA}), 1},
        {{Keywords({}), Keywords({kA})}, Keywords({}), 0},
        {{Keywords({kA}), Keywords({kB})}, Keywords({}), 0},
        {{Keywords({kB}), Keywords({kA, kB})}, Keywords({kA}), 1},
        {{Keywords({kA, kB, kC}), Keywords({})}, Keywords({kA}), 1},
    };
    for (const Case& c : cases)
    {
        Program* program = MakeProgram(c.variants);
        EXPECT_EQ(program->FindSubProgram(c.request), program->GetSubProgram(c.chosen));
        // The cached lookup by set and the direct match on the mask must agree, or the cache would
        // change the answer.
        EXPECT_EQ(program->FindBestMatch(ShaderKit::KeywordMask(c.request)),
                  program->GetSubProgram(c.chosen));
        program->Release();
    }
}

TEST_F(GpuProgramVariantTest, AnswersAreCachedPerDistinctRequest)
{
    Program* program = MakeProgram({Keywords({}), Keywords({kA})});
    const KeywordVariantCache& cache = program->GetVariantCache();
    EXPECT_EQ(program->FindSubProgram(Keywords({kA})), program->GetSubProgram(1));
    EXPECT_EQ(program->FindSubProgram(Keywords({kA})), program->GetSubProgram(1));
    // Two equal requests leave one entry: the second lookup adds nothing.
    EXPECT_EQ(cache.GetCount(), 1u);

    // The all-ones request, the table's empty marker, is answered and kept beside it.
    ShaderKeywordSet all;
    for (ShaderKeyword k = 0; k < kMaxShaderKeywords; ++k)
        all.Enable(k);
    // The full request contains kA, so the kA variant has one match more than the empty one.
    EXPECT_EQ(program->FindSubProgram(all), program->GetSubProgram(1));
    EXPECT_EQ(program->FindSubProgram(all), program->GetSubProgram(1));
    EXPECT_EQ(cache.GetCount(), 2u);

    // 32 buckets hold 16 requests; the 17th doubles the table, and every answer survives.
    for (ShaderKeyword k = 0; k < 15; ++k)
        program->FindSubProgram(Keywords({k}));
    // The 15 new requests and the earlier {kA} make 16 in the buckets. The all-ones request takes
    // no bucket, otherwise the table would have doubled already.
    EXPECT_EQ(cache.GetBucketCount(), 32u);
    program->FindSubProgram(Keywords({kB}));
    EXPECT_EQ(cache.GetBucketCount(), 64u);
    // 17 requests in the buckets plus the all-ones one beside them.
    EXPECT_EQ(cache.GetCount(), 18u);
    EXPECT_EQ(program->FindSubProgram(Keywords({kA})), program->GetSubProgram(1));
    // Neither variant has keyword 3, so the empty one wins because kA would be an unrequested
    // extra. Asking after the doubling shows that the entry was moved correctly.
    EXPECT_EQ(program->FindSubProgram(Keywords({3})), program->GetSubProgram(0));
    program->Release();
}

TEST_F(GpuProgramVariantTest, AProgramWithoutVariantsAnswersNull)
{
    Program* program = MakeProgram({});
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(program->FindSubProgram(Keywords({kA})), nullptr);
    // While the program is unsupported, a lookup answers null without adding a cache entry.
    EXPECT_EQ(program->GetVariantCache().GetCount(), 0u);
    EXPECT_EQ(program->ComputeChannelsAndShadowFlag(), 0u);
    EXPECT_FALSE(program->UsesShadowKeywords());

    // A GPU program ID alone makes the program count as supported, even with no variants. Lookups
    // then go through the cache, and the null answer is stored like any other, so the count
    // becomes 1.
    program->SetGpuProgramID(7);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(program->FindSubProgram(Keywords({kA})), nullptr);
    EXPECT_EQ(program->GetVariantCache().GetCount(), 1u);
    program->Release();
}

// Pins exact hashes for two masks that differ in the lowest bit only. The empty mask has a nonzero
// hash too.
TEST(KeywordSetHashTest, MixesTheWholeMask)
{
    EXPECT_EQ(KeywordSetHash(0), 0x069D16A1u);
    EXPECT_EQ(KeywordSetHash(1), 0x069F26C2u);
}

TEST(GpuProgramVariantDeviceTest, AVariantTheDeviceCannotRunMakesTheProgramUnsupported)
{
    RefusingDevice device;
    SetGfxDevice(&device);
    Program* program = VEXEL_NEW(Program, kMemShader, 1, 1);
    SubProgram* variant = VEXEL_NEW(SubProgram, kMemShader, core::string("!!GLES"), nullptr);
    // The OpenGL ES programs keep a set per fog mode.
    EXPECT_NE(&variant->GetParameters(0), &variant->GetParameters(1));
    // The variant is handed over here even though it is refused: the count stays 0 and its GPU
    // program is destroyed. The parameter sets are compared before this call because the pointer
    // is not to be used after it.
    program->AddSubProgram(variant, 0, 0);
    EXPECT_EQ(device.destroyed, 1);
    EXPECT_EQ(program->GetSubProgramCount(), 0);
    EXPECT_FALSE(program->IsSupported());
    program->Release();
    SetGfxDevice(nullptr);
}

// A device whose program registers one ordinary property into the caller's record.
class RegisteringDevice final : public NullGfxDevice
{
public:
    GpuProgram* CreateGpuProgram(const core::string&, GpuProgramCreationRecord& record) override
    {
        seenRecord = record.usedProperties;
        // The record has no property set when the variant was built without one, as in the second
        // half of the test.
        if (record.usedProperties != nullptr)
            record.usedProperties->names.insert(kRegistered);
        return nullptr;
    }
    static constexpr int32_t kRegistered = 77;
    const PropertyNamesSet* seenRecord = nullptr;
};

TEST(GpuProgramVariantDeviceTest, TheDeviceRegistersIntoTheRecordTheVariantIsBuiltWith)
{
    RegisteringDevice device;
    SetGfxDevice(&device);
    PropertyNamesSet used;
    SubProgram* variant = VEXEL_NEW(SubProgram, kMemShader, core::string("!!GLES"), nullptr, &used);
    EXPECT_EQ(device.seenRecord, &used);
    EXPECT_EQ(used.names.count(RegisteringDevice::kRegistered), 1u);
    // This variant was never added to a program, so the test deletes it itself.
    VEXEL_DELETE(variant, kMemShader);
    variant = VEXEL_NEW(SubProgram, kMemShader, core::string("!!GLES"), nullptr);
    // Without the argument the device sees null, so the set of the previous variant is not carried
    // over.
    EXPECT_EQ(device.seenRecord, nullptr);
    VEXEL_DELETE(variant, kMemShader);
    SetGfxDevice(nullptr);
}

TEST_F(GpuProgramVariantTest, TheNullDeviceKeepsEveryVariantWithOneSharedSet)
{
    Program* program = MakeProgram({Keywords({})});
    EXPECT_TRUE(program->IsSupported());
    const SubProgram& variant = *program->GetSubProgram(0);
    // Starts at 1 because each later fog mode is compared with mode 0. The OpenGL ES device above
    // gives separate sets instead.
    for (int fogMode = 1; fogMode < ShaderKit::kProgramFogModeCount; ++fogMode)
        EXPECT_EQ(&variant.GetParameters(fogMode), &variant.GetParameters(0));
    // Releasing frees the shared set once (the sanitizer build checks).
    program->Release();
}
} // namespace
