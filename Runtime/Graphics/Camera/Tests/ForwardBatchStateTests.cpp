/*
 * Checks when two forward batch states count as equal, and when the property blocks they point to
 * do. The fixture builds two states that match in value but point to separate light blocks and
 * property blocks, so a match has to come from the contents and not from the addresses. The table
 * test applies one change per row, compares, and puts the fixture back before the next row; the
 * second test calls the block comparison directly.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Runtime/Graphics/Camera/RenderPaths/ForwardBatchState.h"
#include "Runtime/Graphics/Camera/RenderPaths/PerObjectLighting.h"
#include "Runtime/Graphics/Shaders/Assets/MaterialPropertyBlock.h"

namespace
{
FastPropertyName Name(int32_t index)
{
    FastPropertyName name;
    name.index = index;
    return name;
}

// A light block followed by its light list, as the forward path lays them out.
struct LightBlock
{
    PerObjectLighting head;
    // Two entries, to agree with the pixelLightCount of 2 set in the fixture. The "light list" row
    // changes lights[1], which the comparison can reach only through the pointer to head.
    int32_t lights[2] = {3, 5};
};

struct BatchStateTest : testing::Test
{
    BatchStateTest()
    {
        first.head.mainLight = second.head.mainLight = 1;
        first.head.pixelLightCount = second.head.pixelLightCount = 2;
        a.material = b.material = 10;
        a.shader = b.shader = 20;
        a.lighting = &first.head;
        b.lighting = &second.head;
        // Set by hand to one value, so the hash cannot tell the states apart in the rows that swap
        // or drop a block.
        a.customPropertiesHash = b.customPropertiesHash = 77;
        const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
        const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        blockA.AddVector(Name(1), red);
        blockB.AddVector(Name(1), red);
        blockOther.AddVector(Name(1), green);
        a.customProperties = &blockA;
        b.customProperties = &blockB;
    }

    LightBlock first;
    LightBlock second;
    MaterialPropertyBlock blockA;
    MaterialPropertyBlock blockB;
    MaterialPropertyBlock blockOther;
    ForwardBatchState a;
    ForwardBatchState b;
};

TEST_F(BatchStateTest, StatesDrawAlikeOnlyWhenEveryPartMatches)
{
    struct Case
    {
        const char* change;
        std::function<void(BatchStateTest&)> apply;
        bool equal;
    };
    // A fade difference of 0.05 still matches here and one of 0.10 does not. Two null lighting
    // pointers count as different, although they are equal as pointers.
    const Case cases[] = {
        {"nothing", [](BatchStateTest&) {}, true},
        {"LOD fades 0.50 and 0.55", [](BatchStateTest& t) { t.a.lodFade = 0.50f, t.b.lodFade = 0.55f; },
         true},
        {"LOD fades 0.50 and 0.60", [](BatchStateTest& t) { t.a.lodFade = 0.50f, t.b.lodFade = 0.60f; },
         false},
        {"inverse scale", [](BatchStateTest& t) { t.b.inverseScale = 1.001f; }, false},
        {"pass index", [](BatchStateTest& t) { t.b.passIndex = 1; }, false},
        {"light list", [](BatchStateTest& t) { t.second.lights[1] = 6; }, false},
        {"SH coefficient", [](BatchStateTest& t) { t.second.head.sh[26] = 0.1f; }, false},
        {"no light block", [](BatchStateTest& t) { t.a.lighting = t.b.lighting = nullptr; }, false},
        {"lightmap tiling", [](BatchStateTest& t) { t.b.lightmapTilingOffset = Vector4f(2, 1, 0, 0); },
         false},
        // Equal hashes, different values: the blocks decide.
        {"block values under one hash", [](BatchStateTest& t) { t.b.customProperties = &t.blockOther; },
         false},
        {"block missing under one hash", [](BatchStateTest& t) { t.b.customProperties = nullptr; }, false},
        {"first draw", [](BatchStateTest& t) { t.a = ForwardBatchState(); }, false},
    };
    for (const Case& c : cases)
    {
        BatchStateTest& t = *this;
        const ForwardBatchState savedA = a;
        const ForwardBatchState savedB = b;
        // a and b hold only pointers to the light blocks, so restoring them would not undo the
        // rows that write into second. The property blocks need no copy, because the rows swap
        // pointers and leave the values alone.
        const LightBlock savedSecond = second;
        c.apply(t);
        EXPECT_EQ(a == b, c.equal) << c.change;
        a = savedA;
        b = savedB;
        second = savedSecond;
    }
}

TEST(PropertyBlocksEqualTest, ComparesNamesShapesAndValues)
{
    const float one = 1.0f;
    const float vector[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    MaterialPropertyBlock floatBlock;
    floatBlock.AddFloat(Name(1), one);
    MaterialPropertyBlock otherName;
    otherName.AddFloat(Name(2), one);
    MaterialPropertyBlock vectorBlock;
    vectorBlock.AddVector(Name(1), vector);
    MaterialPropertyBlock empty;
    EXPECT_TRUE(PropertyBlocksEqual(nullptr, &empty));
    EXPECT_FALSE(PropertyBlocksEqual(&floatBlock, &otherName));
    // Both blocks use the same name and start with 1.0, so the float or vector shape has to tell
    // them apart.
    EXPECT_FALSE(PropertyBlocksEqual(&floatBlock, &vectorBlock));
    EXPECT_FALSE(PropertyBlocksEqual(&floatBlock, nullptr));
}
} // namespace
