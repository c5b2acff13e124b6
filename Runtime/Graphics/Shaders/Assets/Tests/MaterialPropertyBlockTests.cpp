/*
 * Checks the block that holds property overrides as a list of records beside one flat array of
 * floats. Add calls append without looking for the name, while the replace calls first search for
 * a record and write into it if its shape fits. Lookups return the first record that matches in
 * both name and shape. Colours are converted when they are stored and again when read with
 * GetColor, according to the project's colour space, which LinearProject switches for its own
 * scope.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Testing/LogCapture.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"
#include "Runtime/Graphics/Shaders/Assets/Testing/MaterialTestSupport.h"
#include "Runtime/Graphics/Shaders/TexEnv.h"

namespace
{
// Compared with the logged text, so it has to stay identical to the message the block writes.
const char kMismatch[] = "The material property is different from already stored property.";
} // namespace

TEST(MaterialPropertyBlock, RepeatedNamesAddRecordsAndLookupsMatchNameAndShape)
{
    MaterialPropertyBlock block;
    const FastPropertyName cutoff = Name("_Cutoff");
    const FastPropertyName color = Name("_Color");
    block.AddFloat(cutoff, 1.0f);
    block.AddFloat(cutoff, 2.0f);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    block.AddVector(color, grey);

    ASSERT_EQ(block.GetRecords().size(), 3u);
    // Offsets count floats: the two single floats take 0 and 1, so the vector starts at 2.
    EXPECT_EQ(block.GetRecords()[1].offset, 1);
    EXPECT_EQ(block.GetRecords()[2].offset, 2);
    ASSERT_NE(block.GetFloat(cutoff), nullptr);
    // Both values are stored under the name, and the lookup returns the one added first.
    EXPECT_EQ(*block.GetFloat(cutoff), 1.0f);
    // The name exists, but its record holds four floats rather than one or sixteen.
    EXPECT_EQ(block.GetFloat(color), nullptr);
    EXPECT_EQ(block.GetMatrix(color), nullptr);
    ASSERT_NE(block.GetVector(color), nullptr);
    EXPECT_EQ(block.GetVector(color)[3], 1.0f);
    // A float record is no texture.
    EXPECT_EQ(block.GetTexture(cutoff), 0);
}

TEST(MaterialPropertyBlock, ReplacingKeepsOneRecordAndRefusesAnotherShape)
{
    MaterialPropertyBlock block;
    const FastPropertyName color = Name("_Color");
    const FastPropertyName tex = Name("_MainTex");
    const float red[4] = {1, 0, 0, 1};
    block.AddVector(color, red);
    {
        LogCapture log;
        // The stored property is a vector of four. A single float, a component of a two-float
        // value and a texture each mismatch, so each logs once and changes nothing.
        block.ReplaceOrAddFloat(color, 3.0f);
        block.ReplacePropertyComponent(color, 3.0f, 2, 0);
        block.ReplaceOrAddTexture(color, kTexDim2D, 7);
        EXPECT_EQ(log.Count(kMismatch), 3);
    }
    ASSERT_EQ(block.GetRecords().size(), 1u);
    EXPECT_EQ(block.GetVector(color)[0], 1.0f);

    const float green[4] = {0, 1, 0, 1};
    block.ReplaceOrAddVector(color, green);
    block.ReplaceOrAddTexture(tex, kTexDim2D, 7);
    // A different texture dimension is not a mismatch: the record takes over both the new ID and
    // the new dimension. Negative IDs are valid.
    block.ReplaceOrAddTexture(tex, kTexDimCube, -3);
    ASSERT_EQ(block.GetRecords().size(), 2u);
    EXPECT_EQ(block.GetVector(color)[1], 1.0f);
    EXPECT_EQ(block.GetTexture(tex), -3);
    EXPECT_EQ(block.GetRecords()[1].texDim, kTexDimCube);
}

TEST(MaterialPropertyBlock, AComponentOnAnEmptyBlockAppendsAZeroFilledRecord)
{
    MaterialPropertyBlock block;
    const FastPropertyName color = Name("_Color");
    // The last two arguments are the component count and the index to write. The first call
    // appends four zeros and writes index 2, the second finds that record and writes index 0,
    // which gives 0.25, 0, 0.5, 0.
    block.ReplacePropertyComponent(color, 0.5f, 4, 2);
    block.ReplacePropertyComponent(color, 0.25f, 4, 0);
    ASSERT_EQ(block.GetRecords().size(), 1u);
    const float* values = block.GetVector(color);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values[0], 0.25f);
    EXPECT_EQ(values[1], 0.0f);
    EXPECT_EQ(values[2], 0.5f);
    EXPECT_EQ(values[3], 0.0f);
}

TEST(MaterialPropertyBlock, LinearProjectsStoreLinearColoursAndReadThemBackInGamma)
{
    const FastPropertyName color = Name("_Color");
    const FastPropertyName tint = Name("_Tint");
    LinearProject linear;
    MaterialPropertyBlock block;
    block.AddColor(color, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    // The component calls convert too, but by index: component 1 becomes 0.214, while component 3
    // is alpha and stays 0.5.
    block.ReplaceColorComponent(tint, 0.5f, 4, 1);
    block.ReplaceColorComponent(tint, 0.5f, 4, 3);

    const float* stored = block.GetVector(color);
    EXPECT_NEAR(stored[0], 0.214041f, 1e-5f);
    EXPECT_NEAR(stored[2], 0.214041f, 1e-5f);
    EXPECT_EQ(stored[3], 0.5f);
    ColorRGBAf back;
    ASSERT_TRUE(block.GetColor(color, back));
    EXPECT_NEAR(back.r, 0.5f, 1e-5f);
    EXPECT_EQ(back.a, 0.5f);
    EXPECT_NEAR(block.GetVector(tint)[1], 0.214041f, 1e-5f);
    EXPECT_EQ(block.GetVector(tint)[3], 0.5f);
    // An absent name is reported by the return value.
    EXPECT_FALSE(block.GetColor(Name("_Absent"), back));
}

// There is no LinearProject here, so the value is stored unconverted.
TEST(MaterialPropertyBlock, GammaProjectsStoreColoursAsGiven)
{
    MaterialPropertyBlock block;
    const FastPropertyName color = Name("_Color");
    block.AddColor(color, ColorRGBAf{0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(block.GetVector(color)[0], 0.5f);
}

TEST(MaterialPropertyBlock, ClearEmptiesTheBlockAndNewRecordsStartAtZero)
{
    MaterialPropertyBlock block;
    const FastPropertyName cutoff = Name("_Cutoff");
    const FastPropertyName tex = Name("_MainTex");
    float matrix[16] = {};
    matrix[0] = 2.0f;
    block.AddMatrix(Name("_Matrix"), matrix);
    block.AddTexture(tex, kTexDim2D, 9);
    EXPECT_EQ(block.GetTexture(tex), 9);
    // Clear must keep the allocation, so a block that is refilled with as many values need not
    // allocate again.
    const size_t capacity = block.GetValues().capacity();

    block.Clear();
    EXPECT_TRUE(block.IsEmpty());
    EXPECT_EQ(block.GetTexture(tex), 0);
    EXPECT_EQ(block.GetMatrix(Name("_Matrix")), nullptr);
    EXPECT_EQ(block.GetValues().capacity(), capacity);
    block.AddFloat(cutoff, 4.0f);
    // Offsets restart with the emptied array. A stale offset would point past the single float
    // stored here.
    EXPECT_EQ(block.GetRecords()[0].offset, 0);
    EXPECT_EQ(*block.GetFloat(cutoff), 4.0f);
}

TEST(MaterialPropertyBlock, AddingItsOwnValuesUnderAnotherNameSurvivesGrowth)
{
    MaterialPropertyBlock block;
    const float values[4] = {1, 2, 3, 4};
    block.AddVector(Name("_A"), values);
    // The value array is full: the copy grows it while reading from it.
    block.AddVector(Name("_B"), block.GetVector(Name("_A")));
    // GetVector points into the block's own array, so growing the array moves the source. The last
    // component would be wrong if the copy read the old memory after it was freed.
    EXPECT_EQ(block.GetVector(Name("_B"))[3], 4.0f);
}
