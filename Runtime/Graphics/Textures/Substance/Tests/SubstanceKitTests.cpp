#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Core/Math/PerlinNoise.h"
#include "Runtime/Graphics/Textures/Substance/SubstanceKit.h"

namespace
{
const SubstanceKitFunctions& Kit()
{
    return *GetSubstanceStandInKit();
}

// Every block the kit takes through the callbacks, so that leaks and foreign frees show.
std::map<void*, size_t> g_Blocks;
int g_ForeignFrees = 0;
// While set, CountingMalloc returns null, which lets a test fail the kit's allocations at a chosen
// step.
bool g_RefuseMemory = false;

void* CountingMalloc(size_t size, size_t alignment)
{
    if (g_RefuseMemory)
        return nullptr;
    // The size is rounded up to a multiple of the alignment, as std::aligned_alloc wants: 100
    // bytes at 16 become 112. The map keeps the size that was asked for.
    void* block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    g_Blocks[block] = size;
    return block;
}

// Also used by the tests for texture buffers they have taken; freeing those in another way would
// leave them in g_Blocks and fail TearDown. A block that is not in the map, such as one freed
// twice, counts as foreign.
void CountingFree(void* block)
{
    if (g_Blocks.erase(block) == 0)
        ++g_ForeignFrees;
    std::free(block);
}

std::vector<std::pair<SubstanceHandle*, uint32_t>> g_Completed;
void RecordCompleted(SubstanceHandle* handle, uint32_t index)
{
    g_Completed.emplace_back(handle, index);
}

int g_RaiseCalls = 0;
void RecordRaise(SubstanceHandle*)
{
    ++g_RaiseCalls;
}

// The buffer in this record points into g_ImagePixels, so it must be set again after the vector is
// refilled. Once the vector is empty, AnswerImage hands out null instead of this record.
SubstanceTextureInput g_Image{};
std::vector<uint8_t> g_ImagePixels;
std::vector<SubstanceTextureInput> g_ImageRequests;
void AnswerImage(SubstanceHandle*, uint32_t, SubstanceTextureInput** answer,
                 const SubstanceTextureInput* request)
{
    // The request is copied so that the test can look at it after the callback has returned.
    g_ImageRequests.push_back(*request);
    *answer = g_ImagePixels.empty() ? nullptr : &g_Image;
}

std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> g_Collisions;
void RecordCollision(SubstanceLinkerHandle*, uint32_t type, uint32_t previous, uint32_t renamed)
{
    g_Collisions.emplace_back(type, previous, renamed);
}

// UIDs are hexadecimal, and the inputs have the indices 0 to 3 in the order listed. The
// $outputsize values are powers of two, so 3 2 means 8 by 4 pixels. An argument with an @ takes
// its colour from the input of that name.
constexpr char kNoiseGraph[] = "graph clouds\n"
                               "input 00000011 $outputsize 8 3 2\n"
                               "input 00000012 $randomseed 4 0\n"
                               "input 00000013 $time 0 0\n"
                               "input 00000014 tint 3 1 0.5 0 1\n"
                               "output 00000021 diffuse 0 noise 3 0,0,0,1 @tint\n"
                               "output 00000022 compressed 7 solid @tint\n";

class SubstanceKitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_Blocks.clear();
        g_ForeignFrees = 0;
        g_RefuseMemory = false;
        g_Completed.clear();
        g_RaiseCalls = 0;
        g_ImagePixels.clear();
        g_ImageRequests.clear();
        g_Collisions.clear();
        ASSERT_EQ(Kit().contextInit(&m_Context, this, kSubstanceRendererVersion, 0), 0u);
        Kit().contextSetCallback(m_Context, kSubstanceCallbackMalloc,
                                 reinterpret_cast<void*>(CountingMalloc));
        Kit().contextSetCallback(m_Context, kSubstanceCallbackFree, reinterpret_cast<void*>(CountingFree));
        Kit().contextSetCallback(m_Context, kSubstanceCallbackOutputCompleted,
                                 reinterpret_cast<void*>(RecordCompleted));
        Kit().contextSetCallback(m_Context, kSubstanceCallbackRaiseBudget,
                                 reinterpret_cast<void*>(RecordRaise));
        Kit().contextSetCallback(m_Context, kSubstanceCallbackInputImageLock,
                                 reinterpret_cast<void*>(AnswerImage));
    }

    void TearDown() override
    {
        // The handle is released before its context. The block check comes after both, so that it
        // covers what either of them held.
        if (m_Handle != nullptr)
            Kit().handleRelease(m_Handle);
        Kit().contextRelease(m_Context);
        EXPECT_TRUE(g_Blocks.empty()) << g_Blocks.size() << " blocks of the kit left";
        EXPECT_EQ(g_ForeignFrees, 0);
    }

    // m_Handle holds one handle at a time, so a test that opens a second package must release the
    // first, or TearDown reports its blocks as left.
    void Open(const std::string& package)
    {
        ASSERT_EQ(Kit().handleInit(&m_Handle, m_Context, package.data(), package.size(), nullptr), 0u);
    }

    // Renders one output by UID and takes its texture; the caller frees its buffer.
    SubstanceTexture Render(uint32_t uid)
    {
        // The checks here are EXPECT because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_EQ(Kit().handlePushOutputs(m_Handle, kSubstanceOutputsByUID, &uid, 1), 0u);
        EXPECT_EQ(Kit().handleStart(m_Handle, 0), 0u);
        SubstanceTexture texture{};
        EXPECT_EQ(Kit().handleGetOutputs(m_Handle, kSubstanceOutputsByUID, uid, 1, &texture), 0u);
        return texture;
    }

    // Copies the pixels and then frees the buffer. The caller must give the true byte count, since
    // nothing here checks it against the texture.
    std::vector<uint8_t> Take(SubstanceTexture texture, size_t bytes)
    {
        const auto* pixels = static_cast<const uint8_t*>(texture.buffer);
        std::vector<uint8_t> copy(pixels, pixels + bytes);
        CountingFree(texture.buffer);
        return copy;
    }

    SubstanceContext* m_Context = nullptr;
    SubstanceHandle* m_Handle = nullptr;
};

TEST_F(SubstanceKitTest, GeneratorsFillRGBA8)
{
    Open("graph g\n"
         "output 1 solid 0 solid 1,0,0,1\n"
         "output 2 gradient 0 gradient 0,0,0,0 1,1,1,1\n"
         "output 3 checker 0 checker 2 0,0,0,1 1,1,1,1\n");
    // Without an $outputsize input the outputs are 16 x 16. The gradient runs along x, so x = 5
    // gives 5 / 15 * 255 = 85. The checker with 2 cells has squares of 8 pixels: (8,0) lies in the
    // second colour and (8,8) is back in the first.
    const struct
    {
        uint32_t uid;
        uint32_t x, y;
        uint8_t rgba[4];
    } cases[] = {
        {1, 0, 0, {255, 0, 0, 255}},      {1, 15, 15, {255, 0, 0, 255}}, {2, 0, 3, {0, 0, 0, 0}},
        {2, 15, 3, {255, 255, 255, 255}}, {2, 5, 0, {85, 85, 85, 85}},   {3, 0, 0, {0, 0, 0, 255}},
        {3, 8, 0, {255, 255, 255, 255}},  {3, 8, 8, {0, 0, 0, 255}},
    };
    for (const auto& c : cases)
    {
        const SubstanceTexture texture = Render(c.uid);
        ASSERT_EQ(texture.width, 16);
        ASSERT_EQ(texture.height, 16);
        ASSERT_EQ(texture.pixelFormat, kSubstancePixelFormatRGBA8);
        const std::vector<uint8_t> pixels = Take(texture, 16 * 16 * 4);
        const uint8_t* pixel = &pixels[(c.y * 16 + c.x) * 4];
        EXPECT_EQ(std::vector<uint8_t>(pixel, pixel + 4), std::vector<uint8_t>(c.rgba, c.rgba + 4))
            << "output " << c.uid << " at " << c.x << "," << c.y;
    }
}

TEST_F(SubstanceKitTest, NoiseFollowsOutputSizeSeedAndTimeInputs)
{
    Open(kNoiseGraph);
    SubstanceOutputDesc desc{};
    ASSERT_EQ(Kit().handleGetOutputDesc(m_Handle, 0, &desc), 0u);
    EXPECT_EQ(desc.outputId, 0x21u);
    EXPECT_EQ(desc.level0Width, 8u);
    EXPECT_EQ(desc.level0Height, 4u);

    const int32_t seed = 5;
    // Index 1 is $randomseed and index 2 is $time, counted in the order of the package lines.
    ASSERT_EQ(Kit().handlePushSetInput(m_Handle, 0, 1, kSubstanceInputInt, &seed), 0u);
    const float time = 0.25f;
    ASSERT_EQ(Kit().handlePushSetInput(m_Handle, 0, 2, kSubstanceInputFloat, &time), 0u);
    const std::vector<uint8_t> pixels = Take(Render(0x21), 8 * 4 * 4);
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 8; ++x)
        {
            // The seed moves the sample point by 17 in x and 31 in y for each step, so 5 shifts it
            // by 85 and 155; time moves x alone. The scale 3 spans the whole output on both axes.
            const float n = PerlinNoise2D(x * 3.0f / 8 + seed * 17.0f + time, y * 3.0f / 4 + seed * 31.0f);
            const float t = std::fmin(1.0f, std::fmax(0.0f, n * 0.5f + 0.5f));
            // Noise is mapped from -1..1 to 0..1 and then blends from black to the tint, so green
            // reaches half of red. One level of tolerance absorbs rounding.
            EXPECT_NEAR(pixels[(y * 8 + x) * 4 + 0], t * 255.0f, 1.0) << x << "," << y;
            EXPECT_NEAR(pixels[(y * 8 + x) * 4 + 1], t * 0.5f * 255.0f, 1.0) << x << "," << y;
            // Alpha is 1 at both ends of the blend, so it has to be exact.
            EXPECT_EQ(pixels[(y * 8 + x) * 4 + 3], 255);
        }
}

TEST_F(SubstanceKitTest, PVRTCBlocksCarryTheBlockAverageAsBothColours)
{
    Open(kNoiseGraph);
    const float orange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    ASSERT_EQ(Kit().handlePushSetInput(m_Handle, 0, 3, kSubstanceInputFloat4, orange), 0u);
    const SubstanceTexture texture = Render(0x22);
    EXPECT_EQ(texture.pixelFormat, kSubstancePixelFormatPVRTC4);
    // Four bits a pixel make 8 x 4 pixels 16 bytes, which is two blocks of 8 bytes.
    const std::vector<uint8_t> blocks = Take(texture, 8 * 4 / 2);
    for (size_t block = 0; block < 2; ++block)
    {
        uint32_t words[2];
        std::memcpy(words, &blocks[block * 8], 8);
        // The first word holds the per-pixel blend weights; with both colours alike, zero is
        // enough.
        EXPECT_EQ(words[0], 0u);
        // 255, 128, 0: colour B 31,16,0 (RGB 555), colour A 31,16,0 (RGB 554), opaque.
        EXPECT_EQ(words[1],
                  0x80000000u | (((31u << 10) | (16u << 5)) << 16) | (((31u << 9) | (16u << 4)) << 1));
    }
}

TEST_F(SubstanceKitTest, StartRendersQueuedOutputsAndReportsEach)
{
    Open(kNoiseGraph);
    const uint32_t uids[] = {0x22, 0x21};
    ASSERT_EQ(Kit().handlePushOutputs(m_Handle, kSubstanceOutputsByUID, uids, 2), 0u);
    // The same outputs pushed with the hint flag add no renders: the list below still has two
    // entries.
    ASSERT_EQ(Kit().handlePushOutputs(m_Handle, kSubstanceOutputsByUID | kSubstanceFlagHint, uids, 2), 0u);
    ASSERT_EQ(Kit().handleStart(m_Handle, 0), 0u);
    // The order is that of the push, so 0x22 at index 1 comes before 0x21 at index 0.
    EXPECT_EQ(g_Completed,
              (std::vector<std::pair<SubstanceHandle*, uint32_t>>{{m_Handle, 1}, {m_Handle, 0}}));
    // A second start has nothing queued; unretrieved outputs are freed with the handle.
    ASSERT_EQ(Kit().handleStart(m_Handle, 0), 0u);
    EXPECT_EQ(g_Completed.size(), 2u);
    SubstanceTexture texture{};
    const uint32_t unknown = 0x99;
    EXPECT_NE(Kit().handlePushOutputs(m_Handle, kSubstanceOutputsByUID, &unknown, 1), 0u);
    EXPECT_NE(Kit().handleGetOutputs(m_Handle, kSubstanceOutputsByUID, unknown, 1, &texture), 0u);
    EXPECT_EQ(Kit().contextGetPlatformData(Kit().handleGetContext(m_Handle)), this);
}

TEST_F(SubstanceKitTest, ImageInputComesThroughTheLockCallback)
{
    Open("graph g\ninput 5 picture 5\noutput 6 copy 0 image @picture\n");
    g_ImagePixels = {10, 20, 30, 40, 50, 60, 70, 80};
    g_Image.texture = SubstanceTexture{g_ImagePixels.data(), 2, 1, kSubstancePixelFormatRGBA8, 0, 1};
    const std::vector<uint8_t> pixels = Take(Render(6), 16 * 16 * 4);
    ASSERT_EQ(g_ImageRequests.size(), 1u);
    // The kit asks for the image at the size of the output, 16, though the one supplied is just 2
    // x 1.
    EXPECT_EQ(g_ImageRequests[0].level0Width, 16u);
    EXPECT_EQ(g_ImageRequests[0].pixelFormat, kSubstancePixelFormatRGBA8);
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4),
              (std::vector<uint8_t>{10, 20, 30, 40}));
    // Stretched over 16 pixels, the left image pixel fills the start of the row and the right one
    // its end.
    EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + 15 * 4, pixels.begin() + 16 * 4),
              (std::vector<uint8_t>{50, 60, 70, 80}));

    // No answer from the engine: white.
    g_ImagePixels.clear();
    const std::vector<uint8_t> white = Take(Render(6), 16 * 16 * 4);
    EXPECT_EQ(white, std::vector<uint8_t>(16 * 16 * 4, 255));
}

TEST_F(SubstanceKitTest, BudgetBelowTheRunAsksForMore)
{
    Open(kNoiseGraph);
    SubstanceHardResources budget{};
    // The output alone takes 8 x 4 x 4 = 128 bytes, so a total of 64 makes the kit ask once.
    // Totals of 1 and 0 do not ask, small as they are, and 1 MiB is enough.
    const struct
    {
        uint32_t total;
        int raises;
    } cases[] = {{64, 1}, {1, 0}, {0, 0}, {1u << 20, 0}};
    for (const auto& c : cases)
    {
        g_RaiseCalls = 0;
        budget.systemMemoryBudget = c.total;
        ASSERT_EQ(Kit().handleSwitchHard(m_Handle, 0, &budget, nullptr, 0), 0u);
        // The pixels do not matter here, but the buffer still has to be freed or it would count as
        // a leak.
        CountingFree(Render(0x21).buffer);
        EXPECT_EQ(g_RaiseCalls, c.raises) << "budget " << c.total;
    }
}

TEST_F(SubstanceKitTest, BadPackagesAndArgumentsAreRefused)
{
    // In order: no text, an input before its graph, unknown input type 6, unknown output format 3,
    // a reference to a missing input, an unknown generator, a colour of three parts, and an
    // unknown line. The last one fails after a good input and output, so what was already built
    // must be freed; TearDown would show it otherwise.
    const char* const packages[] = {
        "",
        "input 1 orphan 0 0\n",
        "graph g\ninput 1 x 6 0\n",
        "graph g\noutput 1 o 3 solid 1,1,1,1\n",
        "graph g\noutput 1 o 0 solid @missing\n",
        "graph g\noutput 1 o 0 swirl 1,1,1,1\n",
        "graph g\noutput 1 o 0 gradient 1,1,1\n",
        "graph g\nbogus\n",
        "graph g\ninput 1 x 4 0\noutput 2 o 0 solid 1,1,1,1\noutput 3 o 0 solid 1,1,1\n",
    };
    // A graph name of 65 characters is refused although the rest of the package is good.
    const std::string longName = "graph " + std::string(65, 'n') + "\noutput 1 o 0 solid 1,1,1,1\n";
    std::vector<std::string> all(std::begin(packages), std::end(packages));
    all.push_back(longName);
    for (const std::string& text : all)
    {
        const char* package = text.c_str();
        // Starts as a non-null value so that the check below proves that a failed init writes
        // null.
        SubstanceHandle* handle = reinterpret_cast<SubstanceHandle*>(1);
        EXPECT_EQ(Kit().handleInit(&handle, m_Context, package, std::strlen(package), nullptr),
                  kSubstanceErrorBadData)
            << package;
        EXPECT_EQ(handle, nullptr);
    }
    Open(kNoiseGraph);
    const float value = 1.0f;
    // The package has four inputs, so index 99 is out of range; the next line gives the float
    // input $time the integer type.
    EXPECT_NE(Kit().handlePushSetInput(m_Handle, 0, 99, kSubstanceInputFloat, &value), 0u);
    EXPECT_NE(Kit().handlePushSetInput(m_Handle, 0, 2, kSubstanceInputInt, &value), 0u);
    SubstanceContext* bad = nullptr;
    EXPECT_NE(Kit().contextInit(&bad, nullptr, 0x10002, 0), 0u);
}

TEST_F(SubstanceKitTest, RefusedMemoryIsAnErrorCodeNotACrash)
{
    SubstanceHandle* handle = nullptr;
    g_RefuseMemory = true;
    // The size leaves out the terminating zero, which is not part of the package text.
    EXPECT_EQ(Kit().handleInit(&handle, m_Context, kNoiseGraph, sizeof(kNoiseGraph) - 1, nullptr),
              kSubstanceErrorOutOfMemory);
    EXPECT_EQ(handle, nullptr);

    g_RefuseMemory = false;
    Open(kNoiseGraph);
    g_RefuseMemory = true;
    const uint32_t uid = 0x21;
    EXPECT_EQ(Kit().handlePushOutputs(m_Handle, kSubstanceOutputsByUID, &uid, 1), kSubstanceErrorOutOfMemory);
    g_RefuseMemory = false;
    // The refused push must leave the handle usable, so the same push now succeeds and queues the
    // output for the start below.
    ASSERT_EQ(Kit().handlePushOutputs(m_Handle, kSubstanceOutputsByUID, &uid, 1), 0u);
    g_RefuseMemory = true;
    EXPECT_EQ(Kit().handleStart(m_Handle, 0), kSubstanceErrorOutOfMemory);
    // A start that runs out of memory must not report the output as completed.
    EXPECT_TRUE(g_Completed.empty());
    g_RefuseMemory = false;
}

TEST_F(SubstanceKitTest, HandleNeedsTheMemoryCallbacks)
{
    SubstanceContext* bare = nullptr;
    ASSERT_EQ(Kit().contextInit(&bare, nullptr, kSubstanceRendererVersion, 0), 0u);
    SubstanceHandle* handle = nullptr;
    // This context has no malloc or free callback, so the init is refused as a bad argument before
    // any handle exists.
    EXPECT_EQ(Kit().handleInit(&handle, bare, kNoiseGraph, sizeof(kNoiseGraph) - 1, nullptr),
              kSubstanceErrorBadArgument);
    Kit().contextRelease(bare);
}

class SubstanceLinkerTest : public SubstanceKitTest
{
protected:
    void SetUp() override
    {
        SubstanceKitTest::SetUp();
        ASSERT_EQ(Kit().linkerContextInit(&m_Linker, kSubstanceLinkerVersion, kSubstanceLinkerVariant), 0u);
        Kit().linkerContextSetCallback(m_Linker, kSubstanceLinkerCallbackUIDCollision,
                                       reinterpret_cast<void*>(RecordCollision));
        ASSERT_EQ(Kit().linkerHandleInit(&m_Link, m_Linker), 0u);
    }
    void TearDown() override
    {
        // The link handle goes before the linker context it was made from, and the base fixture's
        // checks come last.
        Kit().linkerHandleRelease(m_Link);
        Kit().linkerContextRelease(m_Linker);
        SubstanceKitTest::TearDown();
    }

    SubstanceLinkerContext* m_Linker = nullptr;
    SubstanceLinkerHandle* m_Link = nullptr;
};

TEST_F(SubstanceLinkerTest, SecondPushRenamesCollidingUIDs)
{
    // The package has four inputs and two outputs. The first push collides with nothing, and the
    // other two rename six UIDs each, which makes 12.
    for (int push = 0; push < 3; ++push)
        ASSERT_EQ(Kit().linkerHandlePushAssembly(m_Link, kNoiseGraph, sizeof(kNoiseGraph) - 1), 0u);
    ASSERT_EQ(g_Collisions.size(), 12u);
    // Each entry holds a type, 1 for an input and 0 for an output, then the old and the new UID.
    // The second push adds 0x01000000 and the third 0x02000000.
    EXPECT_EQ(g_Collisions[0], std::make_tuple(1u, 0x11u, 0x01000011u));
    EXPECT_EQ(g_Collisions[5], std::make_tuple(0u, 0x22u, 0x01000022u));
    EXPECT_EQ(g_Collisions[11], std::make_tuple(0u, 0x22u, 0x02000022u));

    const void* linked = nullptr;
    size_t size = 0;
    ASSERT_EQ(Kit().linkerHandleLink(m_Link, &linked, &size), 0u);
    // The linked text is copied into a string of its own, which the kit then opens like any
    // package.
    Open(std::string(static_cast<const char*>(linked), size));
    uint32_t inputs = 0, outputs = 0;
    ASSERT_EQ(Kit().handleGetDesc(m_Handle, &inputs, &outputs), 0u);
    EXPECT_EQ(inputs, 12u);
    EXPECT_EQ(outputs, 6u);
    SubstanceOutputDesc desc{};
    // Index 5 is the last output of the third push, so its UID is the renamed one and not the 0x22
    // in the text.
    ASSERT_EQ(Kit().handleGetOutputDesc(m_Handle, 5, &desc), 0u);
    EXPECT_EQ(desc.outputId, 0x02000022u);
    EXPECT_EQ(desc.pixelFormat, uint32_t(kSubstancePixelFormatPVRTC4));
}

TEST_F(SubstanceLinkerTest, LinkedPackageRendersLikeTheOriginal)
{
    ASSERT_EQ(Kit().linkerHandlePushAssembly(m_Link, kNoiseGraph, sizeof(kNoiseGraph) - 1), 0u);
    const void* linked = nullptr;
    size_t size = 0;
    ASSERT_EQ(Kit().linkerHandleLink(m_Link, &linked, &size), 0u);
    Open(std::string(static_cast<const char*>(linked), size));
    const std::vector<uint8_t> fromLinked = Take(Render(0x21), 8 * 4 * 4);
    // Releases the first handle before Open stores the second one over it.
    Kit().handleRelease(m_Handle);
    Open(kNoiseGraph);
    EXPECT_EQ(Take(Render(0x21), 8 * 4 * 4), fromLinked);
    // A single push has no earlier UIDs to collide with, so 0x21 kept its value and could be
    // rendered by it above.
    EXPECT_TRUE(g_Collisions.empty());
    // 14 is the length of the text without its terminating zero; the unknown second line makes the
    // push fail.
    EXPECT_NE(Kit().linkerHandlePushAssembly(m_Link, "graph g\nbogus\n", 14), 0u);
}
} // namespace
