/*
 * Checks the stored form of curves, gradients and the module base: byte layout, field names and
 * types, and a round trip. A value is written to bytes, the length and tail are compared with
 * hand-built bytes, and the bytes are read into a fresh object. The same Transfer method also
 * feeds a type tree builder and a reference remapper, so one change to it can alter all three
 * results.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Particles/MinMaxTransfer.h"
#include "Runtime/Particles/ParticleSystemModule.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/Testing/TransferTestSupport.h"
#include "Runtime/Serialize/TypeTreeBuilder.h"

namespace
{
// Returns the root's type name followed by the type and field name of its direct children, in
// order. A renamed, retyped or moved field therefore fails the comparison, though changes deeper
// in the tree don't show.
template <class T> std::vector<std::string> TopLevelFields(T& value)
{
    TypeTreeNode root;
    TypeTreeBuilder builder(0, root, &value, static_cast<int32_t>(sizeof(T)));
    builder.Transfer(value, "Base");
    std::vector<std::string> fields{std::string(root.typeName.c_str())};
    for (const TypeTreeNode& child : root.children)
        fields.push_back(std::string(child.typeName.c_str()) + " " + child.fieldName.c_str());
    return fields;
}

// Hands ids back unchanged, so a visit is counted without altering the value under test.
struct CountingFunctor : GenerateIDFunctor
{
    int32_t RemapID(int32_t id, TransferMetaFlags) override
    {
        ++seen;
        return id;
    }
    int seen = 0;
};

// Counts the object references the remapper finds in value. Curves and gradients hold none, so
// their tests expect 0.
template <class T> int RemapperVisits(T& value)
{
    CountingFunctor functor;
    PPtrRemapTransfer transfer(0, true);
    transfer.SetGenerateIDFunctor(&functor);
    transfer.Transfer(value, "Base");
    return functor.seen;
}

TEST(MinMaxTransfer, CurveRoundTripsAndCompilesItsFastForms)
{
    MinMaxCurve curve;
    curve.scalar = 3.0f;
    curve.minMaxState = kMinMaxTwoCurves;
    curve.maxCurve.GetKeys()[1].value = 5.0f;
    curve.minCurve.GetKeys()[0].value = -2.0f;
    const std::vector<uint8_t> bytes = WriteToBytes(curve);
    // scalar, two curves of two 16-byte keys (count, keys, wrap modes), the mode and padding.
    ASSERT_EQ(4u + 2 * (4 + 32 + 8) + 4, bytes.size());
    // The mode is stored last, as a short with the value 2 padded to four bytes.
    EXPECT_EQ(ExpectedBytes().Short(2).Align().bytes, std::vector<uint8_t>(bytes.end() - 4, bytes.end()));

    MinMaxCurve read;
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    // The curve that was written never had its fast form built, so this flag shows that reading
    // builds it.
    EXPECT_TRUE(read.fastReady);
    EXPECT_EQ(3.0f, read.scalar);
    EXPECT_EQ(kMinMaxTwoCurves, read.minMaxState);
    // The last max key gives 5 * 3 = 15, and the first min key gives -2 * 3 = -6.
    EXPECT_FLOAT_EQ(15.0f, read.Evaluate(1.0f, 1.0f));
    EXPECT_FLOAT_EQ(-6.0f, read.Evaluate(0.0f, 0.0f));

    // Four keys leave the fast form off; evaluation goes through the curve.
    curve.maxCurve.GetKeys().push_back(Keyframe(2.0f, 1.0f));
    curve.maxCurve.GetKeys().push_back(Keyframe(3.0f, 1.0f));
    MinMaxCurve slow;
    ReadFromBytes(slow, WriteToBytes(curve));
    EXPECT_FALSE(slow.fastReady);
    EXPECT_FLOAT_EQ(15.0f, slow.Evaluate(1.0f, 1.0f));

    EXPECT_EQ((std::vector<std::string>{"MinMaxCurve", "float scalar", "AnimationCurve maxCurve",
                                        "AnimationCurve minCurve", "SInt16 minMaxState"}),
              TopLevelFields(curve));
    EXPECT_EQ(0, RemapperVisits(curve));
}

TEST(MinMaxTransfer, GradientRoundTrips)
{
    MinMaxGradient gradient;
    gradient.minMaxState = kMinMaxTwoGradients;
    gradient.minColor = ColorRGBA32{0x01020304u};
    gradient.maxColor = ColorRGBA32{0x05060708u};
    gradient.maxGradient.keys[1].rgba = 0xff00ff00u;
    gradient.minGradient.colorTimes[1] = 30000;
    const std::vector<uint8_t> bytes = WriteToBytes(gradient);
    ASSERT_EQ(68u * 2 + 4 + 4 + 4, bytes.size());
    // The last twelve bytes are the min colour, the max colour and the mode 3 with its padding,
    // all after the two gradients.
    EXPECT_EQ(ExpectedBytes().Int(0x01020304).Int(0x05060708).Short(3).Align().bytes,
              std::vector<uint8_t>(bytes.end() - 12, bytes.end()));

    MinMaxGradient read;
    ASSERT_EQ(bytes.size(), ReadFromBytes(read, bytes));
    EXPECT_EQ(kMinMaxTwoGradients, read.minMaxState);
    EXPECT_EQ(0x01020304u, read.minColor.rgba);
    EXPECT_EQ(0x05060708u, read.maxColor.rgba);
    EXPECT_EQ(0xff00ff00u, read.maxGradient.keys[1].rgba);
    EXPECT_EQ(30000u, read.minGradient.colorTimes[1]);

    EXPECT_EQ(
        (std::vector<std::string>{"MinMaxGradient", "GradientNEW maxGradient", "GradientNEW minGradient",
                                  "ColorRGBA minColor", "ColorRGBA maxColor", "SInt16 minMaxState"}),
        TopLevelFields(gradient));
    EXPECT_EQ(0, RemapperVisits(gradient));
}

// A module with a single field of its own, so that its record shows what the base class writes.
struct TestModule : ParticleSystemModule
{
    DECLARE_SERIALIZE(TestModule)
    int32_t value = 0;
};

template <class TransferFunction> void TestModule::Transfer(TransferFunction& transfer)
{
    // The base goes first, which puts the enabled flag at the start of the record. Swapping the
    // two lines would change the layout the test below expects.
    ParticleSystemModule::Transfer(transfer);
    TRANSFER(value);
}

TEST(MinMaxTransfer, AModuleRecordStartsWithItsAlignedEnabledFlag)
{
    TestModule module;
    module.SetEnabled(true);
    module.value = 9;
    // The record is eight bytes: the flag 1, three bytes of padding, then the value 9.
    EXPECT_EQ(ExpectedBytes().Byte(1).Align().Int(9).bytes, WriteToBytes(module));
    TestModule read;
    ReadFromBytes(read, WriteToBytes(module));
    EXPECT_TRUE(read.GetEnabled());
    EXPECT_EQ(9, read.value);
}
} // namespace
