// The cache of text mesh generators: which requests share a generator, how the wildcard
// anchor and the derived alignment match, how long an unused generator lives and where a
// generator's text is placed inside a rectangle.

#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ObjectDestruction.h"
#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Fonts/Font.h"
#include "Runtime/Graphics/Fonts/Testing/FontTestSupport.h"
#include "Runtime/Graphics/Fonts/TextMeshGenerators.h"
#include "Runtime/Graphics/Textures/Texture2D.h"

namespace
{
// Takes the colour as one word, as the cache compares it. The highest byte is the alpha, so
// 0x7FFFFFFF differs from 0xFFFFFFFF in alpha alone.
ColorRGBA32 Packed(uint32_t rgba)
{
    ColorRGBA32 color;
    color.rgba = rgba;
    return color;
}

// Each test starts with an empty cache at frame 0 and a static font of its own. The cache and its
// frame outlive a test, so both are reset on the way in and on the way out.
class GeneratorCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Font = LoadStoredFont(StoredFont{});
        ClearTextMeshGenerators();
        // The frame given here is also the one that later requests are stamped with. Without the
        // reset a test would inherit the frame the one before it ended on.
        ExpireTextMeshGenerators(0);
    }
    void TearDown() override
    {
        // The generators were made for m_Font, so they go before the font does.
        ClearTextMeshGenerators();
        ExpireTextMeshGenerators(0);
        DestroyFont(m_Font);
    }

    // Requests a generator with the settings these tests don't vary held fixed: no wrapping (width
    // 0), tab size 4, line spacing 1, rich text on and font style 0. Two calls with equal
    // arguments therefore make equal keys.
    TextMeshGenerator* Get(const char* text, int32_t anchor = 0, int32_t alignment = 0,
                           uint32_t color = 0xFFFFFFFFu, int32_t fontSize = 0, bool pixelCorrect = false)
    {
        return GetTextMeshGenerator(UTF16String(text), m_Font, anchor, alignment, 0.0f, 4.0f, 1.0f, true,
                                    pixelCorrect, Packed(color), fontSize, 0);
    }

    Font* m_Font = nullptr;
};

TEST_F(GeneratorCacheTest, EqualKeysShareAGeneratorAndTheWildcardAnchorFindsAny)
{
    TextMeshGenerator* first = Get("hello", 4, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Get("hello", 4, 1), first);
    EXPECT_NE(Get("hello", 4, 1, 0x7FFFFFFFu), first); // another alpha
    EXPECT_NE(Get("hellO", 4, 1), first);
    // One each for "hello", "hello" with the other alpha and "hellO"; the repeated request added
    // none.
    EXPECT_EQ(GetTextMeshGeneratorCount(), 3);

    // Anchor 9 ignores anchor and alignment and takes the earliest match.
    EXPECT_EQ(Get("hello", 9, 2), first);
    // No generator has this text yet, so the wildcard request makes one. A new generator needs a
    // real anchor and gets 0, while the requested alignment 2 is kept.
    TextMeshGenerator* wild = Get("other", 9, 2);
    EXPECT_EQ(wild->GetAnchor(), 0);
    EXPECT_EQ(wild->GetAlignment(), 2);

    // Alignment 3 follows the anchor's column.
    struct Case
    {
        int32_t anchor;
        int32_t alignment;
    };
    // The column is the anchor modulo 3: anchor 5 is in column 2, so its alignment becomes 2, and
    // anchor 6 is in column 0.
    const Case cases[] = {{0, 0}, {3, 0}, {6, 0}, {1, 1}, {4, 1}, {7, 1}, {2, 2}, {5, 2}, {8, 2}};
    for (const Case& c : cases)
    {
        TextMeshGenerator* derived = Get("column", c.anchor, 3);
        EXPECT_EQ(derived->GetAlignment(), c.alignment) << c.anchor;
        // The derived alignment is resolved before it is stored, so asking for the same alignment
        // outright finds the same generator. For anchor 7, alignments 3 and 1 are one key.
        EXPECT_EQ(Get("column", c.anchor, c.alignment), derived) << c.anchor;
    }
}

TEST_F(GeneratorCacheTest, AStaticFontIgnoresSizeOverridesAndWarnsOncePerNewGenerator)
{
    // The rest holds for a static font only; a dynamic one may take the overrides.
    ASSERT_FALSE(m_Font->IsDynamic());
    const char* warning = "Font size and style overrides are only supported for dynamic fonts.";
    LogCapture log;
    // The size 20 is dropped to 0, and the generator is stored under that size.
    TextMeshGenerator* sized = Get("abc", 0, 0, 0xFFFFFFFFu, 20);
    EXPECT_EQ(log.Count(warning), 1);
    EXPECT_EQ(sized->GetFontSize(), 0);
    // The size is dropped for the lookup too, so this request and the plain one below both hit the
    // stored generator. A hit makes nothing and so logs nothing.
    EXPECT_EQ(Get("abc", 0, 0, 0xFFFFFFFFu, 20), sized);
    EXPECT_EQ(Get("abc"), sized);
    EXPECT_EQ(log.Count(warning), 1);
    // A new text means a new generator, which brings the second warning.
    Get("abcd", 0, 0, 0xFFFFFFFFu, 20);
    EXPECT_EQ(log.Count(warning), 2);
}

TEST_F(GeneratorCacheTest, AGeneratorUnusedForMoreThanFiveFramesExpires)
{
    // Moves the cache to frame 10, the stamp the next generator receives.
    ExpireTextMeshGenerators(10);
    TextMeshGenerator* used = Get("kept");
    EXPECT_EQ(used->GetLastUsedFrame(), 10);
    ExpireTextMeshGenerators(12);
    Get("later"); // stamped 12
    // "kept" is now 15 - 10 = 5 frames old, which is still within the limit.
    ExpireTextMeshGenerators(15);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 2);
    // "kept" reaches 16 - 10 = 6 frames and is dropped, so its pointer must not be used from here
    // on. "later" is only 16 - 12 = 4 frames old and stays.
    ExpireTextMeshGenerators(16);
    ASSERT_EQ(GetTextMeshGeneratorCount(), 1);
    // Finding a generator stamps it anew, so its age counts from 16 instead of 12; at frame 22 it
    // is 6 frames old and goes.
    EXPECT_EQ(Get("later")->GetLastUsedFrame(), 16);
    ExpireTextMeshGenerators(22);
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0);
}

TEST_F(GeneratorCacheTest, AnchorOffsetsInsideARectangle)
{
    // The fractions make rounding visible: a whole-numbered corner would give the same offsets
    // with and without pixel correction.
    const Rectf rect{10.3f, 20.6f, 100.0f, 40.0f};
    const float h = 15.0f;
    struct Case
    {
        int32_t anchor;
        float x, y;
    };
    // Across, the offset is the rectangle's left edge, middle or right edge, without regard to the
    // text's width. Down, the text's height is taken off first: anchor 4 gives 20.6 + (40 - 15) /
    // 2 = 33.1 and anchor 8 gives 20.6 + 40 - 15 = 45.6. Anchor 12 is outside the grid and gives
    // no offset.
    const Case cases[] = {
        {0, 10.3f, 20.6f},  {1, 60.3f, 20.6f},  {2, 110.3f, 20.6f}, {3, 10.3f, 33.1f},
        {4, 60.3f, 33.1f},  {5, 110.3f, 33.1f}, {6, 10.3f, 45.6f},  {7, 60.3f, 45.6f},
        {8, 110.3f, 45.6f}, {9, 0.0f, 0.0f},    {12, 0.0f, 0.0f},
    };
    for (const bool pixelCorrect : {false, true})
        for (const Case& c : cases)
        {
            // Every case gets a newly made generator, so the wildcard anchor can't pick up one
            // left by an earlier case.
            ClearTextMeshGenerators();
            TextMeshGenerator* generator =
                GetTextMeshGenerator(UTF16String("x"), m_Font, c.anchor, 0, 0.0f, 4.0f, 1.0f, true,
                                     pixelCorrect, Packed(~0u), 0, 0);
            // Sets the size by hand, so that the expected offsets don't depend on the font's
            // metrics.
            generator->SetTextSize(30.0f, h);
            const Vector2f offset = generator->GetRectAnchorOffset(rect);
            // The wildcard anchor is stored as 0.
            const float x = c.anchor == 9 ? 10.3f : c.x, y = c.anchor == 9 ? 20.6f : c.y;
            // Pixel correction rounds to the nearest whole number, halves upwards: 60.3 becomes 60
            // and 45.6 becomes 46.
            EXPECT_NEAR(offset.x, pixelCorrect ? std::floor(x + 0.5f) : x, 1e-4f) << c.anchor << pixelCorrect;
            EXPECT_NEAR(offset.y, pixelCorrect ? std::floor(y + 0.5f) : y, 1e-4f) << c.anchor << pixelCorrect;
        }
}
TEST_F(GeneratorCacheTest, HashedLookupsFindWhatTheScanFinds)
{
    // Random requests over a small key space, so that many repeat; each is answered by both
    // lookups, and both must give the same generator.
    uint32_t state = 12345u;
    // A linear congruential generator with a fixed seed, so a failing round comes up again on
    // every run. The unsigned product wraps by definition, and the shift drops the low bits, which
    // repeat after short periods.
    const auto next = [&state](uint32_t range)
    {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    const char* texts[] = {"a", "b", "ab", "hello", ""};
    for (int round = 0; round < 400; ++round)
    {
        const char* text = texts[next(5)];
        const int32_t anchor = static_cast<int32_t>(next(11)); // 9 and 10 included
        const int32_t alignment = static_cast<int32_t>(next(4));
        const uint32_t color = next(2) != 0 ? 0xFFFFFFFFu : 0x80FFFFFFu;
        const bool pixelCorrect = next(2) != 0;
        // About one round in fifty moves the frame on and drops old generators, so the hashed
        // lookup is also tried after removals.
        if (next(50) == 0)
            ExpireTextMeshGenerators(round);
        // The scan goes first and may make the generator. The hashed lookup must then find it,
        // although it was added while hashing was off.
        SetTextMeshGeneratorHashedLookup(false);
        const int32_t before = GetTextMeshGeneratorCount();
        TextMeshGenerator* scanned = Get(text, anchor, alignment, color, 0, pixelCorrect);
        SetTextMeshGeneratorHashedLookup(true);
        TextMeshGenerator* hashed = Get(text, anchor, alignment, color, 0, pixelCorrect);
        ASSERT_EQ(hashed, scanned) << round;
        // The two requests together may add one generator at most; two would mean that the second
        // lookup missed.
        ASSERT_LE(GetTextMeshGeneratorCount(), before + 1) << round;
    }
}
// A request without a font takes the built-in "Arial.ttf"; with none in the resources every
// such request gets one empty generator, whose making is reported once.
TEST_F(GeneratorCacheTest, WithoutAnyFontRequestsShareOneEmptyGenerator)
{
    LogCapture log;
    TextMeshGenerator* empty = GetTextMeshGenerator(UTF16String("hello"), nullptr, 0, 0, 0.0f, 4.0f, 1.0f,
                                                    true, false, Packed(0xFFFFFFFFu), 0, 0);
    ASSERT_NE(empty, nullptr);
    // Text, anchor and alignment all differ from the first request, yet without a font they don't
    // matter.
    EXPECT_EQ(GetTextMeshGenerator(UTF16String("other"), nullptr, 4, 1, 0.0f, 4.0f, 1.0f, true, false,
                                   Packed(0xFFFFFFFFu), 0, 0),
              empty);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Couldn't load default font or font material!"});
    EXPECT_EQ(empty->GetMesh(), nullptr);
    EXPECT_EQ(empty->GetTextWidth(), 0.0f);
    EXPECT_EQ(empty->GetTextHeight(), 0.0f);
    // Even the empty generator has one cursor position.
    EXPECT_EQ(empty->GetCursorPositions().size(), 1u);
    EXPECT_EQ(empty->GetFont(), nullptr);
    // The shared empty generator is not counted among the cached ones.
    EXPECT_EQ(GetTextMeshGeneratorCount(), 0);
}

// A style's text wraps at its rectangle, less an image on its left scaled to fit (never
// enlarged); an image-only content wrapped has no text.
TEST_F(GeneratorCacheTest, AStylesTextWrapsBesideItsImage)
{
    const Rectf rect{0, 0, 100, 20};
    struct Case
    {
        bool wordWrap;
        int32_t imagePosition;
        int32_t imageWidth, imageHeight;
        float wrapWidth;
    };
    // A 32 x 16 image already fits and leaves 100 - 32 = 68; enlarged to the full height it would
    // be 40 wide and leave 60. The 64 x 40 image is halved to 32 x 20 and also leaves 68. Image
    // position 1 takes nothing off the width, and without word wrap the width is 0.
    const Case cases[] = {
        {false, 0, 32, 16, 0.0f}, {true, 1, 32, 16, 100.0f}, {true, 0, 32, 16, 68.0f},
        {true, 0, 64, 40, 68.0f}, {true, 0, 0, 0, 100.0f},
    };
    for (const Case& c : cases)
    {
        Texture2D* image = nullptr;
        if (c.imageWidth > 0)
        {
            image = static_cast<Texture2D*>(
                CreateObjectOfClass(ClassID::Texture2D, 0, kMemTexture, kCreateObjectDefault));
            ASSERT_TRUE(image->InitTexture(c.imageWidth, c.imageHeight, kTexFormatRGBA32, 0, 1));
        }
        TextMeshGenerator* generator =
            GetGeneratorForStyle(rect, UTF16String("words"), image, m_Font, 4, c.wordWrap, true,
                                 Packed(0xFFFFFFFFu), 0, 0, c.imagePosition);
        ASSERT_NE(generator, nullptr);
        // Checks the whole key the style led to. Alignment 1 is the column of anchor 4; tab size
        // 16, line spacing 1 and pixel correction are not passed in above but come from the style
        // lookup itself.
        EXPECT_TRUE(generator->Matches(UTF16String("words"), m_Font->GetInstanceID(), 4, 1, c.wrapWidth,
                                       16.0f, 1.0f, true, true, Packed(0xFFFFFFFFu), 0, 0))
            << c.wordWrap << " " << c.imagePosition << " " << c.imageWidth;
        if (image != nullptr)
            DeleteObject(image);
    }
    // Image position 2 together with word wrap gives no generator at all.
    EXPECT_EQ(GetGeneratorForStyle(rect, UTF16String("words"), nullptr, m_Font, 0, true, true,
                                   Packed(0xFFFFFFFFu), 0, 0, 2),
              nullptr);
}
} // namespace
