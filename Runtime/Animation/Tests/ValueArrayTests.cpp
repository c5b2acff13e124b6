/*
 * Checks the typed value arrays that hold animation values, together with the constants describing
 * their layout and the masks selecting entries. The fixture builds one layout with a single value
 * of each stored kind and a mask selecting everything it can. Tests take arrays from New, write
 * inputs, run one blend, copy or delta operation, and compare the output with hand-computed
 * numbers. Everything goes through one counting allocator, so whatever a test creates besides the
 * arrays from New it must destroy itself before TearDown checks that nothing is left.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Animation/Tests/KinetraTestSupport.h"
#include "Runtime/Animation/kinetra/ValueArray.h"

using math::float4;

namespace
{
// One value of each stored kind: float, int, bool, position, quaternion, scale.
class ValueArrayTest : public testing::Test
{
protected:
    // The layout has to exist first, since the mask and every array from New are sized from it.
    void SetUp() override
    {
        const uint32_t types[] = {ValueTypeFloat,    ValueTypeInt,        ValueTypeBool,
                                  ValueTypePosition, ValueTypeQuaternion, ValueTypeScale};
        constant = CreateValueArrayConstantFromTypes(types, 6, memory.allocator);
        mask = CreateValueArrayMask(*constant, memory.allocator);
        // A fresh mask selects nothing, so it is filled here. Tests that need a partial or empty
        // mask change it or create another.
        SetValueArrayMask(*mask, true);
    }
    void TearDown() override
    {
        // Arrays from New are destroyed here, so a test must not destroy them as well.
        for (ValueArray* values : arrays)
            DestroyValueArray(values, memory.allocator);
        DestroyValueArrayMask(mask, memory.allocator);
        DestroyValueArrayConstant(constant, memory.allocator);
        // This turns each fixture test into a leak check, including those that make creation fail
        // on purpose.
        EXPECT_EQ(0, memory.counter.GetLive());
    }
    ValueArray* New()
    {
        // The list holds pointers, so arrays handed out earlier stay valid when it grows.
        arrays.push_back(CreateValueArray(*constant, memory.allocator));
        return arrays.back();
    }
    ValueArray* WithScale(float4 scale)
    {
        ValueArray* values = New();
        values->m_ScaleValues[0] = scale;
        return values;
    }

    CountedAllocator memory;
    ValueArrayConstant* constant = nullptr;
    ValueArrayMask* mask = nullptr;
    std::vector<ValueArray*> arrays;
};
} // namespace

TEST_F(ValueArrayTest, NewArraysHoldTheirInitialValues)
{
    ValueArray* values = New();
    EXPECT_EQ(1u, values->m_BoolCount);
    EXPECT_FALSE(values->m_BoolValues[0]);
    EXPECT_EQ(0, values->m_IntValues[0]);
    EXPECT_TRUE(SameBytes(float4{0, 0, 0, 0}, values->m_PositionValues[0]));
    // Defaults are the neutral element of each kind: no rotation for quaternions and a factor of 1
    // for scales. The fixture's mask has a count of 0 for bools, because blending leaves them out.
    EXPECT_TRUE(SameBytes(float4{0, 0, 0, 1}, values->m_QuaternionValues[0]));
    EXPECT_TRUE(SameBytes(float4{1, 1, 1, 1}, values->m_ScaleValues[0]));
    EXPECT_EQ(0u, mask->m_BoolCount);
    EXPECT_EQ(1u, mask->m_ScaleCount);
}

TEST_F(ValueArrayTest, ConstantsIndexEachStorageOnItsOwn)
{
    // Each storage counts its own entries, and triggers share the one for bools. The two bools and
    // two triggers therefore take 0, 1, 2 and 3 in order of appearance, while the float starts
    // again at 0. The None entry and the last one are also expected to have index 0.
    const uint32_t types[] = {
        ValueTypeBool, ValueTypeTrigger, ValueTypeFloat, ValueTypeBool, ValueTypeNone, ValueTypeTrigger, 2};
    ValueArrayConstant* mixed = CreateValueArrayConstantFromTypes(types, 7, memory.allocator);
    std::vector<uint32_t> indices;
    for (uint32_t i = 0; i < 7; ++i)
        indices.push_back(mixed->m_ValueArray[i].m_Index);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 0, 2, 0, 3, 0}), indices);
    // Two entries share ID 77 to show that the lookup returns the first match, 3 rather than 5. An
    // absent ID and a null constant both give -1.
    mixed->m_ValueArray[3].m_ID = 77;
    mixed->m_ValueArray[5].m_ID = 77;
    EXPECT_EQ(3, FindValueIndex(mixed, 77));
    EXPECT_EQ(-1, FindValueIndex(mixed, 78));
    EXPECT_EQ(-1, FindValueIndex(nullptr, 77));
    // Cloned after the IDs were assigned, so the lookup on the clone shows that they are copied
    // along with the types.
    ValueArrayConstant* clone = CloneValueArrayConstant(*mixed, memory.allocator);
    EXPECT_EQ(ValueTypeTrigger, clone->m_ValueArray[5].m_Type);
    EXPECT_EQ(3, FindValueIndex(clone, 77));
    ValueArray* values = CreateValueArray(*mixed, memory.allocator);
    EXPECT_EQ(4u, values->m_BoolCount);
    EXPECT_EQ(1u, values->m_FloatCount);
    DestroyValueArray(values, memory.allocator);
    DestroyValueArrayConstant(clone, memory.allocator);
    DestroyValueArrayConstant(mixed, memory.allocator);
}

TEST_F(ValueArrayTest, CreationFailingAtAnyStepLeavesNothing)
{
    // A value array takes seven allocations, the record and one array per kind, so n from 0 to 6
    // fails each of them in turn. Whatever succeeded before the failure has to be released again.
    for (int32_t n = 0; n < 7; ++n)
    {
        SCOPED_TRACE(n);
        memory.counter.FailAllocationAfter(n);
        EXPECT_EQ(nullptr, CreateValueArray(*constant, memory.allocator));
        // The fixture's constant (record and entries) and mask (record and five arrays).
        EXPECT_EQ(8, memory.counter.GetLive());
    }
    // A mask has no bool array, so six allocations cover it. Partial leftovers would show up in
    // TearDown's live count.
    for (int32_t n = 0; n < 6; ++n)
    {
        memory.counter.FailAllocationAfter(n);
        EXPECT_EQ(nullptr, CreateValueArrayMask(*constant, memory.allocator));
    }
    // The record is allocated and its entries fail, so the record must be given back.
    memory.counter.FailAllocationAfter(1);
    EXPECT_EQ(nullptr, CreateValueArrayConstant(ValueTypeFloat, 3, memory.allocator));
}

TEST_F(ValueArrayTest, BlendsEachKindInItsOwnWay)
{
    const float4 q = math::normalise(float4{0.1f, 0.6f, -0.2f, 0.8f});
    ValueArray* a = New();
    ValueArray* b = New();
    ValueArray* out = New();
    a->m_QuaternionValues[0] = q;
    // The negated quaternion is the same rotation. Averaging the raw components would cancel to
    // zero, so signs must be aligned before summing, and the result keeps the sign of the first
    // input.
    b->m_QuaternionValues[0] = {-q.x, -q.y, -q.z, -q.w};
    // Scales blend geometrically: 2 and 8 at half weight each give sqrt(2 x 8) = 4, where an
    // arithmetic mean would give 5.
    a->m_ScaleValues[0] = {2, 2, 2, 1};
    b->m_ScaleValues[0] = {8, 8, 8, 1};
    const ValueArray* inputs[] = {a, b};
    const float halves[] = {0.5f, 0.5f};
    // No defaults are passed; the weights add up to 1, so no share is missing.
    ValueArrayBlend(nullptr, *out, inputs, halves, 2, *mask);
    for (int lane = 0; lane < 4; ++lane)
        EXPECT_LE(UlpDistance((&q.x)[lane], (&out->m_QuaternionValues[0].x)[lane]), 2) << lane;
    EXPECT_TRUE(Near4(float4{4, 4, 4, 1}, out->m_ScaleValues[0], 1e-5f));

    // A single input at full weight must come through bit for bit, including the negative sign
    // that a logarithm of the scale could not carry.
    const ValueArray* one[] = {WithScale({-2, 1, 1, 1})};
    const float full[] = {1.0f};
    ValueArrayBlend(nullptr, *out, one, full, 1, *mask);
    EXPECT_TRUE(SameBytes(float4{-2, 1, 1, 1}, out->m_ScaleValues[0]));
}

TEST_F(ValueArrayTest, DefaultsFillTheMissingWeight)
{
    ValueArray* defaults = New();
    ValueArray* input = New();
    ValueArray* out = New();
    defaults->m_FloatValues[0] = 2.0f;
    defaults->m_PositionValues[0] = {4, 0, 0, 0};
    input->m_FloatValues[0] = 4.0f;
    input->m_PositionValues[0] = {8, 0, 0, 0};
    const ValueArray* inputs[] = {input};
    struct Case
    {
        float weight;
        float expected;
        float expectedX;
    };
    // Weight 0.25 leaves 0.75 to the default: 0.25 x 4 + 0.75 x 2 = 2.5, and 5 for the position.
    // Above 1 the weights are not normalized and the default takes no negative share, so 1.5 gives
    // 1.5 x 4 = 6.
    for (const Case& c : {Case{0.25f, 2.5f, 5.0f}, Case{1.0f, 4.0f, 8.0f}, Case{1.5f, 6.0f, 12.0f}})
    {
        SCOPED_TRACE(c.weight);
        // The case's weight is passed by address as an array of length one.
        ValueArrayBlend(defaults, *out, inputs, &c.weight, 1, *mask);
        EXPECT_FLOAT_EQ(c.expected, out->m_FloatValues[0]);
        EXPECT_FLOAT_EQ(c.expectedX, out->m_PositionValues[0].x);
    }
}

TEST_F(ValueArrayTest, IntsTakeTheEarliestLargestWeight)
{
    ValueArray* out = New();
    std::vector<const ValueArray*> inputs;
    for (int32_t value : {10, 20, 30})
    {
        ValueArray* input = New();
        input->m_IntValues[0] = value;
        inputs.push_back(input);
    }
    // Ints cannot be mixed, so one input wins outright. The second and third tie at 0.5 and the
    // earlier one, 20, is taken. An average would give some other number.
    const float weights[] = {0.3f, 0.5f, 0.5f};
    ValueArrayBlend(nullptr, *out, inputs.data(), weights, 3, *mask);
    EXPECT_EQ(20, out->m_IntValues[0]);
    // Bools are never blended.
    const_cast<ValueArray*>(inputs[1])->m_BoolValues[0] = true;
    // The changed input is the one that wins the int, so even the strongest input's bool must not
    // reach the output.
    ValueArrayBlend(nullptr, *out, inputs.data(), weights, 3, *mask);
    EXPECT_FALSE(out->m_BoolValues[0]);
}

TEST_F(ValueArrayTest, LayersOverrideOrAdd)
{
    ValueArray* defaults = New();
    ValueArray* layer = New();
    ValueArray* out = New();
    // Marks the values no layer has written yet. It starts empty, so the first blends below use
    // the output's current values as their base.
    ValueArrayMask* untouched = CreateValueArrayMask(*constant, memory.allocator);
    layer->m_IntValues[0] = 5;
    out->m_IntValues[0] = 1;
    struct IntCase
    {
        float weight;
        int32_t expected;
    };
    // An int layer replaces the base only above one half: exactly 0.5 keeps 1, and 0.51 switches
    // to 5.
    for (const IntCase& c : {IntCase{0.5f, 1}, IntCase{0.51f, 5}})
    {
        out->m_IntValues[0] = 1;
        ValueArrayLayerBlend(*defaults, *layer, *mask, c.weight, false, *out, *untouched);
        EXPECT_EQ(c.expected, out->m_IntValues[0]) << c.weight;
    }

    // The magnitudes blend geometrically to sqrt(2 x 8) = 4 and the sign comes from the base, not
    // from the layer, giving -4.
    out->m_ScaleValues[0] = {-2, -2, -2, 1};
    layer->m_ScaleValues[0] = {8, 8, 8, 1};
    ValueArrayLayerBlend(*defaults, *layer, *mask, 0.5f, false, *out, *untouched);
    EXPECT_FLOAT_EQ(-4.0f, out->m_ScaleValues[0].x);

    // First write: the base is the default, and the value is no longer untouched.
    SetValueArrayMask(*untouched, true);
    defaults->m_FloatValues[0] = 3.0f;
    // This 100 must be ignored. Half way from the default 3 to the layer's 5 is 4, whereas
    // starting from 100 would give 52.5.
    out->m_FloatValues[0] = 100.0f;
    layer->m_FloatValues[0] = 5.0f;
    ValueArrayLayerBlend(*defaults, *layer, *mask, 0.5f, false, *out, *untouched);
    EXPECT_FLOAT_EQ(4.0f, out->m_FloatValues[0]);
    EXPECT_FALSE(untouched->m_FloatValues[0]);
    // The mark is now cleared, so the base is the 4 just written, and the additive layer puts half
    // of its 5 on top: 6.5.
    ValueArrayLayerBlend(*defaults, *layer, *mask, 0.5f, true, *out, *untouched);
    EXPECT_FLOAT_EQ(6.5f, out->m_FloatValues[0]);
    DestroyValueArrayMask(untouched, memory.allocator);
}

TEST_F(ValueArrayTest, CopiesStopAtTheDestinationAndSkipBools)
{
    // Three floats face a destination with room for one, so the copy must be limited by the
    // destination's count to avoid writing past its storage.
    const uint32_t longTypes[] = {ValueTypeFloat, ValueTypeFloat, ValueTypeFloat, ValueTypeBool};
    ValueArrayConstant* longer = CreateValueArrayConstantFromTypes(longTypes, 4, memory.allocator);
    ValueArray* source = CreateValueArray(*longer, memory.allocator);
    for (uint32_t i = 0; i < 3; ++i)
        source->m_FloatValues[i] = 1.0f + i;
    source->m_BoolValues[0] = true;
    ValueArray* destination = New();
    ValueArrayCopy(*source, *destination);
    EXPECT_EQ(1.0f, destination->m_FloatValues[0]);
    // The plain copy does carry bools over. The masked copy below leaves them alone, as a mask has
    // no flags for them.
    EXPECT_TRUE(destination->m_BoolValues[0]);

    ValueArray* masked = New();
    ValueArrayCopyMasked(*source, *masked, *mask);
    EXPECT_EQ(1.0f, masked->m_FloatValues[0]);
    EXPECT_FALSE(masked->m_BoolValues[0]);
    DestroyValueArray(source, memory.allocator);
    DestroyValueArrayConstant(longer, memory.allocator);
}

TEST_F(ValueArrayTest, MappedCopiesSkipDifferingTypes)
{
    // Destination: float, int; source: int, float.
    const uint32_t sourceTypes[] = {ValueTypeInt, ValueTypeFloat};
    ValueArrayConstant* sourceConstant = CreateValueArrayConstantFromTypes(sourceTypes, 2, memory.allocator);
    ValueArray* source = CreateValueArray(*sourceConstant, memory.allocator);
    source->m_IntValues[0] = 9;
    source->m_FloatValues[0] = 0.5f;
    ValueArray* destination = New();
    // Destination entries 0 (float) <- source 1 (float), 1 (int) <- source 1 (float: skipped).
    const int32_t gather[] = {1, 1, -1, -1, -1, -1};
    // The gather map has one entry per destination value, naming its source, with -1 for none.
    // Types come from the two constants, so an entry pairing a float with an int is passed over
    // instead of converted.
    ValueArrayGather(*sourceConstant, *source, *constant, *destination, gather);
    EXPECT_EQ(0.5f, destination->m_FloatValues[0]);
    EXPECT_EQ(0, destination->m_IntValues[0]);
    // Source 0 (int) -> destination 1 (int); source 1 (float) -> destination 1 (int: skipped).
    const int32_t scatter[] = {1, 1};
    // Cleared because the gather left 0.5 here, which would hide whether the scatter wrote a
    // float. The scatter map is indexed by source value instead, and both of its entries name
    // destination 1; the skipped float must not overwrite the 9.
    destination->m_FloatValues[0] = 0.0f;
    ValueArrayScatter(*sourceConstant, *source, *constant, *destination, scatter);
    EXPECT_EQ(9, destination->m_IntValues[0]);
    EXPECT_EQ(0.0f, destination->m_FloatValues[0]);
    DestroyValueArray(source, memory.allocator);
    DestroyValueArrayConstant(sourceConstant, memory.allocator);
}

TEST_F(ValueArrayTest, RelativeValuesAndWeightedDeltas)
{
    const float4 r = math::normalise(float4{0.3f, -0.1f, 0.5f, 0.8f});
    ValueArray* reference = New();
    ValueArray* values = New();
    reference->m_QuaternionValues[0] = r;
    values->m_QuaternionValues[0] = r;
    reference->m_ScaleValues[0] = {2, 4, 0.5f, 1};
    values->m_ScaleValues[0] = {6, 4, 1, 1};
    reference->m_FloatValues[0] = 1.5f;
    values->m_FloatValues[0] = 4.0f;
    // The second argument is rewritten in place relative to the first. Floats subtract, 4 - 1.5 =
    // 2.5, scales divide, (6/2, 4/4, 1/0.5) = (3, 1, 2), and equal rotations leave the identity.
    ValueArraySubtract(*reference, *values, *mask);
    EXPECT_TRUE(Near4(float4{0, 0, 0, 1}, values->m_QuaternionValues[0], 1e-7f));
    EXPECT_TRUE(Near4(float4{3, 1, 2, 1}, values->m_ScaleValues[0], 1e-6f));
    EXPECT_EQ(2.5f, values->m_FloatValues[0]);

    ValueArray* a = WithScale({4, 4, 4, 1});
    ValueArray* b = WithScale({2, 2, 2, 1});
    ValueArray* out = WithScale({3, -3, 1, 1});
    // For scales the delta is the ratio a / b raised to the weight, (4/2)^0.5 = sqrt(2), and it
    // multiplies the output. The output's own sign is kept, as its second lane shows.
    ValueArrayAddWeightedDelta(*a, *b, *out, 0.5f, *mask);
    const float root2 = std::sqrt(2.0f);
    EXPECT_TRUE(Near4(float4{3 * root2, -3 * root2, root2, 1}, out->m_ScaleValues[0], 1e-5f));
}

TEST_F(ValueArrayTest, MaskAlgebra)
{
    ValueArrayMask* other = CreateValueArrayMask(*constant, memory.allocator);
    other->m_FloatValues[0] = true;
    // The fixture's mask starts fully set, so inverting it selects nothing. What appears after the
    // Or must then come from the other mask, which has just its float set.
    InvertValueArrayMask(*mask);
    EXPECT_FALSE(mask->m_IntValues[0]);
    OrValueArrayMask(*mask, *other);
    EXPECT_TRUE(mask->m_FloatValues[0]);
    EXPECT_FALSE(mask->m_ScaleValues[0]);
    // Filled again so that the And has entries to clear. In both operations the first mask is the
    // one changed.
    SetValueArrayMask(*mask, true);
    AndValueArrayMask(*mask, *other);
    EXPECT_TRUE(mask->m_FloatValues[0]);
    EXPECT_FALSE(mask->m_PositionValues[0]);
    CopyValueArrayMask(*other, *mask);
    EXPECT_FALSE(other->m_QuaternionValues[0]);
    DestroyValueArrayMask(other, memory.allocator);
}

TEST(ValueArrayBlend, LongFloatRunsKeepUnselectedValues)
{
    CountedAllocator memory;
    // 37 values give two runs of 16 and a rest of 5, so whole blocks and the tail are both
    // covered.
    ValueArrayConstant* constant = CreateValueArrayConstant(ValueTypeFloat, 37, memory.allocator);
    ValueArrayMask* mask = CreateValueArrayMask(*constant, memory.allocator);
    ValueArray* arrays[4];
    for (ValueArray*& values : arrays)
        values = CreateValueArray(*constant, memory.allocator);
    ValueArray& defaults = *arrays[0];
    ValueArray& out = *arrays[3];
    for (uint32_t i = 0; i < 37; ++i)
    {
        // The first block wholly selected, the others every third value.
        mask->m_FloatValues[i] = i < 16 || i % 3 == 0;
        // The unselected outputs start at -1, which no blend result here equals, so a stray write
        // shows up.
        defaults.m_FloatValues[i] = 10.0f;
        arrays[1]->m_FloatValues[i] = float(i);
        arrays[2]->m_FloatValues[i] = 2.0f * i;
        out.m_FloatValues[i] = -1.0f;
    }
    const ValueArray* inputs[] = {arrays[1], arrays[2]};
    const float weights[] = {0.25f, 0.25f};
    // The weights add up to 0.5, leaving half of the default 10. At i = 18 that is 4.5 + 9 + 5 =
    // 18.5, while i = 20 is unselected and stays -1. These sums are exact in float, so they can be
    // compared without a tolerance.
    ValueArrayBlend(&defaults, out, inputs, weights, 2, *mask);
    for (uint32_t i = 0; i < 37; ++i)
    {
        const float expected =
            mask->m_FloatValues[i] ? (0.0f + 0.25f * i + 0.25f * (2.0f * i)) + 0.5f * 10.0f : -1.0f;
        EXPECT_EQ(expected, out.m_FloatValues[i]) << i;
    }
    for (ValueArray* values : arrays)
        DestroyValueArray(values, memory.allocator);
    DestroyValueArrayMask(mask, memory.allocator);
    DestroyValueArrayConstant(constant, memory.allocator);
    // This test does not use the fixture, so it frees its records and checks the count itself.
    EXPECT_EQ(0, memory.counter.GetLive());
}

TEST_F(ValueArrayTest, QuaternionLayersAndDeltas)
{
    const float4 base = math::normalise(float4{0.2f, 0.1f, -0.3f, 0.9f});
    const float4 turn = math::normalise(float4{0.0f, 0.38f, 0.0f, 0.92f});
    ValueArray* defaults = New();
    ValueArray* layer = New();
    ValueArray* out = New();
    ValueArrayMask* untouched = CreateValueArrayMask(*constant, memory.allocator);

    // Override: the layer's opposite sign is the same rotation, so half way stays at the base.
    out->m_QuaternionValues[0] = base;
    layer->m_QuaternionValues[0] = {-base.x, -base.y, -base.z, -base.w};
    ValueArrayLayerBlend(*defaults, *layer, *mask, 0.5f, false, *out, *untouched);
    EXPECT_TRUE(Near4(base, out->m_QuaternionValues[0], 1e-6f));

    // Additive at full weight: the layer rotation applied after the base.
    layer->m_QuaternionValues[0] = turn;
    // An additive rotation multiplies on the right of the base. Swapping the factors gives a
    // different rotation, because the two axes differ.
    ValueArrayLayerBlend(*defaults, *layer, *mask, 1.0f, true, *out, *untouched);
    EXPECT_TRUE(Near4(math::QuatMul(base, turn), out->m_QuaternionValues[0], 1e-6f));
    // Additive at weight 0: no change.
    const float4 before = out->m_QuaternionValues[0];
    // The output is changed in place, so the comparison needs the copy taken before the call.
    ValueArrayLayerBlend(*defaults, *layer, *mask, 0.0f, true, *out, *untouched);
    EXPECT_TRUE(Near4(before, out->m_QuaternionValues[0], 1e-6f));

    // Weighted delta at weight 1: out turned by conj(b) a.
    ValueArray* a = New();
    ValueArray* b = New();
    // With b = base and a = base x turn, conj(b) a reduces to turn. Starting from the identity,
    // the output must therefore equal turn itself.
    a->m_QuaternionValues[0] = math::QuatMul(base, turn);
    b->m_QuaternionValues[0] = base;
    out->m_QuaternionValues[0] = {0, 0, 0, 1};
    ValueArrayAddWeightedDelta(*a, *b, *out, 1.0f, *mask);
    EXPECT_TRUE(Near4(turn, out->m_QuaternionValues[0], 1e-6f));
    DestroyValueArrayMask(untouched, memory.allocator);
}

TEST_F(ValueArrayTest, UnmaskedValuesAreLeftAlone)
{
    ValueArray* input = New();
    ValueArray* out = New();
    input->m_FloatValues[0] = 5.0f;
    input->m_PositionValues[0] = {1, 2, 3, 0};
    input->m_IntValues[0] = 4;
    // A value unlike both the input and the initial 0 reveals a write of either.
    out->m_FloatValues[0] = -1.0f;
    SetValueArrayMask(*mask, false);
    const ValueArray* inputs[] = {input};
    const float weight = 1.0f;
    ValueArrayBlend(nullptr, *out, inputs, &weight, 1, *mask);
    EXPECT_EQ(-1.0f, out->m_FloatValues[0]);
    EXPECT_EQ(0, out->m_IntValues[0]);
    EXPECT_TRUE(SameBytes(float4{0, 0, 0, 0}, out->m_PositionValues[0]));
    // The output also serves as the reference here. Had the float been selected, the delta 5 -
    // (-1) = 6 would have moved it from -1 to 5.
    ValueArrayAddWeightedDelta(*input, *out, *out, 1.0f, *mask);
    ValueArraySubtract(*input, *out, *mask);
    EXPECT_EQ(-1.0f, out->m_FloatValues[0]);
}
